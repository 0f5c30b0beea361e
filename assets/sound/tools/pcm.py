"""Sample buffers and the external tools that make, shape and encode them.

Audio travels between steps as interleaved 32-bit float samples at 44.1 kHz in
Python arrays; sox, espeak-ng, fluidsynth and lame do the heavy lifting.
"""
import math
import os
import subprocess
from array import array

RATE = 44100
SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"


class ToolError(RuntimeError):
    pass


def run(argv, **kwargs):
    """Runs an external tool; a failure raises ToolError with its message."""
    proc = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kwargs)
    if proc.returncode != 0:
        err = proc.stderr.decode(errors="replace").strip()
        raise ToolError(f"{argv[0]} failed ({proc.returncode}): {err}")
    return proc


def read_f32(path):
    samples = array("f")
    with open(path, "rb") as f:
        samples.frombytes(f.read())
    return samples


def write_f32(path, samples):
    with open(path, "wb") as f:
        samples.tofile(f)


def sox_to_f32(inputs, effects, out_raw, channels):
    """Runs `sox [inputs] -> raw float` with the given effect chain.

    -R keeps sox's noise and dither repeatable so a rebuild gives the same file.
    """
    run(["sox", "-R", "-V1", *inputs, "-t", "f32", "-r", str(RATE), "-c", str(channels), out_raw, *effects])
    return read_f32(out_raw)


_SYNTH_WORDS = {"synth", "sine", "square", "triangle", "sawtooth", "trapezium", "exp", "noise", "whitenoise",
                "tpdfnoise", "pinknoise", "brownnoise", "pluck", "create", "mix", "amod", "fmod"}
# synth writes at full scale and sox clips between effects, so the layer is
# turned down before its filters and brought back up afterwards, in float.
_HEADROOM_DB = 18


def synth(args, out_raw):
    """One mono layer from sox's synth and effects: `args` follow `sox -n ...`.

    The closing high-pass takes out the DC that plucks, modulators and
    overdrive leave behind.
    """
    args = [str(a) for a in args]
    cut = next((i for i, a in enumerate(args) if a.isalpha() and a not in _SYNTH_WORDS), len(args))
    chain = args[:cut] + ["gain", str(-_HEADROOM_DB)] + args[cut:] + ["highpass", "25"]
    samples = sox_to_f32(["-r", str(RATE), "-c", "1", "-n"], chain, out_raw, 1)
    boost = 10 ** (_HEADROOM_DB / 20)
    for i, v in enumerate(samples):
        samples[i] = v * boost
    return samples


def mix_into(dest, src, start_frame, gain, channels=1):
    """Adds src (same channel count) into dest from start_frame on, growing dest as needed."""
    offset = start_frame * channels
    need = offset + len(src)
    if len(dest) < need:
        dest.extend(array("f", bytes(4 * (need - len(dest)))))
    for i, v in enumerate(src):
        dest[offset + i] += v * gain


def pad_to(samples, frames, channels=1):
    need = frames * channels
    if len(samples) < need:
        samples.extend(array("f", bytes(4 * (need - len(samples)))))
    return samples


def close_loop_crossfade(samples, loop_frames, fade_frames, channels=1):
    """Makes samples[0:loop_frames] repeat seamlessly.

    The audio rendered past the loop end is the true continuation of the last
    sample, so the head starts as that continuation and fades into the original
    head over fade_frames (equal-power, since the two are uncorrelated).
    """
    pad_to(samples, loop_frames + fade_frames, channels)
    out = samples[: loop_frames * channels]
    tail = loop_frames * channels
    for frame in range(fade_frames):
        a = frame / fade_frames * math.pi / 2
        head_gain, tail_gain = math.sin(a), math.cos(a)
        for c in range(channels):
            i = frame * channels + c
            out[i] = samples[i] * head_gain + samples[tail + i] * tail_gain
    return out


def close_loop_wrap(samples, loop_frames, channels=1):
    """Folds everything past loop_frames back onto the head.

    Right for audio made of events that repeat exactly every loop_frames: the
    release and reverb tails of the last bars then sound over the first bars,
    as they would in an endless performance.
    """
    n = loop_frames * channels
    out = samples[:n]
    pad_to(out, loop_frames, channels)
    i = n
    while i < len(samples):
        chunk = min(n, len(samples) - i)
        for k in range(chunk):
            out[k] += samples[i + k]
        i += chunk
    return out


def fade_edges(samples, fade_in_frames, fade_out_frames, channels=1):
    """Short linear ramps so a one-shot starts and ends at silence."""
    frames = len(samples) // channels
    for frame in range(min(fade_in_frames, frames)):
        g = frame / fade_in_frames
        for c in range(channels):
            samples[frame * channels + c] *= g
    for k in range(min(fade_out_frames, frames)):
        g = k / fade_out_frames
        frame = frames - 1 - k
        for c in range(channels):
            samples[frame * channels + c] *= g
    return samples


def encode_mp3(samples, channels, bitrate_kbps, peak_db, workdir, out_mp3):
    """Normalises to peak_db, converts to 16 bit and encodes with lame.

    Normalising happens here in float: sox would clip samples beyond full
    scale on reading them. The LAME info tag lame writes records encoder delay
    and padding, so gapless decoders (libmpg123, which SDL2_mixer uses) return
    exactly these samples.
    """
    peak = max(max(samples), -min(samples))
    if peak <= 0:
        raise ToolError("silent output")
    scale = 10 ** (peak_db / 20) / peak
    scaled = array("f", (v * scale for v in samples))
    raw = os.path.join(workdir, "final.raw")
    wav = os.path.join(workdir, "final.wav")
    write_f32(raw, scaled)
    run(["sox", "-R", "-V1", "-D", "-t", "f32", "-r", str(RATE), "-c", str(channels), raw, "-b", "16", wav])
    mode = "m" if channels == 1 else "j"
    run(["lame", "--silent", "--noreplaygain", "-q", "2", "-m", mode, "--cbr", "-b", str(bitrate_kbps),
         "--resample", "44.1", wav, out_mp3])
