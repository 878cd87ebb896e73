'use strict';
// The page around the game: loads the data pack and the program with a loading bar, keeps the
// saved progress in the browser (IndexedDB) and writes it there after every save, and lets
// only one tab play on that progress at a time. ?arg=FLAG (repeated) passes command-line flags.
(function () {
  const SAVES = '/save';  // the saved progress; IndexedDB keeps it between visits
  const args = new URLSearchParams(location.search).getAll('arg');
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const fill = document.getElementById('fill');
  const status = document.getElementById('status');
  const saved = document.getElementById('saved');
  const out = document.getElementById('out');

  // What the page shows of the run, for a player and for the browser test alike.
  const page = (window.bunstack = {
    output: [],      // the program's standard output, line by line (the bot's lines)
    log: [],         // its standard error
    ended: null,     // the exit status once the program has stopped
    refreshes: 0,    // display refreshes the game was called for
    saveState: 'none',  // 'saving' from a save until IndexedDB holds it, then 'saved'
    started: false,
    logicFrames: () => (page.started ? Module._bunstack_logic_frames() : 0),
    savedInt: (key, fallback) =>
      page.started ? Module.ccall('bunstack_saved_int', 'number', ['string', 'number'], [key, fallback]) : fallback,
  });

  function say(text) { status.textContent = text; }
  function fail(text) {
    loading.classList.remove('gone');
    fill.parentNode.hidden = true;
    say(text);
  }
  function showOutput() {
    out.hidden = false;
    out.textContent = page.output.concat(page.log).join('\n');
  }

  // Saves: SQLite writes into the in-memory file system; FS.syncfs copies the changes to
  // IndexedDB. Every write under SAVES marks the progress unsynced, and after each frame an
  // unsynced progress is synced, one sync at a time. "Saved" shows only once a sync is done.
  let unsynced = false;
  let syncing = false;
  let savedShown = 0;
  function underSaves(path) { return typeof path === 'string' && (path === SAVES || path.startsWith(SAVES + '/')); }
  function watchSaves() {
    const byPath = (name, count) => {
      const original = FS[name];
      FS[name] = function () {
        for (let i = 0; i < count; ++i) if (underSaves(arguments[i])) unsynced = true;
        return original.apply(this, arguments);
      };
    };
    byPath('unlink', 1); byPath('rename', 2); byPath('truncate', 1); byPath('rmdir', 1); byPath('mkdir', 1);
    const write = FS.write;
    FS.write = function (stream) {
      if (stream && underSaves(stream.path)) unsynced = true;
      return write.apply(this, arguments);
    };
    const ftruncate = FS.ftruncate;
    FS.ftruncate = function (fd) {
      const stream = FS.getStream(fd);
      if (stream && underSaves(stream.path)) unsynced = true;
      return ftruncate.apply(this, arguments);
    };
  }
  function sync() {
    if (syncing || !unsynced) return;
    syncing = true;
    unsynced = false;
    page.saveState = 'saving';
    FS.syncfs(false, (error) => {
      syncing = false;
      if (error) {
        page.saveState = 'failed';
        unsynced = true;  // tried again after the next frame
        saved.textContent = 'Your progress could not be saved in this browser';
        console.error('bunstack: saving the progress failed:', error);
        return;
      }
      if (unsynced) return sync();
      page.saveState = 'saved';
      saved.textContent = 'Saved';
      savedShown = performance.now();
    });
  }
  function hideSavedNote() {
    if (savedShown && performance.now() - savedShown > 1500) {
      saved.textContent = '';
      savedShown = 0;
    }
  }
  // A tab closed or sent away gets its last changes written while the browser still lets it.
  addEventListener('pagehide', sync);
  document.addEventListener('visibilitychange', () => { if (document.hidden) sync(); });

  // The canvas follows the page's 9:16 box; SDL sizes its pixels by devicePixelRatio when told
  // the box changed, so the picture is sharp on a HiDPI screen.
  function fitCanvas() { dispatchEvent(new Event('resize')); }
  if (window.ResizeObserver) new ResizeObserver(fitCanvas).observe(canvas.parentNode);

  window.Module = {
    canvas,
    arguments: args,
    print: (line) => { page.output.push(line); if (!out.hidden) showOutput(); },
    printErr: (line) => { page.log.push(line); console.log(line); },
    setStatus: (text) => {
      // The data pack reports "Downloading data... (loaded/total)".
      const m = /\((\d+)\/(\d+)\)/.exec(text || '');
      if (m) {
        fill.style.width = `${(100 * Number(m[1])) / Math.max(1, Number(m[2]))}%`;
        say(`Loading… ${Math.round(Number(m[1]) / 1048576)} of ${Math.round(Number(m[2]) / 1048576)} MB`);
      } else if (text) {
        say(text.replace('...', '…'));
      }
    },
    preRun: [() => {
      Module.ENV.BUNSTACK_DATA = '/game';
      Module.ENV.XDG_DATA_HOME = SAVES;
      FS.mkdir(SAVES);
      FS.mount(FS.filesystems.IDBFS, {}, SAVES);
      Module.addRunDependency('saved-progress');
      FS.syncfs(true, (error) => {
        if (error) console.error('bunstack: reading the saved progress failed:', error);
        watchSaves();
        Module.removeRunDependency('saved-progress');
      });
    }],
    onRuntimeInitialized: () => { page.started = true; say('Starting…'); fill.style.width = '100%'; },
    postMainLoop: () => {
      page.refreshes += 1;
      if (page.refreshes === 1) loading.classList.add('gone');
      sync();
      hideSavedNote();
    },
    onGameEnd: (code) => {
      page.ended = code;
      sync();
      if (page.output.length > 0 || code !== 0) {
        loading.classList.add('gone');
        showOutput();
      }
    },
    onAbort: (what) => fail(`The game stopped: ${what}. Reloading the page starts it again.`),
  };

  function load(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = () => reject(new Error(`cannot load ${src}`));
      document.body.appendChild(script);
    });
  }
  function start() {
    if (typeof WebAssembly !== 'object') return fail('This browser cannot run the game (no WebAssembly).');
    say('Loading…');
    // The data pack's loader first: it queues its download before the program asks for it.
    load('bunstack.data.js').then(() => load('bunstack.js')).catch((e) => fail(`${e.message}; is the server running?`));
  }

  // Test runs (headless, the bot) keep their progress in a scratch folder and need no lock.
  const scratch = (args.includes('--headless') || args.includes('--autoplay')) && !args.includes('--data-dir');
  if (scratch || !navigator.locks) {
    start();
  } else {
    navigator.locks.request('bunstack-saved-progress', { ifAvailable: true }, (lock) => {
      if (!lock) {
        fail('Bunstack is already open in another tab of this browser. Play there, or close it and reload this page.');
        return undefined;
      }
      start();
      return new Promise(() => {});  // held until the page goes away
    });
  }
})();
