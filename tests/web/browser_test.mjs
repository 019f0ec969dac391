// The page in headless Chromium: the screens against the terminal build's in
// tmux, the editor's keys as real key events, the ends of a run with their
// exit status, and the colours of a screenshot.
//   node tests/web/browser_test.mjs PAGE_FOLDER NATIVE_BINARY [PICTURE.png]
// With PICTURE, a picture of the screen with the n = 3 table is written there
// too (doc/web-screen.png is made so).
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import {
  serve, launchChromium, loadPage, waitFor, waitForText, screenText, exitStatus, runTests, PROMPT,
  WAIT_LINE,
} from './page_harness.mjs';
import {
  terminalScreen as terminalScreenOf, sameRows, waitForRow, waitForEnd, press, nextFrames,
} from './screen_checks.mjs';
import { decodePng, fontGlyph } from './pictures.mjs';

const [pageFolder, native, picture] = process.argv.slice(2);
const server = await serve(path.resolve(pageFolder));
const { browser, close } = await launchChromium();

// ---- helpers ---------------------------------------------------------------

const terminalScreen = (n) => terminalScreenOf(native, n);

// Keys typed before the key prompt's short pause has ended are discarded:
// a key is pressed again until the run has ended.
async function answerKeyPrompt(page) {
  await waitForText(page, 'Beliebige Taste zum Fortsetzen drücken');
  await waitFor(page, 'the run to end after a key', async () => {
    await page.keyboard.press('x');
    return (await exitStatus(page)) !== null;
  });
}

// A key of the keypad with NumLock on, through the browser's input as a
// real key is (puppeteer's own table has the keypad with NumLock off).
async function pressKeypad(page, digit) {
  const session = await page.createCDPSession();
  const key = { key: digit, code: `Numpad${digit}`, location: 3, windowsVirtualKeyCode: 96 + Number(digit) };
  await session.send('Input.dispatchKeyEvent', { type: 'keyDown', text: digit, unmodifiedText: digit, ...key });
  await session.send('Input.dispatchKeyEvent', { type: 'keyUp', ...key });
  await session.detach();
}

// What a paste from the system's clipboard delivers to the page.
async function paste(page, text) {
  await page.evaluate((t) => {
    const data = new DataTransfer();
    data.setData('text/plain', t);
    document.getElementById('screen').dispatchEvent(
      new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
}

// ---- the tests -------------------------------------------------------------

const tests = [];
const test = (name, body) => tests.push({ name, body });

for (const n of [2, 3]) {
  test(`the n = ${n} screen row by row as the terminal build shows it`, async (page) => {
    const expected = terminalScreen(n);
    await loadPage(page, server.url);
    await page.keyboard.type(String(n));
    await press(page, 'Enter');
    await waitForText(page, WAIT_LINE);
    sameRows(await screenText(page), expected, `n = ${n}`);
    await press(page, 'Escape');
    await waitForEnd(page);
    if ((await exitStatus(page)) !== 0) throw new Error(`exit status ${await exitStatus(page)}, not 0`);
    await waitFor(page, 'the page to offer a new run', () => page.$eval('#restart', (b) => !b.hidden));
    if (!(await page.$eval('#run-status', (s) => s.textContent)).includes('exit status 0'))
      throw new Error('the page does not show the exit status');
  });
}

test('the editor keys as key events', async (page) => {
  await loadPage(page, server.url);
  const input = (text) => waitForRow(page, 3, PROMPT + text);
  // The cursor as the PC draws it: the bottom scan line in overwrite mode,
  // scan lines 4 to 7 in insert mode, in the cell's colour (black here); in
  // dots, to the nearest (a dot may be 1 or 2 device pixels at 1.125).
  const cursorShape = () => page.evaluate(() => {
    const cursor = document.getElementById('cursor');
    const canvas = document.getElementById('canvas').getBoundingClientRect();
    const box = cursor.getBoundingClientRect();
    const s = window.prismola.scale();
    const dots = [(box.left - canvas.left) / (8 * s), (box.top - canvas.top) / s, box.height / s].map(Math.round);
    return cursor.hidden ? 'hidden' : [...dots, getComputedStyle(cursor).backgroundColor].join(' ');
  });
  const expectCursor = (want) => waitFor(page, `the cursor '${want}'`, async () => (await cursorShape()) === want);
  // Its blink: the style sheet's animation, shown and hidden in turn every
  // 8 of the VGA's 70 frames a second, for as long as it is there; and when
  // it began (the timeline's time), set anew where the cursor moves.
  const cursorBlink = () => page.evaluate(() => {
    const animations = document.getElementById('cursor').getAnimations();
    if (animations.length !== 1) return { form: `${animations.length} animations` };
    const [blink] = animations;
    const timing = blink.effect.getComputedTiming();
    const steps = blink.effect.getKeyframes().map((k) => `${k.computedOffset}:${k.opacity}:${k.easing}`);
    return {
      form: [blink.animationName, blink.playState, (timing.duration * 70).toFixed(3), timing.iterations, ...steps].join(' '),
      startedAt: blink.startTime,
    };
  });
  const expectBlink = async () => {
    const blink = await cursorBlink();
    const want = 'cursor-blink running 16000.000 Infinity 0:1:steps(1) 0.5:0:steps(1) 1:1:steps(1)';
    if (blink.form !== want) throw new Error(`the cursor's blink is '${blink.form}', not '${want}'`);
    return blink.startedAt;
  };
  // Column 33 of row 3 (32 cells in, the scan lines from 16 on).
  await expectCursor('32 23 1 rgb(0, 0, 0)');
  const blinkAtPrompt = await expectBlink();
  await page.keyboard.type('123');
  await input('123');
  await expectCursor('35 23 1 rgb(0, 0, 0)');
  const blinkAfterTyping = await expectBlink();
  if (!(blinkAfterTyping > blinkAtPrompt)) throw new Error('the cursor moved on without a new blink');
  await press(page, 'Backspace');
  await input('12');
  await press(page, 'ArrowLeft');
  await press(page, 'ArrowLeft');
  await press(page, 'Insert');
  await expectCursor('32 20 4 rgb(0, 0, 0)');
  if (!(await expectBlink() > blinkAfterTyping)) throw new Error('the insert cursor blinks on from the old one');
  await page.keyboard.type('9');
  await input('912');            // inserted before the 1
  await press(page, 'Delete');
  await input('92');             // the 1 under the cursor deleted
  await press(page, 'Home');     // also ends insert mode
  await expectCursor('32 23 1 rgb(0, 0, 0)');
  await page.keyboard.type('8');
  await input('82');
  const bells = await page.evaluate(() => window.prismola.bells());
  await press(page, 'ArrowUp');
  await waitFor(page, 'the bell for Up', async () => (await page.evaluate(() => window.prismola.bells())) > bells);
  await press(page, 'Escape');
  await input('');               // the line erased
  await press(page, 't', 'Control');
  await waitForRow(page, 50, '1       2       3       4       5       6       7       8       9       10');
  await paste(page, '0');
  await input('0');
  await pressKeypad(page, '2');
  await input('02');
  await press(page, 'NumpadEnter');
  await waitForText(page, WAIT_LINE);
  const rows = await screenText(page);
  sameRows(rows.slice(3, 13), terminalScreen(2).slice(3, 13), 'the table of n = 02');
  await press(page, 'Escape');
  await waitForEnd(page);
});

test('a paste longer than a group, with a line end, is entered and finishes the line', async (page) => {
  await loadPage(page, server.url);
  await paste(page, '                    3\r\n');
  await waitForText(page, WAIT_LINE);
  const rows = await screenText(page);
  if (rows[2].trimEnd() !== `${PROMPT}                    3`) throw new Error(`row 3 is '${rows[2]}'`);
  if (!rows[5].startsWith(' cos 7.5 °')) throw new Error(`row 6 is '${rows[5]}'`);
  await press(page, 'Escape');
  await waitForEnd(page);
});

test('n = 15: the report, its key prompt and the exit status 6', async (page) => {
  await loadPage(page, server.url);
  await page.keyboard.type('15');
  await press(page, 'Enter');
  await waitForText(page, 'Überlauf in Modul PRISMOLA an Adresse');
  await waitForText(page, 'Beliebige Taste zum Fortsetzen drücken');
  if ((await exitStatus(page)) !== null) throw new Error('the run ended before the key');
  await answerKeyPrompt(page);
  if ((await exitStatus(page)) !== 6) throw new Error(`exit status ${await exitStatus(page)}, not 6`);
});

test('Ctrl-C: "*Unterbrochen*" after the line, exit status 130; then a new run', async (page) => {
  await loadPage(page, server.url);
  await page.keyboard.type('12');
  await press(page, 'Home');
  await press(page, 'c', 'Control');
  await waitForRow(page, 3, `${PROMPT}12*Unterbrochen*`);
  await answerKeyPrompt(page);
  if ((await exitStatus(page)) !== 130) throw new Error(`exit status ${await exitStatus(page)}, not 130`);
  await page.click('#restart');
  await waitForRow(page, 3, PROMPT);
  if ((await exitStatus(page)) !== null) throw new Error('the new run has an exit status');
});

test('the Ctrl-Break button interrupts the line', async (page) => {
  await loadPage(page, server.url);
  await page.keyboard.type('7');
  await page.click('#ctrl-break');
  await waitForRow(page, 3, `${PROMPT}7*Unterbrochen*`);
  await answerKeyPrompt(page);
});

test('a screenshot: ground AAAAAA, text 000000, the border around the screen', async (page) => {
  await loadPage(page, server.url);
  await page.keyboard.type('3');
  await press(page, 'Enter');
  await waitForText(page, WAIT_LINE);
  await nextFrames(page);
  const shot = await page.screenshot({ type: 'png' });
  if (picture) writeFileSync(picture, await (await page.$('#screen')).screenshot({ type: 'png' }));
  const png = decodePng(shot);
  const box = await page.$eval('#canvas', (c) => { const r = c.getBoundingClientRect(); return [r.left, r.top]; });
  const scale = await page.evaluate(() => window.prismola.scale());
  const border = await page.evaluate(() => window.prismola.border());
  const [left, top] = box.map(Math.round);
  // A cell is a whole number of pixels (at 800 x 600, 9: scale 1.125).
  const cell = Math.round(8 * scale);
  const cellPixels = (row, column) => {
    const colours = new Set();
    for (let y = 0; y < cell; ++y)
      for (let x = 0; x < cell; ++x) colours.add(png.at(left + (column - 1) * cell + x, top + (row - 1) * cell + y));
    return [...colours].sort();
  };
  const expect = (what, got, want) => {
    if (JSON.stringify(got) !== JSON.stringify(want)) throw new Error(`${what}: ${JSON.stringify(got)}, not ${JSON.stringify(want)}`);
  };
  expect('a blank cell (row 1, column 80)', cellPixels(1, 80), ['AAAAAA']);
  expect('the cell of "A" (row 1, column 17)', cellPixels(1, 17), ['000000', 'AAAAAA']);
  expect('a blank cell of row 50', cellPixels(50, 1), ['AAAAAA']);
  // Glyphs dot for dot as the console font has them, each dot taken at the
  // pixel in its middle: "A" of row 1 and the degree sign (CP437 F8) of row 2.
  const middle = (dot) => Math.floor(((dot + 0.5) * cell) / 8);
  const cellBits = (row, column) => Array.from({ length: 8 }, (_, y) => {
    let bits = 0;
    for (let x = 0; x < 8; ++x) {
      const pixel = png.at(left + (column - 1) * cell + middle(x), top + (row - 1) * cell + middle(y));
      bits |= (pixel === '000000' ? 0x80 : 0) >> x;
    }
    return bits;
  });
  expect('the glyph of "A"', cellBits(1, 17), fontGlyph('A'));
  expect('the glyph of "°"', cellBits(2, 47), fontGlyph('°'));
  // The border: the overscan colour (black, 0) on every side of the picture.
  const around = new Set();
  for (let i = 0; i < 640 * scale; i += 7) {
    around.add(png.at(left + i, top - border * scale));
    around.add(png.at(left + i, top + 400 * scale + border * scale - 1));
  }
  for (let j = 0; j < 400 * scale; j += 7) {
    around.add(png.at(left - border * scale, top + j));
    around.add(png.at(left + 640 * scale + border * scale - 1, top + j));
  }
  expect('the border', [...around], ['000000']);
  // The canvas holds exactly the VGA colours it was given.
  expect('the pixel left of the screen', png.at(left - 1, top + 4), '000000');
  expect('the first pixel of the screen', png.at(left, top), 'AAAAAA');
});

// ---- the run ---------------------------------------------------------------

const failed = await runTests(browser, tests);
await close();
server.close();
console.log(`${tests.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
