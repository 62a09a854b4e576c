// The offline worker: on install it keeps every file of the site in a cache
// named after their contents, so the book opens, resumes and shows any
// page's pictures without the server. A new site is a new cache: once its
// worker takes over the book's old cache is deleted. The reading lives in local
// storage, which no cache change touches. Files are served from the cache
// first; the list, the cache name and the book's prefix of it are filled in
// by make_site.py.
const Cache = '@CACHE@';
const Prefix = '@PREFIX@';
const Files = '@FILES@';

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(Cache);
    // One by one in the background: a visit that is still loading gets the network first.
    for (const file of Files) {
      if (!(await cache.match(file))) await cache.add(new Request(file, { cache: 'reload' }));
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name.startsWith(Prefix) && name !== Cache) await caches.delete(name);
    await self.clients.claim();
    for (const client of await self.clients.matchAll()) client.postMessage({ cached: Files.length, cache: Cache });
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(Cache);
    const kept = await cache.match(request, { ignoreSearch: true });
    return kept || fetch(request);
  })());
});
