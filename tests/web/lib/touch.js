// Real touch input through the DevTools protocol, addressed in the game's design points
// (640 x 960, origin bottom left) on the page's canvas.
'use strict';

// Resolves after `n` animation frames of the page; the game's clock moves with them.
const frames = (page, n) => page.evaluate((count) => new Promise((resolve) => {
  let left = count;
  const step = () => (--left <= 0 ? resolve() : requestAnimationFrame(step));
  requestAnimationFrame(step);
}), n);

class Finger {
  static async on(page) {
    const box = await page.locator('canvas').first().boundingBox();
    if (!box) throw new Error('the page shows no canvas');
    const cdp = await page.context().newCDPSession(page);
    return new Finger(page, cdp, box);
  }

  constructor(page, cdp, box) {
    this.page = page;
    this.cdp = cdp;
    this.box = box;
  }

  point([x, y]) {
    return { x: this.box.x + (x * this.box.width) / 640, y: this.box.y + ((960 - y) * this.box.height) / 960, id: 0 };
  }

  async send(type, at) {
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: at ? [this.point(at)] : [] });
  }

  async down(at) {
    await this.send('touchStart', at);
    await frames(this.page, 2);
  }

  // One move a frame, about 12 points apart (a brisk finger), from `from` to `to`.
  async walk(from, to) {
    const steps = Math.max(1, Math.floor(Math.hypot(to[0] - from[0], to[1] - from[1]) / 12));
    for (let i = 1; i <= steps; ++i) {
      await this.send('touchMove', [from[0] + ((to[0] - from[0]) * i) / steps, from[1] + ((to[1] - from[1]) * i) / steps]);
      await frames(this.page, 1);
    }
  }

  async up() {
    await this.send('touchEnd');
    await frames(this.page, 2);
  }

  async tap(at) {
    await this.down(at);
    await this.up();
  }
}

module.exports = { Finger, frames };
