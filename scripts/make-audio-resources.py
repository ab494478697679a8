#!/usr/bin/env python3
"""Writes the application's message sounds (Resources/sent.caf and
Resources/sendplugin.caf: short tones, 16-bit little-endian PCM in CAF files)
and the audio test fixture (tests/Platform/Audio/Fixtures/voice.wav: 0.6 s of a
speech-like sound, 8 kHz mono 16-bit PCM). The output is deterministic."""
import math
import os
import struct
import sys


def tone(rate, parts, amplitude=0.35):
    """parts: (seconds, frequency) pieces, each faded in and out over 5 ms."""
    samples = []
    for seconds, frequency in parts:
        n = int(rate * seconds)
        fade = max(1, int(rate * 0.005))
        for i in range(n):
            envelope = min(1.0, i / fade, (n - 1 - i) / fade)
            samples.append(int(round(amplitude * envelope * 32767 * math.sin(2 * math.pi * frequency * i / rate))))
    return samples


def speech_like(rate, seconds):
    """A gliding fundamental with two formant-like partials under a syllable envelope."""
    samples = []
    n = int(rate * seconds)
    phase = 0.0
    for i in range(n):
        t = i / rate
        f0 = 140 + 40 * math.sin(2 * math.pi * 1.7 * t)
        phase += 2 * math.pi * f0 / rate
        syllable = abs(math.sin(math.pi * 4 * t))
        value = 0.5 * math.sin(phase) + 0.3 * math.sin(5 * phase) + 0.15 * math.sin(11 * phase)
        samples.append(int(round(0.6 * syllable * value * 32767)))
    return samples


def caf(rate, samples):
    data = b"".join(struct.pack("<h", s) for s in samples)
    desc = struct.pack(">dIIIIII", float(rate), 0x6C70636D, 2, 2, 1, 1, 16)  # 'lpcm', little-endian integers
    return (b"caff" + struct.pack(">HH", 1, 0) + b"desc" + struct.pack(">q", len(desc)) + desc +
            b"data" + struct.pack(">q", 4 + len(data)) + struct.pack(">I", 0) + data)


def wav(rate, samples):
    data = b"".join(struct.pack("<h", s) for s in samples)
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate * 2, 2, 16)
    return (b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(data)) + b"WAVE" + b"fmt " +
            struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    outputs = {
        "Resources/sent.caf": caf(22050, tone(22050, [(0.08, 1046.5), (0.12, 1568.0)])),
        "Resources/sendplugin.caf": caf(22050, tone(22050, [(0.10, 784.0), (0.10, 1046.5), (0.10, 784.0)])),
        "tests/Platform/Audio/Fixtures/voice.wav": wav(8000, speech_like(8000, 0.6)),
    }
    for relative, content in outputs.items():
        with open(os.path.join(root, relative), "wb") as f:
            f.write(content)
        print(relative, len(content), "bytes", file=sys.stderr)


if __name__ == "__main__":
    main()
