// boot.js -- start-up of the browser build: page parameters to game flags, the IndexedDB-backed
// preference folder loaded before the game starts and saved after every committed write, the
// script a driver asked for, the driver's messages (docs/web-build.md), the first touch (audio,
// fullscreen, landscape), page visibility as focus, and the offline cache.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const scriptUrl = params.get('script');
  const args = params.getAll('arg');
  const status = document.getElementById('status');
  const canvas = document.getElementById('canvas');
  const PREFS = '/prefs';

  // --prefs names a file inside the IndexedDB-backed folder; the default is prefs.sqlite3 there.
  const gameArgs = [];
  let prefsGiven = false;
  for (let i = 0; i < args.length; ++i) {
    const a = args[i];
    if ((a === '--prefs' || a.startsWith('--prefs=')) ) {
      const value = a === '--prefs' ? args[++i] || '' : a.slice('--prefs='.length);
      const name = value.split('/').filter(Boolean).pop() || 'prefs.sqlite3';
      gameArgs.push('--prefs', PREFS + '/' + name);
      prefsGiven = true;
      continue;
    }
    gameArgs.push(a);
  }
  if (!prefsGiven) gameArgs.push('--prefs', PREFS + '/prefs.sqlite3');
  gameArgs.push('--content', '/content');
  let scriptPath = null;
  if (scriptUrl) {
    // Beside the root, under its own name: the game names it in messages as desktop does.
    scriptPath = decodeURIComponent(scriptUrl.split('/').pop() || 'run.script');
    gameArgs.push('--script', scriptPath);
  }

  // Saving the preference folder: one sync at a time, another queued behind it when writes
  // came in meanwhile; phSyncIdle resolves once everything written is in IndexedDB.
  let syncing = false, syncAgain = false, idleWaiters = [];
  function syncPrefs() {
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      if (err) console.error('prefs: saving to IndexedDB failed: ' + err);
      syncing = false;
      if (syncAgain) { syncAgain = false; syncPrefs(); return; }
      const waiters = idleWaiters; idleWaiters = [];
      waiters.forEach(function (w) { w(); });
    });
  }
  function syncIdle() {
    return new Promise(function (resolve) {
      if (!syncing) resolve(); else idleWaiters.push(resolve);
    });
  }

  // Driver requests: "@ph:KIND ID ARGS", answered through window.phAck(ID, error).
  let nextRequest = 1;
  const answers = new Map();
  window.phAck = function (id, error) { answers.set(Number(id), String(error || '')); };

  let exited = false;
  const Module = {
    canvas: canvas,
    arguments: gameArgs,
    print: function (line) { console.log(line); },
    printErr: function (line) { console.error(line); },
    preRun: [function () {
      FS.mkdir(PREFS);
      FS.mount(IDBFS, {}, PREFS);
      Module.addRunDependency('prefs');
      FS.syncfs(true, function (err) {
        if (err) console.error('prefs: reading IndexedDB failed: ' + err);
        Module.removeRunDependency('prefs');
      });
      if (scriptUrl) {
        Module.addRunDependency('script');
        fetch(scriptUrl, { cache: 'no-store' }).then(function (r) {
          if (!r.ok) throw new Error('HTTP ' + r.status);
          return r.text();
        }).then(function (text) {
          FS.writeFile('/' + scriptPath, text);
        }).catch(function (e) {
          console.error('cannot read script ' + scriptUrl + ': ' + e.message);
        }).finally(function () { Module.removeRunDependency('script'); });
      }
    }],
    phSyncPrefs: syncPrefs,
    phRequest: function (kind, text) {
      const id = nextRequest++;
      console.log('@ph:' + kind + ' ' + id + ' ' + text);
      return id;
    },
    phAnswer: function (id) { return answers.has(id) ? (answers.get(id) === '' ? 0 : 1) : -1; },
    phAnswerError: function (id) { return answers.get(id) || ''; },
    phReady: function () {
      status.className = 'gone';
      console.log('@ph:ready');
    },
    phExit: function (code) {
      if (exited) return;
      exited = true;
      if (!scriptUrl) {
        status.textContent = 'The game has ended. Reload the page to play again.';
        status.className = '';
      }
      syncIdle().then(function () { console.log('@ph:exit ' + code); });
    },
    onAbort: function (what) {
      console.error('the game stopped: ' + what);
      if (scriptUrl) Module.phExit(3);
    },
    setStatus: function (text) { if (text) status.textContent = text; },
  };
  window.Module = Module;

  // Hidden page = focus lost, shown again = focus gained (no frame runs while hidden).
  document.addEventListener('visibilitychange', function () {
    if (Module._ph_web_page_visible) Module._ph_web_page_visible(document.hidden ? 0 : 1);
  });

  // The first touch of a person (not a script): fullscreen and landscape where the browser
  // allows; SDL resumes the audio on the same gesture.
  if (!scriptUrl) {
    const first = function () {
      window.removeEventListener('touchend', first, true);
      const el = document.documentElement;
      const request = el.requestFullscreen || el.webkitRequestFullscreen;
      if (request) {
        Promise.resolve(request.call(el, { navigationUI: 'hide' })).then(function () {
          if (screen.orientation && screen.orientation.lock)
            return screen.orientation.lock('landscape');
        }).catch(function () {});
      }
    };
    window.addEventListener('touchend', first, true);
  }
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  // The offline cache: a second visit works without the network.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('offline cache unavailable: ' + e.message);
    });
  }

  // The navigation library (a separate WebAssembly module behind globalThis.PhNav) is loaded
  // first; the game starts once it is ready, or without navigation when it cannot be.
  function load(src) {
    return new Promise(function (resolve, reject) {
      const el = document.createElement('script');
      el.src = src;
      el.onload = resolve;
      el.onerror = function () { reject(new Error('cannot load ' + src)); };
      document.body.appendChild(el);
    });
  }
  const withNavigation = /* set by scripts/build-web */ @NAV_BRIDGE@;
  // The remote ad configuration is fetched before the game starts (a page cannot wait for the
  // network inside a frame): the address of --config-url, or the one the first scene names.
  const withConfigPrefetch = /* set by scripts/build-web */ @CONFIG_PREFETCH@;
  const sceneConfigUrl = /* set by scripts/build-web */ @CONFIG_URL@;
  function prefetchConfig() {
    if (!withConfigPrefetch) return Promise.resolve();
    return load('config-prefetch.js').then(function () {
      const named = gameArgs.some(function (a) { return a === '--config-url' || a.startsWith('--config-url='); });
      if (named) return globalThis.phPrefetchConfigFromArgs(gameArgs);
      return sceneConfigUrl ? globalThis.phPrefetchConfig(sceneConfigUrl) : undefined;
    }).catch(function (e) { console.error('ads: ' + e.message); });
  }
  const navigationReady = (withNavigation
      ? load('nav-bridge.js').then(function () { return globalThis.PhNav.ready; })
      : Promise.resolve()).catch(function (e) {
    console.error('navigation: the library could not start (' + e.message + '); characters stand');
  });
  Promise.all([navigationReady, prefetchConfig()]).then(function () {
    return load('prankhouse.js');
  }).catch(function (e) {
    status.textContent = 'The game could not be loaded.';
    console.error(e.message);
    if (scriptUrl) Module.phExit(3);
  });
})();
