// Headless Chromium from the system, through playwright-core, on a fresh profile, with
// software WebGL. Playwright never downloads a browser here: it drives the one on PATH.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');

const kArgs = [
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--disable-quic',
];

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not in this folder
      }
    }
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium or set $CHROMIUM)');
}

// A browser with its own profile folder, removed on close. `width` x `height` is the
// window's size in CSS pixels, `scale` its device pixel ratio; `args` are more switches
// for the browser.
async function launch({ width = 640, height = 960, scale = 1, touch = false, args = [] } = {}) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'lumora-chromium-'));
  const profile = path.join(root, 'profile');
  // The browser's home and caches stay in the same folder, away from the player's.
  const env = { ...process.env, HOME: path.join(root, 'home'), XDG_CONFIG_HOME: path.join(root, 'config'),
    XDG_CACHE_HOME: path.join(root, 'cache') };
  const context = await chromium.launchPersistentContext(profile, {
    env,
    executablePath: findChromium(),
    headless: true,
    args: [...kArgs, ...args],
    viewport: { width, height },
    deviceScaleFactor: scale,
    hasTouch: touch,
    acceptDownloads: true,
  });
  const page = context.pages()[0] || (await context.newPage());
  const consoleLines = [];
  const watch = (p) => {
    p.on('console', (m) => consoleLines.push(m.text()));
    p.on('pageerror', (e) => consoleLines.push(`pageerror: ${e.message}`));
  };
  watch(page);
  return {
    context,
    page,
    consoleLines,
    // The last console lines, for a failure's message.
    tail: (n = 30) => consoleLines.slice(-n).join('\n'),
    close: async () => {
      await context.close();
      fs.rmSync(root, { recursive: true, force: true });
    },
  };
}

// Waits until window.lumoraStatus is one of `statuses`; returns it. A page that never
// gets there fails with what it last said.
async function waitForStatus(page, statuses, timeoutMs) {
  try {
    const handle = await page.waitForFunction((wanted) => wanted.includes(window.lumoraStatus) && window.lumoraStatus,
      statuses, { timeout: timeoutMs, polling: 100 });
    return await handle.jsonValue();
  } catch (err) {
    const now = await page.evaluate(() => ({
      status: window.lumoraStatus,
      text: document.querySelector('#status') ? document.querySelector('#status').textContent : null,
    })).catch(() => ({}));
    throw new Error(`page status ${JSON.stringify(now)} after ${timeoutMs} ms, waiting for ${statuses}: ${err.message}`);
  }
}

// Waits until the trace has shown scene `name`.
async function waitForScene(page, name, timeoutMs) {
  await page.waitForFunction((n) => (window.lumoraTrace || []).some((e) => e.event === 'scene' && e.name === n),
    name, { timeout: timeoutMs, polling: 50 });
}

module.exports = { launch, waitForStatus, waitForScene };
