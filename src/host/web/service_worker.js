// The page's copy for playing offline: every file of one build, in a cache named for that
// build. The build writes its version and its files in below; a new build is a new worker,
// which fetches its files whole and drops the old copy, so the game's code and the page
// around it always come from one build. Files are served from the copy first.
var kVersion = '@GORMELAX_PAGE_VERSION@';
var kFiles = [@GORMELAX_PAGE_FILES@];
var kCachePrefix = 'gormelax-';
var kCache = kCachePrefix + kVersion;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(kCache).then(function (cache) {
    // Past the browser's own cache: what an older visit left there may be an older build.
    return cache.addAll(kFiles.map(function (file) {
      return new Request(file, {cache: 'reload'});
    }));
  }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf(kCachePrefix) === 0 && name !== kCache;
    }).map(function (name) {
      return caches.delete(name);
    }));
  }).then(function () {
    return self.clients.claim();
  }));
});

// The page's own files by their name in the page's folder ("" is index.html); anything else
// goes to the network as usual.
function PageFile(request) {
  if (request.method !== 'GET') return null;
  var url = new URL(request.url);
  var scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || url.pathname.indexOf(scope.pathname) !== 0) return null;
  var name = url.pathname.slice(scope.pathname.length) || 'index.html';
  return kFiles.indexOf(name) >= 0 ? name : null;
}

self.addEventListener('fetch', function (event) {
  var name = PageFile(event.request);
  if (!name) return;
  event.respondWith(caches.open(kCache).then(function (cache) {
    return cache.match(name).then(function (copy) {
      return copy || fetch(event.request);
    });
  }));
});
