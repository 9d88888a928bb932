// The web game in headless Chromium: it loads cleanly and draws the start scene as the desktop
// does, a player's clicks lead to level 1, sound starts with the first click, a seeded level plays
// exactly as gleamora-sim plays it and is won, and progress outlives the browser.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import path from 'node:path';
import * as web from './browser.mjs';

const pause = (ms) => new Promise((r) => setTimeout(r, ms));

test('the page loads with no console error and draws the start scene as the desktop does', async (t) => {
  const dir = web.folder('start');
  const desktop = path.join(dir, 'desktop.png');
  // The desktop's picture of the same moment: one second of frames into the start scene.
  execFileSync(path.join(web.nativeBuild, 'gleamora'),
               ['--screenshot', desktop, '--frames', '60', '--size', '384x678', '--save', path.join(dir, 'save.db')],
               {env: {...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy',
                      XDG_STATE_HOME: dir, XDG_DATA_HOME: dir}, stdio: 'pipe'});
  const browser = await web.launch(path.join(dir, 'profile'));
  try {
    const {page, problems} = await web.openGame(browser);
    await pause(1000);
    const shown = await web.probe(page);
    assert.equal(shown.scene, 'StartScene');
    const picture = path.join(dir, 'web.png');
    await page.screenshot({path: picture});
    // The sparkles and the rays move with time and the two renderers round differently; the
    // title, the jewels and the button must be where they are on the desktop.
    const {mean, farShare} = await web.compareImages(browser, desktop, picture);
    t.diagnostic(`start scene against the desktop's: mean difference ${mean.toFixed(2)} of 255, ` +
                 `${(100 * farShare).toFixed(2)}% of pixels far apart`);
    assert.ok(mean < 12 && farShare < 0.03,
              `the page's start scene differs from the desktop's: mean ${mean.toFixed(2)}, ` +
              `${(100 * farShare).toFixed(2)}% of pixels far apart (${picture}, ${desktop})`);
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
  }
});

test('clicks lead to the map and level 1, sound starts with the first click, and the gold outlives the browser', async () => {
  const profile = web.folder('clicks');
  let browser = await web.launch(profile);
  try {
    const page = await browser.newPage();
    // Headless Chromium lets any page play; a player's browser waits for a gesture. The page is
    // given that rule: its sound starts suspended until something resumes it.
    await page.evaluateOnNewDocument(() => {
      const Real = window.AudioContext;
      window.AudioContext = class extends Real {
        constructor(...args) {
          super(...args);
          this.suspend();
        }
      };
    });
    await page.setViewport(web.viewport);
    await page.goto(web.url);
    await page.waitForFunction(() => window.Module && Module.gleamora && Module.gleamora.firstFrameAt);
    await pause(300);
    const audioState = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext &&
                                                  Module.SDL2.audioContext.state);
    assert.equal(await audioState(), 'suspended', 'no sound before the player does anything');

    await web.clickAt(page, 'gleamora_widget_point', 'btn_play');
    await web.until(page, (p) => p.scene === 'LevelSelectScene', 'the map');
    assert.equal(await audioState(), 'running', 'the first click lets the sound play');
    const playing = await web.until(page, (p) => p.music, 'the map\'s music');
    assert.ok(playing.music);
    // The sound really runs: the audio clock moves.
    const before = await page.evaluate(() => Module.SDL2.audioContext.currentTime);
    await pause(300);
    assert.ok(await page.evaluate(() => Module.SDL2.audioContext.currentTime) > before);

    await pause(1200);  // the map's own entrance
    // The first day's reward is gold.
    await web.clickAt(page, 'gleamora_widget_point', 'btn_dailyBonus');
    await web.until(page, (p) => p.dialog === 'DailyBonusDialog', 'the daily bonus');
    await pause(800);
    await web.clickAt(page, 'gleamora_widget_point', 'btn_collect');
    const paid = await web.until(page, (p) => p.gold > 0, 'the day\'s gold');
    await web.clickAt(page, 'gleamora_widget_point', 'btn_close');
    await web.until(page, (p) => p.dialog === '', 'the daily bonus closed');

    await web.clickAt(page, 'gleamora_level_point', 1);
    await web.until(page, (p) => p.dialog === 'OpenLevelDialog', 'level 1\'s start dialog');
    await pause(800);  // the dialog drops in
    await web.clickAt(page, 'gleamora_widget_point', 'btn_play');
    const level = await web.until(page, (p) => p.scene === 'GamePlayScene' && p.waiting, 'level 1 waiting for a tap');
    assert.equal(level.level, 1);
    await browser.close();

    // The same profile in a new browser: the gold was in IndexedDB.
    browser = await web.launch(profile);
    const {page: again} = await web.openGame(browser);
    assert.equal((await web.probe(again)).gold, paid.gold, 'the gold after the browser was closed and opened again');
  } finally {
    await browser.close();
  }
});

test('a seed and its taps give the same game as gleamora-sim, the level is won, and progress outlives the browser', async () => {
  const seed = 7;
  const {taps, lines} = web.simGame(1, seed);
  const profile = web.folder('seeded');
  let browser = await web.launch(profile);
  try {
    const {page, problems} = await web.openGame(browser, `?level=1&seed=${seed}`);
    let shown = await web.atRest(page);
    assert.deepEqual(shown.grid, lines[0].grid, 'the board the seed deals');
    for (let i = 0; i < taps.length; i++) {
      const ok = await page.evaluate((r, c) => Module.ccall('gleamora_tap_cell', 'number', ['number', 'number'], [r, c]),
                                     taps[i][0], taps[i][1]);
      assert.equal(ok, 1);
      const want = lines[i + 1];
      shown = await web.until(page, (p) => p.moves === want.movesLeft, `the move of tap ${i + 1}`);
      if (!want.ended) shown = await web.atRest(page);
      else shown = await web.until(page, (p) => p.ended && p.score === want.score, 'the level\'s end', 30000);
      assert.equal(shown.score, want.score, `score after tap ${i + 1}`);
      if (!want.ended) assert.deepEqual(shown.grid, want.grid, `the board after tap ${i + 1}`);
    }
    assert.ok(lines[lines.length - 1].success, 'the sim won it too');
    const won = await web.until(page, (p) => p.dialog === 'GameWinDialog', 'the win dialog', 30000);
    assert.equal(won.topLevel, 2, 'the win unlocked level 2');
    await pause(500);  // the save's copy to IndexedDB runs after the commit
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
  }
  // The same profile in a new browser: the progress was in IndexedDB.
  browser = await web.launch(profile);
  try {
    const {page} = await web.openGame(browser);
    const again = await web.probe(page);
    assert.equal(again.topLevel, 2, 'level 2 is still unlocked after the browser was closed');
  } finally {
    await browser.close();
  }
});

test('a hidden tab is the background, Support opens the rating link, Escape is back, and quit returns to the title', async () => {
  const browser = await web.launch(web.folder('page'));
  try {
    const {page, problems} = await web.openGame(browser);
    await pause(300);
    await web.clickAt(page, 'gleamora_widget_point', 'btn_play');
    await web.until(page, (p) => p.scene === 'LevelSelectScene' && p.music, 'the map and its music');
    await pause(1200);

    // Another tab in front: the save is copied out, no frames, no music; back in front, both again.
    const saves = await page.evaluate(() => Module.gleamora.saves);
    const other = await browser.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.visibilityState === 'hidden', {polling: 100});
    await page.waitForFunction((before) => Module.gleamora.saves > before, {timeout: 5000, polling: 100}, saves);
    await pause(100);
    const frames = await page.evaluate(() => Module.gleamora.frames);
    await pause(400);
    assert.equal(await page.evaluate(() => Module.gleamora.frames), frames, 'no frames while hidden');
    assert.equal((await web.probe(page)).music, false, 'the music pauses while hidden');
    await page.bringToFront();
    await web.until(page, (p) => p.music, 'the music again in front');
    await page.waitForFunction((before) => Module.gleamora.frames > before, {timeout: 5000}, frames);
    await other.close();

    await web.clickAt(page, 'gleamora_widget_point', 'btn_setting');
    await web.until(page, (p) => p.dialog === 'SettingDialog', 'the settings');
    await pause(800);
    await web.clickAt(page, 'gleamora_widget_point', 'btn_support');
    // Polled by time: the link's tab takes the front, and a hidden page has no animation frames.
    await page.waitForFunction(() => (Module.gleamora.openedLinks || []).length > 0, {polling: 100});
    assert.deepEqual(await page.evaluate(() => Module.gleamora.openedLinks), [web.url],
                     'the rating link (by default the page itself) opened');
    await page.bringToFront();  // the link's tab took the front
    await web.until(page, (p) => p.dialog === '', 'the settings closed');

    await page.keyboard.press('Escape');
    await web.until(page, (p) => p.dialog === 'ExitGameDialog', 'the exit dialog');
    await pause(800);
    await web.clickAt(page, 'gleamora_widget_point', 'btn_quit');
    await web.until(page, (p) => p.scene === 'StartScene', 'the title again');
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
  }
});

test('a bad level number in the address is refused with the message gleamora-sim gives', async () => {
  const browser = await web.launch(web.folder('bad-level'));
  try {
    for (const bad of ['0', '99999999999', 'seven', '3.5']) {
      const {page, problems} = await web.openGame(browser, `?level=${bad}`);
      const note = await page.waitForFunction(() => {
        const n = document.getElementById('note');
        return !n.hidden && n.textContent;
      }, {timeout: 10000});
      assert.match(await note.jsonValue(), new RegExp(`^\\?level=${bad.replace('.', '\\.')}: level must be a whole number from 1 to \\d+$`));
      assert.equal((await web.probe(page)).scene, 'StartScene', 'the game starts at its title instead');
      assert.deepEqual(problems, []);
      await page.close();
    }
  } finally {
    await browser.close();
  }
});

test('the canvas fills the page at the design\'s proportions and the pixel ratio, follows a resize, and a touch is the finger', async () => {
  const browser = await web.launch(web.folder('canvas'));
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 800, height: 500, deviceScaleFactor: 2, hasTouch: true});
    await page.goto(web.url);
    await page.waitForFunction(() => window.Module && Module.gleamora && Module.gleamora.firstFrameAt);
    const canvas = () => page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    assert.deepEqual(await canvas(), [1600, 1000], 'a wide page at pixel ratio 2');
    // 768 x 1356 in 800 x 500: 500 high, 283.2 wide, bars left and right.
    const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) < 1);
    let shown = await web.probe(page);
    assert.ok(near(shown.frame, [258.4, 0, 283.2, 500]), JSON.stringify(shown.frame));

    await web.until(page, (p) => p.scene === 'StartScene', 'the start scene');
    const point = await page.evaluate(() => JSON.parse(Module.ccall('gleamora_widget_point', 'string', ['string'], ['btn_play'])));
    await page.touchscreen.tap(point.x, point.y);
    await web.until(page, (p) => p.scene === 'LevelSelectScene', 'the map, by a touch');

    await page.setViewport({width: 400, height: 900, deviceScaleFactor: 1, hasTouch: true});
    await page.waitForFunction(() => Module.canvas.width === 400 && Module.canvas.height === 900);
    // 400 wide: 706.25 high, bars above and below.
    shown = await web.until(page, (p) => near(p.frame, [0, 96.9, 400, 706.3]), 'the frame of the tall page');
    assert.equal(shown.scene, 'LevelSelectScene');
  } finally {
    await browser.close();
  }
});
