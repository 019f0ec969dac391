// The web page's speed and size, each against a named peer measured in the
// same run (a benchmark, not a test: nothing here fails on a figure).
//   node bench/web_page_bench.mjs PAGE_FOLDER NATIVE_BINARY
// (puppeteer-core from tests/web: run `npm ci` there first; scripts/test-web does)
//
//   load      navigation to the first frame that shows the prompt, in headless
//             Chromium; peer: the native program's start to its prompt through
//             a pipe (a run ended by Ctrl-C at the prompt)
//   n = 14    the Enter of "14" to the frame that shows the last line of the
//             table; peer: the native program's redirected n = 14 run, whole.
//             On a first visit (a fresh browser profile each time: nothing
//             compiled or cached yet) and on later visits (the same browser)
//   idle      the CPU time of all Chromium's processes over 5 s, and, from
//             Chromium's performance metrics, the task time of the page's own
//             thread (and of it the time in script) and the CPU time of the page's renderer process (which
//             holds the compositor that runs the cursor's blink), in the editor
//             and in the wait after the table; peer: the same for a blank page
//   size      the .wasm and our JavaScript (every .js but the glue), plain and
//             gzipped; the glue beside
import { execFileSync, spawnSync } from 'node:child_process';
import { readFileSync, readdirSync, statSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import {
  serve, launchChromium, openPage, loadPage, waitForText, PROMPT, WAIT_LINE,
} from '../tests/web/page_harness.mjs';

const [pageFolder, native] = process.argv.slice(2);
const runs = Number(process.env.RUNS || 5);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => `${value.toFixed(1)} ms`;

function nativeRun(input) {
  const start = process.hrtime.bigint();
  spawnSync(native, [], { input, stdio: ['pipe', 'ignore', 'ignore'] });
  return Number(process.hrtime.bigint() - start) / 1e6;
}

// All processes under the browser's, with their CPU time (user + system) in ms.
function processTreeCpu(rootPid) {
  const tick = 1000 / Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));
  const parents = new Map();
  const cpu = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(entry), Number(fields[1]));
      cpu.set(Number(entry), (Number(fields[11]) + Number(fields[12])) * tick);
    } catch { /* gone meanwhile */ }
  }
  let total = 0;
  for (const [pid, time] of cpu) {
    for (let p = pid; p; p = parents.get(p)) {
      if (p === rootPid) { total += time; break; }
    }
  }
  return total;
}

// The CPU time of Chromium's processes over the time, the time the page's
// own thread spent on tasks and the CPU time of the page's renderer process
// (Chromium's performance metrics; the last in steps of 10 ms).
async function cpuOver(pid, page, milliseconds) {
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const metrics = async () => {
    const all = (await session.send('Performance.getMetrics')).metrics;
    const seconds = (name) => all.find((m) => m.name === name).value;
    return { tasks: seconds('TaskDuration') * 1000, script: seconds('ScriptDuration') * 1000,
             renderer: seconds('ProcessTime') * 1000 };
  };
  // A moment first for the work that follows the last step (collecting the
  // earlier runs' garbage).
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const before = processTreeCpu(pid);
  const metricsBefore = await metrics();
  await new Promise((resolve) => setTimeout(resolve, milliseconds));
  const metricsAfter = await metrics();
  const result = {
    processes: processTreeCpu(pid) - before,
    page: metricsAfter.tasks - metricsBefore.tasks,
    script: metricsAfter.script - metricsBefore.script,
    renderer: metricsAfter.renderer - metricsBefore.renderer,
  };
  await session.detach();
  return result;
}

// The Enter of "14" to the frame with the table's last line, on a loaded page.
async function tableOf14(page) {
  await page.keyboard.type('14');
  await page.keyboard.press('Enter');
  await waitForText(page, WAIT_LINE, 60000);
  const [key, drawn] = await page.evaluate(() => [window.prismola.lastKeyAt(), window.prismola.drawnAt()]);
  return drawn - key;
}

const server = await serve(path.resolve(pageFolder));

// First visits: a browser with a profile of its own each time.
const firstTables = [];
for (let i = 0; i < runs; ++i) {
  const fresh = await launchChromium();
  const { page } = await openPage(fresh.browser);
  await loadPage(page, server.url);
  firstTables.push(await tableOf14(page));
  await fresh.close();
}

const { browser, close, pid } = await launchChromium();
const { page } = await openPage(browser);

// Load: the page fresh each time (the files are in the browser's cache after
// the first, as on a second visit); the first load reported apart.
const loads = [];
for (let i = 0; i < runs + 1; ++i) {
  await loadPage(page, `${server.url}?run=${i}`);
  loads.push(await page.evaluate(() => window.prismola.drawnAt()));
}
const nativeStart = median(Array.from({ length: runs }, () => nativeRun('\x03')));

// The n = 14 table.
const tables = [];
for (let i = 0; i < runs; ++i) {
  await loadPage(page, server.url);
  tables.push(await tableOf14(page));
}
const nativeTables = Array.from({ length: runs }, () => nativeRun('14\r\x1b'));

// Idle: in the wait after the table, then in the editor; a blank page beside.
const idleAfterTable = await cpuOver(pid, page, 5000);
await loadPage(page, server.url);
await page.keyboard.type('12');
await waitForText(page, `${PROMPT}12`);
const idleEditor = await cpuOver(pid, page, 5000);
await page.goto('about:blank');
const idleBlank = await cpuOver(pid, page, 5000);

await close();
server.close();

const size = (file) => statSync(path.join(pageFolder, file)).size;
const gzipped = (file) => gzipSync(readFileSync(path.join(pageFolder, file)), { level: 9 }).length;
// Ours: the .wasm and our JavaScript, every .js beside it but the glue.
const ours = ['prismola_module.wasm',
  ...readdirSync(pageFolder).filter((f) => f.endsWith('.js') && f !== 'prismola_module.js').sort()];
const oursPlain = ours.reduce((sum, f) => sum + size(f), 0);
const oursGzip = ours.reduce((sum, f) => sum + gzipped(f), 0);
const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;

console.log(`load to prompt:       first ${ms(loads[0])}, then median ${ms(median(loads.slice(1)))}` +
            `  (native start to prompt ${ms(nativeStart)})`);
const nativeTable = median(nativeTables);
console.log(`n = 14 table drawn:   first visit median ${ms(median(firstTables))}` +
            ` (ratio ${(median(firstTables) / nativeTable).toFixed(2)}), later visits median ${ms(median(tables))}` +
            ` (ratio ${(median(tables) / nativeTable).toFixed(2)});  native redirected run ${ms(nativeTable)}`);
const idle = (m) => `${ms(m.processes)} (the page's thread ${ms(m.page)}, of it script ${ms(m.script)};` +
                    ` its renderer ${ms(m.renderer)})`;
console.log(`idle CPU over 5 s:    editor ${idle(idleEditor)}, after the table ${idle(idleAfterTable)};` +
            ` blank page ${idle(idleBlank)}`);
console.log(`size:                 .wasm + our JavaScript ${kib(oursPlain)} (gzip ${kib(oursGzip)});` +
            ` glue ${kib(size('prismola_module.js'))} (gzip ${kib(gzipped('prismola_module.js'))})`);
