// The page around the game: checks the browser can run it, sizes the canvas to the window at the
// device's pixel ratio (portrait: a wide window gets a centred portrait strip), downloads the
// game and its data with a loading bar, then starts it. Once it runs, a service worker keeps the
// game's files for the next start and for playing offline (service-worker.js).
//
// Query words, for tests and debugging: ?report-state prints a line describing the screen
// whenever it changes (see the game's --report-state); ?seed=N fixes the random seed.
'use strict';

(function () {
  const kMaxAspect = 0.75;  // widest portrait shape the layout is made for (width / height)
  const kMaxPixels = 8192;  // the game's largest screen side
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const fill = document.getElementById('loading-fill');
  const loadingText = document.getElementById('loading-text');
  const timings = (window.pawpathTimings = { start: performance.now() });

  function showProblem(text) {
    loading.hidden = true;
    canvas.hidden = true;
    document.getElementById('problem-text').textContent = text;
    document.getElementById('problem').hidden = false;
    console.error('Pawpath: ' + text);
  }

  // WebAssembly with tail calls: a module of two functions, the second ending in return_call.
  function hasWebAssembly() {
    try {
      const module = new Uint8Array([0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, 0x01, 0x05, 0x01, 0x60, 0x00,
                                     0x01, 0x7f, 0x03, 0x03, 0x02, 0x00, 0x00, 0x0a, 0x0b, 0x02, 0x04, 0x00, 0x41,
                                     0x00, 0x0b, 0x04, 0x00, 0x12, 0x00, 0x0b]);
      return typeof WebAssembly === 'object' && WebAssembly.validate(module);
    } catch (e) {
      return false;
    }
  }

  // Making a context can take a good part of a second on a slow device: the page asks while the
  // game downloads, and gives the probe's context back at once.
  function hasWebGL() {
    try {
      if (!window.WebGLRenderingContext) return false;
      const probe = document.createElement('canvas');
      const gl = probe.getContext('webgl') || probe.getContext('experimental-webgl');
      if (!gl) return false;
      const lose = gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
      return true;
    } catch (e) {
      return false;
    }
  }

  if (!hasWebAssembly()) {
    showProblem('This browser cannot run WebAssembly (or runs an older version of it), which Pawpath needs. ' +
                'Please open this page in an up-to-date browser: Chrome or Edge 112, Firefox 121, ' +
                'Safari 18.2 or later.');
    return;
  }

  // The canvas's size on the page, in CSS pixels, and its drawing size in device pixels.
  function layout() {
    const height = window.innerHeight;
    const width = Math.min(window.innerWidth, Math.floor(height * kMaxAspect));
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    canvas.style.left = Math.floor((window.innerWidth - width) / 2) + 'px';
    let ratio = window.devicePixelRatio || 1;
    ratio = Math.min(ratio, kMaxPixels / Math.max(width, height));
    return { width: Math.max(100, Math.round(width * ratio)), height: Math.max(100, Math.round(height * ratio)) };
  }
  const pixels = layout();
  // The game keeps its drawing size for the run; after a turn or a resize the page keeps the shape.
  window.addEventListener('resize', layout);
  // Safari on phones ignores the viewport's user-scalable=no, and a pinch would zoom the page.
  document.addEventListener('gesturestart', function (event) { event.preventDefault(); });

  const args = ['--data-dir', '/data', '--screen', pixels.width + 'x' + pixels.height];
  const query = new URLSearchParams(window.location.search);
  if (query.has('report-state')) args.push('--report-state');
  if (query.has('seed') && /^\d{1,19}$/.test(query.get('seed'))) args.push('--seed', query.get('seed'));
  // A friend battle's link: ?room=NAME opens the game in that room; ?relay=wss://HOST:PORT names
  // the relay (else the services file's battle_relay_ws). The game checks both.
  if (query.get('relay')) args.push('--relay', query.get('relay'));
  if (query.get('room')) args.push('--scene', 'GameScene', '--room', query.get('room'));
  else if (query.get('scene') === 'GameScene') args.push('--scene', 'GameScene');
  // For tests: a bot plays the player's side of N battles (?scene=GameScene: against the practice
  // bot), then leaves the page to the test.
  if (query.has('autoplay') && /^\d{1,3}$/.test(query.get('autoplay'))) args.push('--autoplay', '--battles', query.get('autoplay'));

  // Both downloads at once, into one bar.
  const files = ['pawpath.wasm', 'pawpath.data'];
  const got = [0, 0];
  const total = [0, 0];
  // A server that compresses announces the compressed length but hands over more bytes than
  // that once unpacked: each file counts up to its announced length, no further.
  function showProgress() {
    const all = total[0] + total[1];
    const done = Math.min(got[0], total[0]) + Math.min(got[1], total[1]);
    const percent = all > 0 ? Math.min(100, Math.floor((100 * done) / all)) : 0;
    fill.style.width = percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
    loadingText.textContent = 'Loading… ' + percent + ' %';
  }

  // The data, whole; its length may differ from the announced one when the server compresses it.
  async function download(index) {
    const response = await fetch(files[index], { signal: stop.signal });
    if (!response.ok) throw new Error(files[index] + ': HTTP ' + response.status);
    total[index] = Number(response.headers.get('Content-Length')) || 0;
    if (!response.body || !total[index]) {
      const whole = await response.arrayBuffer();
      got[index] = total[index] = whole.byteLength;
      showProgress();
      return whole;
    }
    const reader = response.body.getReader();
    const chunks = [];
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      got[index] += value.length;
      showProgress();
    }
    const bytes = new Uint8Array(got[index]);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes.buffer;
  }

  // The game's code compiles while it downloads, beside the data's download.
  async function downloadCode() {
    const response = await fetch(files[0], { signal: stop.signal });
    if (!response.ok) throw new Error(files[0] + ': HTTP ' + response.status);
    total[0] = Number(response.headers.get('Content-Length')) || 0;
    if (!response.body || !total[0] || !WebAssembly.compileStreaming) {
      const bytes = await response.arrayBuffer();
      got[0] = total[0] = bytes.byteLength;
      showProgress();
      return WebAssembly.compile(bytes);
    }
    const [counted, code] = response.body.tee();
    const counting = (async function () {
      const reader = counted.getReader();
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        got[0] += value.length;
        showProgress();
      }
    })();
    const compiled = await WebAssembly.compileStreaming(
      new Response(code, { headers: { 'Content-Type': 'application/wasm' } }));
    await counting;
    return compiled;
  }

  // Whether the network answers, for the game's services that need one: a browser may say it is
  // online on a network that answers nothing, so the page also asks its own server (a HEAD of the
  // worker's file, which no cache answers). Looked at again when the browser's state changes, when
  // one of the game's fetches gets no answer, and every 20 s while offline; the game hears each
  // change through tell (src/platform/web/Connection.cpp).
  const connection = { online: navigator.onLine, tell: null, check: checkConnection, again: 0 };
  function settleConnection(online) {
    clearTimeout(connection.again);
    if (!online) connection.again = setTimeout(checkConnection, 20000);
    if (online === connection.online) return;
    connection.online = online;
    if (connection.tell) connection.tell(online);
  }
  function checkConnection() {
    if (!navigator.onLine) {
      settleConnection(false);
      return;
    }
    fetch('service-worker.js', { method: 'HEAD', cache: 'no-store' })
      .then(function () { settleConnection(true); }, function () { settleConnection(false); });
  }
  window.addEventListener('online', checkConnection);
  window.addEventListener('offline', checkConnection);
  checkConnection();

  // The page's files all come from one build. A new build's service worker takes over as soon as
  // it has all of that build's files: a page that finds its worker serving a build other than its
  // own, or whose worker changes before the game's files are all in, starts again, all of it from
  // the worker's build. Resolves true when the page is about to start again.
  const build = document.querySelector('meta[name="pawpath-build"]').content;
  let allIn = false;
  function startAgain() {
    window.location.reload();
    return true;
  }
  function workerVersion(worker) {
    return new Promise(function (resolve) {
      const channel = new MessageChannel();
      const timer = setTimeout(function () { resolve(null); }, 2000);
      channel.port1.onmessage = function (event) {
        clearTimeout(timer);
        resolve(event.data);
      };
      worker.postMessage('version', [channel.port2]);
    });
  }
  function oneBuild() {
    const workers = navigator.serviceWorker;
    if (!workers || !workers.controller) return Promise.resolve(false);
    workers.addEventListener('controllerchange', function () {
      if (!allIn) startAgain();
    });
    return workerVersion(workers.controller).then(function (version) {
      if (version === null || version === build) return false;
      // Once per pair in a tab: a worker whose own cache lost the page must not reload it forever.
      const pair = build + '>' + version;
      try {
        if (sessionStorage.getItem('pawpath-started-again') === pair) return false;
        sessionStorage.setItem('pawpath-started-again', pair);
      } catch (error) {
        return false;
      }
      return startAgain();
    });
  }

  // After the first frame, so that the game's own downloads have the connection to themselves.
  function keepForOffline() {
    if (!navigator.serviceWorker) {
      console.log('Pawpath: this browser keeps no files for playing offline (it has no service workers ' +
                  'here: they need https, or localhost)');
      return;
    }
    navigator.serviceWorker.register('service-worker.js').catch(function (error) {
      console.log('Pawpath: the game could not be kept for playing offline (' + error.message + ')');
    });
  }

  // Stops the downloads when the browser turns out unable to run the game.
  const stop = new AbortController();
  oneBuild()
    .then(function (restarting) {
      // Starting again: nothing more to do here.
      if (restarting) return new Promise(function () {});
      timings.oneBuild = performance.now();
      return Promise.all([downloadCode(), download(1)]);
    })
    .then(function ([code, data]) {
      if (stop.signal.aborted) return;
      timings.downloaded = performance.now();
      loadingText.textContent = 'Starting…';
      window.Module = {
        canvas: canvas,
        arguments: args,
        pawpathConnection: connection,
        instantiateWasm: function (imports, receive) {
          WebAssembly.instantiate(code, imports)
            .then(function (instance) { receive(instance, code); })
            .catch(function (error) { showProblem('The game could not start (' + error.message + ').'); });
          return {};
        },
        getPreloadedPackage: function (name) {
          return name.endsWith('pawpath.data') ? data : null;
        },
        print: function (text) { console.log(text); },
        // The game's log goes to stderr; only its error lines are errors.
        printErr: function (text) {
          if (text.startsWith('error: ')) console.error(text); else console.log(text);
        },
        onFirstFrame: function () {
          timings.firstFrame = performance.now();
          loading.hidden = true;
          canvas.focus();
          console.log('PAWPATH_FIRST_FRAME ' + Math.round(timings.firstFrame - timings.start) + ' ms');
          keepForOffline();
        },
        onAbort: function (what) {
          showProblem('Pawpath stopped on an error (' + what + '). Reloading the page starts it again; ' +
                      'your progress is kept.');
        },
      };
      const script = document.createElement('script');
      script.src = 'pawpath.js';
      script.onload = function () { allIn = true; };
      script.onerror = function () { showProblem('The game could not be loaded: pawpath.js is missing.'); };
      document.body.appendChild(script);
    })
    .catch(function (error) {
      if (stop.signal.aborted) return;
      showProblem('The game could not be downloaded (' + error.message + '). Please check the connection and ' +
                  'reload the page.');
    });

  if (!hasWebGL()) {
    stop.abort();
    showProblem('This browser has no WebGL (it may be switched off, or the graphics driver is blocked), and ' +
                'Pawpath needs it to draw. Please turn on hardware acceleration in the browser\'s settings, ' +
                'or open this page in another browser.');
  }
})();
