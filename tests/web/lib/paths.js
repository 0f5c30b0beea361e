// Where the web build and the desktop program are, and whether the web suite can run.
'use strict';
const fs = require('node:fs');
const path = require('node:path');

const repo = path.resolve(__dirname, '..', '..', '..');
const webDir = process.env.LUMORA_WEB_BUILD_DIR || path.join(repo, 'build-web');
const desktopBin = process.env.LUMORA_BIN || path.join(repo, 'build', 'lumora');

function onPath(name) {
  return (process.env.PATH || '').split(path.delimiter).some((dir) => {
    try {
      fs.accessSync(path.join(dir, name), fs.constants.X_OK);
      return true;
    } catch {
      return false;
    }
  });
}

// Why the web suite cannot run here, or false when it can. Only a machine without
// emscripten skips; a missing build where emscripten exists is a failure of the build.
function skipReason() {
  if (fs.existsSync(path.join(webDir, 'index.html'))) return false;
  if (!onPath('em++')) return 'web tests skipped: emscripten (em++) is not installed, so build-web/ cannot be built';
  throw new Error(`${webDir}/index.html is missing although emscripten is installed: run scripts/web`);
}

module.exports = { repo, webDir, desktopBin, skipReason };
