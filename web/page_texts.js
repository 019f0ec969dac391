// The page's own texts (its title, buttons, notes and status lines) in
// English and in German, side by side: German where the browser's language
// is German, English otherwise. The program's texts are its own and stay
// German whatever the browser's language; so does everything the page says
// of them (screen_news.js).
//
// In index.html an element names its text by key: data-text for its
// content, data-label for its accessible name (aria-label), data-tip for
// its title.

const TEXTS = {
  title: {
    en: 'prismola: a table of cosines on an 80 × 50 text screen',
    de: 'prismola: eine Cosinus-Tabelle auf einem Textbildschirm von 80 × 50 Zeichen',
  },
  heading: { en: 'prismola: a table of cosines', de: 'prismola: eine Cosinus-Tabelle' },
  screen: { en: 'The program\'s text screen', de: 'Der Textbildschirm des Programms' },
  screenHelp: {
    en: 'Type on the screen: every key is the program\'s, Tab too. Ctrl+↓ leaves it for the keys below, and ' +
        'Ctrl+↑ or Shift+Tab leads back.',
    de: 'Auf dem Bildschirm tippen: jede Taste gehört dem Programm, auch Tab. Strg+↓ führt zu den Tasten ' +
        'darunter, Strg+↑ oder Umschalt+Tab zurück.',
  },
  screenText: { en: 'The screen as text', de: 'Der Bildschirm als Text' },
  keyboardField: { en: 'The program\'s keyboard', de: 'Die Tastatur des Programms' },
  pcKeys: { en: 'The PC\'s keys', de: 'Die Tasten des PC' },
  keyEsc: { en: 'Esc', de: 'Esc' },
  keyTab: { en: 'Tab', de: 'Tab' },
  keyIns: { en: 'Ins', de: 'Einfg' },
  keyDel: { en: 'Del', de: 'Entf' },
  keyHome: { en: 'Home', de: 'Pos1' },
  keyEnd: { en: 'End', de: 'Ende' },
  keyLeft: { en: 'Left arrow', de: 'Pfeil nach links' },
  keyRight: { en: 'Right arrow', de: 'Pfeil nach rechts' },
  keyBreak: { en: 'Ctrl-Break', de: 'Strg-Untbr' },
  keyBreakTip: { en: 'As Ctrl-Break on the PC\'s keyboard', de: 'Wie Strg-Untbr auf der Tastatur des PC' },
  keyEnter: { en: 'Enter', de: 'Enter' },
  keyCtrl: { en: 'Ctrl', de: 'Strg' },
  keyAlt: { en: 'Alt', de: 'Alt' },
  heldTip: { en: 'Held for the next key', de: 'Bleibt für die nächste Taste gedrückt' },
  mute: { en: 'Mute the bell', de: 'Signalton stumm' },
  steady: { en: 'Stop the blinking', de: 'Kein Blinken' },
  copy: { en: 'Copy the screen as text', de: 'Bildschirm als Text kopieren' },
  fullScreen: { en: 'Full screen', de: 'Vollbild' },
  restart: { en: 'Start again', de: 'Neu starten' },
  keysNote: {
    en: 'A tap on the screen opens the phone\'s own keyboard. Ctrl-V and Shift-Ins paste; text selected on the ' +
        'screen is copied with the context menu, as Ctrl-C is the program\'s. The browser keeps Ctrl-T, Ctrl-N ' +
        'and Ctrl-W outside full screen, and the system its own keys (Alt-Tab and the like). The buttons above ' +
        'are the PC\'s keys; their Ctrl and Alt stay down for the next key. Ctrl-Break is also Ctrl-Pause.',
    de: 'Ein Tippen auf den Bildschirm öffnet die Tastatur des Telefons. Strg-V und Umschalt-Einfg fügen ein; ' +
        'auf dem Bildschirm markierter Text wird mit dem Kontextmenü kopiert, da Strg-C dem Programm gehört. ' +
        'Strg-T, Strg-N und Strg-W behält der Browser außerhalb des Vollbilds, das System seine eigenen Tasten ' +
        '(Alt-Tab und ähnliche). Die Knöpfe oben sind die Tasten des PC; ihr Strg und Alt bleiben für die ' +
        'nächste Taste gedrückt. Strg-Untbr ist auch Strg-Pause.',
  },
  loading: { en: 'Loading.', de: 'Wird geladen.' },
  running: { en: 'Running.', de: 'Läuft.' },
  ended: {
    en: (status) => `The run has ended with exit status ${status}.`,
    de: (status) => `Der Lauf ist mit dem Exit-Status ${status} zu Ende.`,
  },
  notStarted: {
    en: (why) => `The program could not be started: ${why}`,
    de: (why) => `Das Programm konnte nicht starten: ${why}`,
  },
  bell: { en: 'The bell rang.', de: 'Der Signalton hat geklungen.' },
  copied: { en: 'The screen was copied as text.', de: 'Der Bildschirm wurde als Text kopiert.' },
  notCopied: {
    en: 'The browser did not let the page copy.', de: 'Der Browser hat das Kopieren nicht erlaubt.',
  },
};

export const language = /^de\b/i.test(navigator.language || '') ? 'de' : 'en';

export function text(key, ...values) {
  const entry = TEXTS[key][language];
  return typeof entry === 'function' ? entry(...values) : entry;
}

// The page's texts put in: the document's language, its title and every
// element that names a text.
export function putTexts(document) {
  document.documentElement.lang = language;
  document.title = text('title');
  for (const element of document.querySelectorAll('[data-text]')) element.textContent = text(element.dataset.text);
  for (const element of document.querySelectorAll('[data-label]'))
    element.setAttribute('aria-label', text(element.dataset.label));
  for (const element of document.querySelectorAll('[data-tip]')) element.title = text(element.dataset.tip);
}
