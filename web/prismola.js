// The page's side of the program: draws the 80 x 50 text screen on a canvas
// as the PC's VGA adapter shows it, hands the keyboard's events to the
// program, sounds and shows the bell, keeps the screen as text for screen
// readers and copying, and starts a fresh run of the module when one has
// ended.
//
// Beside it: screen_fit.js sizes the screen, phone_keyboard.js and
// pc_keys.js take the keys of a phone, screen_news.js tells a screen reader
// what the program shows, page_texts.js holds the page's own texts,
// program_loader.js makes the runs and offline.js keeps the page for use
// without a network.
//
// For tests: window.prismola.screenText() gives the 50 rows as Unicode
// strings, window.prismola.exitStatus() the status once the run has ended
// (null before), window.prismola.waiting() whether the program has taken
// every key and waits for the next.
import { watchBlinkSetting } from './blink_setting.js';
import { keepForOffline } from './offline.js';
import { KEY, PASTE } from './page_inputs.js';
import { putTexts, text } from './page_texts.js';
import { attachPcKeys } from './pc_keys.js';
import { PhoneKeyboard } from './phone_keyboard.js';
import { isOneFile, startProgram, warmUp } from './program_loader.js';
import { screenScale, Zoom } from './screen_fit.js';
import { ScreenNews } from './screen_news.js';
import { StickyModifiers } from './sticky_modifiers.js';

(() => {
  const COLUMNS = 80;
  const ROWS = 50;
  const CELL = 8;  // pixels, both ways: the 8 x 8 font of the 50-row mode
  const WIDTH = COLUMNS * CELL;
  const HEIGHT = ROWS * CELL;
  // The overscan around the picture, in screen pixels at scale 1.
  const BORDER = 8;
  // CSS pixels above the screen and below the page.
  const PAGE_MARGIN = 8;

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
  // And seen: the border in white for as long as the tone sounds, a new
  // flash a third of a second after the last at the soonest, so that a
  // run of bells never flashes more than three times a second.
  const BELL_FLASH_MS = BELL_SECONDS * 1000;
  const BELL_FLASH_GAP_MS = 1000 / 3;
  const BELL_FLASH_COLOUR = 15;

  const $ = (id) => document.getElementById(id);
  const frameEl = $('screen');
  const canvas = $('canvas');
  const cursorEl = $('cursor');
  const textEl = $('screen-text');
  const fieldEl = $('keyboard-field');
  const statusEl = $('run-status');
  const noteEl = $('page-note');
  const keyRow = $('pc-keys');
  const restartButton = $('restart');
  const breakButton = $('ctrl-break');
  const muteBox = $('mute');
  const context = canvas.getContext('2d', { alpha: false });
  // The picture in device pixels: a cell is cellPixels of them each way,
  // its dot d the device pixels p whose middle lies in it,
  // floor((p + 1/2) * 8 / cellPixels) = d (dotOf), the same in every cell.
  // (Taken at the pixel's start instead, a pixel where two dots meet would
  // show the one that covers less of it, a glyph drawn up to a pixel askew.)
  let cellPixels = CELL;
  let dotOf = [];
  let image = null;
  let pixels = null;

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
  let steady = false;     // nothing blinks (blink_setting.js)
  let bellFlashing = false;
  let deviceScale = 1;   // device pixels per pixel of the picture
  let pixelRatio = 1;    // device pixels per CSS pixel
  let scale = 1;         // CSS pixels per pixel of the picture
  let padLeft = BORDER;  // where the picture starts in the screen element (CSS pixels)
  let padTop = BORDER;
  // Device pixels as CSS pixels.
  const css = (devicePixels) => devicePixels / pixelRatio;
  let lastDrawnAt = 0;
  let lastFrameAt = -Infinity;
  let lastKeyAt = 0;
  const rowTexts = [];
  let measureEl = null;  // a row of 80 blanks in the text layer's font

  // ---- Drawing -----------------------------------------------------------

  function drawCell(index) {
    const character = shown[index * 2];
    const attribute = shown[index * 2 + 1];
    const blinking = (attribute & 0x80) !== 0;
    const fore = pixel[attribute & 15];
    const back = pixel[(attribute >> 4) & 7];
    const stride = COLUMNS * cellPixels;
    const x0 = (index % COLUMNS) * cellPixels;
    const y0 = Math.floor(index / COLUMNS) * cellPixels;
    for (let y = 0; y < cellPixels; ++y) {
      const bits = blinking && !textBlinkOn ? 0 : atlas[character * CELL + dotOf[y]];
      let at = (y0 + y) * stride + x0;
      for (let x = 0; x < cellPixels; ++x) pixels[at++] = bits & (0x80 >> dotOf[x]) ? fore : back;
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

  // The text layer's row: no blanks at its end (a screen reader would
  // name them all), an empty row left out of the accessibility tree.
  function putRowText(row) {
    const line = rowTexts[row];
    const text = rowText(row).trimEnd();
    if (line.textContent !== text) line.textContent = text;
    if (text) line.removeAttribute('aria-hidden');
    else line.setAttribute('aria-hidden', 'true');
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
        putRowText(row);
      }
    }
    everythingDirty = false;
    if (changed) {
      context.putImageData(image, 0, 0);
      lastDrawnAt = performance.now();
    }
    paintBorder();
    placeCursor();
    setTextBlink(blinkCells && !steady);
  }

  // The border's colour, or the bell's while it flashes.
  function paintBorder() {
    const colour = bellFlashing ? BELL_FLASH_COLOUR : border;
    if (colour !== drawnBorder) {
      frameEl.style.backgroundColor = cssColor(colour);
      drawnBorder = colour;
    }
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
    // Its scan lines on the device pixels of the picture's rows of dots.
    const firstPixel = (line) => { const p = dotOf.findIndex((dot) => dot >= line); return p < 0 ? cellPixels : p; };
    const scanLine = (line) => padTop + css((cursor.row - 1) * cellPixels + firstPixel(line));
    const left = padLeft + css((cursor.column - 1) * cellPixels);
    const top = scanLine(cursor.start);
    const height = scanLine(end + 1) - top;
    const width = css(cellPixels);
    const colour = cssColor(attribute & 15);
    const place = `${left} ${top} ${height} ${width} ${colour}`;
    if (place === cursorPlace) return;
    cursorPlace = place;
    // A 1 x 1 box made the cursor by a transform, as the picture is (fitScale).
    Object.assign(cursorEl.style, {
      transform: `translate(${left}px, ${top}px) scale(${width}, ${height})`, backgroundColor: colour,
    });
    // The phone's text field goes with the cursor: the browser keeps it in
    // sight above the phone's keyboard, and shows the keyboard's
    // suggestions there.
    Object.assign(fieldEl.style, {
      left: `${left}px`, top: `${scanLine(0)}px`, width: `${width}px`, height: `${width}px`,
    });
    // Shown anew, the element starts its animation from the beginning by
    // itself; moved, it is set back there.
    if (cursorEl.hidden) cursorEl.hidden = false;
    else for (const animation of cursorEl.getAnimations()) animation.currentTime = 0;
  }

  // Blinking characters (attribute bit 7) need a timer; only while some are
  // there and may blink. Without it they are shown steadily.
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

  // The finest step of CSS pixels that is a whole number of device pixels
  // and that the browser's layout keeps exactly (it counts in 64ths of a CSS
  // pixel): 1/2 at 2 device pixels per CSS pixel, 1 at 3, 5 at 2.6. Where
  // the screen starts, on this step, is where a device pixel starts.
  function exactStep() {
    for (let sixtyFourths = 1; sixtyFourths <= 64 * 16; ++sixtyFourths) {
      const devicePixels = (sixtyFourths / 64) * pixelRatio;
      if (Math.abs(devicePixels - Math.round(devicePixels)) < 1e-6) return sixtyFourths / 64;
    }
    return 1 / 64;  // none: as near as the layout comes
  }

  // The screen with its border as large as the window lets it be at 100 %
  // zoom (its width and height; the controls follow below), in device
  // pixels (screen_fit.js), and zoomed as the page's text is; in full
  // screen as large as the display. The picture is drawn in device pixels,
  // one to one: the screen's box starts on a device pixel, and within it the
  // canvas (as many CSS pixels as it has device pixels) is placed and
  // brought to its size by a transform, which unlike the layout is not
  // rounded to 64ths of a CSS pixel.
  const zoom = new Zoom();
  function fitScale() {
    pixelRatio = window.devicePixelRatio || 1;
    const full = document.fullscreenElement === frameEl;
    // Asked in full screen too, so that it follows every change.
    const zoomFactor = zoom.factor();
    const factor = full ? 1 : zoomFactor;
    // The window's device pixels are the same at every zoom; the page's
    // margins are CSS pixels at 100 %.
    const roomWidth = (full ? window.innerWidth : document.documentElement.clientWidth) * pixelRatio;
    const roomHeight = window.innerHeight * pixelRatio - (full ? 0 : (2 * PAGE_MARGIN * pixelRatio) / factor);
    // A cell is a whole number of device pixels: the scale at 100 % is a
    // whole number of eighths, and zoomed it is rounded to one.
    const scaleAt100 = screenScale(WIDTH + 2 * BORDER, HEIGHT + 2 * BORDER, roomWidth, roomHeight);
    cellPixels = Math.max(1, Math.round(CELL * scaleAt100 * factor));
    deviceScale = cellPixels / CELL;
    scale = css(deviceScale);
    if (!image || image.width !== COLUMNS * cellPixels) {
      dotOf = Array.from({ length: cellPixels }, (_, p) => Math.floor(((p + 0.5) * CELL) / cellPixels));
      canvas.width = COLUMNS * cellPixels;
      canvas.height = ROWS * cellPixels;
      image = context.createImageData(canvas.width, canvas.height);
      pixels = new Uint32Array(image.data.buffer);
      everythingDirty = true;
      requestFrame();
    }
    // In full screen the border fills the screen around the picture.
    let padLeftPixels = BORDER * deviceScale;
    let padTopPixels = BORDER * deviceScale;
    if (full) {
      padLeftPixels = Math.floor((window.innerWidth * pixelRatio - WIDTH * deviceScale) / 2);
      padTopPixels = Math.floor((window.innerHeight * pixelRatio - HEIGHT * deviceScale) / 2);
    }
    padLeft = css(padLeftPixels);
    padTop = css(padTopPixels);
    const frameWidth = css((WIDTH + 2 * BORDER) * deviceScale);
    const frameHeight = css((HEIGHT + 2 * BORDER) * deviceScale);
    const step = exactStep();
    Object.assign(frameEl.style, full ? { width: '', height: '', marginLeft: '', marginTop: '' } : {
      width: `${frameWidth}px`, height: `${frameHeight}px`,
      marginLeft: `${Math.max(0, Math.floor((roomWidth / pixelRatio - frameWidth) / 2 / step)) * step}px`,
      marginTop: `${Math.ceil(PAGE_MARGIN / step) * step}px`,
    });
    Object.assign(canvas.style, {
      width: `${canvas.width}px`, height: `${canvas.height}px`,
      transform: `translate(${padLeft}px, ${padTop}px) scale(${1 / pixelRatio})`,
    });
    // The text layer: one character a cell, whatever the width of the font.
    Object.assign(textEl.style, {
      left: `${padLeft}px`, top: `${padTop}px`,
      width: `${WIDTH * scale}px`, height: `${HEIGHT * scale}px`, fontSize: `${CELL * scale}px`,
      letterSpacing: '0px',
    });
    const characterWidth = measureEl.getBoundingClientRect().width / COLUMNS;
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

  // The bell is seen and noted as well as heard, also when it is muted.
  let bells = 0;
  let lastFlashAt = -Infinity;
  function bell() {
    ++bells;
    const now = performance.now();
    if (now - lastFlashAt >= BELL_FLASH_GAP_MS) {
      lastFlashAt = now;
      bellFlashing = true;
      paintBorder();
      setTimeout(() => {
        bellFlashing = false;
        paintBorder();
      }, BELL_FLASH_MS);
    }
    note(text('bell'));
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

  // The page's own way from the screen to the keys below it and back: Ctrl
  // with Down, and Ctrl with Up. The program never reads either (the PC
  // gives them an extended code of its own that the program passes over),
  // so Tab and every other key stay the program's.
  const isCtrlArrow = (event, key) => event.key === key && event.ctrlKey && !event.altKey && !event.metaKey;
  const LEAVE_KEY = 'ArrowDown';
  const RETURN_KEY = 'ArrowUp';

  function leaveScreen() {
    // Full screen shows the screen alone.
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    keyRow.querySelector('button').focus();
  }

  // Keys that a phone's keyboard sends as text (key code 229, "Unidentified")
  // and composed characters come through the text field (phone_keyboard.js).
  function onKeyDown(event) {
    prepareAudio();
    phone.noteKeyDown(null);
    if (isCtrlArrow(event, LEAVE_KEY)) {
      event.preventDefault();
      leaveScreen();
      return;
    }
    if (event.isComposing || MODIFIER_KEYS.has(event.key) || leftToBrowser(event)) return;
    if (event.key === 'Dead' || event.key === 'Process' || event.key === 'Unidentified') return;
    event.preventDefault();
    if (!running) return;
    lastKeyAt = event.timeStamp;
    // The input event a keyboard may still send after it is this key.
    if (phone.hasFocus()) phone.noteKeyDown(event.key);
    const held = modifiers.take();
    queue({
      kind: KEY, code: event.code, text: event.key, shift: event.shiftKey, ctrl: event.ctrlKey || held.ctrl,
      alt: event.altKey || held.alt, altGraph: event.getModifierState && event.getModifierState('AltGraph'),
    });
  }

  // The phone's keyboard and the on-screen keys.
  function enter(input) {
    prepareAudio();
    if (!running) return;
    lastKeyAt = performance.now();
    queue(input);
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

  let warmUpAsked = false;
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
      if (wakeOnInput && milliseconds < 0) {
        news.programWaits({ rows: Array.from({ length: ROWS }, (_, row) => rowText(row).trimEnd()), cursor });
        // The program waits for its first key: the prompt is drawn, and the
        // unseen run that readies the table's code can go (program_loader.js).
        if (!warmUpAsked) {
          warmUpAsked = true;
          requestAnimationFrame(() => setTimeout(warmUp, 0));
        }
      }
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
      statusEl.textContent = text('ended', exitStatus);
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
    statusEl.textContent = text('running');
    news.reset();
    restartButton.hidden = true;
    breakButton.disabled = false;
    shown.fill(0);
    for (let i = 1; i < shown.length; i += 2) shown[i] = 0x07;
    everythingDirty = true;
    focusForTyping();
    startProgram({
      page,
      // What the program writes to its standard streams (the report line
      // after a run, for a shell) has its place on the screen already.
      print: () => {},
      printErr: () => {},
    }).catch((error) => {
      running = false;
      statusEl.textContent = text('notStarted', error && error.message);
    });
  }

  // ---- The page ------------------------------------------------------------

  putTexts(document);
  const news = new ScreenNews($('screen-news'));
  for (let row = 0; row < ROWS; ++row) {
    const line = document.createElement('div');
    line.setAttribute('aria-hidden', 'true');
    textEl.appendChild(line);
    rowTexts.push(line);
  }
  measureEl = document.createElement('span');
  measureEl.className = 'measure';
  measureEl.setAttribute('aria-hidden', 'true');
  measureEl.textContent = ' '.repeat(COLUMNS);
  textEl.appendChild(measureEl);

  // A short note in the page's status line (the bell, a copy).
  function note(message) {
    noteEl.textContent = message;
  }
  const modifiers = new StickyModifiers($('sticky-ctrl'), $('sticky-alt'));
  const phone = new PhoneKeyboard(fieldEl, enter, modifiers);
  // A mouse gives the keyboard to the screen; a finger or a pen to the text
  // field, so that the phone's own keyboard opens.
  let pointerType = 'mouse';
  function focusForTyping() {
    if (pointerType === 'mouse') {
      frameEl.focus();
    } else {
      // Focused anew, a field already focused opens the keyboard again
      // where it was put away.
      if (phone.hasFocus()) fieldEl.blur();
      phone.focus();
    }
  }
  frameEl.addEventListener('pointerdown', (event) => { pointerType = event.pointerType; });
  frameEl.addEventListener('pointerup', (event) => {
    if (event.pointerType === 'mouse') return;
    prepareAudio();
    focusForTyping();
  });
  frameEl.addEventListener('mousedown', (event) => {
    prepareAudio();
    // After a tap, the browser would give the focus to the screen itself.
    if (pointerType !== 'mouse') event.preventDefault();
    else frameEl.focus();
  });
  frameEl.addEventListener('keydown', onKeyDown);
  document.addEventListener('paste', onPaste);
  // A click or a tap on a button leaves the keyboard with the screen; a
  // button pressed from the keyboard (its click has no pointer: detail 0)
  // keeps the focus, so that the next button is a Tab away.
  for (const button of document.querySelectorAll('#controls button'))
    button.addEventListener('mousedown', (event) => event.preventDefault());
  const backToScreen = (event) => {
    if (event.detail !== 0 && !frameEl.contains(document.activeElement)) frameEl.focus();
  };
  attachPcKeys(keyRow, enter, modifiers, backToScreen);
  $('controls').addEventListener('keydown', (event) => {
    if (!isCtrlArrow(event, RETURN_KEY)) return;
    event.preventDefault();
    frameEl.focus();
  });
  restartButton.addEventListener('click', startRun);
  $('copy-text').addEventListener('click', (event) => {
    const screen = rowTexts.map((line) => line.textContent).join('\n');
    const copied = navigator.clipboard ? navigator.clipboard.writeText(screen) : Promise.reject();
    copied.then(() => note(text('copied')), () => note(text('notCopied')));
    backToScreen(event);
  });
  $('full-screen').addEventListener('click', () => {
    // In full screen a page may keep Ctrl-T, Ctrl-N and Ctrl-W for itself.
    const lock = () => navigator.keyboard && navigator.keyboard.lock && navigator.keyboard.lock().catch(() => {});
    if (frameEl.requestFullscreen) frameEl.requestFullscreen().then(lock, () => {});
    frameEl.focus();
  });
  // The cursor's blink is the style sheet's (index.html), the characters'
  // the text blink timer's.
  watchBlinkSetting($('steady'), (on) => {
    steady = on;
    document.documentElement.classList.toggle('steady', on);
    setTextBlink(false);
    everythingDirty = true;
    requestFrame();
  });

  // Fitted once the window's changes of a frame are all in: a zoom may
  // arrive as a change of the pixel ratio and then one of the window's
  // size, which only together tell a zoom from a move to another display.
  let fitRequested = false;
  const requestFit = () => {
    if (fitRequested) return;
    fitRequested = true;
    requestAnimationFrame(() => {
      fitRequested = false;
      fitScale();
    });
  };
  document.addEventListener('fullscreenchange', requestFit);
  window.addEventListener('resize', requestFit);
  zoom.onChange(requestFit);
  fitScale();

  window.prismola = {
    screenText: () => rowTexts.length && codePoints
      ? Array.from({ length: ROWS }, (_, row) => rowText(row)) : [],
    exitStatus: () => status,
    running: () => running,
    // Whether the program has taken every event and waits for the next.
    waiting: () => running && !inputs.length && wake !== null,
    // For the benchmark: when the last key came and when the screen was
    // last drawn (ms since the page's navigation).
    lastKeyAt: () => lastKeyAt,
    drawnAt: () => lastDrawnAt,
    bells: () => bells,
    scale: () => scale,
    border: () => BORDER,
  };
  startRun();
  // A page of one file has nothing to keep: it is on the disk already.
  if (!isOneFile()) keepForOffline();
})();
