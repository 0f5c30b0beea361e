// Session scripts the browser and the desktop both play, in design points (640 x 960,
// origin bottom left), written with the same moves the desktop demo makes.
'use strict';

class Script {
  constructor() {
    this.lines = [];
  }
  line(text) {
    this.lines.push(text);
    return this;
  }
  wait(seconds) {
    return this.line(`wait ${seconds}`);
  }
  at(verb, [x, y]) {
    return this.line(`${verb} ${x} ${y}`);
  }
  tap(point, then = 0.7) {
    return this.at('tap', point).wait(then);
  }
  expect(scene) {
    return this.line(`expect-scene ${scene}`);
  }
  shot(name) {
    return this.line(`shot ${name}`);
  }
  // Finger moves of about 6 points a frame, the finger staying down.
  walk([x0, y0], [x1, y1]) {
    const steps = Math.max(1, Math.floor(Math.hypot(x1 - x0, y1 - y0) / 6));
    for (let i = 1; i <= steps; ++i)
      this.at('move', [+(x0 + ((x1 - x0) * i) / steps).toFixed(2), +(y0 + ((y1 - y0) * i) / steps).toFixed(2)]);
    return this;
  }
  text() {
    return `${this.lines.join('\n')}\n`;
  }
}

const kPlay = [320, 332];
const kFirstPrincess = [300, 400];
const kNext = [580, 900];
const kPhoto = [512, 101];
const kAlbum = [575, 900];
// The sound switch of the side bar's settings panel, which every scene opens unfolded.
const kPanelSound = [60, 625];

// The spa's first tool, the cotton pad, pulled up out of its page and rubbed over her
// face in three rows.
function spaStroke(s) {
  s.at('down', [64, 100]);
  for (let i = 1; i <= 4; ++i) s.at('move', [64, 100 + 12 * i]);
  let at = [64, 148];
  let right = true;
  for (const y of [700, 600, 500]) {
    const to = [right ? 520 : 150, y];
    s.walk(at, to);
    at = to;
    right = !right;
  }
  return s.at('up', at).wait(1.2);
}

// The lipstick in its second colour, twice over her lips (the held tool paints 65
// points left of the finger and 85 above it).
function makeStroke(s) {
  s.tap([80, 108]).tap([585, 613]);
  let at = [430, 480];
  s.at('down', at);
  for (const [x, y] of [[282, 486], [370, 486], [370, 474], [282, 474]]) {
    const finger = [x + 65, y - 85];
    s.walk(at, finger);
    at = finger;
  }
  return s.at('up', at).wait(0.5);
}

// Intro to album: a shot of every scene, the sound switched off in the spa's settings
// panel, a spa stroke and a make-up stroke, one photo taken on the stage.
function wholeSession() {
  const s = new Script();
  s.wait(1).expect('Loading').shot('loading.png');
  s.wait(4.5).expect('Home').shot('home.png');
  s.tap(kPlay, 1.5).expect('Select').shot('select.png');
  s.tap(kFirstPrincess, 2.5).expect('Spa');
  s.tap(kPanelSound, 0.5);
  spaStroke(s).shot('spa.png');
  s.tap(kNext, 1).tap(kNext, 1).tap(kNext, 1.5).expect('Make');
  makeStroke(s).shot('make.png');
  s.tap(kNext, 1).tap(kNext, 1).tap(kNext, 1.5).expect('Dress').shot('dress.png');
  s.tap(kNext, 2.5).expect('ShowModel').shot('show.png');
  s.tap(kPhoto, 2.5);
  s.tap(kAlbum, 1.5).expect('AlbumScene').shot('album.png');
  return s.text();
}

// After a reload: straight through every scene to the album again.
function backToTheAlbum() {
  const s = new Script();
  s.wait(5.5).expect('Home');
  s.tap(kPlay, 1.5).expect('Select');
  s.tap(kFirstPrincess, 2.5).expect('Spa');
  s.tap(kNext, 1).tap(kNext, 1).tap(kNext, 1.5).expect('Make');
  s.tap(kNext, 1).tap(kNext, 1).tap(kNext, 1.5).expect('Dress');
  s.tap(kNext, 2.5).expect('ShowModel');
  s.tap(kAlbum, 1.5).expect('AlbumScene').shot('album-again.png');
  return s.text();
}

module.exports = { wholeSession, backToTheAlbum };
