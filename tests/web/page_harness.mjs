// Shared by the browser tests and the benchmark: the built page served on a
// free loopback port, headless Chromium or Firefox driven through
// puppeteer-core (Firefox through WebDriver BiDi, which lacks Chromium's
// own protocol: no emulated media features or locale), and waits for
// states of the page with a deadline.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.png': 'image/png', '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// A static server for the folder, as any web server would serve it, at the
// path `at` ("/some/path/"; the root by default). `replaced` maps a file's
// name to other contents to serve for it (a new release of one file).
export async function serve(folder, { at = '/', replaced = new Map() } = {}) {
  const server = createServer(async (request, response) => {
    const whole = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    if (!whole.startsWith(at)) { response.writeHead(404).end(); return; }
    const name = whole.slice(at.length);
    const file = path.join(folder, name === '' ? 'index.html' : path.normalize(name));
    if (!file.startsWith(folder)) { response.writeHead(403).end(); return; }
    try {
      const body = replaced.has(name) ? replaced.get(name) : await readFile(file);
      response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}${at}`, close: () => server.close() };
}

export async function launchChromium() {
  const profile = mkdtempSync(path.join(tmpdir(), 'prismola-chromium-'));
  const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  // Chromium refuses to run as root inside its sandbox.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args,
  });
  const close = async () => {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close, pid: browser.process()?.pid };
}

// Debian's Firefox ESR; prefs are Firefox's own settings for the run
// ("intl.accept_languages", "ui.prefersReducedMotion").
export async function launchFirefox(prefs = {}) {
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr', headless: true,
    extraPrefsFirefox: prefs,
  });
  return { browser, close: () => browser.close(), pid: browser.process()?.pid };
}

// A page of the given size that notes every message the browser's console
// gets and every error of the page.
export async function openPage(browser, width = 800, height = 600) {
  const page = await browser.newPage();
  await page.setViewport({ width, height });
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warn' || message.type() === 'warning')
      problems.push(`console ${message.type()}: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('requestfailed', (request) => problems.push(`request failed: ${request.url()}`));
  return { page, problems };
}

// Polls the page's state until the check holds (10 s at most by default).
export async function waitFor(page, description, check, timeout = 10000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) {
      const rows = await screenText(page).catch(() => []);
      throw new Error(`timed out waiting for ${description}; the screen:\n${rows.join('\n')}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

export const screenText = (page) => page.evaluate(() => window.prismola.screenText());
export const exitStatus = (page) => page.evaluate(() => window.prismola.exitStatus());

export const PROMPT = ' Gib die Winkelauflösung n ein? ';
export const WAIT_LINE = ' Weiter mit beliebiger Taste, Abbruch mit Esc';

export function waitForText(page, text, timeout) {
  return waitFor(page, `the screen to show '${text}'`, async () => {
    const rows = await screenText(page);
    return rows.some((row) => row.includes(text)) && rows;
  }, timeout);
}

// Loads the page and waits until the program asks for n.
export async function loadPage(page, url) {
  await page.goto(url);
  await waitForText(page, PROMPT.trimEnd());
  await page.focus('#screen');
}

// Runs each test on a page of its own (open(browser, test) gives it, with
// the list of problems the browser's console got) and prints PASS or FAIL for
// each; a test fails too where the console got an error or a warning.
// Returns the number failed.
export async function runTests(browser, tests, open = (b) => openPage(b)) {
  let failed = 0;
  for (const test of tests) {
    const { name, body } = test;
    let page;
    try {
      let problems;
      ({ page, problems } = await open(browser, test));
      await body(page);
      if (problems.length) throw new Error(`the browser's console got:\n${problems.join('\n')}`);
      console.log(`PASS: ${name}`);
    } catch (error) {
      console.log(`FAIL: ${name}\n  ${String(error.message).split('\n').join('\n  ')}`);
      ++failed;
    } finally {
      await page?.close();
    }
  }
  return failed;
}
