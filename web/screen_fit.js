// How large the 80 x 50 screen is drawn.
//
// Its scale, in device pixels per dot of the PC's picture, is the largest
// that fits the room in steps of an eighth: a character cell (8 dots) is
// then a whole number of device pixels, so every cell shows its glyph
// alike, and where the room allows a whole number of device pixels per dot
// (2, not 2.125) every dot of a glyph is the same size.
//
// The browser's zoom enlarges it as it does text: the scale is taken for
// the room the window gives at 100 % and then kept in CSS pixels, which the
// zoom makes larger (at 200 % the page scrolls, as a picture of fixed size
// would). A page cannot ask the zoom; it sees it as a change of device
// pixels per CSS pixel by which the window's width in CSS pixels changes the
// other way. Moved to a display of another density, the window keeps its
// width in CSS pixels instead: that is a new 100 %. The ratio at 100 % is
// kept for the tab (sessionStorage), so that a reload at 200 % stays large.

// The finest step of the scale: an eighth of a device pixel per dot.
const STEPS_PER_PIXEL = 8;

// width and height: the picture with its border, in dots; roomWidth and
// roomHeight: the room for it, in device pixels. At least an eighth.
export function screenScale(width, height, roomWidth, roomHeight) {
  const largest = Math.min(roomWidth / width, roomHeight / height);
  return Math.max(1, Math.floor(largest * STEPS_PER_PIXEL)) / STEPS_PER_PIXEL;
}

const KEPT_AS = 'prismola-pixel-ratio-at-100';

function keptRatio() {
  try {
    return Number(sessionStorage.getItem(KEPT_AS)) || null;
  } catch {
    return null;  // no storage (a browser's setting): the ratio of the load counts as 100 %
  }
}

function keepRatio(ratio) {
  try {
    sessionStorage.setItem(KEPT_AS, String(ratio));
  } catch {
    // as above
  }
}

export class Zoom {
  constructor() {
    this.ratio = window.devicePixelRatio || 1;
    this.width = window.innerWidth;
    this.ratioAt100 = keptRatio() || this.ratio;
    keepRatio(this.ratioAt100);
  }

  // The zoom now (2 at 200 %), from the device pixels per CSS pixel and the
  // window's width in CSS pixels.
  factor() {
    const ratio = window.devicePixelRatio || 1;
    const width = window.innerWidth;
    if (ratio !== this.ratio) {
      // Another display: the window's CSS pixels as they were.
      if (Math.abs(width - this.width) < 1) this.ratioAt100 *= ratio / this.ratio;
      this.ratio = ratio;
      keepRatio(this.ratioAt100);
    }
    this.width = width;
    return ratio / this.ratioAt100;
  }

  // Calls back when the device pixels per CSS pixel change (the zoom, or
  // another display), which need not resize the window.
  onChange(callback) {
    const watch = () => {
      matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
        callback();
        watch();
      }, { once: true });
    };
    watch();
  }
}
