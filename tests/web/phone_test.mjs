// The page on a phone: headless Chromium's emulation of an Android phone
// (412 x 915 CSS pixels at 2.6 device pixels each, touch), its keyboard's
// events as Chromium's input gives them to a page (a keydown of key code
// 229, then the text inserted or an editing command; compositions), the
// on-screen PC keys, the fit of the screen in portrait and landscape, and
// the screens against the terminal build's in tmux.
//   node tests/web/phone_test.mjs PAGE_FOLDER NATIVE_BINARY
import path from 'node:path';
import {
  serve, launchChromium, openPage, loadPage, waitFor, waitForText, screenText, exitStatus, runTests, PROMPT,
  WAIT_LINE,
} from './page_harness.mjs';
import {
  terminalScreen as terminalScreenOf, sameRows, waitForRow, waitForEnd, press, nextFrames,
} from './screen_checks.mjs';
import { decodePng, fontGlyph } from './pictures.mjs';

const [pageFolder, native] = process.argv.slice(2);
const server = await serve(path.resolve(pageFolder));
const { browser, close } = await launchChromium();
const terminalScreen = (n) => terminalScreenOf(native, n);

const PHONE = { width: 412, height: 915, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true };
const ANDROID = 'Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) ' +
                'Chrome/124.0 Mobile Safari/537.36';

// The phone, turned on its side with landscape, and with another number of
// device pixels per CSS pixel with ratio.
async function openPhone(browserToUse, { landscape = false, ratio = PHONE.deviceScaleFactor } = {}) {
  const opened = await openPage(browserToUse);
  const phone = { ...PHONE, deviceScaleFactor: ratio };
  const viewport = landscape ? { ...phone, width: PHONE.height, height: PHONE.width, isLandscape: true } : phone;
  await opened.page.emulate({ userAgent: ANDROID, viewport });
  return opened;
}

// ---- the phone's input -------------------------------------------------------

const sessions = new WeakMap();
async function devtools(page) {
  if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
  return sessions.get(page);
}

// The keydown and keyup a phone's keyboard sends around what it inserts.
const UNIDENTIFIED = { key: 'Unidentified', code: '', windowsVirtualKeyCode: 229, nativeVirtualKeyCode: 229 };

// Text as a phone keyboard types it: key code 229, then the text inserted.
async function phoneType(page, text) {
  const session = await devtools(page);
  await session.send('Input.dispatchKeyEvent', { type: 'keyDown', ...UNIDENTIFIED });
  await session.send('Input.insertText', { text });
  await session.send('Input.dispatchKeyEvent', { type: 'keyUp', ...UNIDENTIFIED });
}

// An editing key as a phone keyboard sends it: key code 229 and the command
// ("deleteBackward", "deleteForward", "insertNewline").
async function phoneCommand(page, command) {
  const session = await devtools(page);
  await session.send('Input.dispatchKeyEvent', { type: 'keyDown', ...UNIDENTIFIED, commands: [command] });
  await session.send('Input.dispatchKeyEvent', { type: 'keyUp', ...UNIDENTIFIED });
}

// A composition: the keyboard's guesses in turn, then the text it commits.
async function phoneCompose(page, guesses, committed) {
  const session = await devtools(page);
  for (const guess of guesses) {
    const end = guess.length;
    await session.send('Input.imeSetComposition', { text: guess, selectionStart: end, selectionEnd: end });
  }
  await session.send('Input.insertText', { text: committed });
}

// A real key, as some phone keyboards send Enter, or Backspace on an empty
// field, and as a hardware keyboard does.
const REAL_KEYS = { Enter: 13, Backspace: 8 };
async function realKey(page, key) {
  const session = await devtools(page);
  const event = { key, code: key, windowsVirtualKeyCode: REAL_KEYS[key] };
  await session.send('Input.dispatchKeyEvent', { type: 'keyDown', ...event, ...(key === 'Enter' ? { text: '\r' } : {}) });
  await session.send('Input.dispatchKeyEvent', { type: 'keyUp', ...event });
}

// A keyboard that sends a character as a real key and its text as an
// input event as well: one key.
async function keyAndText(page, character) {
  const session = await devtools(page);
  const event = { key: character, code: `Digit${character}`, windowsVirtualKeyCode: character.charCodeAt(0) };
  await session.send('Input.dispatchKeyEvent', { type: 'keyDown', ...event, text: character });
  await session.send('Input.insertText', { text: character });
  await session.send('Input.dispatchKeyEvent', { type: 'keyUp', ...event });
}

async function tapScreen(page) {
  const box = await page.$eval('#canvas', (c) => c.getBoundingClientRect().toJSON());
  await page.touchscreen.tap(box.left + box.width / 2, box.top + box.height / 2);
  await waitFor(page, 'the text field to have the focus',
                () => page.evaluate(() => document.activeElement.id === 'keyboard-field'));
}

const tapKey = (page, selector) => page.tap(`#pc-keys ${selector}`);
const keyButton = (key) => `button[data-key="${key}"]`;

// Until the program has taken every key and waits for the next, and its
// screen is drawn.
async function settled(page) {
  await waitFor(page, 'the program to wait for a key', () => page.evaluate(() => window.prismola.waiting()));
  await nextFrames(page);
}

// The input line, the cursor's place and shape, and the bells so far.
const lineState = (page) => page.evaluate(() => {
  const cursor = document.getElementById('cursor');
  const canvas = document.getElementById('canvas').getBoundingClientRect();
  const box = cursor.getBoundingClientRect();
  const s = window.prismola.scale();
  const place = cursor.hidden ? 'hidden' : `column ${Math.round((box.left - canvas.left) / (8 * s)) + 1}, ` +
    `scan lines ${Math.round((box.top - canvas.top) / s) % 8}-${Math.round((box.bottom - canvas.top) / s - 1) % 8}`;
  return `'${window.prismola.screenText()[2].trimEnd()}', cursor ${place}, ${window.prismola.bells()} bells`;
});

async function loadPhonePage(page) {
  await loadPage(page, server.url);
  await tapScreen(page);
}

// ---- the tests ---------------------------------------------------------------

const tests = [];
const test = (name, body, options = {}) => tests.push({ name, body, ...options });

// At 1.5 device pixels per CSS pixel not even one per dot fits the
// portrait width (656 dots with the border in 412 x 1.5 = 618 device pixels).
for (const [emulated, landscape] of [PHONE.deviceScaleFactor, 1.5].flatMap((r) => [[r, false], [r, true]])) {
  test(`${landscape ? 'landscape' : 'portrait'} at ${emulated} device pixels per CSS pixel: the whole screen in the ` +
       'viewport, as large as fits, every glyph alike', async (page) => {
    await loadPhonePage(page);
    await phoneType(page, '3');
    await phoneCommand(page, 'insertNewline');
    await waitForText(page, WAIT_LINE);
    const fit = await page.evaluate(() => {
      const frame = document.getElementById('screen').getBoundingClientRect();
      const canvas = document.getElementById('canvas').getBoundingClientRect();
      return { frame: frame.toJSON(), canvas: canvas.toJSON(), width: innerWidth, height: innerHeight,
               scrollWidth: document.documentElement.scrollWidth, ratio: devicePixelRatio };
    });
    const { frame, canvas, width, height, ratio } = fit;
    if (Math.abs(ratio - emulated) > 1e-6) throw new Error(`the page has ${ratio} device pixels per CSS pixel`);
    if (fit.scrollWidth > width) throw new Error(`the page scrolls sideways: ${fit.scrollWidth} of ${width} pixels`);
    if (frame.left < 0 || frame.right > width || frame.top < 0 || frame.bottom > height)
      throw new Error(`the screen ${JSON.stringify(frame)} is not inside the viewport of ${width} x ${height}`);
    // At least three quarters of the width, unless the height (less the
    // page's margins of 8 pixels) holds it to within an eighth of a device
    // pixel per dot of the largest that fits.
    const heightBound = ((height - 16) * ratio - 416 / 8) / ratio;
    if (frame.width < 0.75 * width && frame.height < heightBound)
      throw new Error(`the screen is ${frame.width} x ${frame.height} in a viewport of ${width} x ${height}`);
    // The picture on whole device pixels, each cell a whole number of them
    // (as near as the layout's sixty-fourths of a CSS pixel, twice, come).
    const devicePixels = [canvas.left, canvas.top, canvas.width / 80, canvas.height / 50].map((v) => v * ratio);
    if (devicePixels.some((v) => Math.abs(v - Math.round(v)) > (2 * ratio) / 64))
      throw new Error(`the picture is not on whole device pixels: ${devicePixels.join(', ')}`);

    // Every cell of a character shows the same pixels, only the two
    // colours, and the glyph's dots: from 1 device pixel per dot on each of
    // them, below that in each device pixel one of the dots it covers.
    await nextFrames(page);
    const png = decodePng(await page.screenshot({ type: 'png' }));
    const cell = Math.round(canvas.width * ratio / 80);
    const left = Math.round(canvas.left * ratio);
    const top = Math.round(canvas.top * ratio);
    const block = (row, column) => {
      const pixels = [];
      for (let y = 0; y < cell; ++y)
        for (let x = 0; x < cell; ++x) pixels.push(png.at(left + (column - 1) * cell + x, top + (row - 1) * cell + y));
      return pixels;
    };
    const dots = (pixels) => Array.from({ length: 8 }, (_, y) => {
      let bits = 0;
      for (let x = 0; x < 8; ++x) {
        const at = Math.floor((y + 0.5) * cell / 8) * cell + Math.floor((x + 0.5) * cell / 8);
        bits |= (pixels[at] === '000000' ? 0x80 : 0) >> x;
      }
      return bits;
    });
    const covered = (p) => {
      const list = [];
      for (let dot = Math.floor((p * 8) / cell); dot < ((p + 1) * 8) / cell; ++dot) list.push(dot);
      return list;
    };
    const glyphDrawn = (pixels, glyph) => {
      if (cell >= 8) return JSON.stringify(dots(pixels)) === JSON.stringify(glyph);
      const colour = (x, y) => ((glyph[y] << x) & 0x80 ? '000000' : 'AAAAAA');
      return pixels.every((pixel, i) =>
        covered(Math.floor(i / cell)).some((y) => covered(i % cell).some((x) => colour(x, y) === pixel)));
    };
    const rows = await screenText(page);
    const seen = new Map();
    for (let row = 1; row <= 13; ++row) {
      for (let column = 1; column <= 80; ++column) {
        const character = rows[row - 1][column - 1];
        const pixels = block(row, column).join(' ');
        if (!seen.has(character)) {
          seen.set(character, pixels);
          const colours = new Set(pixels.split(' '));
          if ([...colours].some((c) => c !== 'AAAAAA' && c !== '000000'))
            throw new Error(`the cell of '${character}' (row ${row}, column ${column}) has the colours ${[...colours]}`);
          if (character !== ' ' && !glyphDrawn(pixels.split(' '), fontGlyph(character)))
            throw new Error(`the glyph of '${character}' (row ${row}, column ${column}) is not the font's`);
        } else if (seen.get(character) !== pixels) {
          const sign = (c) => (c === '000000' ? '#' : c === 'AAAAAA' ? '.' : '?');
          const rowsOf = (p) => Array.from({ length: cell }, (_, y) =>
            p.split(' ').slice(y * cell, (y + 1) * cell).map(sign).join(''));
          const [a, b] = [rowsOf(seen.get(character)), rowsOf(pixels)];
          throw new Error(`'${character}' at row ${row}, column ${column} is drawn unlike its first cell:\n` +
                          a.map((line, y) => `${line}   ${b[y]}`).join('\n'));
        }
      }
    }
  }, { landscape, ratio: emulated });
}

test('a tap on the screen gives the focus to a text field, which opens the phone keyboard', async (page) => {
  await loadPage(page, server.url);
  await tapScreen(page);
  const field = await page.evaluate(() => {
    const f = document.activeElement;
    return [f.tagName, f.readOnly, f.disabled, f.getAttribute('autocapitalize'), f.getAttribute('autocomplete'),
            f.getAttribute('autocorrect'), f.spellcheck].join(' ');
  });
  if (field !== 'TEXTAREA false false off off off false') throw new Error(`the focused element: ${field}`);
});

test('text, a composition, Backspace and Enter from the phone keyboard reach the line', async (page) => {
  await loadPhonePage(page);
  await phoneType(page, '1');
  await waitForRow(page, 3, `${PROMPT}1`);
  // A composition is on the line as it goes: a guess, then taken back
  // before the keyboard commits.
  const session = await devtools(page);
  await session.send('Input.imeSetComposition', { text: '4x', selectionStart: 2, selectionEnd: 2 });
  await waitForRow(page, 3, `${PROMPT}14x`);
  await phoneCompose(page, ['4'], '4');
  await waitForRow(page, 3, `${PROMPT}14`);
  await phoneCompose(page, ['a'], 'ä');         // a composed German letter
  await waitForRow(page, 3, `${PROMPT}14ä`);
  await phoneCommand(page, 'deleteBackward');
  await waitForRow(page, 3, `${PROMPT}14`);
  await phoneCommand(page, 'insertNewline');
  await waitForText(page, WAIT_LINE);
  sameRows(await screenText(page), terminalScreen(14), 'n = 14');
});

test('every on-screen key does what its PC key does, sticky Ctrl and Alt for the next key', async (page) => {
  // Each step on the desktop (the keyboard's keys) and then on the phone
  // (taps, the phone keyboard): the same line, cursor and bells after each.
  const steps = [
    [(p) => p.keyboard.type('12 34'), (p) => phoneType(p, '12 34')],
    ...['Home', 'Delete', 'End', 'ArrowLeft', 'ArrowRight', 'ArrowLeft', 'Insert', 'Tab', 'Escape'].map((key) => [
      async (p) => { if (key === 'Escape') await p.keyboard.type('5'); await p.keyboard.press(key); },
      async (p) => { if (key === 'Escape') await phoneType(p, '5'); await tapKey(p, keyButton(key)); },
    ]),
    [(p) => p.keyboard.type('12 34'), (p) => phoneType(p, '12 34')],
    // Ctrl, then the left arrow: a word to the left; the next left arrow one place.
    [(p) => press(p, 'ArrowLeft', 'Control'),
     async (p) => { await tapKey(p, '#sticky-ctrl'); await tapKey(p, keyButton('ArrowLeft')); }],
    [(p) => p.keyboard.press('ArrowLeft'), (p) => tapKey(p, keyButton('ArrowLeft'))],
    // Alt with a key of the phone keyboard; Ctrl-T, the key labels.
    [(p) => press(p, 'x', 'Alt'), async (p) => { await tapKey(p, '#sticky-alt'); await phoneType(p, 'x'); }],
    [(p) => press(p, 't', 'Control'), async (p) => { await tapKey(p, '#sticky-ctrl'); await phoneType(p, 't'); }],
    // Set, and set off again before a key: none of its own, and the key plain.
    [(p) => p.keyboard.type('2'),
     async (p) => { await tapKey(p, '#sticky-ctrl'); await tapKey(p, '#sticky-ctrl'); await phoneType(p, '2'); }],
  ];
  const { page: desktop, problems } = await openPage(page.browser());
  const expected = [];
  try {
    await loadPage(desktop, server.url);
    for (const [onDesktop] of steps) {
      await onDesktop(desktop);
      await settled(desktop);
      expected.push(await lineState(desktop));
    }
    expected.push((await screenText(desktop))[49]);
    if (problems.length) throw new Error(`the desktop page's console got:\n${problems.join('\n')}`);
  } finally {
    await desktop.close();
  }
  await loadPhonePage(page);
  for (const [index, [, onPhone]] of steps.entries()) {
    await onPhone(page);
    await settled(page);
    const state = await lineState(page);
    if (state !== expected[index]) throw new Error(`step ${index + 1}: phone ${state}, desktop ${expected[index]}`);
  }
  const held = await page.$$eval('#pc-keys [aria-pressed="true"]', (b) => b.map((x) => x.id));
  if (held.length) throw new Error(`still held after their key: ${held}`);
  const labels = (await screenText(page))[49];
  if (labels !== expected.at(-1) || !labels.startsWith('1 ')) throw new Error(`row 50: '${labels}'`);
  // Esc erases the line; Enter, then Esc after the table: the end of the run, status 0.
  await tapKey(page, keyButton('Escape'));
  await waitForRow(page, 3, PROMPT);
  await phoneType(page, '2');
  await tapKey(page, keyButton('Enter'));
  await waitForText(page, WAIT_LINE);
  sameRows(await screenText(page), terminalScreen(2).map((row, i) => (i === 49 ? labels : row)), 'n = 2 with the key labels');
  await tapKey(page, keyButton('Escape'));
  await waitForEnd(page);
  if ((await exitStatus(page)) !== 0) throw new Error(`exit status ${await exitStatus(page)}, not 0`);
});

test('the Ctrl-Break key in the line: "*Unterbrochen*", exit status 130', async (page) => {
  await loadPhonePage(page);
  await phoneType(page, '7');
  await tapKey(page, '#ctrl-break');
  await waitForRow(page, 3, `${PROMPT}7*Unterbrochen*`);
  await waitForText(page, 'Beliebige Taste zum Fortsetzen drücken');
  // Keys before the key prompt's short pause has ended are discarded.
  await waitFor(page, 'the run to end after a key', async () => {
    await tapKey(page, keyButton('Enter'));
    return (await exitStatus(page)) !== null;
  });
  if ((await exitStatus(page)) !== 130) throw new Error(`exit status ${await exitStatus(page)}, not 130`);
});

// A burst of the phone keyboard's events of every kind, sent without
// waiting, against a model of the line: no key lost or entered twice.
test('a mixed stream of inserted text, compositions, deletions and line breaks loses or doubles no key', async (page) => {
  await loadPhonePage(page);
  // A fixed sequence (mulberry32): the same stream on every run.
  let seed = 7;
  const random = (n) => {
    seed = (seed + 0x6D2B79F5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) % n;
  };
  const digits = (count) => Array.from({ length: count }, () => String(random(10))).join('');
  for (const [n, lineBreak] of [[2, () => phoneCommand(page, 'insertNewline')], [3, () => realKey(page, 'Enter')]]) {
    let line = '';
    for (let i = 0; i < 40; ++i) {
      const kind = line.length > 9 ? random(3) : random(6);
      if (kind === 0) { await phoneCommand(page, 'deleteBackward'); line = line.slice(0, -1); }
      else if (kind === 1) { await realKey(page, 'Backspace'); line = line.slice(0, -1); }
      else if (kind === 2) { const t = digits(2); await phoneCompose(page, [t[0], t, `${t}9`], t); line += t; }
      else if (kind === 3) { const t = digits(1); await keyAndText(page, t); line += t; }
      else { const t = digits(1 + random(3)); await phoneType(page, t); line += t; }
    }
    await waitForRow(page, 3, PROMPT + line);
    // Then the line made n, in more of the same, and a line break.
    for (let i = 0; i < line.length; ++i) await (i % 2 ? realKey(page, 'Backspace') : phoneCommand(page, 'deleteBackward'));
    await phoneType(page, String(n));
    await lineBreak();
    await waitForText(page, WAIT_LINE);
    sameRows(await screenText(page), terminalScreen(n), `n = ${n}`);
    if (n === 2) {
      await phoneType(page, 'x');  // any key: the next pass
      await waitForRow(page, 3, PROMPT);
    }
  }
});

for (const n of [2, 3]) {
  test(`the n = ${n} screen on the phone row by row as the terminal build shows it`, async (page) => {
    await loadPhonePage(page);
    await phoneType(page, String(n));
    await phoneCommand(page, 'insertNewline');
    await waitForText(page, WAIT_LINE);
    sameRows(await screenText(page), terminalScreen(n), `n = ${n}`);
  });
}

const failed = await runTests(browser, tests, openPhone);
await close();
server.close();
console.log(`${tests.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
