// The browser build's figures, on the real game in headless Chromium over loopback:
//   - download size of the page: each file raw and gzip -9, their sums, and the bytes a server
//     compressing at gzip -6 (a web server's usual level) really sent for one fresh load;
//   - time to the first frame, from the start of navigation: a fresh browser (empty cache and
//     storage), then a reload; with the moment both downloads had arrived;
//   - the board's frame time: the game's own work per frame (the frame callback, measured in the
//     page) and the interval between display frames, over a few seconds of the level-1 board.
//
//   PAWPATH_NODE_DIR=build-web/node node bench/web/measure.mjs [BIN_DIR] [RUNS]
// Headless Chromium draws WebGL in software (SwiftShader), so the frame figures are a ceiling
// for this machine, not a phone's.
import { readFileSync, readdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { Console, kPhone, launch, openBoard, serve } from '../../tests/web/harness.mjs';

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
  for (const name of readdirSync(bin).sort()) {
    const bytes = readFileSync(join(bin, name));
    const packed = gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gzip += packed;
    if (/\.(wasm|data)$/.test(name)) game += packed;
    rows.push(`  ${name.padEnd(14)} ${(bytes.length / 1024).toFixed(0).padStart(6)} KB  gzip ${(packed / 1024).toFixed(0).padStart(6)} KB`);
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

if (phone) console.log('phone: CPU throttled 4x, network 10 Mbit/s down, 5 up, 40 ms round trip');
const { raw, gzip, game, rows } = sizes();
console.log(`download: ${(raw / 1048576).toFixed(2)} MB, gzip -9 ${(gzip / 1048576).toFixed(2)} MB ` +
            `(wasm + data: ${(game / 1048576).toFixed(2)} MB)`);
for (const row of rows) console.log(row);

const server = await serve(bin, { gzip: true });
const fresh = [];
const again = [];
let sentFresh = 0;
let frames = null;
try {
  for (let run = 0; run < runs; ++run) {
    const { browser, close } = await launch();
    try {
      const page = await browser.newPage();
      await page.setViewport(kPhone);
      if (phone) {
        await page.emulateCPUThrottling(4);
        await page.emulateNetworkConditions({ download: 10e6 / 8, upload: 5e6 / 8, latency: 40 });
      }
      const log = new Console(page);
      page.pawpathAddress = server.url + 'index.html?report-state&seed=7';
      const before = server.sent.bytes;
      fresh.push(await firstFrame(page, log, false));
      if (run === 0) sentFresh = server.sent.bytes - before;
      again.push(await firstFrame(page, log, true));
      if (run === 0) frames = await boardFrames(page, log);
    } finally {
      await close();
    }
  }
} finally {
  await server.close();
}
console.log(`sent by a gzip -6 server for a fresh load: ${(sentFresh / 1048576).toFixed(2)} MB`);
const show = (name, times) => {
  const first = times.map((t) => t.firstFrame);
  const loaded = times.map((t) => t.downloaded);
  console.log(`first frame, ${name}: median ${median(first).toFixed(0)} ms of ${first.map((x) => x.toFixed(0)).join(', ')}` +
              ` (downloads done at median ${median(loaded).toFixed(0)} ms)`);
};
show('fresh browser', fresh);
show('reload       ', again);
if (frames && frames.work.length) {
  const w = frames.work;
  console.log(`board frame, game's work: mean ${(w.reduce((a, b) => a + b, 0) / w.length).toFixed(2)} ms, ` +
              `median ${median(w).toFixed(2)} ms, p95 ${percentile(w, 0.95).toFixed(2)} ms, ` +
              `p99 ${percentile(w, 0.99).toFixed(2)} ms over ${w.length} frames`);
  const i = frames.intervals.slice(1);
  console.log(`board frame, display interval: median ${median(i).toFixed(2)} ms, p95 ${percentile(i, 0.95).toFixed(2)} ms`);
}
