'use strict';

// Keeps the page's files in the browser, so that after one visit the page opens with no
// network. The build writes the two lines below: the folder's files and a hash of them.
// A folder built with any change is a worker that differs, which the browser installs on
// the next visit; it takes every file afresh and drops the files of the worker before it.
const kVersion = 'unbuilt';
const kFiles = [];

const kCache = `brix-${kVersion}`;
// The page itself under its folder's address too, which is what a visit asks for.
const kKept = ['./', ...kFiles];

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    // Past the HTTP cache, which may still hold the files of the build before.
    await cache.addAll(kKept.map((file) => new Request(file, { cache: 'reload' })));
    await self.skipWaiting();
  })());
  // Where the browser has routes, it takes the kept files itself, without waiting for this
  // worker to start; what the cache lacks comes from the network.
  if (event.addRoutes) {
    const scope = new URL(self.registration.scope).pathname;
    event.addRoutes([{
      condition: { urlPattern: new URLPattern({ pathname: `${scope}*` }), requestMethod: 'GET' },
      source: { cacheName: kCache },
    }]).catch(() => {});
  }
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('brix-') && name !== kCache) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The kept files first, all of one build; anything else from the network as usual.
self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== location.origin) return;
  const name = request.mode === 'navigate' && url.pathname.endsWith('/') ? 'index.html' : request;
  event.respondWith((async () => {
    const kept = await (await caches.open(kCache)).match(name, { ignoreSearch: true });
    return kept ?? fetch(request);
  })());
});
