// Whether anything on the screen blinks (the cursor, characters with the
// blink attribute): not where the system asks for reduced motion, nor where
// the page's switch says so. The switch follows the system's setting as it
// changes; a choice made with the switch is kept for the next visit.
import { keep, kept } from './page_storage.js';

const KEPT_AS = 'prismola-steady';

// box: the switch (a checkbox, set for "no blink"); onChange(steady) is
// called at once and on every change.
export function watchBlinkSetting(box, onChange) {
  const reducedMotion = matchMedia('(prefers-reduced-motion: reduce)');
  const set = (steady) => {
    box.checked = steady;
    onChange(steady);
  };
  const choice = kept('localStorage', KEPT_AS);
  set(choice === null ? reducedMotion.matches : choice === 'steady');
  reducedMotion.addEventListener('change', () => set(reducedMotion.matches));
  box.addEventListener('change', () => {
    keep('localStorage', KEPT_AS, box.checked ? 'steady' : 'blinking');
    onChange(box.checked);
  });
}
