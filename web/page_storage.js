// What the page keeps between loads, where the browser lets it keep
// anything (a setting or a private window may refuse any storage, and then
// the page goes by its defaults): `storage` is window.localStorage's or
// window.sessionStorage's name.
export function kept(storage, name) {
  try {
    return window[storage].getItem(name);
  } catch {
    return null;
  }
}

export function keep(storage, name, value) {
  try {
    window[storage].setItem(name, value);
  } catch {
    // not kept: the next load goes by the defaults
  }
}
