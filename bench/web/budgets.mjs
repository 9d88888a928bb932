// make bench-web: the web game's budgets as docs/performance.md states them, measured on the real
// page in headless Chromium from 127.0.0.1: the wasm's size, the first frame after navigation
// (fresh profile each time), and the main thread's time per frame at rest in level 1 and in the
// heaviest turn of levels 1 to 20 played with a seed by the greedy bot's taps.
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
// The heaviest turn: of levels 1 to 20, each played with seed 7 by the greedy bot's taps (to a win
// or to the end of its moves), the turn whose points labels are the most (every piece hit shows
// one), as gleamora-sim counts them.
const seed = 7;
let heaviest = null;
for (let level = 1; level <= 20; level++) {
  let game;
  try {
    game = web.simGame(level, seed);
  } catch {
    continue;  // the greedy bot did not win it with this seed
  }
  game.lines.forEach((line, i) => {
    if (i > 0 && (!heaviest || line.labels.length > heaviest.labels)) heaviest = {level, tap: i, labels: line.labels.length, game};
  });
}

const browser = await web.launch(web.folder('bench-frames'));
const collect = (page) => page.evaluate(() => Module.gleamora.frameMs.splice(0));
// Plays `game` in a new page up to its tap `upTo`; the frames from that tap on until the game waits
// again (the page keeps the last 120 frames: they are read as the turn goes).
async function playTo(level, game, upTo) {
  const {page} = await web.openGame(browser, `?level=${level}&seed=${seed}`);
  await web.atRest(page);
  let frames = [];
  for (let i = 0; i < upTo; i++) {
    await page.evaluate((r, c) => Module.ccall('gleamora_tap_cell', 'number', ['number', 'number'], [r, c]), ...game.taps[i]);
    if (i === upTo - 1) await collect(page);
    const want = game.lines[i + 1];
    const end = Date.now() + 30000;
    for (;;) {
      frames.push(...await collect(page));
      const p = await web.probe(page);
      if (want.ended ? p.dialog !== '' : p.moves === want.movesLeft && p.waiting) break;
      if (Date.now() > end) throw new Error(`level ${level}, tap ${i + 1} did not come to rest`);
      await new Promise((r) => setTimeout(r, 200));
    }
    if (i < upTo - 1) frames = [];
  }
  frames.push(...await collect(page));
  return {page, frames};
}

const {page} = await playTo(1, web.simGame(1, seed), 0);
await new Promise((r) => setTimeout(r, 500));
await collect(page);
await new Promise((r) => setTimeout(r, 2000));
console.log(`level 1 at rest: ${frameStats(await collect(page))}`);
await page.close();

const turn = await playTo(heaviest.level, heaviest.game, heaviest.tap);
console.log(`the heaviest turn of levels 1-20 (level ${heaviest.level}, tap ${heaviest.tap}, ${heaviest.labels} points labels` +
            `${heaviest.game.lines[heaviest.tap].ended ? ', with the win and its bonus phase' : ''}): ${frameStats(turn.frames)}`);
await browser.close();
