"""Objective checks of an encoded sound, decoded the way the game decodes it.

SDL2_mixer plays mp3 through libmpg123, which honours the LAME info tag and
returns the encoded samples without encoder delay and padding, so the loop
seam measured here is the one the player hears.
"""
import ctypes
import math
from array import array

_MPG123_OK = 0
_MPG123_DONE = -12
_MPG123_NEW_FORMAT = -11


class DecodeError(RuntimeError):
    pass


def _library():
    lib = ctypes.CDLL("libmpg123.so.0")
    lib.mpg123_init()
    lib.mpg123_new.restype = ctypes.c_void_p
    lib.mpg123_new.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_int)]
    lib.mpg123_open.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    lib.mpg123_getformat.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_long),
                                     ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
    lib.mpg123_read.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_size_t,
                                ctypes.POINTER(ctypes.c_size_t)]
    lib.mpg123_close.argtypes = [ctypes.c_void_p]
    lib.mpg123_delete.argtypes = [ctypes.c_void_p]
    return lib


def decode(path):
    """Returns (rate, channels, interleaved signed 16-bit samples)."""
    lib = _library()
    err = ctypes.c_int()
    handle = lib.mpg123_new(None, ctypes.byref(err))
    if not handle:
        raise DecodeError(f"{path}: mpg123_new failed")
    try:
        if lib.mpg123_open(handle, path.encode()) != _MPG123_OK:
            raise DecodeError(f"{path}: cannot open")
        rate, channels, encoding = ctypes.c_long(), ctypes.c_int(), ctypes.c_int()
        if lib.mpg123_getformat(handle, ctypes.byref(rate), ctypes.byref(channels),
                                ctypes.byref(encoding)) != _MPG123_OK:
            raise DecodeError(f"{path}: no audio format")
        pcm = bytearray()
        buf = ctypes.create_string_buffer(1 << 18)
        done = ctypes.c_size_t()
        while True:
            status = lib.mpg123_read(handle, buf, len(buf), ctypes.byref(done))
            pcm += buf.raw[: done.value]
            if status == _MPG123_DONE:
                break
            if status not in (_MPG123_OK, _MPG123_NEW_FORMAT):
                raise DecodeError(f"{path}: decode error {status}")
        lib.mpg123_close(handle)
    finally:
        lib.mpg123_delete(handle)
    samples = array("h")
    samples.frombytes(bytes(pcm))
    return rate.value, channels.value, samples


def _db(value):
    return -120.0 if value <= 0 else 20 * math.log10(value)


def seam(samples, channels, window_frames):
    """Loop-seam click measure from the second difference (a click is a kink).

    Returns (seam, local): the largest second difference across the join from
    the last frames into the first ones, and the largest one inside the
    window_frames at either end. A seamless loop has seam <= local.
    """
    frames = len(samples) // channels
    worst_seam = 0
    worst_local = 0
    for c in range(channels):
        ch = samples[c::channels]
        joined = list(ch[frames - window_frames:]) + list(ch[:window_frames])
        join = window_frames
        for i in range(1, len(joined) - 1):
            d2 = abs(joined[i + 1] - 2 * joined[i] + joined[i - 1])
            if join - 1 <= i <= join:
                worst_seam = max(worst_seam, d2)
            else:
                worst_local = max(worst_local, d2)
    return worst_seam, worst_local


def measure(path):
    """Duration, peak and RMS in dBFS, DC offset (fraction of full scale), seam figures."""
    rate, channels, samples = decode(path)
    frames = len(samples) // channels
    if frames == 0:
        raise DecodeError(f"{path}: no samples")
    peak = max(abs(min(samples)), abs(max(samples))) / 32768.0
    total = sum(samples)
    energy = math.fsum(float(v) * v for v in samples)
    seam_d2, local_d2 = seam(samples, channels, min(frames // 2, rate // 20))
    return {
        "seconds": frames / rate,
        "rate": rate,
        "channels": channels,
        "peak_db": _db(peak),
        "rms_db": _db(math.sqrt(energy / len(samples)) / 32768.0),
        "dc": total / len(samples) / 32768.0,
        "seam_d2": seam_d2,
        "local_d2": local_d2,
    }
