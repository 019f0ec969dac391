// The page for everyone, in headless Chromium or Firefox: the way from the
// screen to its keys and back by the keyboard, what a screen reader hears,
// the bell seen, no blink under reduced motion, the zoom, the page's texts
// in the browser's language, and axe-core's WCAG 2.2 AA and best-practice
// rules.
//   node tests/web/access_test.mjs chromium|firefox PAGE_FOLDER
// Firefox has no emulated media or language per page: its reduced motion and
// German pages come from a second Firefox with those settings.
import path from 'node:path';
import {
  serve, launchChromium, launchFirefox, openPage, loadPage, waitFor, waitForText, screenText, runTests, PROMPT,
  WAIT_LINE,
} from './page_harness.mjs';
import { waitForRow, waitForEnd, press } from './screen_checks.mjs';
import { expectNoViolations } from './axe_check.mjs';

const [browserName, pageFolder] = process.argv.slice(2);
const firefox = browserName === 'firefox';
const server = await serve(path.resolve(pageFolder));
const plain = await (firefox ? launchFirefox() : launchChromium());
const settled = firefox
  ? await launchFirefox({ 'intl.accept_languages': 'de-DE, de', 'ui.prefersReducedMotion': 1 }) : null;

// A page for the test: with { german } a browser whose language is German,
// with { reducedMotion } a system that asks for reduced motion.
async function open(browser, { german = false, reducedMotion = false }) {
  if (firefox) return openPage(german || reducedMotion ? settled.browser : browser);
  const opened = await openPage(browser);
  if (reducedMotion) await opened.page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
  if (german) {
    const session = await opened.page.createCDPSession();
    await session.send('Emulation.setUserAgentOverride', { userAgent: await browser.userAgent(), acceptLanguage: 'de-DE,de' });
  }
  return opened;
}

// ---- helpers -----------------------------------------------------------------

// The element with the focus: its key for one of the PC's keys, else its id.
const focused = (page) => page.evaluate(() => document.activeElement.dataset.key || document.activeElement.id);
const waitForFocus = (page, want, after) =>
  waitFor(page, `the focus on ${want} after ${after}`, async () => (await focused(page)) === want);

const news = (page) => page.$$eval('#screen-news > div', (lines) => lines.map((line) => line.textContent));
const waitForNews = (page, want) => waitFor(page, `the live region to tell ${JSON.stringify(want)}`,
  async () => JSON.stringify(await news(page)) === JSON.stringify(want));

// ---- the tests -----------------------------------------------------------------

const tests = [];
const test = (name, body, options = {}) => tests.push({ name, body, ...options });

test('the keyboard: Tab in the screen is the program\'s; Ctrl+Down to the keys below, Ctrl+Up and Shift+Tab back; ' +
     'a key pressed from the keyboard keeps the focus', async (page) => {
  await loadPage(page, server.url);
  await page.keyboard.type('1');
  await press(page, 'Tab');
  await page.keyboard.type('2');
  await waitForRow(page, 3, `${PROMPT}1       2`);  // Tab to the line editor's next stop of 8
  await waitForFocus(page, 'screen', 'Tab in the screen');
  await press(page, 'ArrowDown', 'Control');
  await waitForFocus(page, 'Escape', 'Ctrl+Down');
  await press(page, 'Enter');  // the on-screen Esc, from the keyboard: the line erased
  await waitForRow(page, 3, PROMPT);
  await waitForFocus(page, 'Escape', 'Enter on the Esc key');
  await press(page, 'Tab');
  await waitForFocus(page, 'Tab', 'Tab from the Esc key');
  await press(page, 'ArrowUp', 'Control');
  await waitForFocus(page, 'screen', 'Ctrl+Up');
  await press(page, 'ArrowDown', 'Control');
  await waitForFocus(page, 'Escape', 'Ctrl+Down again');
  await press(page, 'Tab', 'Shift');
  await waitForFocus(page, 'screen', 'Shift+Tab from the first key');
  // The screen's description says how.
  const described = await page.$eval('#screen', (screen) => {
    const ids = screen.getAttribute('aria-describedby').split(' ');
    return ids.map((id) => document.getElementById(id).textContent).join(' ');
  });
  if (!described.includes('Ctrl+↓') || !described.includes('Ctrl+↑'))
    throw new Error(`the screen's description does not name the way out: '${described}'`);
});

test('what a screen reader hears, in German: the prompt, a digit typed, the cursor moved, the n = 3 table in ' +
     'summary, a report and its key prompt; the screen as text', async (page) => {
  const prompt = PROMPT.trim();
  await loadPage(page, server.url);
  await waitForNews(page, ['Anzeige einer Cosinus-Tabelle', 'Der minimale Winkel (Schrittweite) beträgt 60°/2^n',
                           prompt]);
  // Each key and what is heard after it: a digit typed, the character the
  // cursor moved to, the whole line where a character went.
  for (const [key, heard] of [['1', '1'], ['2', '2'], ['Home', '1'], ['End', 'Leerzeichen'], ['ArrowLeft', '2'],
                              ['Backspace', `${prompt} 2`], ['Escape', prompt]]) {
    await press(page, key);
    await waitForNews(page, [heard]);
  }
  await page.keyboard.type('3');
  await press(page, 'Enter');
  await waitForNews(page, ['cos 0° = 1.0000000000000000', '… 11 weitere Zeilen …', 'cos 90 ° = -2.536152169350936D-15',
                           WAIT_LINE.trim()]);
  // The text of the screen: German, each row without the blanks at its end,
  // the empty rows and the cursor left out of the accessibility tree.
  // The text is put in at the next animation frame.
  const layer = () => page.evaluate(() => {
    const rows = [...document.querySelectorAll('#screen-text > div')];
    return JSON.stringify({
      languages: ['screen-text', 'screen-news'].map((id) => document.getElementById(id).lang),
      padded: rows.filter((row) => row.textContent !== row.textContent.trimEnd()).length,
      wronglyHidden: rows.filter((row) => (row.getAttribute('aria-hidden') === 'true') !== !row.textContent).length,
      told: rows.filter((row) => row.getAttribute('aria-hidden') !== 'true').length,
      cursorHidden: document.getElementById('cursor').getAttribute('aria-hidden'),
    });
  });
  const want = JSON.stringify({ languages: ['de', 'de'], padded: 0, wronglyHidden: 0, told: 17, cursorHidden: 'true' });
  await waitFor(page, `the screen as text to be ${want}`, async () => (await layer()) === want)
    .catch(async (error) => { throw new Error(`${error.message.split('\n')[0]}: it is ${await layer()}`); });
  if (!firefox) {
    // Chromium's accessibility tree of the screen: the text and the phone's
    // field, nothing of the picture or the cursor; the rows as shown.
    const tree = await page.accessibility.snapshot({ interestingOnly: false, root: await page.$('#screen') });
    const parts = tree.children.map((node) => node.role).join(' ');
    const told = tree.children[0].children.map((row) => row.children?.[0]?.name ?? '');
    const shown = (await screenText(page)).map((row) => row.trimEnd()).filter((row) => row);
    if (parts !== 'document textbox' || JSON.stringify(told) !== JSON.stringify(shown))
      throw new Error(`the screen's accessibility tree: ${parts}, rows ${JSON.stringify(told)}`);
  }
  await page.keyboard.type('x');  // the next pass: its question
  await waitForNews(page, [prompt]);
  await page.keyboard.type('15');
  await press(page, 'Enter');
  await waitForNews(page, ['cos 0° = 1.0000000000000000', 'cos .0018310546875 ° = .9999999994893453',
                           'Überlauf in Modul PRISMOLA an Adresse 0E4B:0161', 'Beliebige Taste zum Fortsetzen drücken']);
});

test('the bell: the border flashes and the status says so, with the sound muted too', async (page) => {
  await loadPage(page, server.url);
  // Every colour the border takes, as it takes it.
  await page.evaluate(() => {
    const screen = document.getElementById('screen');
    window.borderColours = [];
    new MutationObserver(() => window.borderColours.push(getComputedStyle(screen).backgroundColor))
      .observe(screen, { attributes: true, attributeFilter: ['style'] });
  });
  const flashed = () => page.evaluate(() => window.borderColours.includes('rgb(255, 255, 255)'));
  const note = () => page.$eval('#page-note', (n) => n.textContent);
  for (const muted of [false, true]) {
    if (muted) {
      await page.click('#mute');
      await page.evaluate(() => { window.borderColours = []; document.getElementById('page-note').textContent = ''; });
      await page.focus('#screen');
    }
    // Ctrl-G at the prompt rings; a bell within a third of a second of the
    // last flash has none of its own, so it rings until one is seen.
    await waitFor(page, `a flash of the border${muted ? ', muted' : ''}`, async () => {
      await press(page, 'g', 'Control');
      return flashed();
    });
    if (!(await note())) throw new Error('the status says nothing of the bell');
    await waitFor(page, 'the border black again', () =>
      page.$eval('#screen', (screen) => getComputedStyle(screen).backgroundColor === 'rgb(0, 0, 0)'));
  }
});

test('reduced motion: the cursor does not blink; the page\'s switch gives the blink back and takes it away',
     async (page) => {
  await loadPage(page, server.url);
  const state = () => page.evaluate(() => {
    const cursor = document.getElementById('cursor');
    return `${cursor.hidden ? 'hidden' : 'shown'}, ${cursor.getAnimations().length} animations, switch ` +
           `${document.getElementById('steady').checked ? 'on' : 'off'}`;
  });
  const expect = (want) => waitFor(page, `the cursor ${want}`, async () => (await state()) === want);
  await expect('shown, 0 animations, switch on');
  await page.click('#steady');
  await expect('shown, 1 animations, switch off');
  await page.click('#steady');
  await expect('shown, 0 animations, switch on');
  await page.evaluate(() => localStorage.clear());  // the choice kept, not for the next test
}, { reducedMotion: true });

test('zoom: at 200 % and 400 % the screen is larger than at 100 % (1.875 device pixels a dot at 1280 x 800), ' +
     'each cell whole device pixels, also after a reload', async (page) => {
  // For the page a zoom is more device pixels per CSS pixel in a window of
  // as many device pixels as before.
  // The page may fit more than once on the way (Firefox sees the ratio and
  // the window change one after the other), so each wait is for the size
  // the page must settle at, and a failure names the last size seen.
  let seen = 'none';
  const settlesAt = async (zoom, want) => {
    await page.setViewport({ width: 1280 / zoom, height: 800 / zoom, deviceScaleFactor: zoom });
    // Fitted anew: the canvas has as many pixels as it covers device pixels.
    await waitFor(page, `the screen fitted at ${zoom * 100} % to ${want} device pixels a dot`, async () => {
      seen = await page.evaluate((z) => {
        const canvas = document.getElementById('canvas');
        const devicePixels = canvas.getBoundingClientRect().width * devicePixelRatio;
        const fitted = devicePixelRatio === z && Math.abs(devicePixels - canvas.width) < 1e-6;
        return fitted ? canvas.width / 80 / 8 : 'not fitted yet';
      }, zoom);
      return seen === want;
    }).catch((error) => {
      throw new Error(`${error.message.split(';')[0]}: the last size seen was ${seen}`);
    });
  };
  await page.setViewport({ width: 1280, height: 800 });
  await loadPage(page, server.url);
  await settlesAt(1, 1.875);
  await settlesAt(2, 3.75);
  await settlesAt(4, 7.5);
  await page.reload();
  await waitForText(page, PROMPT.trim());
  await settlesAt(4, 7.5);  // after a reload at 400 %
});

test('a German browser: the page\'s own texts in German, the program\'s as ever', async (page) => {
  await loadPage(page, server.url);
  const texts = await page.evaluate(() => ({
    lang: document.documentElement.lang,
    title: document.title,
    heading: document.querySelector('h1').textContent,
    home: document.querySelector('[data-key="Home"]').textContent,
    left: document.querySelector('[data-key="ArrowLeft"]').getAttribute('aria-label'),
  }));
  const want = { lang: 'de', title: 'prismola: eine Cosinus-Tabelle auf einem Textbildschirm von 80 × 50 Zeichen',
                 heading: 'prismola: eine Cosinus-Tabelle', home: 'Pos1', left: 'Pfeil nach links' };
  if (JSON.stringify(texts) !== JSON.stringify(want)) throw new Error(`the page: ${JSON.stringify(texts)}`);
  await page.keyboard.type('2');
  await press(page, 'Enter');
  await waitForText(page, WAIT_LINE);
  await press(page, 'Escape');
  await waitForEnd(page);
  const ended = await page.$eval('#run-status', (s) => s.textContent);
  if (ended !== 'Der Lauf ist mit dem Exit-Status 0 zu Ende.') throw new Error(`the end of the run: '${ended}'`);
  await expectNoViolations(page, 'in German at the end of a run');
}, { german: true });

test('an English browser: a title that says what the page is, the arrow keys named in words', async (page) => {
  await loadPage(page, server.url);
  const texts = await page.evaluate(() => [document.documentElement.lang, document.title,
    ...['ArrowLeft', 'ArrowRight'].map((key) => document.querySelector(`[data-key="${key}"]`).getAttribute('aria-label'))]);
  const want = ['en', 'prismola: a table of cosines on an 80 × 50 text screen', 'Left arrow', 'Right arrow'];
  if (JSON.stringify(texts) !== JSON.stringify(want)) throw new Error(`the page: ${JSON.stringify(texts)}`);
});

test('axe-core finds no violation: at the prompt, after a table, at a report', async (page) => {
  await loadPage(page, server.url);
  await expectNoViolations(page, 'at the prompt');
  await page.keyboard.type('3');
  await press(page, 'Enter');
  await waitForText(page, WAIT_LINE);
  await expectNoViolations(page, 'after the table of n = 3');
  await page.keyboard.type('x');
  await waitForRow(page, 3, PROMPT);
  await page.keyboard.type('15');
  await press(page, 'Enter');
  await waitForText(page, 'Beliebige Taste zum Fortsetzen drücken');
  await expectNoViolations(page, 'at the report of n = 15');
});

test('Copy: the screen as text on the clipboard, and the status says so', async (page) => {
  // Chromium's clipboard is the page's by a grant, for as long as the
  // session is attached; Firefox's for a click.
  if (!firefox) {
    const session = await page.browser().target().createCDPSession();
    const origin = new URL(server.url).origin;
    for (const name of ['clipboard-write', 'clipboard-read'])
      await session.send('Browser.setPermission', { permission: { name }, setting: 'granted', origin });
  }
  await loadPage(page, server.url);
  await page.keyboard.type('2');
  await press(page, 'Enter');
  await waitForText(page, WAIT_LINE);
  await page.click('#copy-text');
  await waitFor(page, 'the copy confirmed', async () =>
    (await page.$eval('#page-note', (n) => n.textContent)) === 'The screen was copied as text.');
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  const rows = (await screenText(page)).map((row) => row.trimEnd()).join('\n');
  if (copied !== rows) throw new Error(`the clipboard holds:\n${copied}`);
  if ((await focused(page)) !== 'screen') throw new Error('a click on Copy leaves the keyboard elsewhere');
});

// ---- the run -------------------------------------------------------------------

const failed = await runTests(plain.browser, tests, open);
await plain.close();
await settled?.close();
server.close();
console.log(`${tests.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
