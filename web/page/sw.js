// Keeps every file of this build, so the game plays offline once it has been loaded.
// Files of the build are served from the cache first; anything else (session scripts)
// always comes from the network. A new build brings a new version and drops the old cache.
const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = "lumora-" + VERSION;
// The shell is kept at install; the content packages as the page fetches them, so a
// phone keeps only the picture set it uses.
const SHELL = FILES.filter((name) => !name.endsWith(".data"));

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SHELL)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("lumora-") && k !== CACHE).map((k) => caches.delete(k))))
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
