// Pictures as RGBA pixels, and the two measures the tests compare them by.
'use strict';
const fs = require('node:fs');
const { PNG } = require('pngjs');

// A PNG from a Buffer, a file path or a data: URL, as {width, height, data (RGBA)}.
function decodePng(source) {
  let bytes = source;
  if (typeof source === 'string') {
    bytes = source.startsWith('data:')
      ? Buffer.from(source.slice(source.indexOf(',') + 1), 'base64')
      : fs.readFileSync(source);
  }
  const png = PNG.sync.read(bytes);
  return { width: png.width, height: png.height, data: png.data };
}

function wholeOf(image) {
  return { x: 0, y: 0, w: image.width, h: image.height };
}

function checkComparable(a, b) {
  if (a.width !== b.width || a.height !== b.height)
    throw new Error(`pictures differ in size: ${a.width}x${a.height} and ${b.width}x${b.height}`);
}

// Mean absolute difference of the colour channels (0 to 255) over `region`
// ({x, y, w, h} in pixels from the top left; the whole picture when left out).
function meanAbsDiff(a, b, region = wholeOf(a)) {
  checkComparable(a, b);
  let sum = 0;
  for (let y = region.y; y < region.y + region.h; ++y) {
    for (let x = region.x; x < region.x + region.w; ++x) {
      const i = 4 * (y * a.width + x);
      sum += Math.abs(a.data[i] - b.data[i]) + Math.abs(a.data[i + 1] - b.data[i + 1]) +
        Math.abs(a.data[i + 2] - b.data[i + 2]);
    }
  }
  return sum / (3 * region.w * region.h);
}

// The share of pixels in `region` whose largest channel difference exceeds `threshold`.
function changedShare(a, b, region = wholeOf(a), threshold = 32) {
  checkComparable(a, b);
  let changed = 0;
  for (let y = region.y; y < region.y + region.h; ++y) {
    for (let x = region.x; x < region.x + region.w; ++x) {
      const i = 4 * (y * a.width + x);
      const d = Math.max(Math.abs(a.data[i] - b.data[i]), Math.abs(a.data[i + 1] - b.data[i + 1]),
        Math.abs(a.data[i + 2] - b.data[i + 2]));
      if (d > threshold) ++changed;
    }
  }
  return changed / (region.w * region.h);
}

// Width and height from a baseline or progressive JPEG's frame header; null when the
// bytes are not a whole JPEG (start and end markers, a frame header between).
function jpegSize(bytes) {
  if (bytes.length < 4 || bytes[0] !== 0xff || bytes[1] !== 0xd8) return null;
  if (bytes[bytes.length - 2] !== 0xff || bytes[bytes.length - 1] !== 0xd9) return null;
  let i = 2;
  while (i + 9 < bytes.length) {
    if (bytes[i] !== 0xff) return null;
    const marker = bytes[i + 1];
    const length = bytes.readUInt16BE(i + 2);
    if (marker >= 0xc0 && marker <= 0xc2) return { width: bytes.readUInt16BE(i + 7), height: bytes.readUInt16BE(i + 5) };
    i += 2 + length;
  }
  return null;
}

module.exports = { decodePng, meanAbsDiff, changedShare, jpegSize };
