// How large the 80 x 50 screen is drawn: its scale in device pixels per
// pixel of the PC's picture, for the room the window gives it.
//
// A whole number of device pixels per dot draws every glyph crisp; where
// that leaves the screen small (a phone's 412 CSS pixels at 2.6 device
// pixels each give 1071 device pixels: 1 per dot is 60 % of the width), the
// scale goes down in steps of a half, a quarter, then an eighth of a device
// pixel, the coarsest step that reaches the size wanted. Even at an eighth
// a character cell (8 dots) is a whole number of device pixels, so every
// cell shows its glyph alike, and from 1 device pixel per dot on every dot
// of a glyph is seen.
//
// The size wanted: as large as fits, and at least three quarters of the
// width where the height allows as much.

const STEPS = [1, 1 / 2, 1 / 4, 1 / 8];
const WANTED_SHARE_OF_WIDTH = 3 / 4;

// width and height: the picture with its border, in dots; roomWidth and
// roomHeight: the room for it, in device pixels.
export function screenScale(width, height, roomWidth, roomHeight) {
  const largest = Math.min(roomWidth / width, roomHeight / height);
  const wanted = Math.min(largest, (WANTED_SHARE_OF_WIDTH * roomWidth) / width);
  for (const step of STEPS) {
    const scale = Math.floor(largest / step) * step;
    if (scale >= 1 && scale >= wanted) return scale;
  }
  // Below the coarsest step: within an eighth of the largest, also where not
  // even 1 device pixel per dot fits (a cell is then fewer device pixels
  // than it has dots, still a whole number of them); an eighth at the least.
  const finest = STEPS[STEPS.length - 1];
  return Math.max(finest, Math.floor(largest / finest) * finest);
}
