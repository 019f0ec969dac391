// The pictures of the page's tests: a screenshot's PNG decoded, and the
// glyphs of the console font the page is built from.
import { readFileSync } from 'node:fs';
import { gunzipSync, inflateSync } from 'node:zlib';

// A PNG as the screenshot gives it (8-bit RGB or RGBA, not interlaced).
export function decodePng(buffer) {
  const width = buffer.readUInt32BE(16);
  const height = buffer.readUInt32BE(20);
  const channels = { 2: 3, 6: 4 }[buffer[25]];
  if (buffer[24] !== 8 || !channels || buffer[28] !== 0) throw new Error('unexpected PNG form');
  const chunks = [];
  for (let at = 8; at < buffer.length;) {
    const length = buffer.readUInt32BE(at);
    if (buffer.toString('ascii', at + 4, at + 8) === 'IDAT') chunks.push(buffer.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(chunks));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const upLeft = y > 0 && x >= channels ? pixels[(y - 1) * stride + x - channels] : 0;
      let value = line[x];
      if (filter === 1) value += left;
      else if (filter === 2) value += up;
      else if (filter === 3) value += (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        value += pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      pixels[y * stride + x] = value & 0xFF;
    }
  }
  const at = (x, y) => {
    const i = y * stride + x * channels;
    return ((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]).toString(16).toUpperCase().padStart(6, '0');
  };
  return { width, height, at };
}

// The 8 x 8 glyph of a character in the console font the page is built
// from (a PSF 1 font with its Unicode table), as 8 rows of 8 bits.
export function fontGlyph(character) {
  const font = gunzipSync(readFileSync(process.env.PRISMOLA_WEB_FONT || '/usr/share/consolefonts/Uni2-VGA8.psf.gz'));
  if (font[0] !== 0x36 || font[1] !== 0x04 || font[3] !== 8) throw new Error('not an 8 x 8 PSF 1 font');
  const count = font[2] & 1 ? 512 : 256;
  const wanted = character.codePointAt(0);
  let glyph = 0;
  for (let at = 4 + count * 8; at + 1 < font.length && glyph < count; at += 2) {
    const code = font.readUInt16LE(at);
    if (code === 0xFFFF) ++glyph;
    else if (code === wanted) return Array.from(font.subarray(4 + glyph * 8, 4 + glyph * 8 + 8));
  }
  throw new Error(`the font has no ${character}`);
}
