// What the browser tests and the browser benchmark share: a static server for the built page on
// 127.0.0.1 (a free port; it counts the bytes it sends and notes the paths asked for, answers
// "not modified" to a browser that has a file already, and can compress, as most web servers
// do), headless Chromium from the system through puppeteer-core (nothing is downloaded), the
// page's console lines, and a player's taps.
import { createServer } from 'node:http';
import { createReadStream, existsSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { createRequire } from 'node:module';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { gzipSync } from 'node:zlib';
import { findPair } from './pairs.mjs';

// puppeteer-core is installed into build-web/node (PAWPATH_NODE_DIR), not beside the tests.
const nodeDir = resolve(process.env.PAWPATH_NODE_DIR || 'build-web/node');
const puppeteer = createRequire(join(nodeDir, 'package.json'))('puppeteer-core');

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Serves the files of root (no listing, nothing outside it) on 127.0.0.1. With gzip, a browser
// that accepts it gets each file compressed (gzip -6, a web server's usual level), announced with
// the compressed length.
export async function serve(root, { gzip = false } = {}) {
  const sent = { bytes: 0, paths: [] };
  const packed = new Map();  // file -> [mtime, bytes]
  const compressed = (file) => {
    const mtime = statSync(file).mtimeMs;
    const known = packed.get(file);
    if (known && known[0] === mtime) return known[1];
    const bytes = gzipSync(readFileSync(file), { level: 6 });
    packed.set(file, [mtime, bytes]);
    return bytes;
  };
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = normalize(join(root, path === '/' ? 'index.html' : path));
    if (!file.startsWith(normalize(root) + sep) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end('not found');
      return;
    }
    sent.paths.push(path);
    const { mtime, mtimeMs, size } = statSync(file);
    const tag = `"${size.toString(16)}-${Math.floor(mtimeMs).toString(16)}"`;
    const headers = { 'Content-Type': kTypes[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache',
                      'Last-Modified': mtime.toUTCString(), ETag: tag, ...(gzip ? { Vary: 'Accept-Encoding' } : {}) };
    if (request.headers['if-none-match'] === tag) {
      response.writeHead(304, headers).end();
      return;
    }
    if (gzip && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      const bytes = compressed(file);
      response.writeHead(200, { ...headers, 'Content-Encoding': 'gzip', 'Content-Length': bytes.length });
      sent.bytes += bytes.length;
      response.end(bytes);
      return;
    }
    response.writeHead(200, { ...headers, 'Content-Length': size });
    sent.bytes += size;
    createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  // Closing drops the browser's kept-alive connections too, or it would wait for them to time out.
  const close = () => new Promise((r) => {
    server.close(r);
    server.closeAllConnections();
  });
  return { url: `http://127.0.0.1:${server.address().port}/`, sent, close };
}

export function chromiumPath() {
  for (const path of [process.env.CHROMIUM, '/usr/lib/chromium/chromium', '/usr/bin/chromium']) {
    if (path && existsSync(path)) return path;
  }
  throw new Error('no Chromium found (apt-get install chromium, or set CHROMIUM)');
}

// A headless browser with a profile of its own (so saved data starts empty), removed on close.
// It resolves no name but 127.0.0.1: nothing it does can reach another address.
export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), 'pawpath-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    userDataDir: profile,
    args: [...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
           '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--autoplay-policy=user-gesture-required',
           '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1'],
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A phone: 390 x 844 CSS pixels at ratio 3, with touch.
// A test's progress lines, each with the seconds since the test began (step.seconds()).
export function stepLog() {
  const started = Date.now();
  const seconds = () => (Date.now() - started) / 1000;
  const step = (text) => console.log(`-- ${seconds().toFixed(1).padStart(5)} s  ${text}`);
  step.seconds = seconds;
  return step;
}

export const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// A phone's speed, for the benchmark: the CPU 4 times slower, 10 Mbit/s down and 5 up, 40 ms
// round trip. Set right after the viewport. (Chromium applies it to the page, not to its
// service worker's own fetches.)
export const kPhoneSpeed = 'CPU throttled 4x, network 10 Mbit/s down, 5 up, 40 ms round trip';
export async function slowLikeAPhone(page) {
  await page.emulateCPUThrottling(4);
  await page.emulateNetworkConditions({ download: 10e6 / 8, upload: 5e6 / 8, latency: 40 });
}

// The page's console, with waits for a line or a reported state.
export class Console {
  constructor(page) {
    this.lines = [];
    this.errors = [];
    this.state = null;
    this.waiters = [];
    page.on('console', (message) => this.add(message.text(), message.type()));
    page.on('pageerror', (error) => this.add('page error: ' + error.message, 'error'));
  }

  add(text, type) {
    this.lines.push(text);
    if (type === 'error') this.errors.push(text);
    if (text.startsWith('PAWPATH_STATE ')) this.state = JSON.parse(text.slice('PAWPATH_STATE '.length));
    for (const waiter of [...this.waiters]) waiter();
  }

  // Resolves with the first value test() gives that is not null/false, checked at each line.
  until(what, test, seconds = 30) {
    return new Promise((resolve, reject) => {
      const check = () => {
        let value;
        try {
          value = test(this);
        } catch (error) {
          value = null;
        }
        if (value === null || value === undefined || value === false) return false;
        this.waiters = this.waiters.filter((w) => w !== check);
        clearTimeout(timer);
        resolve(value);
        return true;
      };
      const timer = setTimeout(() => {
        this.waiters = this.waiters.filter((w) => w !== check);
        const last = this.lines.slice(-15).join('\n  ');
        reject(new Error(`timed out after ${seconds} s waiting for ${what}; last console lines:\n  ${last}`));
      }, seconds * 1000);
      if (!check()) this.waiters.push(check);
    });
  }

  untilState(what, test, seconds = 30) {
    return this.until(what, (c) => c.state && test(c.state) && c.state, seconds);
  }
}

// Screen pixels of the game to CSS pixels of the page.
export async function toPage(page, [x, y]) {
  const box = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, sx: r.width / c.width, sy: r.height / c.height };
  });
  return { x: box.left + x * box.sx, y: box.top + y * box.sy };
}

export async function tap(page, point) {
  const at = await toPage(page, point);
  await page.touchscreen.tap(at.x, at.y);
}

export const playable = (s) => s.board && s.board.canTouch && s.board.settled && !s.tapToStart;

// From the title to a board that takes touches. Play is tapped again when the title is still
// there four seconds later (a touch while the title fades in can go unheard).
export async function openBoard(page, log) {
  for (let attempt = 0; ; ++attempt) {
    const now = await log.untilState('the title with its Play control', (s) => s.scene !== 'Title' || s.play);
    if (now.scene !== 'Title') break;
    await tap(page, now.play);
    try {
      await log.untilState('the title to go', (s) => s.scene !== 'Title', 4);
      break;
    } catch (error) {
      if (attempt === 3) throw error;
    }
  }
  const board = await log.untilState('the board', (s) => s.scene === 'GameOffline' && s.board && (s.tapToStart || s.board.canTouch), 30);
  if (board.tapToStart) await tap(page, board.tapToStart);
  return log.untilState('a board that takes touches', playable, 30);
}

// Joins one pair; resolves with the state once it is gone and the board has settled again.
export async function joinOnePair(page, log, state) {
  const { rows, cols, tiles } = state.board;
  const pair = findPair(rows, cols, tiles);
  if (!pair) throw new Error(`the reported board has no pair that connects: ${JSON.stringify(state.board)}`);
  const key = (t) => `${t[0]},${t[1]}`;
  await tap(page, [pair[0][3], pair[0][4]]);
  await new Promise((r) => setTimeout(r, 250));
  await tap(page, [pair[1][3], pair[1][4]]);
  return log.untilState(
    `the pair ${key(pair[0])} and ${key(pair[1])} removed`,
    (s) => s.board && s.board.settled && s.board.tiles.length === tiles.length - 2 || (s.board && s.board.tiles.length === 0),
    20);
}

// Joins pairs from a board that takes touches until none is left.
export async function playToClear(page, log, state) {
  for (let guard = 0; guard < 200 && state.board.tiles.length > 0; ++guard) {
    state = await log.untilState('a board that takes touches', (s) => playable(s) || (s.board && s.board.tiles.length === 0), 20);
    if (state.board.tiles.length === 0) break;
    state = await joinOnePair(page, log, state);
  }
  return state;
}

// The data folder reaches IndexedDB after the frame that wrote: waits for that save to end, and
// for one asked meanwhile.
export async function savedToDisk(page) {
  await page.waitForFunction(() => window.pawpathSave && window.pawpathSave.count > 0 && !window.pawpathSave.running,
                             { timeout: 20000 });
  await new Promise((r) => setTimeout(r, 300));
  await page.waitForFunction(() => !window.pawpathSave.running, { timeout: 20000 });
}
