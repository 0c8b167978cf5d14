// A friend battle between a phone's browser and a desktop game, through a pawpath-relay this test
// starts on 127.0.0.1 with a WebSocket port: the page opens straight into the room from its link
// (?room=NAME&relay=ws://...), a bot plays each side, and both report the same battle from
// opposite sides. Then a page closed mid-battle: the desktop game wins by forfeit within seconds.
// Then a page put in the background mid-battle: past the grace the page gives the battle up and
// the desktop game wins by forfeit with the reason.
// The page is written as a screenshot waiting in the room, mid-battle and given up; the desktop's
// forfeit win as friend-background-desktop.png.
//
//   node tests/web/friend.test.mjs BIN_DIR DESKTOP_BIN_DIR OUT_DIR
//   (BIN_DIR: the built page; DESKTOP_BIN_DIR: the desktop build's bin, with pawpath and pawpath-relay)
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { Console, kPhone, launch, serve, stepLog } from './harness.mjs';

const bin = resolve(process.argv[2] || 'build-web/game/bin');
const desktop = resolve(process.argv[3] || 'build/bin');
const out = resolve(process.argv[4] || 'build-web/game/screenshots');
mkdirSync(out, { recursive: true });
for (const program of ['pawpath', 'pawpath-relay']) {
  if (!existsSync(join(desktop, program)))
    throw new Error(`${join(desktop, program)} is missing: build the desktop first (cmake --build --preset default)`);
}

const step = stepLog();

// A program of the desktop build, its output lines kept; waits for a line, bounded.
function run(program, args) {
  const child = spawn(join(desktop, program), args, { stdio: ['ignore', 'pipe', 'pipe'] });
  const lines = [];
  const waiters = [];
  const feed = (chunk) => {
    for (const line of chunk.toString().split('\n')) if (line) lines.push(line);
    for (const w of [...waiters]) w();
  };
  child.stdout.on('data', feed);
  child.stderr.on('data', feed);
  const exited = new Promise((r) => child.on('exit', (code) => r(code)));
  return {
    child, lines, exited,
    until(what, pattern, seconds) {
      return new Promise((resolve, reject) => {
        const check = () => {
          const line = lines.find((l) => pattern.test(l));
          if (!line) return false;
          clearTimeout(timer);
          waiters.splice(waiters.indexOf(check), 1);
          resolve(line);
          return true;
        };
        const timer = setTimeout(() => {
          waiters.splice(waiters.indexOf(check), 1);
          reject(new Error(`${program}: timed out after ${seconds} s waiting for ${what}; last lines:\n  ${lines.slice(-12).join('\n  ')}`));
        }, seconds * 1000);
        if (!check()) waiters.push(check);
      });
    },
  };
}

// "battle 1 won, your time 12.3 s, opponent time 15.1 s[ by forfeit]" -> { won, yours, theirs, forfeit }
function result(line) {
  const m = /battle 1 (won|lost), your time ([\d.]+) s, opponent time ([\d.]+) s( by forfeit)?/.exec(line);
  assert.ok(m, `a battle result: ${line}`);
  return { won: m[1] === 'won', yours: m[2], theirs: m[3], forfeit: Boolean(m[4]) };
}

function desktopGame(room, relayPort, seed, extra = []) {
  const data = mkdtempSync(join(tmpdir(), 'pawpath-friend-'));
  const game = run('pawpath', ['--headless', '--scene', 'GameScene', '--autoplay', '--battles', '1', '--room', room,
    '--relay', `127.0.0.1:${relayPort}`, '--seed', String(seed), '--data-dir', data, '--fixed-dt', '0.0166667',
    ...extra]);
  game.exited.then(() => rmSync(data, { recursive: true, force: true }));
  return game;
}

// Runs in the page before its scripts: pawpathTestHide(true) makes the document report hidden
// and fire visibilitychange, and holds display frames back as a hidden page gets none; the
// counts tell whether frames ran anyway (on a timer) and whether one was held.
function installHiding() {
  const state = { hidden: false, held: [], heldFrames: 0, framesWhileHidden: 0 };
  window.pawpathTestHiding = state;
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => state.hidden });
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (state.hidden ? 'hidden' : 'visible') });
  const displayFrame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => {
    if (!state.hidden) return displayFrame(callback);
    state.held.push(callback);
    state.heldFrames += 1;
    return 0;
  };
  window.pawpathTestHide = (hidden) => {
    state.hidden = hidden;
    if (hidden) {
      // Every frame the game runs is counted in Module.pawpathFrameTimes.
      Module.pawpathFrameTimes = { push: () => { if (state.hidden) state.framesWhileHidden += 1; } };
    }
    document.dispatchEvent(new Event('visibilitychange'));
    if (!hidden) for (const callback of state.held.splice(0)) displayFrame(callback);
  };
}

const relay = run('pawpath-relay', ['--port', '0', '--ws-port', '0']);
let failed = false;
const { browser, close } = await launch();
const server = await serve(bin);
try {
  const listening = await relay.until('the relay listening', / listening on 127\.0\.0\.1:\d+, .* on 127\.0\.0\.1:\d+/, 20);
  const [, enetPort, wsPort] = /listening on 127\.0\.0\.1:(\d+),.* on 127\.0\.0\.1:(\d+)/.exec(listening);
  step(`relay: ENet on ${enetPort}, WebSocket on ${wsPort}`);

  // One battle to its end: the page opens into the room from its link, the desktop joins.
  {
    const room = 'cats-4821';
    const page = await browser.newPage();
    await page.setViewport(kPhone);
    const log = new Console(page);
    await page.goto(`${server.url}index.html?seed=2&autoplay=1&room=${room}&relay=ws://127.0.0.1:${wsPort}`);
    await relay.until('the page in its room', /room "cats-\*\*\*\*" opened/, 90);
    step('the page waits in its room');
    await new Promise((r) => setTimeout(r, 500));
    await page.screenshot({ path: join(out, 'friend-waiting.png') });
    const game = desktopGame(room, enetPort, 1);
    await relay.until('the room paired', /room "cats-\*\*\*\*" paired/, 30);
    step('paired: the battle runs');
    await new Promise((r) => setTimeout(r, 1500));
    await page.screenshot({ path: join(out, 'friend-battle.png') });
    const desktopLine = await game.until('the desktop result', /battle 1 (won|lost)/, 180);
    const pageLine = await log.until('the page result', (c) => c.lines.find((l) => /battle 1 (won|lost)/.test(l)), 60);
    step(`desktop: ${desktopLine}`);
    step(`page:    ${pageLine}`);
    const mine = result(desktopLine), theirs = result(pageLine);
    assert.notEqual(mine.won, theirs.won, 'one side won, the other lost');
    assert.ok(!mine.forfeit && !theirs.forfeit, 'played to its end');
    assert.equal(mine.yours, theirs.theirs, "the desktop's time is the page's opponent time");
    assert.equal(mine.theirs, theirs.yours, "the page's time is the desktop's opponent time");
    assert.equal(await game.exited, 0);
    await page.close();
  }

  // The page closes mid-battle: the desktop wins by forfeit within seconds.
  {
    const room = 'dogs-0815';
    const page = await browser.newPage();
    await page.setViewport(kPhone);
    new Console(page);
    // Nobody plays the page's side: its turns run out one by one, so the battle is still on.
    await page.goto(`${server.url}index.html?seed=3&room=${room}&relay=ws://127.0.0.1:${wsPort}`);
    await relay.until('the page in its room', /room "dogs-\*\*\*\*" opened/, 90);
    const game = desktopGame(room, enetPort, 4);
    await relay.until('the room paired', /room "dogs-\*\*\*\*" paired/, 30);
    // The page made the room, so it moves first: its first turn alone lasts 20 s.
    await new Promise((r) => setTimeout(r, 2000));
    const closedAt = Date.now();
    await page.close();
    step('page closed mid-battle');
    const line = await game.until('the desktop forfeit win', /battle 1 (won|lost)/, 30);
    const seconds = (Date.now() - closedAt) / 1000;
    step(`desktop: ${line} (${seconds.toFixed(1)} s after the page closed)`);
    const r = result(line);
    assert.ok(r.won && r.forfeit, `the desktop wins by forfeit: ${line}`);
    assert.ok(seconds < 15, `within seconds, not ${seconds} s`);
    assert.equal(await game.exited, 0);
  }
  // The page goes to the background mid-battle and stays there: past the grace it gives up.
  {
    const room = 'bird-3141';
    const grace = 10;  // GameManager::kBackgroundGraceSeconds
    const page = await browser.newPage();
    await page.setViewport(kPhone);
    const log = new Console(page);
    // A headless page is never really hidden, so the test hides it as a browser does: the page
    // says it is hidden, and display frames stop until it is shown again.
    await page.evaluateOnNewDocument(installHiding);
    await page.goto(`${server.url}index.html?seed=5&room=${room}&relay=ws://127.0.0.1:${wsPort}`);
    await relay.until('the page in its room', /room "bird-\*\*\*\*" opened/, 90);
    const shot = join(out, 'friend-background-desktop.png');
    rmSync(shot, { force: true });
    // --verbose: the game's log lines, the reason the battle ended among them.
    const game = desktopGame(room, enetPort, 6, ['--verbose', '--screenshot', shot]);
    await relay.until('the room paired', /room "bird-\*\*\*\*" paired/, 30);
    await new Promise((r) => setTimeout(r, 2000));
    const hiddenAt = Date.now();
    await page.evaluate(() => window.pawpathTestHide(true));
    step('page hidden mid-battle');
    const line = await game.until('the desktop forfeit win', /battle 1 (won|lost)/, grace + 30);
    const seconds = (Date.now() - hiddenAt) / 1000;
    step(`desktop: ${line} (${seconds.toFixed(1)} s after the page was hidden)`);
    const r = result(line);
    assert.ok(r.won && r.forfeit, `the desktop wins by forfeit: ${line}`);
    assert.ok(seconds > grace, `not before the grace is over (${seconds} s)`);
    assert.ok(seconds < grace + 15, `soon after the grace, not ${seconds} s`);
    const hidden = await page.evaluate(() => window.pawpathTestHiding);
    assert.equal(hidden.heldFrames, 0, 'no frame waited for the display while hidden');
    assert.ok(hidden.framesWhileHidden >= 3, `frames ran on a timer while hidden: ${hidden.framesWhileHidden}`);
    assert.equal(await game.exited, 0);
    assert.ok(game.lines.some((l) => /stayed in the background too long/.test(l)),
      `the desktop names the reason (the page gave up for the background); its lines:\n  ${game.lines.slice(-12).join('\n  ')}`);
    assert.ok(existsSync(shot), 'the desktop wrote its last frame');
    // Shown again, the page says why its battle is over.
    await page.evaluate(() => window.pawpathTestHide(false));
    await new Promise((r) => setTimeout(r, 3000));
    await page.screenshot({ path: join(out, 'friend-background-page.png') });
    assert.deepEqual(log.errors, [], 'no errors on the page');
    await page.close();
  }
  step('done');
} catch (error) {
  failed = true;
  console.error(error);
} finally {
  await server.close();
  await close();
  relay.child.kill('SIGTERM');
  await relay.exited;
}
process.exit(failed ? 1 : 0);
