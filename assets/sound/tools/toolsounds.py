"""Pick and use sounds of the spa and make-up tools, chosen by keywords in their names.

The database rows name the sounds; assets/content/sounds.txt lists the names.
Each name gets the recipe of the first keyword it contains, varied a little
by a seed drawn from the name so that two brushes do not sound identical.
Every recipe starts and ends at silence or is a closed loop, so any of them
can serve as a looping use sound.
"""
import hashlib
import random
import re
import sys

from recipe import Effect
from shapes import bell, blip, glide, noise, note_hz, ping, pluck, tick


def _strokes(rng, loop, count, length, gain_db, **kw):
    layers = []
    step = loop / count
    for i in range(count):
        start = i * step + rng.uniform(0, step - length) * 0.3
        layers += noise(start, length, gain_db - rng.uniform(0, 2), **kw)
    return layers


def brush(rng):
    loop = 1.0 + rng.uniform(-0.1, 0.1)
    hi = 6500 + rng.uniform(-800, 800)
    return Effect(_strokes(rng, loop, 2, loop * 0.42, 0, band=(1600, hi), tremolo=(38, 25), attack=0.35,
                           release=0.55), loop=loop, peak_db=-8)


def powder(rng):
    loop = 1.2
    layers = _strokes(rng, loop, 2, 0.45, 0, band=(2200, 9000), attack=0.2, release=0.7)
    layers += _strokes(rng, loop, 2, 0.2, -10, colour="brownnoise", band=(150, 900), attack=0.1, release=0.8)
    return Effect(layers, loop=loop, peak_db=-9)


def lipstick(rng):
    loop = 1.1
    layers = _strokes(rng, loop, 2, 0.5, 0, colour="brownnoise", band=(500, 2500), attack=0.3, release=0.5)
    layers += _strokes(rng, loop, 2, 0.5, -8, band=(3000, 8000), attack=0.3, release=0.5)
    return Effect(layers, loop=loop, peak_db=-8)


def pencil(rng):
    loop = 0.9
    centre = 3200 + rng.uniform(-400, 400)
    return Effect(_strokes(rng, loop, 3, 0.22, 0, colour="whitenoise", band=(centre * 0.6, centre * 1.6),
                           tremolo=(26, 70), attack=0.2, release=0.5), loop=loop, peak_db=-9)


def spray(rng):
    loop = 1.2
    layers = []
    for i in range(2):
        layers += noise(0.05 + i * 0.6, 0.4, 0, colour="whitenoise", band=(3000, 12000), attack=0.04,
                        release=0.55, shape="p")
        layers += noise(0.05 + i * 0.6, 0.05, -10, colour="whitenoise", band=(800, 3000), attack=0.1, release=0.8)
    return Effect(layers, loop=loop, peak_db=-8)


def water(rng):
    loop = 1.6
    layers = noise(0, loop + 0.1, -10, band=(200, 2500), attack=0.0, release=0.0, shape="t")
    for _ in range(12):
        start = rng.uniform(0, loop - 0.05)
        f0 = rng.uniform(500, 1100)
        layers += blip(start, f0, f0 * rng.uniform(1.6, 2.4), rng.uniform(0.02, 0.04), -rng.uniform(0, 6))
    return Effect(layers, loop=loop, crossfade=0.1, peak_db=-9)


def cream(rng):
    loop = 1.2
    layers = _strokes(rng, loop, 2, 0.5, 0, colour="brownnoise", band=(90, 1400), tremolo=(7, 70),
                      attack=0.25, release=0.6)
    for i in range(2):
        start = i * 0.6 + 0.1
        layers += blip(start, 260, 150, 0.12, -6)
        layers += blip(start + 0.2, 320, 190, 0.1, -9)
    return Effect(layers, loop=loop, peak_db=-8)


def wipe(rng):
    loop = 1.0 + rng.uniform(-0.05, 0.1)
    layers = []
    for i, (low, high) in enumerate(((700, 3500), (900, 5000))):
        layers += noise(i * loop / 2 + 0.03, loop * 0.42, -i, band=(low, high), attack=0.4, release=0.5)
    return Effect(layers, loop=loop, peak_db=-8)


def bubbles(rng):
    loop = 1.4
    layers = noise(0, loop + 0.1, -18, colour="brownnoise", band=(100, 900), attack=0, release=0, shape="t")
    for _ in range(14):
        start = rng.uniform(0, loop - 0.05)
        f0 = rng.uniform(350, 900)
        layers += blip(start, f0, f0 * rng.uniform(2.0, 3.0), rng.uniform(0.02, 0.035), -rng.uniform(0, 8))
    return Effect(layers, loop=loop, crossfade=0.1, peak_db=-8)


def sparkle(rng):
    loop = 1.6
    keys = [84, 86, 88, 91, 93, 96, 98, 100, 103]
    layers = noise(0, loop + 0.1, -28, colour="whitenoise", band=(7000, None), attack=0, release=0, shape="t")
    for i in range(7):
        start = i * loop / 7 + rng.uniform(0, 0.05)
        layers += ping(start, note_hz(rng.choice(keys)), 0.3, -rng.uniform(0, 6))
    return Effect(layers, loop=loop, crossfade=0.08, peak_db=-9)


def hum(rng):
    """Hair dryer, steamer and the like: a steady airy whirr."""
    loop = 1.5
    motor = 170 + rng.uniform(-20, 20)
    layers = noise(0, loop + 0.1, 0, band=(300, 3500), attack=0, release=0, shape="t")
    layers += glide(0, motor, motor, loop + 0.1, -16, wave="triangle", shape="t")
    return Effect(layers, loop=loop, crossfade=0.15, peak_db=-10)


def comb(rng):
    loop = 1.0
    layers = []
    for stroke in range(2):
        base = stroke * 0.5 + 0.04
        for k in range(18):
            layers += tick(base + k * 0.018, 4200 + rng.uniform(-600, 600), -k * 0.3 - rng.uniform(0, 3))
        layers += noise(base, 0.34, -7, band=(2500, 8000), attack=0.2, release=0.6)
    return Effect(layers, loop=loop, peak_db=-9)


def tweezers(rng):
    loop = 0.9
    layers = []
    for i in range(2):
        t = i * 0.45 + 0.05
        layers += tick(t, 5200, 0) + tick(t + 0.012, 3800, -4)
        layers += blip(t + 0.08, 900, 1500, 0.05, -6)
    return Effect(layers, loop=loop, peak_db=-8)


def peel(rng):
    layers = noise(0, 0.45, 0, colour="whitenoise", band=(1200, 9000), tremolo=(90, 80), attack=0.2,
                   release=0.3, shape="q")
    layers += blip(0.38, 500, 1300, 0.07, -6)
    return Effect(layers)


def pick(rng):
    key = 76 + rng.choice((0, 2, 4, 7, 9))
    return Effect(pluck(0, note_hz(key), 0.25) + ping(0, note_hz(key + 12), 0.12, -12) + tick(0, 3500, -12))


def pop(rng):
    f = 450 + rng.uniform(-60, 60)
    return Effect(blip(0, f, f * 2.4, 0.06) + ping(0.05, f * 2.4, 0.15, -10) + tick(0, 3000, -10))


def drop(rng):
    return Effect(blip(0, 800, 1900, 0.045) + ping(0.04, 1900, 0.2, -12))


def soft(rng):
    loop = 0.9
    layers = noise(0.04, 0.4, 0, band=(900, 4500), attack=0.4, release=0.55)
    layers += bell(0.1, note_hz(rng.choice((88, 91, 93))), 0.5, -14)
    return Effect(layers, loop=loop, peak_db=-9)


# First match wins: the one-shot words come before the materials, so that
# "cream_pick" is a pick sound and "cream" the smearing loop.
_KEYWORDS = [
    (("pick", "click", "select", "tap", "take", "grab"), pick),
    (("pop", "sticker", "stamp", "gem", "jewel"), pop),
    (("drop", "drip"), drop),
    (("peel", "rip", "tear"), peel),
    (("sparkle", "glitter", "star", "shine", "magic", "twinkle"), sparkle),
    (("spray", "mist"), spray),
    (("bubble", "foam", "soap", "fizz"), bubbles),
    (("water", "wash", "rinse", "splash"), water),
    (("dry", "blow", "fan", "steam", "wind"), hum),
    (("cream", "lotion", "gel", "mask", "balm", "squeeze"), cream),
    (("lip", "gloss"), lipstick),
    (("liner", "pencil", "mascara", "brow", "pen"), pencil),
    (("powder", "puff", "blush"), powder),
    (("brush", "shadow", "paint", "color", "colour"), brush),
    (("wipe", "towel", "cotton", "sponge", "pad", "clean", "scrub", "rub"), wipe),
    (("comb", "hair"), comb),
    (("tweez", "pluck", "pore", "blackhead", "clip"), tweezers),
]

_SPA_WORDS = ("spa", "cream", "lotion", "gel", "mask", "water", "wash", "rinse", "spray", "mist", "towel", "wipe",
              "cotton", "sponge", "scrub", "bubble", "foam", "soap", "steam", "dry", "blow", "comb", "hair",
              "tweez", "pore", "blackhead", "peel", "drop")


def recipe_for(name):
    """The keyword recipe for a tool sound name, or the soft generic one."""
    lowered = name.lower()
    seed = int.from_bytes(hashlib.sha256(lowered.encode()).digest()[:8], "big")
    rng = random.Random(seed)
    for words, make in _KEYWORDS:
        if any(w in lowered for w in words):
            return make(rng)
    return soft(rng)


def folder_for(name):
    lowered = name.lower()
    return "soundspa" if any(w in lowered for w in _SPA_WORDS) else "soundmake"


_VALID_NAME = re.compile(r"[A-Za-z0-9_-]+")


def read_names(path):
    """Sound names, one a line; blank lines, '#' comments and a trailing '.mp3' are ignored.

    Names of two characters or fewer are skipped (the game never plays them),
    and so is anything that is not a plain file name, with a warning.
    """
    names = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            name = line.split("#", 1)[0].strip()
            if name.endswith(".mp3"):
                name = name[:-4]
            if not name or len(name) <= 2 or name in names:
                continue
            if not _VALID_NAME.fullmatch(name):
                print(f"SOUND: {path}:{number}: skipping unusable sound name {name!r}", file=sys.stderr)
                continue
            names.append(name)
    return names
