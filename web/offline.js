// The page for use without a network once visited: the service worker
// (service_worker.js, beside the page) keeps its files. Where the browser
// has none (or the page is not served over https or from the machine
// itself) the page simply works online only.
export function keepForOffline() {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  // After the page's own loading, which it would otherwise compete with.
  const register = () => navigator.serviceWorker.register('service_worker.js').catch(() => {});
  if (document.readyState === 'complete') register();
  else window.addEventListener('load', register, { once: true });
}
