// A static file server on a free loopback port for one test: the web build's folder,
// with a few files a test hands it (session scripts, a damaged package) laid over it
// by URL path; a path laid over with null is missing.
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
};

function contentType(file) {
  return kTypes[path.extname(file).toLowerCase()] || 'application/octet-stream';
}

// Serves `root` and `extra` ({'/s.txt': 'wait 1\n', ...}); resolves to
// {url, close(), served} once listening. `served` lists each answer as {path, status, bytes}.
async function serve(root, extra = {}) {
  const base = fs.realpathSync(root);
  const served = [];
  const server = http.createServer((req, res) => {
    const urlPath = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    const send = (status, type, body) => {
      res.writeHead(status, { 'Content-Type': type, 'Content-Length': Buffer.byteLength(body), 'Cache-Control': 'no-store' });
      res.end(req.method === 'HEAD' ? undefined : body);
      served.push({ path: urlPath, status, bytes: req.method === 'HEAD' ? 0 : Buffer.byteLength(body) });
    };
    if (Object.prototype.hasOwnProperty.call(extra, urlPath)) {
      if (extra[urlPath] === null) send(404, 'text/plain', 'not found');
      else send(200, contentType(urlPath), extra[urlPath]);
      return;
    }
    const file = path.join(base, urlPath.endsWith('/') ? urlPath + 'index.html' : urlPath);
    if (file !== base && !file.startsWith(base + path.sep)) {
      send(403, 'text/plain', 'outside the served folder');
      return;
    }
    fs.readFile(file, (err, body) => {
      if (err) send(404, 'text/plain', 'not found');
      else send(200, contentType(file), body);
    });
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    served,
    close: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(resolve);
    }),
  };
}

module.exports = { serve };
