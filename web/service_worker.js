// Keeps the page's files, so that once visited the page loads and runs with
// no network. The build writes the version (the project's and a digest of
// the files) and the list of files into this file: a new release is a new
// service worker with a cache of its own, and the caches of older ones go
// when it takes over (see offline.js). The paths are relative to this file: the page works
// from whatever path it is served at.
const CACHE = 'prismola-@PRISMOLA_PAGE_VERSION@';
const FILES = [@PRISMOLA_PAGE_FILES@];

self.addEventListener('install', (event) => {
  // From the network, not from the browser's HTTP cache: the files of this version.
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' })))));
});

// A page that has loaded all it needs lets the new release take over.
self.addEventListener('message', (event) => {
  if (event.data === 'take over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith('prismola-') && name !== CACHE).map((name) => caches.delete(name)))));
});

// The kept files first (the page's address with any query is its index),
// the network for anything else.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(event.request)));
});
