// Keeps the game's files on the device: the second start reads nothing from the network, and the
// game plays without one. The build writes kBuild below (cmake/WebServiceWorker.cmake): every
// file of the built page beside this one with its SHA-256, and a version made of them (also in
// index.html), so any changed file makes a new version.
//
// One cache per version. A new worker fetches the new build's files as one set and checks each
// against its hash: a server half-way through an upload (new wasm, old data) fails the check, the
// install fails, and the running version stays whole; the browser tries again at the next start.
// Once installed, the new worker takes over at once and deletes every other version's cache. A
// game already running has all its files and goes on; a page still opening starts again, as does
// one whose files came from another build than its worker's (web/page.js): one run never mixes
// two builds. The saved progress lives in IndexedDB, which no version touches.
//
// Only GET requests for the page's own files are answered here. Other servers (remote settings,
// the battle relay) and any other path go to the network untouched; a WebSocket never reaches a
// service worker.
'use strict';

// The build writes this build's files and version here.
const kBuild = { version: 'unbuilt', files: [] };

const kPrefix = 'pawpath-';
const kCache = kPrefix + kBuild.version;
const kBase = new URL('./', self.location).href;
const kFiles = new Map(kBuild.files);  // path below kBase -> SHA-256 in hex

function hex(digest) {
  return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
}

// One file of the set, checked. 'no-cache' asks the server again (a file it still has is a short
// "not modified" answer, the body coming from the browser's own cache).
async function fetchChecked(path, hash) {
  const response = await fetch(new URL(path, kBase), { cache: 'no-cache', credentials: 'same-origin' });
  if (!response.ok) throw new Error(`${path}: HTTP ${response.status}`);
  const bytes = await response.arrayBuffer();
  const got = hex(await crypto.subtle.digest('SHA-256', bytes));
  if (got !== hash) throw new Error(`${path} is not this build's (SHA-256 ${got}, the build has ${hash})`);
  // The length the page counts its progress by is the file's own, not what a compressing server sent.
  const headers = { 'Content-Type': response.headers.get('Content-Type') || 'application/octet-stream',
                    'Content-Length': String(bytes.byteLength) };
  return new Response(bytes, { status: 200, headers });
}

async function install() {
  try {
    const checked = await Promise.all(kBuild.files.map(([path, hash]) => fetchChecked(path, hash)));
    const cache = await caches.open(kCache);
    await Promise.all(kBuild.files.map(([path], i) => cache.put(new URL(path, kBase).href, checked[i])));
  } catch (error) {
    await caches.delete(kCache);
    console.warn(`Pawpath: version ${kBuild.version} not installed: ${error.message}`);
    throw error;
  }
}

self.addEventListener('install', (event) => event.waitUntil(install().then(() => self.skipWaiting())));

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(kPrefix) && name !== kCache) await caches.delete(name);
    }
    // The first start's page, loaded from the network, is this version's too: the worker serves it
    // from now on (and the browser sees a page it can install).
    await self.clients.claim();
  })());
});

// The page asks which build this worker serves.
self.addEventListener('message', (event) => {
  if (event.data === 'version' && event.ports[0]) event.ports[0].postMessage(kBuild.version);
});

// The path of one of the page's files that a request asks for, or null. A navigation to the
// folder or to index.html, with any query (?seed=, ?room=, ...), is the page.
function pageFile(request) {
  if (request.method !== 'GET') return null;
  const url = new URL(request.url);
  const where = url.origin + url.pathname;
  if (!where.startsWith(kBase)) return null;
  const path = where.slice(kBase.length);
  if (request.mode === 'navigate') return path === '' || path === 'index.html' ? 'index.html' : null;
  return kFiles.has(path) ? path : null;
}

self.addEventListener('fetch', (event) => {
  const path = pageFile(event.request);
  if (!path) return;
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    const kept = await cache.match(new URL(path, kBase).href);
    // A cache the browser cleared to free space: the network, as without a worker.
    return kept || fetch(event.request);
  })());
});
