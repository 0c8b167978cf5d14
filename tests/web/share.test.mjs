// Share on a battle's result, in the page: the practice bot's battle played by the autoplay bot,
// then a real tap on Share. One page has a share sheet (a stand-in for navigator.share that keeps
// what it was given and whether the page had just been touched); the other has none, only a
// clipboard (a stand-in for navigator.clipboard.writeText). Each must get the result line, and
// the note on the screen must say which happened.
//
//   node tests/web/share.test.mjs BIN_DIR OUT_DIR
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { Console, kPhone, launch, serve, stepLog, tap } from './harness.mjs';

const bin = resolve(process.argv[2] || 'build-web/game/bin');
const out = resolve(process.argv[3] || 'build-web/game/screenshots');
mkdirSync(out, { recursive: true });

const step = stepLog();

// Runs in the page before the game: what reaches the stand-ins lands in window.pawpathShared.
function standIns(withSheet) {
  window.pawpathShared = [];
  const active = () => Boolean(navigator.userActivation && navigator.userActivation.isActive);
  if (withSheet) {
    Object.defineProperty(Navigator.prototype, 'share', {
      configurable: true,
      value: function (data) {
        window.pawpathShared.push({ way: 'sheet', text: data && data.text, active: active() });
        return Promise.resolve();
      },
    });
  } else {
    delete Navigator.prototype.share;
    delete Navigator.prototype.canShare;
  }
  const clipboard = {
    writeText(text) {
      window.pawpathShared.push({ way: 'clipboard', text, active: active() });
      return Promise.resolve();
    },
  };
  Object.defineProperty(Navigator.prototype, 'clipboard', { configurable: true, get: () => clipboard });
}

async function shareAfterABattle(browser, url, withSheet, name) {
  const page = await browser.newPage();
  await page.setViewport(kPhone);
  await page.evaluateOnNewDocument(standIns, withSheet);
  const log = new Console(page);
  await page.goto(`${url}index.html?seed=5&scene=GameScene&autoplay=1&report-state`);
  const line = await log.until(`${name}: the battle's result`, (c) => c.lines.find((l) => /^battle 1 (won|lost),/.test(l)), 240);
  step(`${name}: ${line}`);
  const m = /^battle 1 (won|lost), your time ([\d.]+) s, opponent time ([\d.]+) s/.exec(line);
  assert.ok(m, `a result line: ${line}`);
  const shown = await log.untilState(`${name}: the result's Share`, (s) => s.result && s.result.share, 30);
  assert.equal(shown.result.note, null, 'no note before Share is touched');
  assert.deepEqual(await page.evaluate(() => window.pawpathShared), [], 'nothing shared before the tap');
  await tap(page, shown.result.share);
  const noted = await log.untilState(`${name}: the note after Share`, (s) => s.result && s.result.note, 20);
  const shared = await page.evaluate(() => window.pawpathShared);
  await page.screenshot({ path: join(out, `share-${name}.png`) });
  step(`${name}: ${JSON.stringify(shared)}; note ${JSON.stringify(noted.result.note)}`);
  assert.equal(shared.length, 1, `one share: ${JSON.stringify(shared)}`);
  assert.equal(shared[0].way, withSheet ? 'sheet' : 'clipboard');
  const text = shared[0].text;
  assert.ok(text.startsWith(`I ${m[1]} a Pawpath battle`), `the result line: ${text}`);
  assert.ok(text.endsWith(`(${m[2]} s to ${m[3]} s).`), `the result line carries both times: ${text}`);
  assert.ok(shared[0].active, 'handed over while the tap still counts as the player\'s');
  assert.equal(noted.result.note, withSheet ? 'Sharing your result:\npick where it goes.' : 'Your result is copied:\npaste it to share it.');
  // The bot's taps are not the player's, so the browser blocks the vibration they ask for.
  const errors = log.errors.filter((e) => !/^Blocked call to navigator\.vibrate /.test(e));
  assert.deepEqual(errors, [], 'no other errors on the page');
  await page.close();
}

let failed = false;
const { browser, close } = await launch();
const server = await serve(bin);
try {
  // One after the other: a page behind another gets no frames.
  await shareAfterABattle(browser, server.url, true, 'sheet');
  await shareAfterABattle(browser, server.url, false, 'clipboard');
  step('done');
} catch (error) {
  failed = true;
  console.error(error);
} finally {
  await server.close();
  await close();
}
process.exit(failed ? 1 : 0);
