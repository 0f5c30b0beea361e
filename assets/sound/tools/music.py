"""Music tracks: a song is written as notes, saved as MIDI, rendered with
fluidsynth through the General MIDI sound font and closed into a seamless loop.
"""
import hashlib
import os

import midi
import pcm

TICKS = 480  # per quarter note
DRUMS = 9  # General MIDI percussion channel
# Long enough for the slowest release and the reverb to die away.
TAIL_SECONDS = 6.0
_GAIN = 0.5


class Part:
    def __init__(self, channel, program, volume, pan, reverb):
        self.channel = channel
        self.program = program
        self.volume = volume
        self.pan = pan
        self.reverb = reverb
        self.notes = []  # (beat, length in beats, key, velocity)

    def add(self, beat, length, key, velocity):
        self.notes.append((beat, length, int(key), int(velocity)))


class Song:
    """One loop of music: `bars` bars of `beats` quarter notes at `bpm`.

    The notes repeat every loop; whatever sounds past the loop end (releases,
    reverb, notes held over the bar line) is folded onto the head, exactly as
    it would sound when the loop plays again.
    """

    def __init__(self, bpm, beats, bars, peak_db=-3.0):
        self.bpm = bpm
        self.beats = beats
        self.bars = bars
        self.peak_db = peak_db
        self.parts = []

    @property
    def loop_beats(self):
        return self.beats * self.bars

    @property
    def loop_seconds(self):
        return self.loop_beats * 60.0 / self.bpm

    def part(self, channel, program, volume=100, pan=64, reverb=40):
        p = Part(channel, program, volume, pan, reverb)
        self.parts.append(p)
        return p

    def midi_bytes(self):
        us_per_quarter = round(60_000_000 / self.bpm)
        conductor = midi.Track()
        conductor.tempo(0, us_per_quarter)
        conductor.time_signature(0, self.beats, 2)
        tracks = [conductor]
        for p in self.parts:
            t = midi.Track()
            if p.channel != DRUMS:
                t.program(0, p.channel, p.program)
            t.control(0, p.channel, 7, p.volume)
            t.control(0, p.channel, 10, p.pan)
            t.control(0, p.channel, 91, p.reverb)
            t.control(0, p.channel, 93, 0)
            for beat, length, key, velocity in p.notes:
                t.note(round(beat * TICKS), round(length * TICKS), p.channel, key, velocity)
            tracks.append(t)
        end = round(self.loop_beats * TICKS + TAIL_SECONDS * self.bpm / 60 * TICKS)
        return midi.encode_file(tracks, TICKS, end)

    def describe(self):
        return {"midi": hashlib.sha256(self.midi_bytes()).hexdigest(), "gain": _GAIN, "tail": TAIL_SECONDS,
                "font": pcm.SOUND_FONT, "peak_db": self.peak_db}

    def render(self, workdir):
        mid = os.path.join(workdir, "song.mid")
        wav = os.path.join(workdir, "song.wav")
        with open(mid, "wb") as f:
            f.write(self.midi_bytes())
        # Chorus off: its modulation would make the repeat differ from the
        # head; the reverb is time-invariant and folds back exactly.
        pcm.run(["fluidsynth", "-ni", "-q", "-C0", "-R1", "-g", str(_GAIN), "-O", "float", "-r", str(pcm.RATE),
                 "-F", wav, pcm.SOUND_FONT, mid])
        samples = pcm.sox_to_f32([wav], [], os.path.join(workdir, "song.raw"), 2)
        loop_frames = round(self.loop_seconds * pcm.RATE)
        return pcm.close_loop_wrap(samples, loop_frames, 2)
