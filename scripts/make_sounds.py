#!/usr/bin/env python3
"""Synthesises the game's sound clips as mono 16-bit WAV files at 22050 Hz.

Usage: scripts/make_sounds.py [OUTPUT_FOLDER]   (assets/sounds beside this script by default)

The output is the same on every run: the only randomness is a fixed-seed noise generator.
"Music" loops without a seam: every partial and every slow swell in it completes a whole number
of cycles in the clip's length.
"""

import math
import os
import struct
import sys
import wave

RATE = 22050
TAU = 2.0 * math.pi


class Noise:
    """Deterministic white noise in [-1, 1] (a 32-bit linear congruential generator)."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def frames(seconds):
    return int(round(seconds * RATE))


def envelope(t, length, attack, decay):
    """A short linear attack, then an exponential decay with time constant `decay` seconds, with a
    5 ms fade at the very end so the clip never stops on a non-zero sample."""
    if t < 0.0 or t >= length:
        return 0.0
    rise = min(1.0, t / attack) if attack > 0.0 else 1.0
    tail = min(1.0, (length - t) / 0.005)
    return rise * math.exp(-t / decay) * tail


def sweep(start_hz, end_hz, seconds, harmonics=((1, 1.0),)):
    """A tone gliding exponentially from start_hz to end_hz; the phase is accumulated so the glide has
    no clicks. `harmonics` lists (multiple, amplitude) pairs."""
    out = []
    phase = 0.0
    n = frames(seconds)
    for i in range(n):
        t = i / RATE
        hz = start_hz * (end_hz / start_hz) ** (t / seconds)
        phase += TAU * hz / RATE
        out.append(sum(a * math.sin(k * phase) for k, a in harmonics))
    return out


def mix_into(target, source, offset_seconds=0.0, gain=1.0):
    start = frames(offset_seconds)
    needed = start + len(source)
    if len(target) < needed:
        target.extend([0.0] * (needed - len(target)))
    for i, value in enumerate(source):
        target[start + i] += value * gain
    return target


def shaped(samples, attack, decay):
    length = len(samples) / RATE
    return [s * envelope(i / RATE, length, attack, decay) for i, s in enumerate(samples)]


def note(hz, seconds, attack, decay, harmonics=((1, 1.0),)):
    return shaped(sweep(hz, hz, seconds, harmonics), attack, decay)


# [SECTION] the clips

def win():
    # C5 E5 G5 C6, each struck 0.11 s after the last and left ringing.
    bell = ((1, 1.0), (2, 0.35), (3, 0.12))
    out = []
    for index, hz in enumerate((523.25, 659.26, 783.99, 1046.50)):
        mix_into(out, note(hz, 0.45, 0.004, 0.16), index * 0.11)
    # A soft octave under the final note rounds it off.
    mix_into(out, note(523.25, 0.5, 0.01, 0.25, bell), 0.33, 0.5)
    return out


def lose():
    # A tone falling an octave, with a slowing vibrato.
    seconds = 0.9
    out = []
    phase = 0.0
    for i in range(frames(seconds)):
        t = i / RATE
        hz = 392.0 * 0.5 ** (t / seconds) * (1.0 + 0.015 * math.sin(TAU * 5.0 * t))
        phase += TAU * hz / RATE
        out.append(math.sin(phase) + 0.3 * math.sin(2 * phase) + 0.1 * math.sin(3 * phase))
    return shaped(out, 0.01, 0.45)


def click():
    return note(1800.0, 0.035, 0.001, 0.008, ((1, 1.0), (2, 0.2)))


def music():
    # Six seconds swelling from an A minor chord to an F major chord and back. Every frequency is a
    # multiple of 1/6 Hz and every swell has a period dividing 6 s, so the end meets the start.
    seconds = 6.0
    period = seconds

    def snap(hz):
        return round(hz * period) / period

    a_minor = [snap(f) for f in (110.0, 130.81, 164.81, 220.0)]
    f_major = [snap(f) for f in (87.31, 110.0, 130.81, 174.61)]
    shimmer = snap(659.26)
    out = []
    for i in range(frames(seconds)):
        t = i / RATE
        towards_f = 0.5 - 0.5 * math.cos(TAU * t / period)
        value = 0.0
        for hz in a_minor:
            value += (1.0 - towards_f) * (math.sin(TAU * hz * t) + 0.2 * math.sin(TAU * 2 * hz * t))
        for hz in f_major:
            value += towards_f * (math.sin(TAU * hz * t) + 0.2 * math.sin(TAU * 2 * hz * t))
        value += 0.25 * (0.5 - 0.5 * math.cos(TAU * t / (period / 2))) * math.sin(TAU * shimmer * t)
        out.append(value)
    return out


def shot():
    noise = Noise(7)
    tone = sweep(1400.0, 350.0, 0.16, ((1, 1.0), (3, 0.25)))
    burst = [noise.next() * math.exp(-i / (RATE * 0.012)) for i in range(len(tone))]
    return shaped([a + 0.5 * b for a, b in zip(tone, burst)], 0.002, 0.06)


def hit():
    noise = Noise(11)
    thump = sweep(160.0, 55.0, 0.14)
    crack = [noise.next() * math.exp(-i / (RATE * 0.02)) for i in range(len(thump))]
    return shaped([a + 0.6 * b for a, b in zip(thump, crack)], 0.001, 0.05)


def merge():
    seconds = 0.35
    low = sweep(440.0, 880.0, seconds, ((1, 1.0), (2, 0.2)))
    high = sweep(660.0, 1320.0, seconds, ((1, 1.0),))
    out = [(a + 0.6 * b) * (0.8 + 0.2 * math.sin(TAU * 18.0 * i / RATE)) for i, (a, b) in enumerate(zip(low, high))]
    return shaped(out, 0.01, 0.2)


def coin():
    square = ((1, 1.0), (3, 0.3), (5, 0.12))
    out = note(987.77, 0.075, 0.002, 1.0, square)
    mix_into(out, note(1318.51, 0.28, 0.002, 0.1, square), 0.07)
    return out


# Name, generator, peak level (full scale = 1).
CLIPS = (
    ("Win", win, 0.8),
    ("Lose", lose, 0.8),
    ("Click", click, 0.7),
    ("Music", music, 0.45),
    ("Shot", shot, 0.7),
    ("Hit", hit, 0.8),
    ("Merge", merge, 0.7),
    ("Coin", coin, 0.7),
)


def write(path, samples, peak):
    loudest = max(abs(s) for s in samples) or 1.0
    scale = peak * 32767.0 / loudest
    ints = [max(-32768, min(32767, int(round(s * scale)))) for s in samples]
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(struct.pack("<%dh" % len(ints), *ints))


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    folder = argv[1] if len(argv) > 1 else os.path.join(here, "..", "assets", "sounds")
    os.makedirs(folder, exist_ok=True)
    for name, make, peak in CLIPS:
        path = os.path.join(folder, name + ".wav")
        samples = make()
        write(path, samples, peak)
        print("%-6s %5.2f s %7d bytes" % (name, len(samples) / RATE, os.path.getsize(path)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
