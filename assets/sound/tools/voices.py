"""Short voice lines: espeak-ng with a bright female voice, shaped with sox."""
import os

import pcm
from recipe import trim_tail

# Said by a princess when the player picks her.
GREETINGS = ["Hello!", "Hi there!", "Pick me!", "Yay, let's go!", "I'm ready!", "Hooray!", "Let's get pretty!"]

# Said while she is being dressed.
PRAISE = ["Wonderful!", "Beautiful!", "So pretty!", "Gorgeous!", "I love it!", "Amazing!", "Lovely!", "Perfect!",
          "Fabulous!", "Stunning!", "How cute!", "Great choice!", "Fantastic!", "Wow!", "Nice!", "Super!",
          "Marvelous!", "Excellent!", "So sweet!"]

_VOICES = ["en-us+f3", "en-us+f4", "en-us+f2"]


class Voice:
    def __init__(self, text, voice, pitch, speed, shift_cents):
        self.text = text
        self.voice = voice
        self.pitch = pitch
        self.speed = speed
        self.shift_cents = shift_cents
        self.peak_db = -3.0

    def describe(self):
        return {"text": self.text, "voice": self.voice, "pitch": self.pitch, "speed": self.speed,
                "shift": self.shift_cents, "chain": self._chain(), "peak_db": self.peak_db}

    def _chain(self):
        # Lift the synthetic voice a little, take out rumble, add presence and a
        # small room, and cut espeak's leading silence.
        return ["silence", "1", "0.005", "-45d", "pitch", str(self.shift_cents), "rate", str(pcm.RATE),
                "highpass", "110", "equalizer", "3200", "1.2q", "4", "reverb", "18", "50", "25", "100", "0", "-6",
                "pad", "0.01"]

    def render(self, workdir):
        wav = os.path.join(workdir, "speech.wav")
        pcm.run(["espeak-ng", "-v", self.voice, "-p", str(self.pitch), "-s", str(self.speed), "-w", wav, self.text])
        samples = pcm.sox_to_f32([wav], self._chain(), os.path.join(workdir, "speech.raw"), 1)
        return pcm.fade_edges(trim_tail(samples), round(0.005 * pcm.RATE), round(0.03 * pcm.RATE))


def fixed_voices():
    """(folder, name, voice) of the numbered voice lines."""
    out = []
    for i, text in enumerate(GREETINGS, 1):
        out.append(("sound2", f"female_dara_{i}", Voice(text, _VOICES[i % 3], 72 + (i % 3) * 4, 150, 150)))
    for i, text in enumerate(PRAISE, 1):
        out.append(("sound2", f"female2_dara_{i}", Voice(text, _VOICES[i % 3], 70 + (i % 4) * 3, 145, 120)))
    return out
