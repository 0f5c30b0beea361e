"""The six tracks: each scene has its own key, metre, tempo and band.

Melodies are grown from short motifs over a fixed chord progression with a
seeded random source, so the same source always gives the same tune; phrases
are arranged A A' B A'' and the last bar turns back to the first.
"""
import random

from music import DRUMS, Song

MAJOR = [0, 2, 4, 5, 7, 9, 11]
QUALITIES = {"": [0, 4, 7], "m": [0, 3, 7], "7": [0, 4, 7, 10], "maj7": [0, 4, 7, 11], "m7": [0, 3, 7, 10],
             "sus4": [0, 5, 7], "6": [0, 4, 7, 9], "add9": [0, 4, 7, 14]}
NOTE = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5, "F#": 6, "Gb": 6, "G": 7, "G#": 8,
        "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}

# General MIDI percussion keys.
KICK, SNARE, CLAP, HAT, OPEN_HAT, CRASH, TAMBOURINE, SHAKER, TRIANGLE, RIDE = 36, 38, 39, 42, 46, 49, 54, 82, 81, 51


def chord(symbol):
    """'F#m7' -> (root pitch class, intervals)."""
    root = symbol[:2] if len(symbol) > 1 and symbol[1] in "#b" else symbol[:1]
    return NOTE[root], QUALITIES[symbol[len(root):]]


def chord_keys(symbol, low, count):
    """`count` chord tones stacked upwards from the first one at or above `low`."""
    root, intervals = chord(symbol)
    keys = []
    octave = (low - root) // 12
    while len(keys) < count:
        for i in intervals:
            k = root + 12 * octave + i
            if k >= low and len(keys) < count:
                keys.append(k)
        octave += 1
    return sorted(keys)


def bass_key(symbol, low):
    root, _ = chord(symbol)
    return low + (root - low) % 12


class Melody:
    """Scale-step melody writer over a progression (one chord a bar, or a list a bar)."""

    def __init__(self, rng, key_root, low, high):
        self.rng = rng
        self.root = key_root
        self.low = low
        self.high = high
        self.idx = self._index_of(low + (high - low) // 2)

    def _key(self, idx):
        return self.root + 12 * (idx // 7) + MAJOR[idx % 7]

    def _index_of(self, key):
        best = 0
        for idx in range(0, 80):
            if abs(self._key(idx) - key) < abs(self._key(best) - key):
                best = idx
        return best

    def _snap(self, idx, symbol):
        root, intervals = chord(symbol)
        pcs = {(root + i) % 12 for i in intervals}
        for d in (0, 1, -1, 2, -2, 3, -3):
            k = self._key(idx + d)
            if (k - 0) % 12 in pcs and self.low <= k <= self.high:
                return idx + d
        return idx

    def motif(self, rhythm_bars):
        """A motif: rhythm bars plus one scale step per note (first step 0)."""
        steps = []
        direction = self.rng.choice((-1, 1))
        for bar in rhythm_bars:
            for _ in bar:
                r = self.rng.random()
                step = 0 if r < 0.15 else (1 if r < 0.75 else 2)
                if self.rng.random() < 0.3:
                    direction = -direction
                steps.append(step * direction)
        steps[0] = 0
        return rhythm_bars, steps

    def play(self, part, motif, bar0, progression, beats, velocity=92, invert=False, shift=0):
        """Writes the motif from bar0, fitting strong-beat notes to the bar's chord."""
        rhythm_bars, steps = motif
        i = 0
        self.idx += shift
        for b, bar in enumerate(rhythm_bars):
            symbol = progression[(bar0 + b) % len(progression)]
            for onset, length in bar:
                step = -steps[i] if invert else steps[i]
                i += 1
                idx = self.idx + step
                if self._key(idx) > self.high or self._key(idx) < self.low:
                    idx = self.idx - step
                if onset in (0, beats / 2) or length >= 1.5:
                    idx = self._snap(idx, symbol)
                self.idx = idx
                strong = 10 if onset == 0 else 0
                vel = velocity + strong + self.rng.randint(-6, 6) - 8 * (onset % 1 != 0)
                part.add((bar0 + b) * beats + onset, length * 0.92, self._key(idx), vel)

    def cadence(self, part, bar0, symbol, beats, length, velocity=90):
        """A long chord tone (root or third) that closes a phrase."""
        root, intervals = chord(symbol)
        target = [(root + i) % 12 for i in intervals[:2]]
        choices = [idx for idx in range(self.idx - 4, self.idx + 5)
                   if self._key(idx) % 12 in target and self.low <= self._key(idx) <= self.high]
        if choices:
            self.idx = min(choices, key=lambda x: abs(x - self.idx))
        part.add(bar0 * beats, length, self._key(self.idx), velocity)


def write_form(rng, melody, part, progression, beats, bank, cadence_length, phrase_bars=8, velocity=92):
    """A A' B A'' over len(progression) bars, in phrases of phrase_bars."""
    motif_a = melody.motif([rng.choice(bank), rng.choice(bank)])
    motif_b = melody.motif([rng.choice(bank), rng.choice(bank)])
    motif_c = melody.motif([rng.choice(bank), rng.choice(bank)])
    phrases = len(progression) // phrase_bars
    for ph in range(phrases):
        base = ph * phrase_bars
        first = motif_c if ph == 2 else motif_a
        melody.play(part, first, base, progression, beats, velocity, shift=3 if ph == 2 else 0)
        melody.play(part, first, base + 2, progression, beats, velocity)
        melody.play(part, motif_b, base + 4, progression, beats, velocity, invert=ph % 2 == 1)
        melody.play(part, (motif_a[0][:1], motif_a[1][:len(motif_a[0][0])]), base + 6, progression, beats, velocity)
        melody.cadence(part, base + 7, progression[base + 7], beats, cadence_length, velocity - 4)
        if ph == 2:
            melody.idx -= 3


def _drum(part, beat, key, velocity, length=0.25):
    part.add(beat, length, key, velocity)


def home():
    """Title and character choice: a playful music-box waltz in F."""
    rng = random.Random("home")
    song = Song(bpm=138, beats=3, bars=32)
    prog = ["F", "F", "C7", "C7", "C7", "C7", "F", "F",
            "F", "F", "Bb", "Bb", "F", "C7", "F", "F",
            "Bb", "Bb", "F", "F", "G7", "G7", "C", "C7",
            "F", "F", "C7", "C7", "Bb", "C7", "F", "C7"]
    celesta = song.part(0, 8, volume=110, pan=58, reverb=50)
    flute = song.part(1, 73, volume=70, pan=72, reverb=60)
    bass = song.part(2, 45, volume=100, pan=52, reverb=35)
    chords = song.part(3, 45, volume=78, pan=76, reverb=40)
    glock = song.part(4, 9, volume=60, pan=90, reverb=60)
    bank = [[(0, 1), (1, 1), (2, 1)], [(0, 2), (2, 1)], [(0, 1.5), (1.5, 0.5), (2, 1)],
            [(0, 0.5), (0.5, 0.5), (1, 1), (2, 1)], [(0, 1), (1, 0.5), (1.5, 0.5), (2, 1)]]
    mel = Melody(rng, 65, 69, 91)
    write_form(rng, mel, celesta, prog, 3, bank, 2.8)
    # The flute doubles the tune an octave down in the contrasting phrase.
    for beat, length, key, vel in list(celesta.notes):
        if 16 * 3 <= beat < 24 * 3:
            flute.add(beat, length, key - 12, vel - 10)
    for bar, symbol in enumerate(prog):
        t = bar * 3
        low = bass_key(symbol, 41)
        bass.add(t, 0.9, low if bar % 2 == 0 else low + 7 if low + 7 <= 52 else low - 5, 96)
        for beat in (1, 2):
            for k in chord_keys(symbol, 60, 3):
                chords.add(t + beat, 0.5, k, 68 + (6 if beat == 1 else 0))
        if bar % 8 == 7:
            for i, k in enumerate(chord_keys(symbol, 84, 3)):
                glock.add(t + i * 0.5, 1.5, k, 70)
    return song


def spa():
    """Face care: slow harp arpeggios over warm pads in D."""
    rng = random.Random("spa")
    song = Song(bpm=70, beats=4, bars=16)
    prog = ["Dmaj7", "Gmaj7", "Bm7", "Asus4", "Dmaj7", "Gmaj7", "Em7", "A",
            "Bm7", "Gmaj7", "Dmaj7", "A", "Gmaj7", "F#m7", "Em7", "A7"]
    harp = song.part(0, 46, volume=100, pan=50, reverb=70)
    pad = song.part(1, 94, volume=72, pan=64, reverb=80)
    flute = song.part(2, 73, volume=84, pan=76, reverb=80)
    strings = song.part(3, 49, volume=66, pan=64, reverb=70)
    chime = song.part(4, 14, volume=48, pan=96, reverb=90)
    for bar, symbol in enumerate(prog):
        t = bar * 4
        arp = chord_keys(symbol, 50, 6)
        order = arp + arp[-2:0:-1]
        for i in range(8):
            harp.add(t + i * 0.5, 1.6, order[i % len(order)], 62 + (10 if i % 4 == 0 else 0) + rng.randint(-4, 4))
        for k in chord_keys(symbol, 57, 4):
            pad.add(t, 4.0, k, 58)
        strings.add(t, 4.0, bass_key(symbol, 38), 70)
        if bar % 4 == 3:
            chime.add(t + 3, 2.0, chord_keys(symbol, 86, 1)[0], 60)
    mel = Melody(rng, 62, 69, 86)
    bank = [[(0, 2), (2, 2)], [(0, 3), (3, 1)], [(0, 1), (1, 1), (2, 2)], [(0, 1.5), (1.5, 0.5), (2, 2)]]
    motif_a = mel.motif([rng.choice(bank), rng.choice(bank)])
    motif_b = mel.motif([rng.choice(bank), rng.choice(bank)])
    # Sparse: the flute sings in two of every four bars and rests otherwise.
    for phrase in range(4):
        base = phrase * 4
        mel.play(flute, motif_a if phrase % 2 == 0 else motif_b, base, prog, 4, velocity=80, invert=phrase == 3)
        mel.cadence(flute, base + 3, prog[base + 3], 4, 3.0, 74)
    return song


def _pop_drums(song, bars, beats, light=True):
    drums = song.part(DRUMS, 0, volume=88 if light else 100, pan=64, reverb=30)
    for bar in range(bars):
        t = bar * beats
        for b in range(beats):
            _drum(drums, t + b, KICK if b % 2 == 0 else CLAP, 96 if b % 2 == 0 else 80)
        for e in range(beats * 2):
            _drum(drums, t + e * 0.5, HAT, 62 if e % 2 == 0 else 48)
        if bar % 8 == 7:
            for s in range(4):
                _drum(drums, t + 3 + s * 0.25, SNARE, 60 + s * 8)
    return drums


def make():
    """Make-up: light pop with marimba and electric piano in G."""
    rng = random.Random("make")
    song = Song(bpm=112, beats=4, bars=32)
    prog = ["G", "D", "Em", "C", "G", "D", "C", "D",
            "G", "D", "Em", "C", "Am", "D", "G", "G",
            "C", "D", "Bm", "Em", "C", "D", "G", "D",
            "G", "D", "Em", "C", "Am", "D", "G", "D"]
    marimba = song.part(0, 12, volume=112, pan=60, reverb=40)
    epiano = song.part(1, 4, volume=74, pan=80, reverb=45)
    bass = song.part(2, 33, volume=96, pan=60, reverb=20)
    bells = song.part(3, 10, volume=54, pan=40, reverb=60)
    bank = [[(0, 1), (1, 1), (2, 1), (3, 1)], [(0, 1.5), (1.5, 0.5), (2, 1), (3, 1)],
            [(0, 0.5), (0.5, 0.5), (1, 1), (2, 2)], [(0, 2), (2, 1), (3, 1)],
            [(0, 1), (1, 0.5), (1.5, 0.5), (2, 1.5), (3.5, 0.5)]]
    write_form(rng, Melody(rng, 67, 71, 93), marimba, prog, 4, bank, 3.0)
    for bar, symbol in enumerate(prog):
        t = bar * 4
        for off in (0.5, 1.5, 2.5, 3.5):
            for k in chord_keys(symbol, 59, 3):
                epiano.add(t + off, 0.4, k, 64)
        root = bass_key(symbol, 40)
        for i, (off, k) in enumerate(((0, root), (1.5, root), (2, root + 12), (3, root + 7))):
            bass.add(t + off, 0.45 if i != 0 else 0.9, k, 92 - 6 * (i % 2))
        if bar % 4 == 3:
            bells.add(t + 2, 2.0, chord_keys(symbol, 84, 1)[0], 64)
    _pop_drums(song, 32, 4)
    return song


def dress():
    """Dress-up: upbeat, four on the floor, vibraphone and slap bass in A."""
    rng = random.Random("dress")
    song = Song(bpm=124, beats=4, bars=32)
    prog = ["A", "F#m", "D", "E", "A", "F#m", "Bm", "E",
            "A", "F#m", "D", "E", "D", "E", "A", "A",
            "D", "E", "C#m", "F#m", "Bm", "E", "A", "E7",
            "A", "F#m", "D", "E", "D", "E", "A", "E7"]
    vib = song.part(0, 11, volume=112, pan=56, reverb=40)
    piano = song.part(1, 1, volume=70, pan=84, reverb=35)
    bass = song.part(2, 36, volume=92, pan=64, reverb=15)
    strings = song.part(3, 48, volume=56, pan=40, reverb=60)
    bank = [[(0, 0.5), (0.5, 0.5), (1, 1), (2, 0.5), (2.5, 1.5)], [(0, 1), (1, 0.5), (1.5, 1), (2.5, 1.5)],
            [(0, 1.5), (1.5, 0.5), (2, 1), (3, 1)], [(0, 0.5), (0.5, 1), (1.5, 0.5), (2, 2)]]
    write_form(rng, Melody(rng, 69, 73, 93), vib, prog, 4, bank, 3.0)
    for bar, symbol in enumerate(prog):
        t = bar * 4
        for off in (0, 0.75, 1.5, 2.5, 3.25):
            for k in chord_keys(symbol, 61, 3):
                piano.add(t + off, 0.3, k, 70 if off in (0, 2.5) else 58)
        root = bass_key(symbol, 33)
        for e in range(8):
            bass.add(t + e * 0.5, 0.35, root + (12 if e % 2 else 0), 92 if e % 2 == 0 else 78)
        for k in chord_keys(symbol, 64, 3):
            strings.add(t, 4.0, k, 50)
    drums = song.part(DRUMS, 0, volume=76, pan=64, reverb=25)
    for bar in range(32):
        t = bar * 4
        for b in range(4):
            _drum(drums, t + b, KICK, 82)
            _drum(drums, t + b + 0.5, OPEN_HAT, 56)
            if b % 2:
                _drum(drums, t + b, CLAP, 76)
        for s in range(8):
            _drum(drums, t + s * 0.5, TAMBOURINE, 44 + 10 * (s % 2))
    return song


def share():
    """The show stage: celebratory brass, strings and glockenspiel in C."""
    rng = random.Random("share")
    song = Song(bpm=116, beats=4, bars=24)
    prog = ["C", "F", "G", "C", "Am", "F", "G", "G",
            "F", "G", "Em", "Am", "F", "G", "C", "C",
            "F", "G", "Em", "Am", "Dm7", "G", "C", "G7"]
    trumpet = song.part(0, 56, volume=100, pan=60, reverb=45)
    glock = song.part(1, 9, volume=66, pan=84, reverb=55)
    brass = song.part(2, 61, volume=82, pan=44, reverb=45)
    strings = song.part(3, 48, volume=74, pan=70, reverb=60)
    bass = song.part(4, 58, volume=84, pan=60, reverb=30)
    timpani = song.part(5, 47, volume=90, pan=64, reverb=50)
    bank = [[(0, 1), (1, 1), (2, 1.5), (3.5, 0.5)], [(0, 1.5), (1.5, 0.5), (2, 2)],
            [(0, 0.5), (0.5, 0.5), (1, 1), (2, 1), (3, 1)], [(0, 2), (2, 1), (3, 1)]]
    write_form(rng, Melody(rng, 60, 67, 86), trumpet, prog, 4, bank, 3.5)
    for beat, length, key, vel in list(trumpet.notes):
        glock.add(beat, min(length, 1.0), key + 12, vel - 12)
    for bar, symbol in enumerate(prog):
        t = bar * 4
        for off in (0, 1.5, 2.5):
            for k in chord_keys(symbol, 55, 3):
                brass.add(t + off, 0.6, k, 72 if off == 0 else 62)
        for k in chord_keys(symbol, 60, 4):
            strings.add(t, 4.0, k, 56)
        root = bass_key(symbol, 36)
        bass.add(t, 1.5, root, 86)
        bass.add(t + 2, 1.5, root + 7 if root + 7 < 48 else root - 5, 78)
        timpani.add(t, 1.0, bass_key(symbol, 41), 88)
    drums = song.part(DRUMS, 0, volume=74, pan=64, reverb=40)
    for bar in range(24):
        t = bar * 4
        if bar % 8 == 0:
            _drum(drums, t, CRASH, 90, 2.0)
        for b in range(4):
            _drum(drums, t + b, KICK if b % 2 == 0 else SNARE, 92 if b % 2 == 0 else 78)
            _drum(drums, t + b + 0.5, SNARE, 40)
        for e in range(8):
            _drum(drums, t + e * 0.5, RIDE, 50)
    return song


def play_bgm():
    """The album: bright xylophone and strummed guitar in D."""
    rng = random.Random("play_bgm")
    song = Song(bpm=132, beats=4, bars=32)
    prog = ["D", "A", "Bm", "G", "D", "A", "G", "A",
            "D", "A", "Bm", "G", "Em", "A", "D", "D",
            "G", "A", "F#m", "Bm", "G", "A", "D", "A",
            "D", "A", "Bm", "G", "Em", "A", "D", "A7"]
    xylo = song.part(0, 13, volume=110, pan=58, reverb=40)
    guitar = song.part(1, 25, volume=76, pan=80, reverb=35)
    bass = song.part(2, 32, volume=96, pan=60, reverb=20)
    whistle = song.part(3, 78, volume=58, pan=40, reverb=55)
    bank = [[(0, 0.5), (0.5, 0.5), (1, 0.5), (1.5, 0.5), (2, 1), (3, 1)], [(0, 1), (1, 1), (2, 0.5), (2.5, 1.5)],
            [(0, 1.5), (1.5, 0.5), (2, 1), (3, 1)], [(0, 0.5), (0.5, 1), (1.5, 0.5), (2, 1), (3, 1)]]
    write_form(rng, Melody(rng, 62, 69, 93), xylo, prog, 4, bank, 3.0)
    for beat, length, key, vel in list(xylo.notes):
        if 16 * 4 <= beat < 24 * 4:
            whistle.add(beat, length, key, vel - 14)
    strum = [(0, 86), (1, 62), (1.5, 70), (2.5, 62), (3, 74), (3.5, 58)]
    for bar, symbol in enumerate(prog):
        t = bar * 4
        for off, vel in strum:
            for i, k in enumerate(chord_keys(symbol, 52, 5)):
                guitar.add(t + off + i * 0.012, 0.45, k, vel - i * 2)
        root = bass_key(symbol, 38)
        for off, k in ((0, root), (1, root + 7), (2, root), (3, root + 12)):
            bass.add(t + off, 0.8, k, 90)
    drums = _pop_drums(song, 32, 4, light=False)
    for bar in range(32):
        for s in range(16):
            _drum(drums, bar * 4 + s * 0.25, SHAKER, 40 + 12 * (s % 2 == 0))
    return song


def all_songs():
    return [("home", home()), ("spa", spa()), ("make", make()), ("dress", dress()), ("share", share()),
            ("play_bgm", play_bgm())]
