// Figures of the web build in headless Chromium, as RESULT lines: what a first visit
// downloads on a phone (sd pictures) and on a tablet (hd), the time from the page's
// start to the intro's first frame, and the scenes' frame times from ?bench=1 beside
// the desktop program's `--bench scenes` of the same run, as ratios.
// Usage: node tests/web/figures.js   (scripts/bench web pins it to the quiet cores)
'use strict';
const { execFile } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { launch, waitForStatus, waitForScene } = require('./lib/browser');
const { privateEnv } = require('./lib/desktop');
const { desktopBin, skipReason, webDir } = require('./lib/paths');
const { serve } = require('./lib/server');

async function firstVisit(label, viewport) {
  const server = await serve(webDir);
  const browser = await launch(viewport);
  try {
    await browser.page.goto(server.url);
    await waitForStatus(browser.page, ['running'], 120000);
    await waitForScene(browser.page, 'Home', 60000);
    const firstFrame = await browser.page.evaluate(() => window.lumoraFirstFrameMs);
    // Everything sent until the title, the offline copy's own fetches included; and the
    // distinct files among it.
    const ok = server.served.filter((s) => s.status === 200);
    const kb = (list) => (list.reduce((sum, s) => sum + s.bytes, 0) / 1024).toFixed(0);
    const distinct = [...new Map(ok.map((s) => [s.path, s])).values()];
    console.log(`RESULT name=web_first_visit_${label} css=${viewport.width}x${viewport.height} dpr=${viewport.scale} ` +
      `download_kb=${kb(ok)} requests=${ok.length} distinct_kb=${kb(distinct)} distinct_files=${distinct.length} ` +
      `first_intro_frame_ms=${firstFrame.toFixed(0)}`);
    console.log(`# ${label}: ${ok.map((s) => `${s.path.slice(1) || '/'}:${(s.bytes / 1024).toFixed(0)}k`).join(' ')}`);
  } finally {
    await browser.close();
    await server.close();
  }
}

function parseResults(lines) {
  const results = {};
  for (const line of lines) {
    const m = /^RESULT name=(\S+)(.*)$/.exec(line.trim());
    if (!m) continue;
    results[m[1]] = Object.fromEntries(m[2].trim().split(/\s+/).map((kv) => kv.split('=')));
  }
  return results;
}

async function webBench() {
  const server = await serve(webDir);
  const browser = await launch({ width: 640, height: 960 });
  try {
    await browser.page.goto(`${server.url}?bench=1&size=640x960`);
    const status = await waitForStatus(browser.page, ['done', 'error'], 600000);
    const exit = await browser.page.evaluate(() => window.lumoraExit);
    if (status !== 'done' || exit !== 0) console.log(`# the web benchmark ended ${status} (exit ${exit}): ${browser.tail(10)}`);
    return parseResults(await browser.page.evaluate(() => window.lumoraResults || []));
  } finally {
    await browser.close();
    await server.close();
  }
}

function desktopBench() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'lumora-bench-'));
  return new Promise((resolve, reject) => {
    execFile(desktopBin, ['--bench', 'scenes', '--data-dir', path.join(dir, 'data')], {
      env: privateEnv(dir),
      maxBuffer: 16 << 20,
    }, (error, stdout) => {
      fs.rmSync(dir, { recursive: true, force: true });
      if (error) reject(error);
      else resolve(parseResults(stdout.split('\n')));
    });
  });
}

async function main() {
  const skip = skipReason();
  if (skip) {
    console.log(skip);
    return;
  }
  await firstVisit('phone_sd', { width: 360, height: 640, scale: 2 });
  await firstVisit('tablet_hd', { width: 768, height: 1024, scale: 2 });
  const web = await webBench();
  const desktop = await desktopBench();
  for (const [name, fields] of Object.entries(web)) {
    console.log(`RESULT name=web_${name} ${Object.entries(fields).map(([k, v]) => `${k}=${v}`).join(' ')}`);
    const peer = desktop[name];
    if (!peer) continue;
    console.log(`RESULT name=desktop_${name} ${Object.entries(peer).map(([k, v]) => `${k}=${v}`).join(' ')}`);
    for (const key of ['frame_ms_median', 'full_frame_ms_median']) {
      if (fields[key] && peer[key] && Number(peer[key]) > 0)
        console.log(`RATIO web/desktop ${name} ${key} = ${(Number(fields[key]) / Number(peer[key])).toFixed(1)}`);
    }
  }
}

main().catch((err) => {
  console.error(err);
  process.exitCode = 1;
});
