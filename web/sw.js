// sw.js -- the offline cache of the browser build: the whole bundle is stored when the worker
// installs, and served from the cache first, so a second visit starts without the network.
// scripts/build-web fills in the bundle's version and file list.
'use strict';
const CACHE = 'prankhouse-@BUNDLE_VERSION@';
const FILES = @BUNDLE_FILES@;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES.map(function (f) { return new Request(f, { cache: 'reload' }); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) {
      return k.startsWith('prankhouse-') && k !== CACHE;
    }).map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

// Bundle files (the page whatever its parameters) from the cache; anything else from the
// network, falling back to a cached copy when offline.
self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL('./', self.location).pathname;
  const path = url.pathname.startsWith(scope) ? './' + url.pathname.slice(scope.length) : '';
  const inBundle = request.mode === 'navigate' || FILES.indexOf(path) >= 0;
  if (inBundle) {
    event.respondWith(caches.open(CACHE).then(function (cache) {
      return cache.match(request.mode === 'navigate' ? './index.html' : request, { ignoreSearch: true }).then(function (hit) {
        return hit || fetch(request);
      });
    }));
    return;
  }
  event.respondWith(fetch(request).catch(function () {
    return caches.match(request, { ignoreSearch: true }).then(function (hit) {
      return hit || Response.error();
    });
  }));
});
