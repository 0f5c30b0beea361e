// The desktop build run headless on a session script, for what the browser must match.
'use strict';
const { execFile } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { desktopBin } = require('./paths');

// Silent SDL drivers, and every folder the game or its libraries could fall back to
// inside `dir`.
function privateEnv(dir) {
  return {
    ...process.env,
    SDL_VIDEODRIVER: 'offscreen',
    SDL_AUDIODRIVER: 'dummy',
    XDG_DATA_HOME: path.join(dir, 'xdg-data'),
    XDG_CONFIG_HOME: path.join(dir, 'xdg-config'),
    XDG_CACHE_HOME: path.join(dir, 'xdg-cache'),
  };
}

// Plays `script` at `size` ("640x960") in fresh folders; resolves to {dir, status,
// output, trace, shot(name) -> path}. The caller removes `dir`.
async function runDesktop(script, size) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'lumora-desktop-'));
  const file = path.join(dir, 'session.txt');
  fs.writeFileSync(file, script);
  fs.mkdirSync(path.join(dir, 'out'));
  const traceFile = path.join(dir, 'trace.jsonl');
  const args = ['--headless', '--size', size, '--script', file, '--out', path.join(dir, 'out'), '--data-dir',
    path.join(dir, 'data'), '--pictures-dir', path.join(dir, 'pictures'), '--trace', traceFile];
  const run = await new Promise((resolve) => {
    execFile(desktopBin, args, {
      env: privateEnv(dir),
      maxBuffer: 16 << 20,
    }, (error, stdout, stderr) => resolve({
      status: error ? (typeof error.code === 'number' ? error.code : -1) : 0,
      output: `${stdout}${stderr}${error && typeof error.code !== 'number' ? error.message : ''}`,
    }));
  });
  const trace = fs.existsSync(traceFile)
    ? fs.readFileSync(traceFile, 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l))
    : [];
  return { dir, ...run, trace, shot: (name) => path.join(dir, 'out', name) };
}

module.exports = { runDesktop, privateEnv };
