"""The game's fixed effects: buttons, category chimes, the paper note, the camera's shutter and the
puppy."""
import random

from recipe import Effect, Layer
from shapes import bell, blip, glide, noise, note_hz, ping, pluck, tick

# C major pentatonic from C6: bright, and any two of them sound well together.
_PENTATONIC = [84, 86, 88, 91, 93, 96, 98, 100]


def _marimba(start, key, length=0.35, gain_db=0.0):
    f = note_hz(key)
    return pluck(start, f, length, gain_db) + ping(start, f, length * 0.8, gain_db - 8) + tick(start, 3000, gain_db - 18)


def button_common():
    # A soft round "pop": a quick downward glide with a tiny click on top.
    return Effect(blip(0, 1100, 620, 0.09) + ping(0.004, 620, 0.12, -8) + tick(0, 4000, -16))


def button_next():
    return Effect(_marimba(0, 88) + _marimba(0.075, 93, 0.4))


def button_back():
    return Effect(_marimba(0, 93) + _marimba(0.075, 86, 0.4))


def button_home():
    layers = []
    for i, key in enumerate((84, 88, 91)):
        layers += bell(i * 0.08, note_hz(key), 0.7, -2 * i)
    return Effect(layers)


def button_play():
    layers = []
    for i, key in enumerate((72, 76, 79, 84, 88)):
        layers += _marimba(i * 0.06, key, 0.45, -1)
    layers += bell(0.3, note_hz(96), 0.9, -6)
    rng = random.Random("button_play")
    for _ in range(8):
        layers += ping(0.3 + rng.random() * 0.45, rng.choice((3136, 3520, 3951, 4699, 5274)), 0.25, -20)
    return Effect(layers)


def button_setting_in():
    return Effect(noise(0, 0.28, -6, band=(900, 5000), attack=0.7, release=0.3) + glide(0.02, 500, 1300, 0.24, -8)
                  + tick(0.26, 3500, -12))


def button_setting_out():
    return Effect(noise(0, 0.28, -6, band=(700, 4000), attack=0.3, release=0.7) + glide(0.0, 1300, 480, 0.26, -8)
                  + tick(0.0, 3500, -12))


def pickup_papernote():
    # Paper: a few crisp rustles of high noise, the last one a little longer.
    rng = random.Random("pickup_papernote4")
    layers = []
    t = 0.0
    for i in range(4):
        length = 0.05 + rng.random() * 0.04 + (0.06 if i == 3 else 0.0)
        layers += noise(t, length, -2 - rng.random() * 4, colour="whitenoise", band=(1800, 9000),
                        attack=0.15, release=0.6, tremolo=(70 + rng.random() * 60, 60), shape="q")
        t += length * (0.6 + rng.random() * 0.3)
    return Effect(layers)


def camera_shutter():
    # A small camera's shutter: the blades snap open with a bright click and a short burst of
    # grit, and close again a moment later, a little softer and lower.
    layers = []
    for start, gain, band in ((0.0, -1, (2500, 11000)), (0.075, -5, (1800, 8000))):
        layers += tick(start, 5200, gain - 2, length=0.004)
        layers += noise(start, 0.035, gain, colour="whitenoise", band=band, attack=0.02, release=0.8, shape="q")
    layers += ping(0.002, 1400, 0.05, -20, wave="square")
    return Effect(layers)


def select_filtericon(n):
    """Eight related chimes, one per number, rising through a pentatonic scale."""
    key = _PENTATONIC[(n - 1) % len(_PENTATONIC)]
    layers = bell(0, note_hz(key), 0.6) + bell(0.05, note_hz(key + 12), 0.35, -10)
    layers += noise(0, 0.12, -24, colour="whitenoise", band=(6000, None), attack=0.05, release=0.9)
    return Effect(layers)


def _yip(start, f0, f1, length, gain_db=0.0, growl=6):
    """One puppy yip: a buzzy falling glide through a nasal formant, plus breath."""
    body = ["synth", f"{length:.3f}", "sawtooth", f"{f0:.1f}:{f1:.1f}",
            "synth", f"{length:.3f}", "sine", "amod", "55", "60",
            "bandpass", "1400", "1.2q", "equalizer", "2600", "1q", "6", "overdrive", str(growl),
            "lowpass", "4200", "fade", "q", "0.008", f"{length:.3f}", f"{length * 0.5:.3f}"]
    breath = noise(start, length * 0.8, gain_db - 14, band=(1200, 5000), attack=0.1, release=0.8)
    return [Layer(start, gain_db, body)] + breath


def animal_dog(n):
    """Five small-dog sounds: a yip, a double yip, a whine, a happy triple bark, a soft ruff."""
    if n == 1:
        layers = _yip(0, 900, 520, 0.16)
    elif n == 2:
        layers = _yip(0, 950, 560, 0.13) + _yip(0.2, 1000, 600, 0.15, -1)
    elif n == 3:
        whine = ["synth", "0.55", "sawtooth", "700:1150", "synth", "0.55", "sine", "fmod", "7", "3",
                 "bandpass", "1500", "1.5q", "lowpass", "3500", "fade", "q", "0.06", "0.55", "0.25"]
        layers = [Layer(0, -3, whine)] + _yip(0.6, 1100, 700, 0.12, -2)
    elif n == 4:
        layers = _yip(0, 880, 500, 0.12) + _yip(0.16, 920, 520, 0.12) + _yip(0.32, 1000, 560, 0.18, 1)
    else:
        layers = _yip(0, 560, 330, 0.2, 0, growl=14) + _yip(0.26, 600, 360, 0.16, -3, growl=12)
    return Effect(layers, peak_db=-3.0)


def fixed_effects():
    """(folder, name, effect) of every effect the scenes name directly."""
    out = [
        ("soundui", "button_common", button_common()),
        ("soundui", "button_next", button_next()),
        ("soundui", "button_back", button_back()),
        ("soundui", "button_home", button_home()),
        ("soundui", "button_play", button_play()),
        ("soundui", "button_setting_in", button_setting_in()),
        ("soundui", "button_setting_out", button_setting_out()),
        ("soundui", "pickup_papernote4", pickup_papernote()),
        ("soundui", "camera_shutter", camera_shutter()),
    ]
    out += [("soundui", f"select_filtericon{n}", select_filtericon(n)) for n in range(1, 9)]
    out += [("sound2", f"animal_dog{n}_kavo", animal_dog(n)) for n in range(1, 6)]
    return out
