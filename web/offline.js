// The page for use without a network once visited: the service worker
// (service_worker.js, beside the page) keeps its files. Where the browser
// has none (or the page is not served over https or from the machine
// itself) the page simply works online only.
//
// A new release's service worker is found when the page is loaded, and
// keeps the new files beside the old. It takes over once this page has
// loaded all it needs (the module is compiled once, no later run fetches
// anything): the next load is the new release, and no load mixes the files
// of two.
export function keepForOffline() {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  const takeOver = (worker) => { if (worker) worker.postMessage('take over'); };
  const register = () => navigator.serviceWorker.register('service_worker.js').then((registration) => {
    takeOver(registration.waiting);
    registration.addEventListener('updatefound', () => {
      const worker = registration.installing;
      worker.addEventListener('statechange', () => { if (worker.state === 'installed') takeOver(worker); });
    });
  }, () => {});
  // After the page's own loading, which it would otherwise compete with.
  if (document.readyState === 'complete') register();
  else window.addEventListener('load', register, { once: true });
}
