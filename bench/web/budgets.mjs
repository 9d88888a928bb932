// make bench-web: the web game's budgets as docs/performance.md states them, measured on the real
// page in headless Chromium from 127.0.0.1: the wasm's size, the first frame after navigation
// (fresh profile each time), and the main thread's time per frame at rest and in the heaviest turn
// of a seeded level 1 won by the greedy bot's taps (the win's bonus phase included).
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import * as web from './browser.mjs';

const webBuild = path.dirname(web.out);
const wasm = fs.readFileSync(path.join(webBuild, 'gleamora.wasm'));
const data = fs.statSync(path.join(webBuild, 'gleamora.data')).size;
const mb = (n) => (n / 1048576).toFixed(2) + ' MB';
console.log(`wasm ${mb(wasm.length)} (${mb(zlib.gzipSync(wasm, {level: 9}).length)} gzipped; budget 3 MB), ` +
            `content ${mb(data)}`);

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const runs = 5;
const firsts = [];
for (let i = 0; i < runs; i++) {
  const browser = await web.launch(web.folder(`bench-first-${i}`));
  const {page} = await web.openGame(browser);
  firsts.push(await page.evaluate(() => Module.gleamora.firstFrameAt));
  await browser.close();
}
console.log(`first frame after navigation: median ${median(firsts).toFixed(0)} ms of ${runs} loads ` +
            `(${firsts.map((t) => t.toFixed(0)).join(', ')}; budget 1000 ms)`);

// Per frame: the game's own work on the main thread in one animation frame (events, the steps,
// drawing the frame's commands), as the page records it.
const frameStats = (ms) => {
  const sorted = [...ms].sort((a, b) => a - b);
  const mean = ms.reduce((a, b) => a + b, 0) / ms.length;
  return `mean ${mean.toFixed(2)} ms, 95th percentile ${sorted[Math.floor(0.95 * (sorted.length - 1))].toFixed(2)} ms, ` +
         `most ${sorted[sorted.length - 1].toFixed(2)} ms over ${ms.length} frames`;
};
const browser = await web.launch(web.folder('bench-frames'));
const {page} = await web.openGame(browser, '?level=1&seed=7');
const collect = () => page.evaluate(() => {
  const g = Module.gleamora;
  const taken = g.frameMs.splice(0);
  return taken;
});
await web.atRest(page);
await new Promise((r) => setTimeout(r, 500));
await collect();
await new Promise((r) => setTimeout(r, 2000));
console.log(`level 1 at rest: ${frameStats(await collect())}`);

const {taps, lines} = web.simGame(1, 7);
const turn = [];
for (let i = 0; i < taps.length; i++) {
  await page.evaluate((r, c) => Module.ccall('gleamora_tap_cell', 'number', ['number', 'number'], [r, c]), ...taps[i]);
  const want = lines[i + 1];
  // The page keeps the last 120 frames: read them as the turn goes.
  const end = Date.now() + 30000;
  for (;;) {
    turn.push(...await collect());
    const p = await web.probe(page);
    if (want.ended ? p.dialog === 'GameWinDialog' : p.moves === want.movesLeft && p.waiting) break;
    if (Date.now() > end) throw new Error(`tap ${i + 1} did not come to rest`);
    await new Promise((r) => setTimeout(r, 200));
  }
}
turn.push(...await collect());
console.log(`level 1's turns, the win and its bonus phase: ${frameStats(turn)}`);
await browser.close();
