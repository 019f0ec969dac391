// The module, compiled once for the page and instantiated afresh for every
// run (the glue, prismola_module.js, makes createPrismola).
//
// A browser first runs a new module's code as its quick first compiler made
// it, and swaps in optimised code for the functions that turn out hot while
// they run; a function already running (the dialogue's loop over the rows)
// runs on as it was until it returns. On a first visit, with nothing
// compiled yet, the first table would be run so. So while the prompt waits
// the page runs the program once unseen, with scripted keys, through a
// table: by the first real table its code is the optimised one. Where the
// browser has that code already (a later visit), the extra run is only
// quicker.
import { namedKey } from './page_inputs.js';

const WASM_FILE = 'prismola_module.wasm';
// The page as one file holds the module's bytes itself, as base64 in an
// inert script element of this id (made by one_file_page.mjs).
const EMBEDDED_MODULE = 'prismola-module-wasm';

export const isOneFile = () => document.getElementById(EMBEDDED_MODULE) !== null;

function embeddedBytes() {
  const characters = atob(document.getElementById(EMBEDDED_MODULE).textContent.trim());
  const bytes = new Uint8Array(characters.length);
  for (let i = 0; i < characters.length; ++i) bytes[i] = characters.charCodeAt(i);
  return bytes;
}

// Compiled while it downloads where the server names its type
// (application/wasm); otherwise once it is all there.
function fetchedModule() {
  const streamed = WebAssembly.compileStreaming
    ? WebAssembly.compileStreaming(fetch(WASM_FILE))
    : Promise.reject(new Error('no streaming compilation'));
  return streamed.catch(() => fetch(WASM_FILE)
    .then((response) => {
      if (!response.ok) throw new Error(`${WASM_FILE}: ${response.status} ${response.statusText}`);
      return response.arrayBuffer();
    })
    .then((bytes) => WebAssembly.compile(bytes)));
}

let compiled = null;
function compiledModule() {
  if (!compiled) {
    compiled = isOneFile() ? Promise.resolve().then(() => WebAssembly.compile(embeddedBytes())) : fetchedModule();
    compiled.catch(() => { compiled = null; });  // a later run tries again
  }
  return compiled;
}

// A fresh instance of the program; options are the module's (page, print,
// printErr). Settles with the module once it runs, or with why it cannot.
export function startProgram(options) {
  return new Promise((resolve, reject) => {
    createPrismola({
      ...options,
      instantiateWasm(imports, receiveInstance) {
        compiledModule()
          .then(async (module) => receiveInstance(await WebAssembly.instantiate(module, imports), module))
          .catch(reject);
        return {};  // the exports come through receiveInstance
      },
    }).then(resolve, reject);
  });
}

// The unseen run: n = 14, the longest table (24576 rows), then Esc. The
// browser optimises a function once it has run so much (so many calls of a
// small one), and a shorter table leaves some of the rows' functions to the
// first real table. It takes some 30 ms of a desktop's time on a first
// visit (15 ms later), given back to the page's events wherever the program
// yields. Nothing of it is shown or heard.
const WARM_UP_KEYS = ['1', '4', 'Enter', 'Escape'];

export function warmUp() {
  const keys = WARM_UP_KEYS.map((key) => namedKey(key));
  const page = {
    start() {},
    show() {},
    bell() {},
    nextInput: () => keys.shift(),
    // Every wait ends after the events waiting now while keys are left.
    // Once they are all taken (the Esc ends the run), a wait never ends: the
    // run is dropped with its page rather than spin.
    sleep: () => new Promise((resolve) => { if (keys.length) setTimeout(resolve, 0); }),
    runEnded() {},
  };
  startProgram({ page, print: () => {}, printErr: () => {} }).catch(() => {});
}
