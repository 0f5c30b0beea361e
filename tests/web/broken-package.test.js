// A content package that is missing or cut short must stop the page with a message
// that names it, not leave the player a blank canvas or a bar that never fills.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, describe, test } = require('node:test');
const { launch, waitForStatus } = require('./lib/browser');
const { skipReason, webDir } = require('./lib/paths');
const { serve } = require('./lib/server');
const { frames } = require('./lib/touch');

// The content packages a phone-sized first visit fetches, in the order it asks for them.
async function packagesFetched() {
  const server = await serve(webDir);
  const browser = await launch({ width: 640, height: 960 });
  try {
    await browser.page.goto(`${server.url}?size=640x960`);
    await waitForStatus(browser.page, ['running'], 60000);
    return [...new Set(server.served.filter((s) => s.path.endsWith('.data')).map((s) => s.path))];
  } finally {
    await browser.close();
    await server.close();
  }
}

describe('a broken content package', { skip: skipReason() }, () => {
  let packages = [];
  before(async () => {
    packages = await packagesFetched();
  });

  const cases = [
    { what: 'missing', pick: (list) => list[0], damage: () => null },
    { what: 'cut to half its length', pick: (list) => list[list.length - 1], damage: (bytes) => bytes.subarray(0, bytes.length >> 1) },
  ];
  for (const c of cases) {
    test(`a package ${c.what} stops the page with a message naming it`, async () => {
      assert.ok(packages.length > 0, 'the page fetched no content package');
      const broken = c.pick(packages);
      const server = await serve(webDir, { [broken]: c.damage(fs.readFileSync(path.join(webDir, broken))) });
      const browser = await launch({ width: 640, height: 960 });
      try {
        await browser.page.goto(`${server.url}?size=640x960`);
        assert.equal(await waitForStatus(browser.page, ['error', 'running'], 60000), 'error', browser.tail());
        // The message must stay while the other package goes on arriving.
        const status = browser.page.locator('#status');
        for (let look = 0; look < 2; ++look) {
          assert.ok(await status.isVisible(), 'the message is not shown');
          const text = await status.textContent();
          assert.ok(text.includes(path.basename(broken)), `"${text}" does not name ${path.basename(broken)}`);
          await frames(browser.page, 60);
        }
        const trace = await browser.page.evaluate(() => window.lumoraTrace || []);
        assert.ok(!trace.some((e) => e.event === 'scene'), 'the game started on broken content');
      } finally {
        await browser.close();
        await server.close();
      }
    });
  }
});
