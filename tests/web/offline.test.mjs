// The browser build as an app on a phone: the first load installs the service worker, which keeps
// every file of the build, and Chromium finds the page installable; with the network cut, a
// reload reaches the title and a level is played, the game's services hearing there is no
// network and nothing reaching the server; back online, a start still reads nothing but the
// worker's own check. Then a new build: one only half uploaded is refused and the running one
// stays whole; once whole, it takes over without mixing its files with the running build's, is
// what the following load runs, the old version's cache goes, and the progress made before stays.
// A page whose files and worker disagree starts again, once.
//
//   node tests/web/offline.test.mjs BIN_DIR OUT_DIR WEB_DIR STAMP_SCRIPT
// BIN_DIR: the built page (copied: the test changes its copy); WEB_DIR: the page's sources (web/);
// STAMP_SCRIPT: cmake/WebServiceWorker.cmake, which the test runs to stamp its new build as the
// build does. CMAKE names the cmake program (default: cmake).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { Console, kPhone, launch, openBoard, playToClear, savedToDisk, serve, stepLog } from './harness.mjs';

const bin = resolve(process.argv[2] || 'build-web/game/bin');
const out = resolve(process.argv[3] || 'build-web/game/screenshots');
const webDir = resolve(process.argv[4] || 'web');
const stampScript = resolve(process.argv[5] || 'cmake/WebServiceWorker.cmake');
mkdirSync(out, { recursive: true });

const step = stepLog();

// The files a stamped worker lists, and its version.
function workerBuild(site) {
  const text = readFileSync(join(site, 'service-worker.js'), 'utf8');
  const version = /version: '([0-9a-f]{16})'/.exec(text);
  assert.ok(version, 'the built worker names its version');
  const files = [...text.matchAll(/\['([^']+)', '[0-9a-f]{64}'\]/g)].map((m) => m[1]).sort();
  return { version: version[1], files };
}

// What the page's origin keeps: each cache's name and the paths in it.
function kept(page) {
  return page.evaluate(async () => {
    const all = {};
    for (const name of await caches.keys()) {
      const cache = await caches.open(name);
      all[name] = (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1)).sort();
    }
    return all;
  });
}

// Asks the browser to look for a new worker now; resolves with what became of it: 'installed'
// (waiting to take over), 'redundant' (its install failed) or 'none' (the same worker).
function lookForUpdate(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update();
    const worker = registration.installing || registration.waiting;
    if (!worker) return 'none';
    if (worker.state === 'installed') return 'installed';
    return new Promise((done) => worker.addEventListener('statechange', () => {
      if (worker.state === 'installed' || worker.state === 'redundant') done(worker.state);
    }));
  });
}

// The console's errors but the browser's note on the sound node it deprecates, and what allowed matches.
const unexpected = (errors, allowed = /$^/) => errors.filter((e) => !/deprecated|ScriptProcessorNode/i.test(e) && !allowed.test(e));

async function title(log, what) {
  log.state = null;
  return log.untilState(what, (s) => s.scene === 'Title' && s.play, 60);
}

const site = mkdtempSync(join(tmpdir(), 'pawpath-site-'));
cpSync(bin, site, { recursive: true });
const server = await serve(site, { gzip: true });
const otherRoot = mkdtempSync(join(tmpdir(), 'pawpath-other-'));
const other = await serve(otherRoot);  // another origin
writeFileSync(join(site, 'probe.txt'), 'not one of the game\'s files');
const { browser, close } = await launch();
let failed = false;
try {
  const page = await browser.newPage();
  await page.setViewport(kPhone);
  const log = new Console(page);
  const address = server.url + 'index.html?report-state&seed=7';
  const first = workerBuild(site);

  step('the first load reaches the title and installs the worker, which keeps every file of the build');
  await page.goto(address);
  await title(log, 'the title');
  await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, { timeout: 60000 });
  assert.ok(first.files.includes('pawpath.wasm') && first.files.includes('pawpath.data') &&
            first.files.includes('manifest.webmanifest') && first.files.includes('icons/maskable-512.png'),
            `the worker lists the build's files: ${first.files.join(', ')}`);
  assert.deepEqual(await kept(page), { [`pawpath-${first.version}`]: first.files }, 'one cache, of this version, with every file');

  step('Chromium finds the page installable');
  const devtools = await page.createCDPSession();
  const manifest = await devtools.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, [], 'the manifest parses');
  assert.match(manifest.url, /\/manifest\.webmanifest$/);
  const { installabilityErrors } = await devtools.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, [], 'no installability errors');
  await new Promise((r) => setTimeout(r, 1500));  // the title's fade-in
  await page.screenshot({ path: join(out, 'online-title.png') });

  step('level 1 is played to its clear');
  await playToClear(page, log, await openBoard(page, log));
  await log.untilState('the saved level to go up', (s) => s.savedLevel === 2, 20);
  await savedToDisk(page);

  step('with the network cut, a reload (the folder, with a query) reaches the title');
  assert.deepEqual(unexpected(log.errors), [], 'no errors in the console online');
  server.sent.paths.length = 0;
  await page.setOfflineMode(true);
  log.lines.length = 0;
  await page.goto(server.url + '?report-state&seed=7');
  const offline = await title(log, 'the title, offline');
  assert.equal(offline.savedLevel, 2, 'the progress is there offline');
  // Chromium's emulated offline mode gives a new document navigator.onLine true, as a phone on a
  // network that answers nothing would: the page's own look at its server must find it.
  await page.waitForFunction(() => window.Module.pawpathConnection.online === false, { timeout: 10000 });
  await log.until('the consent step saying it needs a network',
                  (c) => c.lines.find((l) => /Consent information could not be refreshed: the network is unreachable/.test(l)), 20);
  await new Promise((r) => setTimeout(r, 1500));  // the title's fade-in
  await page.screenshot({ path: join(out, 'offline-title.png') });

  step('a level is played offline');
  let state = await openBoard(page, log);
  assert.equal(state.board.level, 2);
  await page.screenshot({ path: join(out, 'offline-board.png') });
  await playToClear(page, log, state);
  await log.untilState('the saved level to go up', (s) => s.savedLevel === 3, 20);
  await savedToDisk(page);

  step('offline, other files and other servers are not answered from the cache');
  const probes = await page.evaluate(async (urls) => {
    const answers = [];
    for (const url of urls) answers.push(await fetch(url).then((r) => `HTTP ${r.status}`, () => 'failed'));
    return answers;
  }, [server.url + 'probe.txt', other.url + 'index.html']);
  assert.deepEqual(probes, ['failed', 'failed'], 'no answer without the network');
  // The browser's own look for a new worker is not cut by the emulated offline mode: it may come.
  assert.deepEqual(server.sent.paths.filter((p) => p !== '/service-worker.js'), [], 'nothing reached the server while offline');

  step('back online, a start reads nothing from the network but the worker\'s own check');
  assert.deepEqual(unexpected(log.errors, /ERR_INTERNET_DISCONNECTED|network is unreachable|no network connection/), [],
                   'offline, only errors saying the network is missing');
  log.errors.length = 0;
  await page.setOfflineMode(false);
  server.sent.paths.length = 0;
  await page.reload();
  await title(log, 'the title, online');
  assert.deepEqual(server.sent.paths.filter((p) => p !== '/service-worker.js'), [], 'only the worker was asked for');

  step('a page from another build than its worker\'s starts again once, and no more');
  const index = readFileSync(join(site, 'index.html'), 'utf8');
  await page.evaluate(async (name) => (await caches.open(name)).delete(new URL('index.html', location.href).href),
                      `pawpath-${first.version}`);
  writeFileSync(join(site, 'index.html'), index.replace(/content="[0-9a-f]{16}"/, 'content="0123456789abcdef"'));
  server.sent.paths.length = 0;
  await page.reload();
  await title(log, 'the title after one start again');
  assert.equal(server.sent.paths.filter((p) => p === '/' || p === '/index.html').length, 2, 'the page was asked for twice');
  assert.equal(await page.evaluate(() => sessionStorage.getItem('pawpath-started-again')), `0123456789abcdef>${first.version}`);
  writeFileSync(join(site, 'index.html'), index);
  await page.evaluate(async (name) => {
    const url = new URL('index.html', location.href).href;
    await (await caches.open(name)).put(url, await fetch(url, { cache: 'no-store' }));
  }, `pawpath-${first.version}`);

  step('a new build only half uploaded (its worker, but the old page.js) is refused; the old one stays whole');
  rmSync(join(site, 'probe.txt'));
  const oldPage = readFileSync(join(site, 'page.js'));
  appendFileSync(join(site, 'page.js'), '\nwindow.pawpathBuild = 2;\n');
  execFileSync(process.env.CMAKE || 'cmake', [`-DPAGE_DIR=${site}`, `-DINDEX=${join(webDir, 'index.html')}`,
                                              `-DWORKER=${join(webDir, 'service-worker.js')}`, '-P', stampScript]);
  const newPage = readFileSync(join(site, 'page.js'));
  writeFileSync(join(site, 'page.js'), oldPage);
  const second = workerBuild(site);
  assert.notEqual(second.version, first.version, 'the changed file makes a new version');
  assert.equal(await lookForUpdate(page), 'redundant', 'the half upload is not installed');
  assert.deepEqual(Object.keys(await kept(page)), [`pawpath-${first.version}`], 'the running version\'s cache alone');
  await page.reload();
  await title(log, 'the title, still the first build');
  assert.equal(await page.evaluate(() => window.pawpathBuild), undefined, 'the first build runs');

  step('once whole, the new build is fetched on a start and picked up on the following one');
  writeFileSync(join(site, 'page.js'), newPage);
  server.sent.paths.length = 0;
  await page.reload();
  await title(log, 'the title while the new build installs');
  await page.waitForFunction(async (version) => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration && registration.active && (await caches.keys()).join() === 'pawpath-' + version;
  }, { timeout: 60000, polling: 200 }, second.version);
  // The new worker takes over as soon as it has installed: this start either had all its files
  // before (the first build goes on) or started again (the new one). Never a mix of the two.
  const during = await page.evaluate(() => [window.pawpathBuild === 2, document.querySelector('meta[name="pawpath-build"]').content]);
  assert.deepEqual(during, [during[1] === second.version, during[1]], 'page.js and index.html of one build');
  for (const file of second.files) assert.ok(server.sent.paths.includes('/' + file), `the new build's ${file} was asked for`);
  await page.reload();
  const updated = await title(log, 'the title of the new build');
  assert.equal(await page.evaluate(() => window.pawpathBuild), 2, 'the new build runs');
  assert.deepEqual(await kept(page), { [`pawpath-${second.version}`]: second.files }, 'the old version\'s cache is gone');
  assert.equal(updated.savedLevel, 3, 'the progress made before the update is kept');

  assert.deepEqual(unexpected(log.errors), [], 'no errors in the console back online');
  await page.close();
} catch (error) {
  failed = true;
  console.log(`FAILED: ${error.stack || error}`);
} finally {
  await close();
  await server.close();
  await other.close();
  rmSync(site, { recursive: true, force: true });
  rmSync(otherRoot, { recursive: true, force: true });
}
console.log(`${failed ? 'FAILED' : 'ok'} offline app (${step.seconds().toFixed(1)} s)`);
process.exit(failed ? 1 : 0);
