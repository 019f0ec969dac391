// The page once visited, with no network: its service worker keeps the
// files, also where the page is served from a path below the server's root;
// a new release's service worker replaces the old one's files; and the
// browser finds the page installable (its manifest, icon and worker).
//   node tests/web/offline_test.mjs PAGE_FOLDER NATIVE_BINARY
import { readFileSync } from 'node:fs';
import path from 'node:path';
import {
  serve, launchChromium, openPage, loadPage, waitFor, waitForText, screenText, runTests, WAIT_LINE,
} from './page_harness.mjs';
import { terminalScreen, sameRows } from './screen_checks.mjs';

const [pageFolder, native] = process.argv.slice(2);
const folder = path.resolve(pageFolder);
const { browser, close } = await launchChromium();

// Until the page's service worker is the active one (it has kept the files).
const workerActive = (page) => waitFor(page, 'the service worker to be active', () => page.evaluate(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  return registration && registration.active && registration.active.state === 'activated';
}));

const cacheNames = (page) => page.evaluate(() => caches.keys());

async function tableOf3(page) {
  await page.keyboard.type('3');
  await page.keyboard.press('Enter');
  await waitForText(page, WAIT_LINE);
  sameRows(await screenText(page), terminalScreen(native, 3), 'n = 3');
}

const tests = [];
const test = (name, body) => tests.push({ name, body });

for (const at of ['/', '/some/path/']) {
  test(`served at ${at}: loaded once, then offline, the page loads and runs`, async (page) => {
    const server = await serve(folder, { at });
    try {
      await loadPage(page, server.url);
      await workerActive(page);
      const scope = await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).scope);
      if (scope !== server.url) throw new Error(`the service worker's scope is ${scope}, not ${server.url}`);
      await page.setOfflineMode(true);
      await page.reload();
      await waitForText(page, ' Gib die Winkelauflösung n ein?');
      await page.focus('#screen');
      if (!(await page.evaluate(() => navigator.serviceWorker.controller !== null)))
        throw new Error('the page was not loaded through its service worker');
      await tableOf3(page);
      // The address with a query (a link's) is the same page.
      await page.goto(`${server.url}?from=a-link`);
      await waitForText(page, ' Gib die Winkelauflösung n ein?');
    } finally {
      await page.setOfflineMode(false);
      server.close();
    }
  });
}

test('a new release replaces the files kept of the old one', async (page) => {
  const replaced = new Map();
  const server = await serve(folder, { replaced });
  try {
    await loadPage(page, server.url);
    await workerActive(page);
    const [old] = await cacheNames(page);
    // The next release: a service worker of another version.
    const worker = readFileSync(path.join(folder, 'service_worker.js'), 'utf8');
    const next = 'prismola-next-release';
    replaced.set('service_worker.js', worker.replace(old, next));
    // The browser looks for a new service worker when the page is loaded;
    // the new one takes over once the page has loaded.
    await page.reload();
    await waitFor(page, 'the old version\'s files to be gone', async () =>
      JSON.stringify(await cacheNames(page)) === JSON.stringify([next]));
    await page.setOfflineMode(true);
    await page.reload();
    await waitForText(page, ' Gib die Winkelauflösung n ein?');
    await page.setOfflineMode(false);
  } finally {
    server.close();
  }
});

test('the browser finds the page installable: manifest, icon, service worker', async (page) => {
  const server = await serve(folder);
  try {
    await loadPage(page, server.url);
    await workerActive(page);
    const session = await page.createCDPSession();
    const manifest = await session.send('Page.getAppManifest');
    if (manifest.errors.length) throw new Error(`the manifest: ${JSON.stringify(manifest.errors)}`);
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    if (installabilityErrors.length) throw new Error(`not installable: ${JSON.stringify(installabilityErrors)}`);
    await session.detach();
  } finally {
    server.close();
  }
});

const failed = await runTests(browser, tests);
await close();
console.log(`${tests.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
