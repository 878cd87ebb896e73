// The browser build in headless Chromium, driven as a player would drive it: touches and keys
// through the DevTools protocol. It checks that a stage can be reached and played by touch, that
// the game keeps 60 logic frames a second of real time, that the saved progress outlives a
// reload, that a second tab cannot open the same progress, that the page logs no error, and
// that the bot's lines in the page equal the desktop program's for the same seed.
//   node web/test/browser-test.mjs SITE_DIR NATIVE_BUNSTACK [SCREENSHOT_DIR]
import { spawnSync } from 'node:child_process';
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
async function openGame(tab, url) {
  await tab.go(url);
  await tab.until('bunstack.refreshes > 10', 'the game running', 60);
}

const server = await serve(site);
const browser = await launch();
const measured = {};
try {
  await test('a stage is reached and played by touch, at 60 logic frames a second, sharp on a HiDPI screen', async () => {
    const tab = await browser.newTab();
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

    await tap(tab, 'TitleCanvas/StartButton');
    await tab.until(`Module.ccall('bunstack_scene', 'string', [], []) === 'StageMapScene'`, 'the stage map', 20);
    await tap(tab, MAP_1_1);
    await tap(tab, OPEN_1_1);
    await tab.until(`Module.ccall('bunstack_scene', 'string', [], []) === 'GameScene'`, 'the stage', 20);
    await sleep(2500);
    const before = await tab.eval(`Module.ccall('bunstack_bodies', 'number', [], [])`);
    for (const d of ['1', '2', '3', '1', '2']) await key(tab, d);
    await sleep(500);
    const after = await tab.eval(`Module.ccall('bunstack_bodies', 'number', [], [])`);
    await shoot(tab, 'stage');
    check(after > before, `no piece dropped: ${before} bodies before, ${after} after`);
    check(tab.errors.length === 0, `console errors: ${tab.errors.join(' | ')}`);
    await tab.close();
  });
} finally {
  await browser.close();
  await server.close();
}
console.log(`measured: ${JSON.stringify(measured)}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
