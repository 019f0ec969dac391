// axe-core (from the npm registry, pinned in package.json) run in a page:
// the rules of WCAG 2.0 to 2.2, levels A and AA, and axe's best practices
// (a level-one heading, every part of the page in a landmark).
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const RULES = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'];

// Throws with every violation and its elements; `when` says at what state.
export async function expectNoViolations(page, when) {
  if (!(await page.evaluate(() => typeof window.axe !== 'undefined'))) await page.evaluate(axeSource);
  const violations = await page.evaluate(async (rules) => {
    const result = await window.axe.run(document, { runOnly: { type: 'tag', values: rules } });
    return result.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
  }, RULES);
  if (violations.length) throw new Error(`axe-core, ${when}:\n${violations.join('\n')}`);
}
