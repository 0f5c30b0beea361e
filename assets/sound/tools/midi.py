"""A minimal Standard MIDI File (format 1) writer."""
import struct


def _varlen(value: int) -> bytes:
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


class Track:
    """Events of one track, kept as (tick, order, bytes) and sorted on output."""

    def __init__(self):
        self._events = []

    def _add(self, tick: int, data: bytes, order: int):
        self._events.append((int(tick), order, len(self._events), data))

    def tempo(self, tick: int, us_per_quarter: int):
        self._add(tick, b"\xFF\x51\x03" + us_per_quarter.to_bytes(3, "big"), 0)

    def time_signature(self, tick: int, numerator: int, denominator_pow2: int):
        self._add(tick, bytes([0xFF, 0x58, 0x04, numerator, denominator_pow2, 24, 8]), 0)

    def program(self, tick: int, channel: int, program: int):
        self._add(tick, bytes([0xC0 | channel, program & 0x7F]), 1)

    def control(self, tick: int, channel: int, controller: int, value: int):
        self._add(tick, bytes([0xB0 | channel, controller & 0x7F, max(0, min(127, value))]), 1)

    def note(self, tick: int, length: int, channel: int, key: int, velocity: int):
        velocity = max(1, min(127, int(velocity)))
        # Note-offs sort before note-ons at the same tick so repeated keys retrigger.
        self._add(tick, bytes([0x90 | channel, key & 0x7F, velocity]), 3)
        self._add(tick + max(1, int(length)), bytes([0x80 | channel, key & 0x7F, 0]), 2)

    def encode(self, end_tick: int) -> bytes:
        body = bytearray()
        now = 0
        for tick, _, _, data in sorted(self._events):
            body += _varlen(tick - now) + data
            now = tick
        body += _varlen(max(0, end_tick - now)) + b"\xFF\x2F\x00"
        return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def encode_file(tracks, ticks_per_quarter: int, end_tick: int) -> bytes:
    """Every track ends at end_tick, which lets a renderer play out release tails."""
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), ticks_per_quarter)
    return header + b"".join(t.encode(end_tick) for t in tracks)
