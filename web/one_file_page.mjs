// Writes the page as one self-contained HTML file, which opens from the
// disk (file://) and needs no network: index.html with the page's modules
// bundled into one script (by esbuild, beforehand), the module's glue, the
// module itself as base64 (program_loader.js reads it) and the icon as a
// data address. A file has no service worker and no manifest to install it
// by, so their references go.
//   node one_file_page.mjs INDEX_HTML BUNDLE_JS GLUE_JS MODULE_WASM ICON_SVG OUT_HTML
import { readFileSync, writeFileSync } from 'node:fs';

const [indexHtml, bundleJs, glueJs, moduleWasm, iconSvg, outHtml] = process.argv.slice(2);
const read = (file) => readFileSync(file, 'utf8');

// A script's text inside the page must not end its element early.
function scriptText(file) {
  const source = read(file);
  if (/<\/script/i.test(source)) throw new Error(`${file} holds "</script", which would end its element`);
  return source;
}

let page = read(indexHtml);
// Every piece of index.html that this tool replaces must be there, and no
// reference to another file may be left: a change to the page that the tool
// does not know stops the build rather than make a file that fetches.
function replace(pattern, by) {
  const every = new RegExp(pattern.source, 'g');
  if (!every.test(page)) throw new Error(`${indexHtml}: nothing matches ${pattern}`);
  page = page.replace(every, () => by);
}

replace(/<link rel="(?:preload|modulepreload|manifest)"[^>]*>\n/, '');
replace(/ href="icon\.svg"/, ` href="data:image/svg+xml;base64,${readFileSync(iconSvg).toString('base64')}"`);
replace(/<script src="prismola_module\.js"><\/script>/, `<script>\n${scriptText(glueJs)}\n</script>`);
replace(/<script type="module" src="prismola\.js"><\/script>/,
        `<script id="prismola-module-wasm" type="application/octet-stream">\n` +
        `${readFileSync(moduleWasm).toString('base64')}\n</script>\n<script>\n${scriptText(bundleJs)}\n</script>`);
const left = page.match(/(?:src|href)="(?!data:)[^"]*"/g);
if (left) throw new Error(`${indexHtml}: still refers to ${left.join(', ')}`);
writeFileSync(outHtml, page);
