// What the browser tests and the browser benchmark share: a static server for the built page on
// 127.0.0.1 (a free port; it counts the bytes it sends), headless Chromium from the system
// through puppeteer-core (nothing is downloaded), and the page's console lines.
import { createServer } from 'node:http';
import { createReadStream, existsSync, mkdtempSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { createRequire } from 'node:module';
import { extname, join, normalize, resolve, sep } from 'node:path';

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
};

// Serves the files of root (no listing, nothing outside it) on 127.0.0.1.
export async function serve(root) {
  const sent = { bytes: 0 };
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = normalize(join(root, path === '/' ? 'index.html' : path));
    if (!file.startsWith(normalize(root) + sep) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end('not found');
      return;
    }
    const size = statSync(file).size;
    response.writeHead(200, {
      'Content-Type': kTypes[extname(file)] || 'application/octet-stream',
      'Content-Length': size,
      'Cache-Control': 'no-cache',
    });
    sent.bytes += size;
    createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, sent, close: () => new Promise((r) => server.close(r)) };
}

export function chromiumPath() {
  for (const path of [process.env.CHROMIUM, '/usr/lib/chromium/chromium', '/usr/bin/chromium']) {
    if (path && existsSync(path)) return path;
  }
  throw new Error('no Chromium found (apt-get install chromium, or set CHROMIUM)');
}

// A headless browser with a profile of its own (so saved data starts empty), removed on close.
export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), 'pawpath-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--autoplay-policy=user-gesture-required',
           '--no-first-run', '--disable-background-networking', '--disable-component-update'],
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
export const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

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
