// The browser build in headless Chromium, driven as a player would drive it: touches and keys
// through the DevTools protocol. It checks that a stage can be reached and played by touch, that
// the game keeps 60 logic frames a second of real time, that the saved progress outlives a
// reload, that a second tab cannot open the same progress, that the page logs no error, and
// that the bot's lines in the page equal the desktop program's for the same seed.
//   node web/test/browser-test.mjs SITE_DIR NATIVE_BUNSTACK [SCREENSHOT_DIR]
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';

import { launch, serve } from './cdp.mjs';

if (typeof WebSocket === 'undefined') {
  // node 20 has its WebSocket behind a flag (22 has it on by default).
  const flagged = spawnSync(process.execPath, ['--experimental-websocket', ...process.argv.slice(1)], { stdio: 'inherit' });
  process.exit(flagged.status ?? 1);
}

const [siteArg, nativeArg, shotsArg] = process.argv.slice(2);
if (!siteArg || !nativeArg) {
  console.error('usage: node web/test/browser-test.mjs SITE_DIR NATIVE_BUNSTACK [SCREENSHOT_DIR]');
  process.exit(2);
}
const site = resolve(siteArg);
const native = resolve(nativeArg);
const shots = shotsArg ? resolve(shotsArg) : null;
if (shots) mkdirSync(shots, { recursive: true });

const BOT_ARGS = ['--stage', '1-1', '--stage', '1-2', '--stage', '1-3', '--seed', '11'];
const MAP_1_1 = 'StageCanvas/Scroll View/List/StageMap_0/Normal/StageN1/ButtonClear';
const OPEN_1_1 = 'Option Canvas/StageOption/Normal/Panel_1/OpenButton';
const TUTORIAL = 'StageTutorialCanvas/StageOne';
const RESULT = 'Option Canvas/Background';

let passed = 0;
let failed = 0;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
function check(ok, what) {
  if (!ok) throw new Error(what);
}
async function test(name, body) {
  const started = Date.now();
  try {
    await body();
    passed += 1;
    console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    failed += 1;
    console.log(`FAIL ${name}: ${e.message}`);
  }
}
const query = (args) => (args.length ? `?${args.map((a) => `arg=${encodeURIComponent(a)}`).join('&')}` : '');

// A finger on the canvas at the object at `path`, held for a few frames.
async function tap(tab, path) {
  const where = await tab.until(`bunstack.started && Module.ccall('bunstack_where', 'string', ['string'], [${JSON.stringify(path)}])`,
    `${path} on screen`, 20);
  const [fx, fy] = where.split(' ').map(Number);
  const box = await tab.eval(`(() => { const r = canvas.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()`);
  const point = { x: box[0] + fx * box[2], y: box[1] + fy * box[3], id: 0 };
  await tab.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await sleep(80);
  await tab.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await sleep(80);
}
async function key(tab, digit) {
  const k = { key: digit, code: `Digit${digit}`, windowsVirtualKeyCode: 48 + Number(digit), text: digit };
  await tab.send('Input.dispatchKeyEvent', { type: 'keyDown', ...k });
  await sleep(50);
  await tab.send('Input.dispatchKeyEvent', { type: 'keyUp', ...k });
  await sleep(150);
}
const scene = (tab) => tab.eval(`bunstack.started ? Module.ccall('bunstack_scene', 'string', [], []) : ''`);
async function shoot(tab, name) {
  if (shots) writeFileSync(join(shots, `${name}.png`), await tab.screenshot());
}
// Runs `body` with new tabs that are closed afterwards, whatever happens (an open game tab would
// hold the saved progress's lock).
async function withTabs(count, body) {
  const tabs = [];
  try {
    for (let i = 0; i < count; ++i) tabs.push(await browser.newTab());
    await body(...tabs);
  } finally {
    for (const tab of tabs) await tab.close().catch(() => {});
  }
}
async function openGame(tab, url, what = 'the game running') {
  await tab.send('Page.bringToFront');  // a tab behind another gets no display refreshes
  await tab.go(url);
  try {
    await tab.until('bunstack.refreshes > 10', what, 60);
  } catch (e) {
    const page = await tab.eval(`[document.getElementById('status').textContent, bunstack.log.slice(-3).join(' | ')]`);
    throw new Error(`${e.message}; the page says "${page[0]}", the game "${page[1]}"`);
  }
}

const server = await serve(site);
const browser = await launch();
const measured = {};
try {
  await test('a stage is reached and played by touch, at 60 logic frames a second, sharp on a HiDPI screen', () => withTabs(1, async (tab) => {
    await tab.send('Emulation.setDeviceMetricsOverride', { width: 540, height: 1000, deviceScaleFactor: 2, mobile: true });
    await tab.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await openGame(tab, server.url);
    const [cssWidth, pixels] = await tab.eval('[canvas.getBoundingClientRect().width, canvas.width]');
    check(Math.abs(pixels - 2 * cssWidth) <= 2, `the canvas has ${pixels} pixels across for ${cssWidth} CSS pixels at devicePixelRatio 2`);
    await sleep(1500);
    await shoot(tab, 'title');

    const f0 = await tab.eval('[bunstack.logicFrames(), bunstack.refreshes, performance.now()]');
    await sleep(3000);
    const f1 = await tab.eval('[bunstack.logicFrames(), bunstack.refreshes, performance.now()]');
    const seconds = (f1[2] - f0[2]) / 1000;
    measured.logicPerSecond = (f1[0] - f0[0]) / seconds;
    measured.refreshesPerSecond = (f1[1] - f0[1]) / seconds;
    check(Math.abs(measured.logicPerSecond - 60) < 4, `${measured.logicPerSecond.toFixed(1)} logic frames a second, not 60`);

    const audio = `(Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : 'none'`;
    const silent = await tab.eval(audio);
    check(silent !== 'running', `the sound played before any tap (${silent})`);
    await tap(tab, 'TitleCanvas/StartButton');
    await tab.until(`${audio} === 'running'`, 'the sound to start after the first tap', 5);
    await tab.until(`Module.ccall('bunstack_scene', 'string', [], []) === 'StageMapScene'`, 'the stage map', 20);
    await tap(tab, MAP_1_1);
    await tap(tab, OPEN_1_1);
    await tab.until(`Module.ccall('bunstack_scene', 'string', [], []) === 'GameScene'`, 'the stage', 20);
    // The first stage's tutorial pages go away with a tap each.
    const tutorial = `Module.ccall('bunstack_where', 'string', ['string'], [${JSON.stringify(TUTORIAL)}])`;
    await tab.until(tutorial, 'the first stage\'s tutorial', 10);
    for (let page = 0; page < 20 && (await tab.eval(tutorial)); ++page) {
      await tap(tab, TUTORIAL);
      await sleep(600);
    }
    await sleep(500);
    const before = await tab.eval(`Module.ccall('bunstack_bodies', 'number', [], [])`);
    // Pieces by touch on the barrels, then by key.
    for (const topping of ['Lettuce', 'Patty', 'Lettuce']) await tap(tab, `IngredientUICanvas/IngredientUiButton/${topping}/Open`);
    for (const d of ['1', '2']) await key(tab, d);
    await sleep(800);
    const after = await tab.eval(`Module.ccall('bunstack_bodies', 'number', [], [])`);
    await shoot(tab, 'stage');
    check(after > before, `no piece dropped: ${before} bodies before, ${after} after`);

    // Two fingers at once (the second on another barrel), then a drag across the counter: the
    // game follows the first finger only, as on the desktop, and no finger is left held.
    const box = await tab.eval(`(() => { const r = canvas.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()`);
    const at = (fx, fy, id) => ({ x: box[0] + fx * box[2], y: box[1] + fy * box[3], id });
    await tab.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at(0.22, 0.8, 1)] });
    await tab.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at(0.22, 0.8, 1), at(0.5, 0.8, 2)] });
    await sleep(100);
    await tab.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [at(0.5, 0.8, 2)] });
    await tab.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await tab.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at(0.2, 0.6, 3)] });
    for (let step = 1; step <= 10; ++step) {
      await tab.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [at(0.2 + step * 0.05, 0.6, 3)] });
      await sleep(20);
    }
    await tab.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await sleep(300);
    const beforeTap = await tab.eval(`Module.ccall('bunstack_bodies', 'number', [], [])`);
    await tap(tab, 'IngredientUICanvas/IngredientUiButton/Patty/Open');
    await sleep(500);
    const afterTap = await tab.eval(`Module.ccall('bunstack_bodies', 'number', [], [])`);
    check(afterTap > beforeTap, `a tap after two fingers and a drag dropped nothing (${beforeTap} bodies, then ${afterTap})`);
    if (shots) {
      // The stage runs out its clock; the result shows what it paid.
      await tab.until(`Module.ccall('bunstack_where', 'string', ['string'], [${JSON.stringify(RESULT)}])`, 'the result', 240);
      await sleep(2500);
      await shoot(tab, 'result');
    }
    check(tab.errors.length === 0, `console errors: ${tab.errors.join(' | ')}`);
  }));

  await test('the bot plays stages 1-1 to 1-3 in the page as the desktop program does, line for line', () => withTabs(1, async (tab) => {
    const want = execFileSync(native, ['--headless', '--autoplay', ...BOT_ARGS], {
      encoding: 'utf8', env: { ...process.env, SDL_AUDIODRIVER: 'dummy', SDL_VIDEODRIVER: 'dummy' }, stdio: ['ignore', 'pipe', 'ignore'],
    });
    const started = Date.now();
    await tab.go(server.url + query(['--headless', '--autoplay', ...BOT_ARGS]));
    const status = await tab.until('bunstack.ended !== null && [bunstack.ended]', 'the bot to finish', 240);
    measured.botSeconds = (Date.now() - started) / 1000;
    const got = await tab.eval(`bunstack.output.join('\\n') + '\\n'`);
    check(status[0] === 0, `the bot ended with ${status[0]}: ${(await tab.eval('bunstack.log.join(" | ")'))}`);
    check(want.split('\n').length >= 4, `the desktop bot printed ${JSON.stringify(want)}`);
    check(got === want, `the page printed\n${got}\nthe desktop program\n${want}`);
    check(tab.errors.length === 0, `console errors: ${tab.errors.join(' | ')}`);
  }));

  await test('the saved progress outlives a reload, and a second tab cannot open it', () => withTabs(2, async (tab, second) => {
    // The bot earns money into the player's own saved progress (IndexedDB), not a scratch one.
    await tab.go(server.url + query(['--autoplay', '--stage', '1-1', '--seed', '11', '--data-dir', '/save/Bunstack/bunstack']));
    const status = await tab.until('bunstack.ended !== null && [bunstack.ended]', 'the bot to finish', 240);
    check(status[0] === 0, `the bot ended with ${status[0]}`);
    const earned = await tab.eval(`bunstack.savedInt('PLAYERMONEY', -1)`);
    check(earned > 100, `the bot's stage left ${earned} money saved`);
    await tab.until(`bunstack.saveState === 'saved'`, 'the save to reach IndexedDB', 20);

    await openGame(tab, server.url, 'the game running after the reload');  // the player's own game, same progress
    const kept = await tab.eval(`bunstack.savedInt('PLAYERMONEY', -1)`);
    check(kept === earned, `after a reload the saved money is ${kept}, not ${earned}`);

    await second.go(server.url);
    await second.until(`/another tab/.test(document.getElementById('status').textContent)`, 'the second tab to refuse', 20);
    check(!(await second.eval('bunstack.started')), 'the second tab started the game on the same progress');
    check(tab.errors.length === 0, `console errors: ${tab.errors.join(' | ')}`);
  }));
} finally {
  await browser.close();
  await server.close();
}
console.log(`measured: ${JSON.stringify(measured)}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
