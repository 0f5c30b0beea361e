// A whole session played by a session script in headless Chromium: the scenes in
// order, the photo as a download and in the album, every scene beside the desktop
// build's at the same size, then a reload that finds the album and the sound setting.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { after, before, describe, test } = require('node:test');
const { launch, waitForStatus } = require('./lib/browser');
const { runDesktop } = require('./lib/desktop');
const { decodePng, meanAbsDiff, jpegSize } = require('./lib/images');
const { skipReason, webDir } = require('./lib/paths');
const { serve } = require('./lib/server');
const { wholeSession, backToTheAlbum } = require('./lib/sessions');

const kScenes = ['Loading', 'Home', 'Select', 'Spa', 'Make', 'Dress', 'ShowModel', 'AlbumScene'];
const kShots = ['loading.png', 'home.png', 'select.png', 'spa.png', 'make.png', 'dress.png', 'show.png', 'album.png'];
// The album's first photo frame, in pixels from the top left at 640 x 960.
const kAlbumPhoto = { x: 30, y: 40, w: 370, h: 420 };

const scenesOf = (events) => events.filter((e) => e.event === 'scene').map((e) => e.name);
const volumesOf = (events) => events.filter((e) => e.event === 'volume').map((e) => [e.music, e.effects]);

async function playScript(page, url, script) {
  await page.goto(`${url}?script=${script}&size=640x960`);
  const status = await waitForStatus(page, ['done', 'error'], 300000);
  return page.evaluate((s) => ({
    status: s,
    exit: window.lumoraExit,
    statusText: document.querySelector('#status') ? document.querySelector('#status').textContent : '',
    trace: window.lumoraTrace || [],
    shots: window.lumoraShots || {},
  }), status);
}

describe('a whole session in the browser', { skip: skipReason() }, () => {
  let server, browser, desktopRun, first;
  const downloads = [];

  before(async () => {
    const desktop = runDesktop(wholeSession(), '640x960');
    server = await serve(webDir, { '/session.txt': wholeSession(), '/again.txt': backToTheAlbum() });
    browser = await launch({ width: 640, height: 960 });
    browser.page.on('download', (d) => downloads.push({ name: d.suggestedFilename(), bytes: d.path().then(fs.readFileSync) }));
    first = await playScript(browser.page, server.url, 'session.txt');
    desktopRun = await desktop;
  });

  after(async () => {
    if (browser) await browser.close();
    if (server) await server.close();
    if (desktopRun) fs.rmSync(desktopRun.dir, { recursive: true, force: true });
  });

  test('the script plays every scene from the intro to the album', () => {
    assert.equal(first.status, 'done', `${first.statusText}\n${browser.tail()}`);
    assert.equal(first.exit, 0, JSON.stringify(first.trace.filter((e) => e.event === 'expect-failed')));
    assert.deepEqual(scenesOf(first.trace), kScenes);
    assert.deepEqual(first.trace.filter((e) => e.event === 'assert'), []);
    // The settings panel's switch in the spa turns both volumes to 0.
    const spaOn = first.trace.slice(first.trace.findIndex((e) => e.event === 'scene' && e.name === 'Spa'));
    assert.deepEqual(volumesOf(spaOn), [[0, 1], [0, 0]]);
  });

  test('the photo is a JPEG download named like the desktop photo, with its album picture', async () => {
    assert.equal(downloads.length, 1, `downloads: ${downloads.map((d) => d.name)}`);
    const { name } = downloads[0];
    assert.match(name, /^[0-9]{13}\.jpg$/);
    const stamp = Number(name.slice(0, 13));
    assert.ok(Math.abs(stamp - Date.now()) < 10 * 60 * 1000, `${name} is not a time near now`);
    assert.deepEqual(jpegSize(await downloads[0].bytes), { width: 640, height: 960 });
    const told = first.trace.filter((e) => e.event === 'platform' && e.call === 'download').map((e) => e.name);
    assert.deepEqual(told, [name]);
    const written = first.trace.filter((e) => e.event === 'file' && e.op === 'write').map((e) => e.path);
    assert.ok(written.some((p) => /\/pp1\.png$/.test(p)), `no album picture among ${written}`);
  });

  // Both builds draw the same frames at the same simulated times. Measured against the
  // desktop: 0.26 at most where nothing is random (the spa; text and the scaled pictures'
  // edges rasterise a little differently in the browser), 1.4 on the stage, whose
  // particles are placed at random (two desktop runs differ there by 1.2 to 1.3 too).
  // The bounds leave about four and two times that; two different scenes differ by 18
  // or more. (The touch test checks the paint itself.)
  test('every scene looks as it does on the desktop', () => {
    assert.equal(desktopRun.status, 0, desktopRun.output);
    const bounds = { 'show.png': 3, 'album.png': 3 };
    for (const shot of kShots) {
      assert.ok(first.shots[shot], `the browser took no ${shot}`);
      const diff = meanAbsDiff(decodePng(first.shots[shot]), decodePng(desktopRun.shot(shot)));
      const bound = bounds[shot] || 1;
      assert.ok(diff < bound, `${shot}: mean difference ${diff.toFixed(2)} from the desktop's, bound ${bound}`);
    }
  });

  test('a reload keeps the album and the sound setting', async () => {
    await browser.page.waitForFunction(() => window.lumoraStorage && window.lumoraStorage.pending === false,
      null, { timeout: 30000 });
    const again = await playScript(browser.page, server.url, 'again.txt');
    assert.equal(again.status, 'done', `${again.statusText}\n${browser.tail()}`);
    assert.equal(again.exit, 0, JSON.stringify(again.trace.filter((e) => e.event === 'expect-failed')));
    // The launch sets both volumes from the stored setting: off.
    const beforeIntro = again.trace.slice(0, again.trace.findIndex((e) => e.event === 'scene'));
    assert.deepEqual(volumesOf(beforeIntro).at(-1), [0, 0]);
    assert.ok(!again.trace.some((e) => e.event === 'file' && /\/dress\.db$/.test(e.path)),
      'the database was placed again as on a first launch');
    const album = decodePng(first.shots['album.png']);
    const albumAgain = decodePng(again.shots['album-again.png']);
    const diff = meanAbsDiff(album, albumAgain, kAlbumPhoto);
    assert.ok(diff < 2, `the album's photo after the reload differs by ${diff.toFixed(2)}`);
  });
});
