import { serve, launchChromium, openPage, loadPage, waitForText } from './page_harness.mjs';
const server = await serve(process.argv[2] || '/work/wt-web/build-web/web');
const { browser, close } = await launchChromium();
const { page } = await openPage(browser);
for (let i = 0; i < 8; ++i) {
  await loadPage(page, server.url + '?' + i);
  await page.keyboard.type('14'); await page.keyboard.press('Enter');
  await waitForText(page, 'Weiter mit', 30000);
  console.log(await page.evaluate(() => [window.prismola.shownAt() - window.prismola.lastKeyAt(), window.prismola.drawnAt() - window.prismola.lastKeyAt()].map(x => x.toFixed(1)).join(' ')));
}
await close(); server.close();
