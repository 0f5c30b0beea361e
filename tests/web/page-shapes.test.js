// The page on windows that are not a phone's: a wide desktop window shows the game as a
// portrait column, a window resized while the game runs keeps the shape the game was laid
// out for, sharp and with no band outside the art, and a click lands on what is drawn
// under it; a fixed landscape size gives the desktop's portrait column; a browser without
// WebGL is told so before any content is downloaded; one that takes the drawing away while
// the game runs and gives it back sees the game as it was, playing on, and one that keeps it
// tells the player so.
'use strict';
const assert = require('node:assert/strict');
const { after, before, describe, test } = require('node:test');
const { launch, waitForStatus, waitForScene } = require('./lib/browser');
const { decodePng } = require('./lib/images');
const { skipReason, webDir } = require('./lib/paths');
const { serve } = require('./lib/server');
const { frames } = require('./lib/touch');

// The title's PLAY button, as a share of the canvas from its top left, on a frame of 3 : 4
// (the design area's 960 points high, centred in 720 points of width).
const kPlay = { x: 0.5, y: (960 - 332) / 960 };

const canvasState = (page) => page.evaluate(() => {
  const c = document.getElementById('canvas');
  const r = c.getBoundingClientRect();
  return { x: r.x, y: r.y, w: r.width, h: r.height, pixelsWide: c.width, pixelsHigh: c.height,
    windowW: window.innerWidth, windowH: window.innerHeight };
});

// The share of the canvas's edge rows (top and bottom) that is pure black: the world
// beyond every picture.
function blackEdgeShare(png) {
  const image = decodePng(png);
  let black = 0, all = 0;
  for (const y of [1, image.height - 2]) {
    for (let x = 0; x < image.width; ++x) {
      const i = 4 * (y * image.width + x);
      if (image.data[i] + image.data[i + 1] + image.data[i + 2] < 12) ++black;
      ++all;
    }
  }
  return black / all;
}

describe('the page on desktop windows', { skip: skipReason() }, () => {
  let server, browser, page;

  before(async () => {
    server = await serve(webDir);
    browser = await launch({ width: 1280, height: 720 });
    page = browser.page;
    await page.goto(server.url);
    await waitForStatus(page, ['running'], 60000);
    await waitForScene(page, 'Home', 30000);
    await frames(page, 90);
  });

  after(async () => {
    if (browser) await browser.close();
    if (server) await server.close();
  });

  test('a wide window shows a whole-height portrait column in its middle', async () => {
    const c = await canvasState(page);
    assert.equal(c.h, c.windowH);
    assert.equal(c.w, Math.round(c.windowH * 0.75));
    assert.ok(Math.abs(c.x - (c.windowW - c.w) / 2) <= 1, `the column starts at ${c.x} of ${c.windowW}`);
    assert.deepEqual([c.pixelsWide, c.pixelsHigh], [c.w, c.h]);
  });

  test('after resizes the canvas keeps its shape and its clicks land on the button drawn', async () => {
    const shapes = [
      { name: 'a larger desktop window', width: 1920, height: 1080 },
      { name: 'a narrow phone window', width: 390, height: 844 },
    ];
    const aspect = 540 / 720;
    for (const shape of shapes) {
      await page.setViewportSize({ width: shape.width, height: shape.height });
      await frames(page, 30);
      const c = await canvasState(page);
      assert.ok(Math.abs(c.w / c.h - aspect) < 0.01, `${shape.name}: the canvas is ${c.w} x ${c.h}`);
      assert.ok(c.x >= 0 && c.y >= 0 && c.x + c.w <= c.windowW + 0.5 && c.y + c.h <= c.windowH + 0.5,
        `${shape.name}: the canvas ${JSON.stringify(c)} leaves the window`);
      assert.equal(c.pixelsHigh, Math.round(c.h), `${shape.name}: the drawing buffer did not follow the canvas`);
      const share = blackEdgeShare(await page.locator('canvas').screenshot());
      assert.ok(share < 0.05, `${shape.name}: ${(100 * share).toFixed(0)} % of the canvas's edge rows are black`);
    }
    const c = await canvasState(page);
    const x = c.x + kPlay.x * c.w, y = c.y + kPlay.y * c.h;
    await page.mouse.move(x, y);
    await page.mouse.down();
    await frames(page, 3);
    await page.mouse.up();
    await waitForScene(page, 'Select', 10000);
  });
});

// The mean difference of two screenshots of the same size, a channel of a pixel, 0 to 255.
function meanDifference(a, b) {
  const one = decodePng(a), two = decodePng(b);
  assert.deepEqual([one.width, one.height], [two.width, two.height]);
  let sum = 0;
  for (let i = 0; i < one.data.length; i += 4) {
    for (let c = 0; c < 3; ++c) sum += Math.abs(one.data[i + c] - two.data[i + c]);
  }
  return sum / (3 * one.width * one.height);
}

describe('a lost drawing', { skip: skipReason() }, () => {
  const loseContext = (page) => page.evaluate(() => {
    window.lumoraLoseContext = document.getElementById('canvas').getContext('webgl')
      .getExtension('WEBGL_lose_context');
    window.lumoraLoseContext.loseContext();
  });

  test('given back, shows the game as it was and plays on', async () => {
    const server = await serve(webDir);
    const browser = await launch({ width: 640, height: 960 });
    const page = browser.page;
    try {
      await page.goto(`${server.url}?size=640x960`);
      await waitForStatus(page, ['running'], 60000);
      await waitForScene(page, 'Home', 30000);
      await frames(page, 90);
      const shown = await page.locator('canvas').screenshot();
      await loseContext(page);
      await frames(page, 20);
      await page.evaluate(() => window.lumoraLoseContext.restoreContext());
      await frames(page, 20);
      assert.equal(await page.evaluate(() => window.lumoraStatus), 'running', browser.tail());
      const back = await page.locator('canvas').screenshot();
      const difference = meanDifference(shown, back);
      assert.ok(difference < 6, `the title came back ${difference.toFixed(1)} levels a channel off`);
      const c = await canvasState(page);
      await page.mouse.click(c.x + kPlay.x * c.w, c.y + kPlay.y * c.h);
      await waitForScene(page, 'Select', 10000);
      await frames(page, 60);
      const share = blackEdgeShare(await page.locator('canvas').screenshot());
      assert.ok(share < 0.05, `${(100 * share).toFixed(0)} % of the character choice's edge rows are black`);
    } finally {
      await browser.close();
      await server.close();
    }
  });

  test('kept, stops the page with a message instead of a still picture', async () => {
    const server = await serve(webDir);
    const browser = await launch({ width: 640, height: 960 });
    try {
      await browser.page.goto(`${server.url}?size=640x960`);
      await waitForStatus(browser.page, ['running'], 60000);
      await loseContext(browser.page);
      assert.equal(await waitForStatus(browser.page, ['error'], 15000), 'error');
      const status = browser.page.locator('#status');
      assert.ok(await status.isVisible(), 'the message is not shown');
      assert.match(await status.textContent(), /WebGL context was lost[\s\S]*Reload/);
    } finally {
      await browser.close();
      await server.close();
    }
  });
});

describe('a fixed landscape size', { skip: skipReason() }, () => {
  test('gives the portrait column the desktop\'s --size gives', async () => {
    const server = await serve(webDir);
    const browser = await launch({ width: 1280, height: 720 });
    try {
      await browser.page.goto(`${server.url}?size=1280x720`);
      await waitForStatus(browser.page, ['running'], 60000);
      const c = await canvasState(browser.page);
      assert.deepEqual([c.w, c.h, c.pixelsWide, c.pixelsHigh], [540, 720, 540, 720]);
    } finally {
      await browser.close();
      await server.close();
    }
  });
});

describe('a browser without WebGL', { skip: skipReason() }, () => {
  test('is told so, and no content is downloaded', async () => {
    const server = await serve(webDir);
    const browser = await launch({ width: 1280, height: 720, args: ['--disable-3d-apis'] });
    try {
      await browser.page.goto(server.url);
      assert.equal(await waitForStatus(browser.page, ['error', 'running'], 60000), 'error', browser.tail());
      const text = await browser.page.locator('#status').textContent();
      assert.match(text, /WebGL/);
      assert.ok(await browser.page.locator('#status').isVisible(), 'the message is not shown');
      const fetched = server.served.filter((s) => s.path.endsWith('.data') || s.path.endsWith('.wasm'));
      assert.deepEqual(fetched.map((s) => s.path), []);
    } finally {
      await browser.close();
      await server.close();
    }
  });
});
