// The row of the PC's keys as buttons, for the keys a phone's keyboard
// lacks (Esc, Ins, Del, Home, End, the cursor keys, Tab, Ctrl-Break) and,
// with the sticky Ctrl and Alt, their combinations. Each button's data-key
// is the KeyboardEvent.key its key has, "Break" for Ctrl-Break.
import { breakKey, namedKey } from './page_inputs.js';

// send(record) hands one input record to the program; afterKey(click) gives
// the keyboard back to where it was (the phone's keyboard stays open).
export function attachPcKeys(row, send, modifiers, afterKey) {
  // A button takes no focus from the screen or the text field: the phone's
  // keyboard would close (prismola.js cancels the mousedown of every button).
  row.addEventListener('pointerdown', (event) => { if (event.target.closest('button')) event.preventDefault(); });
  row.addEventListener('click', (event) => {
    const button = event.target.closest('button[data-key]');
    if (!button) return;
    const held = modifiers.take();
    send(button.dataset.key === 'Break' ? breakKey() : namedKey(button.dataset.key, held));
    afterKey(event);
  });
}
