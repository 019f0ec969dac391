// Shared by the page's tests: the terminal build's screen to compare with,
// row by row, a key pressed with a modifier, and the waits for a row, for
// the screen drawn and for the end of a run.
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { waitFor, screenText, exitStatus } from './page_harness.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);

// The terminal build's screen after the table of n, from tmux, taken once
// for each n.
const terminalScreens = new Map();
export function terminalScreen(native, n) {
  if (!terminalScreens.has(n)) {
    const text = execFileSync('bash', [path.join(here, 'tmux_screen.sh'), native, String(n)], { encoding: 'utf8' });
    terminalScreens.set(n, text.split('\n').slice(0, 50));
  }
  return terminalScreens.get(n);
}

const trimmed = (rows) => rows.map((row) => row.trimEnd());

export function sameRows(actual, expected, what) {
  const a = trimmed(actual);
  const e = trimmed(expected);
  const differing = [];
  for (let i = 0; i < Math.max(a.length, e.length); ++i)
    if (a[i] !== e[i]) differing.push(`row ${i + 1}: page '${a[i]}' terminal '${e[i]}'`);
  if (differing.length) throw new Error(`${what}: ${differing.length} rows differ\n${differing.slice(0, 8).join('\n')}`);
}

// Waits until row (1-based) reads the text, blanks at its end aside.
export function waitForRow(page, row, text) {
  return waitFor(page, `row ${row} to read '${text}'`, async () => {
    const rows = await screenText(page);
    return rows[row - 1] !== undefined && rows[row - 1].trimEnd() === text.trimEnd();
  });
}

export const waitForEnd = (page) => waitFor(page, 'the end of the run', async () => (await exitStatus(page)) !== null);

// A key, with a modifier ('Control', 'Alt') held down around it if given.
export async function press(page, key, modifier) {
  if (modifier) await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  if (modifier) await page.keyboard.up(modifier);
}

// Two animation frames: the page's last frame is drawn.
export const nextFrames = (page) =>
  page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
