"""Building blocks for effect recipes; each returns a list of recipe layers."""
from recipe import Layer


def _f(x):
    return f"{x:.4f}".rstrip("0").rstrip(".")


def ping(start, freq, length, gain_db=0.0, wave="sine"):
    """A struck tone: instant attack, logarithmic decay to silence."""
    return [Layer(start, gain_db, ["synth", _f(length), wave, _f(freq), "fade", "l", "0.002", _f(length), _f(length - 0.002)])]


def bell(start, freq, length, gain_db=0.0):
    """A glassy bell: a few partials, the higher ones dying faster."""
    partials = [(1.0, 0.0, 1.0), (2.0, -9.0, 0.6), (2.76, -14.0, 0.4), (5.4, -22.0, 0.25)]
    layers = []
    for ratio, level, life in partials:
        layers += ping(start, freq * ratio, max(0.05, length * life), gain_db + level)
    return layers


def pluck(start, freq, length, gain_db=0.0):
    """A soft mallet note (sox's plucked string), rounded off with a low-pass."""
    return [Layer(start, gain_db, ["synth", _f(length), "pluck", _f(freq), "lowpass", _f(min(freq * 6, 12000)),
                                   "fade", "l", "0.001", _f(length), _f(length * 0.6)])]


def glide(start, f0, f1, length, gain_db=0.0, wave="sine", shape="h"):
    """A tone gliding exponentially from f0 to f1 with a smooth swell."""
    # sox's smooth exponential sweep ("/") only works for sine; other waves step.
    sweep = "/" if wave == "sine" else "-"
    return [Layer(start, gain_db, ["synth", _f(length), wave, f"{_f(f0)}{sweep}{_f(f1)}",
                                   "fade", shape, _f(length * 0.25), _f(length), _f(length * 0.6)])]


def blip(start, f0, f1, length, gain_db=0.0):
    """A very short rising or falling sine chirp, as in a bubble or a pop."""
    return [Layer(start, gain_db, ["synth", _f(length), "sine", f"{_f(f0)}/{_f(f1)}",
                                   "fade", "q", _f(length * 0.1), _f(length), _f(length * 0.7)])]


def noise(start, length, gain_db=0.0, colour="pinknoise", band=None, attack=0.3, release=0.5,
          tremolo=None, shape="h", extra=()):
    """A burst of filtered noise.

    band: (low Hz, high Hz) pass band; attack/release: fractions of the length;
    tremolo: (rate Hz, depth %) for bristly or scratchy textures.
    """
    args = ["synth", _f(length), colour]
    if band:
        low, high = band
        if low:
            args += ["highpass", _f(low)]
        if high:
            args += ["lowpass", _f(high)]
    if tremolo:
        args += ["tremolo", _f(tremolo[0]), _f(tremolo[1])]
    args += list(extra)
    args += ["fade", shape, _f(length * attack), _f(length), _f(length * release)]
    return [Layer(start, gain_db, args)]


def tick(start, centre, gain_db=0.0, length=0.006):
    """A tiny click: a few milliseconds of band-limited noise."""
    return [Layer(start, gain_db, ["synth", _f(length), "whitenoise", "bandpass", _f(centre), "1.5q",
                                   "fade", "l", "0.0005", _f(length), _f(length * 0.8)])]


def note_hz(midi_key):
    return 440.0 * 2 ** ((midi_key - 69) / 12)
