"""Sound effects described as data: layers of sox synthesis mixed at offsets.

A recipe is plain data, so its description doubles as the cache key: a sound
is rebuilt exactly when what would be rendered for it changes.
"""
import os

import pcm


class Layer:
    """One sox synthesis chain (the arguments after `sox -n`), placed at `start` seconds."""

    def __init__(self, start, gain_db, args):
        self.start = float(start)
        self.gain_db = float(gain_db)
        self.args = [str(a) for a in args]

    def describe(self):
        return [round(self.start, 6), round(self.gain_db, 3), self.args]


class Effect:
    """A mono effect.

    loop: None for a one-shot (short fades at both ends, trailing silence
    trimmed); otherwise the loop length in seconds: layers are rendered past
    it and the overhang is crossfaded into the head so the sound repeats
    without a seam.
    """

    def __init__(self, layers, loop=None, crossfade=0.06, peak_db=-4.0):
        self.layers = list(layers)
        self.loop = loop
        self.crossfade = crossfade
        self.peak_db = peak_db

    def describe(self):
        return {
            "layers": [layer.describe() for layer in self.layers],
            "loop": self.loop,
            "crossfade": self.crossfade if self.loop else None,
            "peak_db": self.peak_db,
        }

    def render(self, workdir):
        mixed = pcm.array("f")
        for i, layer in enumerate(self.layers):
            samples = pcm.synth(layer.args, os.path.join(workdir, f"layer{i}.raw"))
            pcm.mix_into(mixed, samples, round(layer.start * pcm.RATE), 10 ** (layer.gain_db / 20))
        if self.loop:
            loop_frames = round(self.loop * pcm.RATE)
            return pcm.close_loop_crossfade(mixed, loop_frames, round(self.crossfade * pcm.RATE))
        return pcm.fade_edges(trim_tail(mixed), round(0.002 * pcm.RATE), round(0.01 * pcm.RATE))


def trim_tail(samples, threshold=10 ** (-70 / 20)):
    """Drops the trailing part that stays below -70 dBFS of the loudest sample."""
    peak = max((abs(v) for v in samples), default=0.0)
    limit = peak * threshold
    end = len(samples)
    while end > 0 and abs(samples[end - 1]) <= limit:
        end -= 1
    return samples[: max(end, 1)]
