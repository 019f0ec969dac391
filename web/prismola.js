// The page's side of the program: draws the 80 x 50 text screen on a canvas
// as the PC's VGA adapter shows it, hands the keyboard's events to the
// program, sounds the bell, keeps the screen as text for screen readers and
// copying, and starts a fresh run of the module when one has ended.
//
// For tests: window.prismola.screenText() gives the 50 rows as Unicode
// strings, window.prismola.exitStatus() the status once the run has ended
// (null before).
(() => {
  'use strict';

  const COLUMNS = 80;
  const ROWS = 50;
  const CELL = 8;  // pixels, both ways: the 8 x 8 font of the 50-row mode
  const WIDTH = COLUMNS * CELL;
  const HEIGHT = ROWS * CELL;
  // The overscan around the picture, in screen pixels at scale 1.
  const BORDER = 8;

  // The VGA text palette (0xRRGGBB), as the program gives it with its font,
  // and each colour as a pixel of the canvas: bytes R, G, B, A, so a
  // little-endian word A B G R.
  let palette = null;
  let pixel = null;
  const cssColor = (pc) => '#' + palette[pc & 15].toString(16).padStart(6, '0');
  const pixelOf = (rgb) => (0xFF000000 | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >>> 16)) >>> 0;

  // Blinking characters change every 16 of the VGA's 70 frames a second (the
  // cursor every 8: its blink is the page's style sheet's, see index.html).
  const TEXT_BLINK_MS = 16000 / 70;
  // One frame at 60 Hz.
  const FRAME_MS = 1000 / 60;

  // The BIOS bell: the speaker at 1193180 Hz / 1331, briefly.
  const BELL_HZ = 896;
  const BELL_SECONDS = 0.12;

  const $ = (id) => document.getElementById(id);
  const frameEl = $('screen');
  const canvas = $('canvas');
  const cursorEl = $('cursor');
  const textEl = $('screen-text');
  const statusEl = $('run-status');
  const restartButton = $('restart');
  const breakButton = $('ctrl-break');
  const muteBox = $('mute');
  const context = canvas.getContext('2d', { alpha: false });
  const image = context.createImageData(WIDTH, HEIGHT);
  const pixels = new Uint32Array(image.data.buffer);

  let atlas = null;       // 256 glyphs of 8 rows, leftmost pixel in the high bit
  let codePoints = null;  // the Unicode character of each CP437 code

  // The frame last handed over by the program and the cells last drawn.
  const shown = new Uint8Array(COLUMNS * ROWS * 2);
  const drawn = new Uint8Array(COLUMNS * ROWS * 2);
  let cursor = { row: 1, column: 1, visible: false, start: 7, end: 7 };
  let border = 0;
  let drawnBorder = -1;
  let everythingDirty = true;
  let frameRequested = false;
  let textBlinkOn = true;
  let textBlinkTimer = 0;
  let scale = 1;
  let padLeft = BORDER;  // where the picture starts in the screen element
  let padTop = BORDER;
  let lastDrawnAt = 0;
  let lastFrameAt = -Infinity;
  let lastKeyAt = 0;
  const rowTexts = [];

  // ---- Drawing -----------------------------------------------------------

  function drawCell(index) {
    const character = shown[index * 2];
    const attribute = shown[index * 2 + 1];
    const blinking = (attribute & 0x80) !== 0;
    const fore = pixel[attribute & 15];
    const back = pixel[(attribute >> 4) & 7];
    const x0 = (index % COLUMNS) * CELL;
    const y0 = Math.floor(index / COLUMNS) * CELL;
    for (let y = 0; y < CELL; ++y) {
      const bits = blinking && !textBlinkOn ? 0 : atlas[character * CELL + y];
      let at = (y0 + y) * WIDTH + x0;
      for (let bit = 0x80; bit !== 0; bit >>= 1) pixels[at++] = bits & bit ? fore : back;
    }
    drawn[index * 2] = character;
    drawn[index * 2 + 1] = attribute;
  }

  function rowText(row) {
    let text = '';
    for (let column = 0; column < COLUMNS; ++column)
      text += String.fromCodePoint(codePoints[shown[(row * COLUMNS + column) * 2]]);
    return text;
  }

  // Once per animation frame: the cells that changed, the cursor, the border
  // and the text rows.
  function drawFrame() {
    lastFrameAt = performance.now();
    if (!atlas) return;
    let changed = false;
    let blinkCells = false;
    for (let row = 0; row < ROWS; ++row) {
      let rowChanged = false;
      for (let column = 0; column < COLUMNS; ++column) {
        const index = row * COLUMNS + column;
        const i = index * 2;
        if ((shown[i + 1] & 0x80) !== 0) blinkCells = true;
        if (everythingDirty || shown[i] !== drawn[i] || shown[i + 1] !== drawn[i + 1]) {
          drawCell(index);
          rowChanged = true;
        }
      }
      if (rowChanged) {
        changed = true;
        const text = rowText(row);
        if (rowTexts[row].textContent !== text) rowTexts[row].textContent = text;
      }
    }
    everythingDirty = false;
    if (changed) {
      context.putImageData(image, 0, 0);
      lastDrawnAt = performance.now();
    }
    if (border !== drawnBorder) {
      frameEl.style.backgroundColor = cssColor(border);
      drawnBorder = border;
    }
    placeCursor();
    setTextBlink(blinkCells);
  }

  function requestFrame() {
    if (!frameRequested) {
      frameRequested = true;
      requestAnimationFrame(() => {
        frameRequested = false;
        drawFrame();
      });
    }
  }

  // The cursor: scan lines start ... end of its cell in the cell's
  // foreground colour, an element over the canvas. Its blink is a CSS
  // animation, which the browser's compositor runs without this script;
  // where the cursor moves (or changes shape) it is seen at once and blinks
  // anew.
  let cursorPlace = '';
  function placeCursor() {
    if (!cursor.visible || cursor.start > cursor.end || cursor.start > 7) {
      cursorEl.hidden = true;
      cursorPlace = '';
      return;
    }
    const index = (cursor.row - 1) * COLUMNS + (cursor.column - 1);
    const attribute = shown[index * 2 + 1];
    const end = Math.min(cursor.end, 7);
    const left = padLeft + (cursor.column - 1) * CELL * scale;
    const top = padTop + ((cursor.row - 1) * CELL + cursor.start) * scale;
    const height = (end - cursor.start + 1) * scale;
    const colour = cssColor(attribute & 15);
    const place = `${left} ${top} ${height} ${scale} ${colour}`;
    if (place === cursorPlace) return;
    cursorPlace = place;
    Object.assign(cursorEl.style, {
      left: `${left}px`, top: `${top}px`, width: `${CELL * scale}px`, height: `${height}px`,
      backgroundColor: colour,
    });
    // Shown anew, the element starts its animation from the beginning by
    // itself; moved, it is set back there.
    if (cursorEl.hidden) cursorEl.hidden = false;
    else for (const animation of cursorEl.getAnimations()) animation.currentTime = 0;
  }

  // Blinking characters (attribute bit 7) need a timer; only while some are there.
  function setTextBlink(needed) {
    if (needed && !textBlinkTimer) {
      textBlinkTimer = setInterval(() => {
        textBlinkOn = !textBlinkOn;
        everythingDirty = true;
        requestFrame();
      }, TEXT_BLINK_MS);
    } else if (!needed && textBlinkTimer) {
      clearInterval(textBlinkTimer);
      textBlinkTimer = 0;
      textBlinkOn = true;
    }
  }

  // The largest whole-number scale at which the screen and its border fit
  // the window beside the page's controls.
  function fitScale() {
    const controls = document.fullscreenElement ? 0 : $('controls').offsetHeight + 16;
    const fit = Math.min(window.innerWidth / (WIDTH + 2 * BORDER),
                         (window.innerHeight - controls) / (HEIGHT + 2 * BORDER));
    scale = Math.max(1, Math.floor(fit));
    // In full screen the border fills the screen around the picture.
    padLeft = BORDER * scale;
    padTop = BORDER * scale;
    if (document.fullscreenElement === frameEl) {
      padLeft = Math.floor((window.innerWidth - WIDTH * scale) / 2);
      padTop = Math.floor((window.innerHeight - HEIGHT * scale) / 2);
    }
    frameEl.style.padding = `${padTop}px ${padLeft}px`;
    canvas.style.width = `${WIDTH * scale}px`;
    canvas.style.height = `${HEIGHT * scale}px`;
    // The text layer: one character a cell, whatever the width of the font.
    Object.assign(textEl.style, {
      left: `${padLeft}px`, top: `${padTop}px`,
      width: `${WIDTH * scale}px`, height: `${HEIGHT * scale}px`, fontSize: `${CELL * scale}px`,
      letterSpacing: '0px',
    });
    const range = document.createRange();
    range.selectNodeContents(rowTexts[0]);
    const characterWidth = range.getBoundingClientRect().width / COLUMNS;
    if (characterWidth > 0) textEl.style.letterSpacing = `${CELL * scale - characterWidth}px`;
    placeCursor();
  }

  // ---- The bell ------------------------------------------------------------

  let audio = null;
  // Browsers let a page make sound only after the user has done something
  // on it: the audio context is made at the first key or click.
  function prepareAudio() {
    if (audio || !window.AudioContext) return;
    try {
      audio = new AudioContext();
    } catch (e) {
      audio = null;
    }
  }

  let bells = 0;
  function bell() {
    ++bells;
    if (muteBox.checked || !audio || audio.state !== 'running') return;
    const tone = audio.createOscillator();
    const gain = audio.createGain();
    tone.type = 'square';
    tone.frequency.value = BELL_HZ;
    gain.gain.value = 0.08;
    tone.connect(gain).connect(audio.destination);
    tone.start();
    tone.stop(audio.currentTime + BELL_SECONDS);
  }

  // ---- The keyboard --------------------------------------------------------

  const KEY = 0;
  const PASTE = 1;
  const BREAK = 2;
  let inputs = [];
  let wake = null;  // ends the program's wait when an event arrives

  function queue(input) {
    inputs.push(input);
    if (wake) {
      const w = wake;
      wake = null;
      w();
    }
  }

  const MODIFIER_KEYS = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'CapsLock',
                                 'NumLock', 'ScrollLock', 'Fn', 'FnLock', 'Hyper', 'Super']);

  // Keys the page leaves to the browser: pasting (its text arrives as a
  // paste event) and everything with the system's own key held.
  function leftToBrowser(event) {
    if (event.metaKey) return true;
    const paste = (event.ctrlKey && !event.altKey && event.code === 'KeyV') ||
                  (event.shiftKey && event.key === 'Insert');
    return paste;
  }

  function onKeyDown(event) {
    prepareAudio();
    if (event.isComposing || MODIFIER_KEYS.has(event.key) || leftToBrowser(event)) return;
    if (event.key === 'Dead' || event.key === 'Process' || event.key === 'Unidentified') return;
    event.preventDefault();
    if (!running) return;
    lastKeyAt = event.timeStamp;
    queue({
      kind: KEY, code: event.code, text: event.key, shift: event.shiftKey, ctrl: event.ctrlKey,
      alt: event.altKey, altGraph: event.getModifierState && event.getModifierState('AltGraph'),
    });
  }

  // Pasted text goes to the program as typed characters, in pieces that fit
  // its buffer (4096 bytes of UTF-8: at most 4 bytes a character).
  const PASTE_PIECE = 1000;
  function onPaste(event) {
    if (!frameEl.contains(document.activeElement)) return;  // pasted elsewhere
    const text = event.clipboardData && event.clipboardData.getData('text/plain');
    event.preventDefault();
    if (!text || !running) return;
    const characters = Array.from(text);
    for (let at = 0; at < characters.length; at += PASTE_PIECE)
      queue({ kind: PASTE, text: characters.slice(at, at + PASTE_PIECE).join('') });
  }

  // ---- The waits -----------------------------------------------------------

  // A zero wait is a message to the page itself: unlike a zero timeout it
  // is never stretched to 4 ms, yet the browser draws and takes events
  // before it arrives.
  const channel = new MessageChannel();
  const soon = [];
  channel.port1.onmessage = () => soon.shift()();
  const afterEvents = (resolve) => { soon.push(resolve); channel.port2.postMessage(0); };

  function sleep(milliseconds, wakeOnInput) {
    return new Promise((resolve) => {
      if (wakeOnInput && inputs.length) return resolve();
      let timer = 0;
      const done = () => {
        if (timer) clearTimeout(timer);
        if (wake === done) wake = null;
        resolve();
      };
      if (wakeOnInput) wake = done;
      if (milliseconds === 0) afterEvents(done);
      else if (milliseconds > 0) timer = setTimeout(done, milliseconds);
    });
  }

  // ---- The run -------------------------------------------------------------

  let running = false;
  let status = null;

  // What the module calls (see src/platform/web/web_page.cpp).
  const page = {
    start(font, unicode, colours) {
      atlas = font;
      codePoints = unicode;
      palette = Array.from(colours);
      pixel = palette.map(pixelOf);
    },
    show(cells, width, height, cursorRow, cursorColumn, cursorVisible, cursorStart, cursorEnd, borderColor,
         urgent) {
      if (width !== COLUMNS || height !== ROWS) return;
      shown.set(cells);
      cursor = { row: cursorRow, column: cursorColumn, visible: cursorVisible !== 0,
                 start: cursorStart, end: cursorEnd };
      border = borderColor & 15;
      // The program now waits for a key: what it shows is drawn at once,
      // unless a drawing was made within this frame's time already.
      if (urgent && performance.now() - lastFrameAt >= FRAME_MS) drawFrame();
      else requestFrame();
    },
    bell,
    nextInput() {
      return inputs.shift();
    },
    sleep,
    runEnded(exitStatus) {
      running = false;
      status = exitStatus;
      cursor.visible = false;
      requestFrame();
      statusEl.textContent = `The run has ended with exit status ${exitStatus}.`;
      restartButton.hidden = false;
      breakButton.disabled = true;
      restartButton.focus();
    },
  };

  function startRun() {
    running = true;
    status = null;
    inputs = [];
    wake = null;
    statusEl.textContent = 'Running.';
    restartButton.hidden = true;
    breakButton.disabled = false;
    shown.fill(0);
    for (let i = 1; i < shown.length; i += 2) shown[i] = 0x07;
    everythingDirty = true;
    frameEl.focus();
    createPrismola({
      page,
      // What the program writes to its standard streams (the report line
      // after a run, for a shell) has its place on the screen already.
      print: () => {},
      printErr: () => {},
    }).catch((error) => {
      running = false;
      statusEl.textContent = `The program could not be started: ${error && error.message}`;
    });
  }

  // ---- The page ------------------------------------------------------------

  for (let row = 0; row < ROWS; ++row) {
    const line = document.createElement('div');
    line.textContent = ' '.repeat(COLUMNS);
    textEl.appendChild(line);
    rowTexts.push(line);
  }
  frameEl.addEventListener('keydown', onKeyDown);
  document.addEventListener('paste', onPaste);
  frameEl.addEventListener('mousedown', () => { prepareAudio(); frameEl.focus(); });
  // The buttons keep the keyboard with the screen.
  for (const button of document.querySelectorAll('#controls button'))
    button.addEventListener('mousedown', (event) => event.preventDefault());
  breakButton.addEventListener('click', () => {
    prepareAudio();
    if (running) queue({ kind: BREAK });
    frameEl.focus();
  });
  restartButton.addEventListener('click', startRun);
  $('copy-text').addEventListener('click', () => {
    const text = rowTexts.map((line) => line.textContent.trimEnd()).join('\n');
    if (navigator.clipboard) navigator.clipboard.writeText(text).catch(() => {});
    frameEl.focus();
  });
  $('full-screen').addEventListener('click', () => {
    // In full screen a page may keep Ctrl-T, Ctrl-N and Ctrl-W for itself.
    const lock = () => navigator.keyboard && navigator.keyboard.lock && navigator.keyboard.lock().catch(() => {});
    if (frameEl.requestFullscreen) frameEl.requestFullscreen().then(lock, () => {});
    frameEl.focus();
  });
  document.addEventListener('fullscreenchange', fitScale);
  window.addEventListener('resize', fitScale);
  fitScale();

  window.prismola = {
    screenText: () => rowTexts.length && codePoints
      ? Array.from({ length: ROWS }, (_, row) => rowText(row)) : [],
    exitStatus: () => status,
    running: () => running,
    // For the benchmark: when the last key came and when the screen was
    // last drawn (ms since the page's navigation).
    lastKeyAt: () => lastKeyAt,
    drawnAt: () => lastDrawnAt,
    bells: () => bells,
    scale: () => scale,
    border: () => BORDER,
  };
  startRun();
})();
