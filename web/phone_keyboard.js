// The system's own keyboard of a phone or tablet. It opens for an editable
// element only, so a tap on the screen gives the focus to a hidden text
// field laid over it; the field stays empty, and what the keyboard does to
// it is entered as the PC's keys:
//   - inserted text (beforeinput "insertText"), each character a typed key,
//     line ends as Enter and tabs as Tab;
//   - deletion ("deleteContentBackward" and the like) as Backspace, and
//     forward ("deleteContentForward") as Del;
//   - line breaks ("insertLineBreak", "insertParagraph") as Enter;
//   - a composition (a word the keyboard is still guessing, composed
//     letters), whose text is in the field until it ends: each change is
//     entered as it comes, as Backspaces for the characters it takes back and
//     the characters it adds.
// Keyboards that send real keys (Enter, Backspace on an empty field, a
// hardware keyboard) reach the page's keydown path instead; when such a key
// has been entered, the input event that may follow it is the same key and
// is passed over: nothing typed is entered twice.
import { namedKey } from './page_inputs.js';

const DELETIONS_BACKWARD = new Set(['deleteContentBackward', 'deleteWordBackward', 'deleteSoftLineBackward',
                                    'deleteHardLineBackward']);
const DELETIONS_FORWARD = new Set(['deleteContentForward', 'deleteWordForward', 'deleteSoftLineForward',
                                   'deleteHardLineForward']);
const LINE_BREAKS = new Set(['insertLineBreak', 'insertParagraph']);

export class PhoneKeyboard {
  // send(record) hands one input record to the program; modifiers: the
  // sticky Ctrl and Alt (sticky_modifiers.js).
  constructor(field, send, modifiers) {
    this.field = field;
    this.send = send;
    this.modifiers = modifiers;
    this.composing = false;
    this.entered = '';       // the field's text as entered so far (a composition's)
    this.keyEntered = null;  // the text of a keydown entered as a key, until its input event
    field.addEventListener('beforeinput', (event) => this.onBeforeInput(event));
    field.addEventListener('input', (event) => this.onInput(event));
    field.addEventListener('compositionstart', () => { this.composing = true; });
    field.addEventListener('compositionend', () => this.endComposition());
    field.addEventListener('keyup', () => { this.keyEntered = null; });
  }

  focus() {
    this.field.focus({ preventScroll: true });
  }

  hasFocus() {
    return document.activeElement === this.field;
  }

  // The page's keydown path tells each key: entered as a key (with the
  // text it typed), or left to the input events.
  noteKeyDown(enteredText) {
    this.keyEntered = enteredText;
  }

  enterText(text) {
    for (const character of text.replace(/\r\n?/g, '\n')) {
      if (character === '\n') this.send(namedKey('Enter', this.modifiers.take()));
      else if (character === '\t') this.send(namedKey('Tab', this.modifiers.take()));
      else this.send(namedKey(character, this.modifiers.take()));
    }
  }

  // The field's text went from what was entered to `now`: Backspace for
  // each character after the part both share, then the new characters.
  enterChange(now) {
    const before = Array.from(this.entered);
    const after = Array.from(now);
    let same = 0;
    while (same < before.length && same < after.length && before[same] === after[same]) ++same;
    for (let i = same; i < before.length; ++i) this.send(namedKey('Backspace'));
    this.enterText(after.slice(same).join(''));
    this.entered = now;
  }

  onBeforeInput(event) {
    // A composition's text cannot be refused: it is taken from the field.
    if (!event.cancelable || event.inputType === 'insertCompositionText') return;
    event.preventDefault();
    if (this.keyEntered !== null) {
      this.keyEntered = null;
      return;
    }
    const type = event.inputType;
    if (type === 'insertText' || type === 'insertReplacementText') {
      const text = event.data ?? (event.dataTransfer && event.dataTransfer.getData('text/plain'));
      if (text) this.enterText(text);
    } else if (LINE_BREAKS.has(type)) {
      this.send(namedKey('Enter', this.modifiers.take()));
    } else if (DELETIONS_BACKWARD.has(type)) {
      this.send(namedKey('Backspace', this.modifiers.take()));
    } else if (DELETIONS_FORWARD.has(type)) {
      this.send(namedKey('Delete', this.modifiers.take()));
    }
    // Pasting arrives as a paste event; formatting and the like mean nothing here.
  }

  onInput(event) {
    if (this.composing || event.isComposing) {
      // A keyboard that sent the composition's first letter as a key too
      // begins the composition with that letter.
      if (this.keyEntered && !this.entered && this.field.value.startsWith(this.keyEntered))
        this.entered = this.keyEntered;
      this.keyEntered = null;
      this.enterChange(this.field.value);
      return;
    }
    // Text that went in although its beforeinput was refused, or could not
    // be: entered unless its key was.
    if (this.keyEntered === null) this.enterChange(this.field.value);
    this.clear();
  }

  endComposition() {
    this.composing = false;
    this.enterChange(this.field.value);
    this.clear();
  }

  clear() {
    this.field.value = '';
    this.entered = '';
    this.keyEntered = null;
  }
}
