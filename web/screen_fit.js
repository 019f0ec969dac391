// How large the 80 x 50 screen is drawn.
//
// Its scale, in device pixels per dot of the PC's picture, is the largest
// that fits the room in steps of an eighth: a character cell (8 dots) is
// then a whole number of device pixels, so every cell shows its glyph
// alike. At a whole number of device pixels per dot every dot is the same
// size too; between two (1.875: a cell of 15) some dots of a glyph are a
// device pixel wider than the others.
//
// The browser's zoom enlarges it as it does text: the scale is taken for
// the room the window gives at 100 % and then kept in CSS pixels, which the
// zoom makes larger (at 200 % the page scrolls, as a picture of fixed size
// would). A page cannot ask the zoom; it sees it as a change of device
// pixels per CSS pixel by which the window's width in CSS pixels changes the
// other way. Moved to a display of another density, the window keeps its
// width in CSS pixels instead: that is a new 100 %. The ratio at 100 % is
// kept for the tab (sessionStorage), so that a reload at 200 % stays large.

import { keep, kept } from './page_storage.js';

// The finest step of the scale: an eighth of a device pixel per dot.
const STEPS_PER_PIXEL = 8;

// width and height: the picture with its border, in dots; roomWidth and
// roomHeight: the room for it, in device pixels. At least an eighth.
export function screenScale(width, height, roomWidth, roomHeight) {
  const largest = Math.min(roomWidth / width, roomHeight / height);
  return Math.max(1, Math.floor(largest * STEPS_PER_PIXEL)) / STEPS_PER_PIXEL;
}

// The tab's last fit: the device pixels per CSS pixel at 100 %, and those and
// the window's width in CSS pixels when it was made.
const KEPT_AS = 'prismola-zoom';

function keptFit() {
  try {
    const fit = JSON.parse(kept('sessionStorage', KEPT_AS));
    return fit && fit.ratioAt100 > 0 && fit.ratio > 0 && fit.width > 0 ? fit : null;
  } catch {
    return null;  // not a fit of ours
  }
}

export class Zoom {
  constructor() {
    const ratio = window.devicePixelRatio || 1;
    this.fit = keptFit() || { ratioAt100: ratio, ratio, width: window.innerWidth };
  }

  // The zoom now (2 at 200 %), from the device pixels per CSS pixel and the
  // window's width in CSS pixels, against those of the last fit.
  factor() {
    const ratio = window.devicePixelRatio || 1;
    const width = window.innerWidth;
    const { fit } = this;
    // Another display: the window's CSS pixels as they were.
    if (ratio !== fit.ratio && Math.abs(width - fit.width) < 1) fit.ratioAt100 *= ratio / fit.ratio;
    fit.ratio = ratio;
    fit.width = width;
    keep('sessionStorage', KEPT_AS, JSON.stringify(fit));
    return ratio / fit.ratioAt100;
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
