// The browser build's figures, on the real game in headless Chromium over loopback:
//   - download size of the page: each file raw and gzip -9, their sums, and the bytes a server
//     compressing at gzip -6 (a web server's usual level) really sent for one fresh load;
//   - time to the first frame, from the start of navigation: a fresh browser (empty cache and
//     storage), then, once the service worker that the first load installs holds the game, a
//     reload served by it; with the moment both downloads had arrived, and the bytes the server
//     sent for the worker's install and for the reload;
//   - the board's frame time: the game's own work per frame (the frame callback, measured in the
//     page) and the interval between display frames, over a few seconds of the level-1 board.
//
//   PAWPATH_NODE_DIR=build-web/node node bench/web/measure.mjs [BIN_DIR] [RUNS] [phone]
// Headless Chromium draws WebGL in software (SwiftShader), so the frame figures are a ceiling
// for this machine, not a phone's.
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { Console, kPhone, kPhoneSpeed, launch, openBoard, serve, slowLikeAPhone } from '../../tests/web/harness.mjs';

const bin = resolve(process.argv[2] || 'build-web/game/bin');
const runs = Number(process.argv[3] || 3);
// "phone": Chromium slows the page's CPU 4 times and its network to 10 Mbit/s down, 5 up and
// 40 ms round trip, through the DevTools protocol, from the first navigation on.
const phone = process.argv[4] === 'phone';

function sizes() {
  let raw = 0;
  let gzip = 0;
  let game = 0;  // wasm + data, gzip -9
  const rows = [];
  for (const name of readdirSync(bin, { recursive: true }).sort()) {
    if (!statSync(join(bin, name)).isFile()) continue;
    const bytes = readFileSync(join(bin, name));
    const packed = gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gzip += packed;
    if (/\.(wasm|data)$/.test(name)) game += packed;
    rows.push(`  ${name.padEnd(22)} ${(bytes.length / 1024).toFixed(0).padStart(6)} KB  gzip ${(packed / 1024).toFixed(0).padStart(6)} KB`);
  }
  return { raw, gzip, game, rows };
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const percentile = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * p))];

async function firstFrame(page, log, reload) {
  log.lines.length = 0;
  if (reload) await page.reload(); else await page.goto(page.pawpathAddress);
  await log.until('the first frame', (c) => c.lines.find((l) => l.startsWith('PAWPATH_FIRST_FRAME')), 60);
  return page.evaluate(() => window.pawpathTimings);
}

async function boardFrames(page, log) {
  await openBoard(page, log);
  return page.evaluate(async () => {
    window.Module.pawpathFrameTimes = [];
    const intervals = [];
    let last = performance.now();
    await new Promise((done) => {
      const until = last + 5000;
      const tick = (now) => {
        intervals.push(now - last);
        last = now;
        if (now < until) requestAnimationFrame(tick); else done();
      };
      requestAnimationFrame(tick);
    });
    const work = window.Module.pawpathFrameTimes;
    window.Module.pawpathFrameTimes = null;
    return { work, intervals };
  });
}

const { raw, gzip, game, rows } = sizes();
console.log(`download: ${(raw / 1048576).toFixed(2)} MB, gzip -9 ${(gzip / 1048576).toFixed(2)} MB ` +
            `(wasm + data: ${(game / 1048576).toFixed(2)} MB)`);
for (const row of rows) console.log(row);

// The game's cache, once the worker that the first load registers has filled it and serves the page.
async function workerHolds(page) {
  await page.waitForFunction(async () => {
    if (!navigator.serviceWorker || !navigator.serviceWorker.controller) return false;
    const names = (await caches.keys()).filter((n) => n.startsWith('pawpath-'));
    return names.length === 1;
  }, { timeout: 120000, polling: 100 });
}

// One fresh browser per run: the first load, then a reload from the worker. The first run also
// measures the board.
async function loads(server) {
  const fresh = [];
  const again = [];
  const sent = { fresh: [], install: [], reload: [] };
  let frames = null;
  for (let run = 0; run < runs; ++run) {
    const { browser, close } = await launch();
    try {
      const page = await browser.newPage();
      await page.setViewport(kPhone);
      if (phone) await slowLikeAPhone(page);
      const log = new Console(page);
      page.pawpathAddress = server.url + 'index.html?report-state&seed=7';
      let before = server.sent.bytes;
      fresh.push(await firstFrame(page, log, false));
      sent.fresh.push(server.sent.bytes - before);
      before = server.sent.bytes;
      await workerHolds(page);
      sent.install.push(server.sent.bytes - before);
      before = server.sent.bytes;
      again.push(await firstFrame(page, log, true));
      sent.reload.push(server.sent.bytes - before);
      if (run === 0) frames = await boardFrames(page, log);
    } finally {
      await close();
    }
  }
  return { fresh, again, sent, frames };
}

const show = (name, times) => {
  const first = times.map((t) => t.firstFrame);
  const loaded = times.map((t) => t.downloaded);
  const checked = times.map((t) => t.oneBuild);
  console.log(`first frame, ${name}: median ${median(first).toFixed(0)} ms of ${first.map((x) => x.toFixed(0)).join(', ')}` +
              ` (downloads started at median ${median(checked).toFixed(0)} ms, done at ${median(loaded).toFixed(0)} ms)`);
};
const kilobytes = (xs) => `median ${(median(xs) / 1024).toFixed(1)} KB`;

if (phone) console.log(`phone: ${kPhoneSpeed}`);
const server = await serve(bin, { gzip: true });
let measured;
try {
  measured = await loads(server);
} finally {
  await server.close();
}
const { fresh, again, sent, frames } = measured;
console.log(`sent by a gzip -6 server: fresh load ${(median(sent.fresh) / 1048576).toFixed(2)} MB, ` +
            `worker's install ${kilobytes(sent.install)}, reload ${kilobytes(sent.reload)}`);
show('fresh browser      ', fresh);
show('reload, from worker', again);
if (frames && frames.work.length) {
  const w = frames.work;
  console.log(`board frame, game's work: mean ${(w.reduce((a, b) => a + b, 0) / w.length).toFixed(2)} ms, ` +
              `median ${median(w).toFixed(2)} ms, p95 ${percentile(w, 0.95).toFixed(2)} ms, ` +
              `p99 ${percentile(w, 0.99).toFixed(2)} ms over ${w.length} frames`);
  const i = frames.intervals.slice(1);
  console.log(`board frame, display interval: median ${median(i).toFixed(2)} ms, p95 ${percentile(i, 0.95).toFixed(2)} ms`);
}
