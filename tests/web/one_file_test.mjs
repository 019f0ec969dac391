// The page as one file, copied alone into an empty folder and opened from
// there (file://) in headless Chromium, on a desktop and on a phone, and in
// Firefox: it loads nothing but itself, shows the n = 3 screen as the
// terminal build does, ends its run with exit status 0, and axe-core finds
// no violation in it.
//   node tests/web/one_file_test.mjs ONE_FILE_HTML NATIVE_BINARY
import { copyFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import {
  launchChromium, launchFirefox, openPage, loadPage, waitFor, waitForText, screenText, exitStatus, runTests, PROMPT,
  WAIT_LINE,
} from './page_harness.mjs';
import { terminalScreen, sameRows, waitForRow, waitForEnd, press } from './screen_checks.mjs';
import { expectNoViolations } from './axe_check.mjs';

const [onePage, native] = process.argv.slice(2);
const folder = mkdtempSync(path.join(tmpdir(), 'prismola-one-file-'));
const file = path.join(folder, 'prismola.html');
copyFileSync(onePage, file);
const url = pathToFileURL(file).href;

const PHONE = { width: 412, height: 915, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true };
const ANDROID = 'Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) ' +
                'Chrome/124.0 Mobile Safari/537.36';

// A page that notes every address it asks for but its own and data.
async function open(browser, { phone = false }) {
  const opened = await openPage(browser);
  if (phone) await opened.page.emulate({ userAgent: ANDROID, viewport: PHONE });
  opened.page.on('request', (request) => {
    if (request.url() !== url && !request.url().startsWith('data:')) opened.problems.push(`asked for ${request.url()}`);
  });
  return opened;
}

// typeLine(text) types the line and Enter; escape() presses Esc.
async function n3AndEnd(page, { typeLine, escape }) {
  await typeLine('3');
  await waitForText(page, WAIT_LINE);
  sameRows(await screenText(page), terminalScreen(native, 3), 'n = 3');
  await escape();
  await waitForEnd(page);
  if ((await exitStatus(page)) !== 0) throw new Error(`exit status ${await exitStatus(page)}, not 0`);
}

const desktop = (browserName) => ({
  name: `${browserName}, a desktop: the n = 3 screen as the terminal build's, exit status 0, no axe-core violation`,
  async body(page) {
    await loadPage(page, url);
    await expectNoViolations(page, 'at the prompt');
    await n3AndEnd(page, {
      typeLine: async (line) => { await page.keyboard.type(line); await press(page, 'Enter'); },
      escape: () => press(page, 'Escape'),
    });
  },
});

// The phone's keyboard types into the text field a tap on the screen gives
// the focus; Enter and Esc are the on-screen keys.
const phone = {
  name: 'chromium, a phone: a tap opens the keyboard; the n = 3 screen as the terminal build\'s, exit status 0',
  phone: true,
  async body(page) {
    await loadPage(page, url);
    const box = await page.$eval('#canvas', (c) => c.getBoundingClientRect().toJSON());
    await page.touchscreen.tap(box.left + box.width / 2, box.top + box.height / 2);
    await waitFor(page, 'the text field to have the focus',
                  () => page.evaluate(() => document.activeElement.id === 'keyboard-field'));
    const session = await page.createCDPSession();
    await n3AndEnd(page, {
      typeLine: async (line) => {
        await session.send('Input.insertText', { text: line });
        await waitForRow(page, 3, PROMPT + line);
        await page.tap('#pc-keys button[data-key="Enter"]');
      },
      escape: () => page.tap('#pc-keys button[data-key="Escape"]'),
    });
  },
};

let failed = 0;
let count = 0;
for (const [launch, browserTests] of [[launchChromium, [desktop('chromium'), phone]],
                                      [launchFirefox, [desktop('firefox')]]]) {
  const { browser, close } = await launch();
  failed += await runTests(browser, browserTests, open);
  count += browserTests.length;
  await close();
}
rmSync(folder, { recursive: true, force: true });
console.log(`${count - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
