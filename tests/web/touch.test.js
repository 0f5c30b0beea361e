// Real touches, sent through the DevTools protocol's touch input, drive the game from
// the title to a spa stroke and a make-up stroke; each stroke must change her face, once
// it stands still, in the page's own screenshot.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, describe, test } = require('node:test');
const { launch, waitForStatus, waitForScene } = require('./lib/browser');
const { changedShare, decodePng } = require('./lib/images');
const { skipReason, webDir } = require('./lib/paths');
const { serve } = require('./lib/server');
const { Finger, frames } = require('./lib/touch');

// Her face at 640 x 960, in pixels from the top left: the spa's dirt from brow to chin,
// and the lips.
const kFace = { x: 150, y: 200, w: 380, h: 340 };
const kLips = { x: 270, y: 450, w: 120, h: 70 };

describe('touch strokes in the browser', { skip: skipReason() }, () => {
  let server, browser, page, finger;

  const shoot = async (name) => {
    const png = await page.locator('canvas').first().screenshot();
    if (process.env.LUMORA_WEB_SHOTS) fs.writeFileSync(path.join(process.env.LUMORA_WEB_SHOTS, name), png);
    return decodePng(png);
  };

  // The picture once `region` has stood still for 30 frames (the scene's arrival and
  // any idle animation over), so that what changes afterwards is the action's doing.
  const settled = async (region, name) => {
    let last = await shoot(`${name}-before.png`);
    for (let look = 0; look < 10; ++look) {
      await frames(page, 30);
      const now = await shoot(`${name}-before.png`);
      if (changedShare(last, now, region) === 0) return now;
      last = now;
    }
    throw new Error(`${name}: the region never stood still for 30 frames`);
  };

  // The share of `region` that `action` changes.
  const measure = async (region, name, action) => {
    const still = await settled(region, name);
    await action();
    await frames(page, 60);
    return changedShare(still, await shoot(`${name}-after.png`), region);
  };

  const nextScene = async (tapAt, scene) => {
    await finger.tap(tapAt);
    await waitForScene(page, scene, 30000);
    await frames(page, 90);
  };

  before(async () => {
    server = await serve(webDir);
    browser = await launch({ width: 640, height: 960, touch: true });
    page = browser.page;
    await page.goto(`${server.url}?size=640x960`);
    await waitForStatus(page, ['running'], 60000);
    await waitForScene(page, 'Home', 30000);
    await frames(page, 60);
    finger = await Finger.on(page);
    await nextScene([320, 332], 'Select');
    await nextScene([300, 400], 'Spa');
  });

  after(async () => {
    if (browser) await browser.close();
    if (server) await server.close();
  });

  test('a spa tool pulled from the tray and rubbed over her face cleans it', async () => {
    const change = await measure(kFace, 'spa', async () => {
      await finger.down([64, 100]);
      await finger.walk([64, 100], [64, 148]);
      let at = [64, 148];
      for (const to of [[520, 700], [150, 600], [520, 500]]) {
        await finger.walk(at, to);
        at = to;
      }
      await finger.up();
    });
    assert.ok(change > 0.03, `the stroke changed ${(100 * change).toFixed(1)} % of her face`);
  });

  test('a lipstick stroke paints her lips', async () => {
    for (let i = 0; i < 2; ++i) {
      await finger.tap([580, 900]);
      await frames(browser.page, 60);
    }
    await nextScene([580, 900], 'Make');
    // The lipstick, then (once it is in her hand, as a player waits) its second colour.
    await finger.tap([80, 108]);
    await frames(page, 45);
    await finger.tap([585, 613]);
    const change = await measure(kLips, 'make', async () => {
      let at = [430, 480];
      await finger.down(at);
      for (const [x, y] of [[282, 486], [370, 486], [370, 474], [282, 474]]) {
        await finger.walk(at, [x + 65, y - 85]);
        at = [x + 65, y - 85];
      }
      await finger.up();
    });
    assert.ok(change > 0.05, `the stroke changed ${(100 * change).toFixed(1)} % of her lips`);
  });
});
