// The records the page hands the module for each event of its keyboard
// (src/platform/web/page_connection.hpp reads them): a key by its
// KeyboardEvent names, pasted text, or Ctrl-Break.
export const KEY = 0;
export const PASTE = 1;
export const BREAK = 2;

const NO_MODIFIERS = { ctrl: false, alt: false };

// A key by its KeyboardEvent.key: one that does something ("Enter",
// "ArrowLeft") or a character as typed, with Shift in it already ("A", "ä").
// Without a KeyboardEvent.code the module takes the key by what it does.
export const namedKey = (name, { ctrl, alt } = NO_MODIFIERS) =>
  ({ kind: KEY, code: '', text: name, shift: false, ctrl, alt, altGraph: false });

export const breakKey = () => ({ kind: BREAK });
