// Keeps the game's files so the installed game starts offline. Online, every file comes from the
// network (so a new build is played at once) and the copy here is refreshed; offline, the copy
// is served.
const CACHE = 'ropefall';
const FILES = [
  './',
  'index.html',
  'ropefall.js',
  'ropefall.wasm',
  'manifest.webmanifest',
  'icons/icon-192.png',
  'icons/icon-512.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          event.waitUntil(caches.open(CACHE).then((cache) => cache.put(request, copy)));
        }
        return response;
      })
      .catch(() => caches.match(request, {ignoreSearch: true}).then((cached) => cached || Response.error())));
});
