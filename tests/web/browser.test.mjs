// The game in headless Chromium, as a player on a phone: the page loads (from a server that
// compresses, as most do) and reaches the title, a store link opens in a new tab, a tap on Play
// opens the board, two taps on a pair that connects remove it, the phone vibrates and the score
// changes, the level is played to its clear, and a reload comes back at the saved level. The
// title and the board are written as screenshots at a phone's size. The page also loads from a
// server that does not compress, and a browser without WebGL or WebAssembly gets its clear message.
//
//   node tests/web/browser.test.mjs BIN_DIR OUT_DIR    (BIN_DIR: the built page)
import assert from 'node:assert/strict';
import { mkdirSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { Console, joinOnePair, kPhone, launch, openBoard, playToClear, savedToDisk, serve, stepLog, tap } from './harness.mjs';

const bin = resolve(process.argv[2] || 'build-web/game/bin');
const out = resolve(process.argv[3] || 'build-web/game/screenshots');
mkdirSync(out, { recursive: true });

const step = stepLog();

// The phone's vibration and the page's new tabs, recorded instead of done.
function recordDeviceCalls() {
  window.pawpathVibrations = [];
  navigator.vibrate = (pattern) => {
    window.pawpathVibrations.push(pattern);
    return true;
  };
  window.pawpathOpened = [];
  window.open = (url, target) => {
    window.pawpathOpened.push([String(url), String(target)]);
    return null;
  };
}

async function playTest(browser) {
  const server = await serve(bin, { gzip: true });
  try {
    const page = await browser.newPage();
    await page.setViewport(kPhone);
    await page.evaluateOnNewDocument(recordDeviceCalls);
    const log = new Console(page);
    const address = server.url + 'index.html?report-state&seed=7';

    step('the page loads and reaches the title');
    await page.goto(address);
    const title = await log.untilState('the title', (s) => s.scene === 'Title' && s.play, 60);
    assert.equal(title.savedLevel, 1, 'a fresh browser starts at level 1');
    const raw = statSync(join(bin, 'pawpath.wasm')).size + statSync(join(bin, 'pawpath.data')).size;
    assert.ok(server.sent.bytes < raw, `the page came compressed: ${server.sent.bytes} bytes sent for ${raw}`);
    const bar = await page.evaluate(() => ({ hidden: document.getElementById('loading').hidden,
                                              percent: document.getElementById('loading').getAttribute('aria-valuenow') }));
    assert.deepEqual(bar, { hidden: true, percent: '100' }, 'the loading bar filled, then went');
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight,
               scrolls: document.scrollingElement.scrollHeight > window.innerHeight };
    });
    assert.deepEqual(canvas, { width: 1170, height: 2532, cssWidth: 390, cssHeight: 844, scrolls: false },
                     'the canvas fills the window at the device pixel ratio');
    // A phone's browser holds sound back until the first touch; headless Chromium does not, so
    // the test holds it back itself and sees the touch start it.
    const audioBefore = await page.evaluate(async () => {
      const context = window.Module.SDL2 && window.Module.SDL2.audioContext;
      if (!context) return 'none';
      await context.suspend();
      return context.state;
    });
    assert.equal(audioBefore, 'suspended', 'the game has opened its sound');
    await new Promise((r) => setTimeout(r, 1500));  // the title's fade-in
    await page.screenshot({ path: join(out, 'title.png') });

    step('a store link opens in a new tab, and sound starts with that first touch');
    assert.ok(title.links.length > 0, 'the title shows our other games');
    await tap(page, title.links[0]);
    const opened = await page.waitForFunction(() => window.pawpathOpened.length > 0 && window.pawpathOpened, { timeout: 10000 });
    const [[url, target]] = await opened.jsonValue();
    assert.match(url, /^market:\/\/details\?id=[A-Za-z][\w.]*$/, 'the store page of a game');
    assert.equal(target, '_blank', 'in a new tab');
    const audioAfter = await page.evaluate(() => window.Module.SDL2.audioContext.state);
    assert.equal(audioAfter, 'running', 'sound starts after the first touch');

    step('a tap on Play opens the board');
    let state = await openBoard(page, log);
    assert.equal(state.board.level, 1);
    await new Promise((r) => setTimeout(r, 500));
    await page.screenshot({ path: join(out, 'board.png') });

    step('two taps on a pair that connects remove it, and the score changes');
    const scoreBefore = state.board.score;
    state = await joinOnePair(page, log, state);
    await log.untilState('the score label changed', (s) => s.board && s.board.score !== scoreBefore, 10);
    const vibrations = await page.evaluate(() => window.pawpathVibrations);
    assert.ok(vibrations.length > 0 && vibrations.every((v) => (Array.isArray(v) ? v.length > 0 : v > 0)),
              `the taps and the pair vibrate the phone: ${JSON.stringify(vibrations)}`);

    step('the level is played to its clear');
    await playToClear(page, log, state);
    await log.untilState('the saved level to go up', (s) => s.savedLevel === 2, 20);
    await savedToDisk(page);

    step('a reload comes back at the saved level');
    log.state = null;
    await page.reload();
    const again = await log.untilState('the title after the reload', (s) => s.scene === 'Title' && s.play, 60);
    assert.equal(again.savedLevel, 2, 'the cleared level was saved');
    state = await openBoard(page, log);
    assert.equal(state.board.level, 2, 'the board opens at the saved level');

    const errors = log.errors.filter((e) => !/deprecated|ScriptProcessorNode/i.test(e));
    assert.deepEqual(errors, [], 'no errors in the console');
    await page.close();
  } finally {
    await server.close();
  }
}

// A server that sends the files as they are (as python3 -m http.server does).
async function plainServerTest(browser) {
  const server = await serve(bin);
  try {
    step('the page loads from a server that does not compress');
    const page = await browser.newPage();
    await page.setViewport(kPhone);
    const log = new Console(page);
    await page.goto(server.url + 'index.html?report-state');
    await log.untilState('the title', (s) => s.scene === 'Title' && s.play, 60);
    const raw = statSync(join(bin, 'pawpath.wasm')).size + statSync(join(bin, 'pawpath.data')).size;
    assert.ok(server.sent.bytes >= raw, 'the files came whole');
    assert.equal(await page.evaluate(() => document.getElementById('loading').getAttribute('aria-valuenow')), '100');
    await page.close();
  } finally {
    await server.close();
  }
}

// A browser without WebGL, and one without WebAssembly, get a message instead of a blank page.
async function problemTest(browser) {
  const server = await serve(bin);
  try {
    for (const [what, hide] of [
      ['WebGL', () => { window.WebGLRenderingContext = undefined; }],
      ['WebAssembly', () => { delete window.WebAssembly; }],
    ]) {
      step(`a browser without ${what} gets a clear message`);
      const page = await browser.newPage();
      await page.setViewport(kPhone);
      await page.evaluateOnNewDocument(hide);
      await page.goto(server.url + 'index.html');
      const shown = await page.waitForFunction(() => {
        const box = document.getElementById('problem');
        return !box.hidden && document.getElementById('problem-text').textContent;
      }, { timeout: 10000 });
      const text = await shown.jsonValue();
      assert.match(text, new RegExp(what), `the message names ${what}: "${text}"`);
      assert.equal(await page.evaluate(() => typeof window.Module), 'undefined', 'the game was not started');
      await page.close();
    }
  } finally {
    await server.close();
  }
}

const { browser, close } = await launch();
let failed = 0;
const tests = [['play', playTest], ['plain server', plainServerTest], ['problem', problemTest]];
for (const [name, run] of tests) {
  try {
    await run(browser);
    console.log(`ok ${name}`);
  } catch (error) {
    failed += 1;
    console.log(`FAILED ${name}: ${error.stack || error}`);
  }
}
await close();
console.log(`${tests.length - failed} passed, ${failed} failed (${step.seconds().toFixed(1)} s)`);
process.exit(failed ? 1 : 0);
