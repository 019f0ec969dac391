// Ctrl and Alt as keys of their own that stay down for the next key: the
// buttons of the on-screen PC keys, for keyboards that lack them (a phone's)
// or whose combinations the browser keeps (Ctrl-T). A press sets one, a
// second press before the next key clears it.
export class StickyModifiers {
  constructor(ctrlButton, altButton) {
    this.buttons = { ctrl: ctrlButton, alt: altButton };
    for (const [name, button] of Object.entries(this.buttons))
      button.addEventListener('click', () => this.set(name, button.getAttribute('aria-pressed') !== 'true'));
  }

  set(name, down) {
    this.buttons[name].setAttribute('aria-pressed', String(down));
  }

  // Those held for this key, which lets them go.
  take() {
    const held = {};
    for (const [name, button] of Object.entries(this.buttons)) {
      held[name] = button.getAttribute('aria-pressed') === 'true';
      this.set(name, false);
    }
    return held;
  }
}
