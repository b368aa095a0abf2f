// Keeps the game's files so the installed game starts offline. Online, every file comes from the
// network (so a new build is played at once) and the copy here is refreshed; offline, the copy
// is served. The big files travel and are kept compressed (their .gz beside them on the server,
// unpacked here as they are served), where the browser can unpack a stream.
const CACHE = 'ropefall';
const COMPRESSED = @ROPEFALL_COMPRESSED@;  // paths served from their .gz
const TYPES = {'.wasm': 'application/wasm', '.js': 'text/javascript', '.html': 'text/html; charset=utf-8'};
// Paths from the worker's scope; the scope itself is index.html.
const FILES = ['index.html', 'ropefall.js', 'ropefall.wasm', 'manifest.webmanifest', 'icons/icon-192.png',
               'icons/icon-512.png', 'icons/icon-maskable-512.png'];
const UNPACKS = typeof DecompressionStream === 'function';

function pathOf(url) {
  const path = new URL(url).pathname;
  const scope = new URL(self.registration.scope).pathname;
  const inside = path.startsWith(scope) ? path.slice(scope.length) : path;
  return inside === '' ? 'index.html' : inside;
}

function typeOf(path) {
  const dot = path.lastIndexOf('.');
  return TYPES[path.slice(dot)] || 'application/octet-stream';
}

// A stored or fetched .gz response, unpacked as it is read.
function unpacked(packed, path) {
  return new Response(packed.body.pipeThrough(new DecompressionStream('gzip')),
                      {headers: {'Content-Type': typeOf(path)}});
}

function kept(cache, key, response) {
  if (response.ok) return cache.put(key, response);
  return Promise.resolve();
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => Promise.all(FILES.map((file) => {
    const packed = UNPACKS && COMPRESSED.includes(file);
    const source = new URL(packed ? file + '.gz' : file, self.registration.scope).href;
    return fetch(source, {cache: 'no-cache'}).then((response) => kept(cache, source, response));
  }))).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  const path = pathOf(request.url);
  if (UNPACKS && COMPRESSED.includes(path)) {
    const packedUrl = new URL(path + '.gz', self.registration.scope).href;
    event.respondWith(caches.open(CACHE).then((cache) =>
      fetch(packedUrl, {cache: 'no-cache'})
        .then((response) => {
          if (!response.ok) throw new Error('HTTP ' + response.status);
          event.waitUntil(kept(cache, packedUrl, response.clone()));
          return unpacked(response, path);
        })
        .catch(() => cache.match(packedUrl).then((stored) => stored ? unpacked(stored, path) : Response.error()))));
    return;
  }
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
