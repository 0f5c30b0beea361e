// Keeps the files of this build's page, so the game plays offline once it has been
// loaded (the page keeps the content packages it uses itself, by their checksums).
// Files of the build are served from the cache first; anything else (session scripts,
// the packages) comes from the network. A new build brings a new version and drops the
// old cache.
const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = "lumora-page-" + VERSION;
self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("lumora-page-") && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  let name = url.pathname.slice(scope.pathname.length);
  if (name === "") name = "index.html";
  if (!FILES.includes(name)) return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(name).then((hit) => hit || fetch(request).then((response) => {
        if (response.ok) cache.put(name, response.clone());
        return response;
      }))));
});
