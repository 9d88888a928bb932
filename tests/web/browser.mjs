// What the web tests share: Debian's Chromium, headless, drawing WebGL on the CPU; the game's page
// opened with its address's query; the game's probe (apps/web/DebugHook.cpp) and clicks where it
// says a widget is.
import puppeteer from 'puppeteer-core';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

export const url = process.env.GLEAMORA_WEB_URL;
export const nativeBuild = process.env.GLEAMORA_NATIVE_BUILD;
export const out = process.env.GLEAMORA_TEST_OUT;
// Half the design size, as the desktop's --screenshot draws by default.
export const viewport = {width: 384, height: 678, deviceScaleFactor: 1};

/// A browser on the profile folder `profile` (kept between launches: IndexedDB lives there).
export async function launch(profile) {
  fs.mkdirSync(profile, {recursive: true});
  return puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           // As a browser a player uses: sound waits for a click on the page.
           '--autoplay-policy=document-user-activation-required'],
  });
}

/// The game's page with `query` ("?level=1"), once its first frame is drawn. `problems` collects
/// the console's errors and the page's uncaught exceptions.
export async function openGame(browser, query = '') {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const problems = [];
  page.on('console', (m) => { if (m.type() === 'error') problems.push('console: ' + m.text()); });
  page.on('pageerror', (e) => problems.push('exception: ' + e.message));
  page.on('requestfailed', (r) => problems.push('request failed: ' + r.url()));
  await page.goto(url + query);
  await page.waitForFunction(() => window.Module && Module.gleamora && Module.gleamora.firstFrameAt,
                             {timeout: 30000});
  return {page, problems};
}

export async function probe(page) {
  return JSON.parse(await page.evaluate(() => Module.ccall('gleamora_probe', 'string', [], [])));
}

/// Polls the probe until `test(probe)` holds; fails with the last probe after `ms`.
export async function until(page, test, what, ms = 20000) {
  const end = Date.now() + ms;
  let last;
  while (Date.now() < end) {
    last = await probe(page);
    if (test(last)) return last;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`waited ${ms} ms for ${what}; the game shows ${JSON.stringify(last).slice(0, 300)}`);
}

/// Clicks (mouse down and up) at a point that a probe function gives on the canvas, as a player
/// would; fails when the probe finds nothing there.
export async function clickAt(page, fn, ...args) {
  const point = await page.evaluate((name, a) => {
    const p = JSON.parse(Module.ccall(name, 'string', a.map((v) => typeof v), a));
    if (!p) return null;
    const box = Module.canvas.getBoundingClientRect();
    return {x: box.left + p.x, y: box.top + p.y};
  }, fn, args);
  if (!point) throw new Error(`${fn}(${args.join(', ')}) finds nothing to click`);
  await page.mouse.click(point.x, point.y);
}

/// The mean difference of two PNG pictures of one size, per channel (0..255), and the share of
/// pixels whose channels differ by more than 64 in all; measured by the browser's own decoder.
export async function compareImages(browser, a, b) {
  const page = await browser.newPage();
  const data = (f) => 'data:image/png;base64,' + fs.readFileSync(f).toString('base64');
  const result = await page.evaluate(async (ua, ub) => {
    const load = (src) => new Promise((ok, fail) => {
      const img = new Image();
      img.onload = () => ok(img);
      img.onerror = fail;
      img.src = src;
    });
    const [ia, ib] = [await load(ua), await load(ub)];
    if (ia.width !== ib.width || ia.height !== ib.height)
      return {error: `sizes differ: ${ia.width}x${ia.height} and ${ib.width}x${ib.height}`};
    const pixels = (img) => {
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height).data;
    };
    const [pa, pb] = [pixels(ia), pixels(ib)];
    let sum = 0, far = 0;
    for (let i = 0; i < pa.length; i += 4) {
      let d = 0;
      for (let k = 0; k < 3; k++) {
        const e = Math.abs(pa[i + k] - pb[i + k]);
        sum += e;
        d += e;
      }
      if (d > 3 * 64) far++;
    }
    const n = pa.length / 4;
    return {mean: sum / (3 * n), farShare: far / n};
  }, data(a), data(b));
  await page.close();
  if (result.error) throw new Error(result.error);
  return result;
}

/// A fresh folder under the tests' output.
export function folder(name) {
  const dir = path.join(out, name);
  fs.rmSync(dir, {recursive: true, force: true});
  fs.mkdirSync(dir, {recursive: true});
  return dir;
}

// The sim's lines of a seed's game: what the browser must show after each tap.
export function simGame(level, seed) {
  const build = nativeBuild;
  const bot = execFileSync(path.join(build, 'tools/levels/gleamora-bot'),
                           ['--level', String(level), '--games', '1', '--seed', String(seed), '--policy', 'greedy',
                            '--taps'], {encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore']});
  const found = /won in \d+ moves, taps "([^"]*)"/.exec(bot);
  if (!found) throw new Error(`the greedy bot does not win level ${level} with seed ${seed}: ${bot}`);
  const taps = found[1].split(' ').map((t) => t.split(',').map(Number));
  const lines = execFileSync(path.join(build, 'tools/sim/gleamora-sim'),
                             ['--level', String(level), '--seed', String(seed), '--taps', found[1]], {encoding: 'utf8'})
                    .trim().split('\n').map((l) => JSON.parse(l));
  return {taps, lines};
}

// The game at rest as gleamora-sim waits for it: the board waiting with nothing moving for a tenth
// of a second, or the level over.
export async function atRest(page) {
  let since = 0;
  return until(page, (p) => {
    const waiting = p.scene === 'GamePlayScene' && (p.waiting || p.ended) && p.dialog === '';
    since = waiting ? since || Date.now() : 0;
    return waiting && Date.now() - since >= 100;
  }, 'the board at rest', 30000);
}
