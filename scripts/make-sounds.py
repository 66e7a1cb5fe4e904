#!/usr/bin/env python3
"""Writes the program's own short event sounds (simple synthesised tones)
into data/. Run again only to change them; the files are kept in git."""
import math
import struct
import wave
from pathlib import Path

RATE = 22050


def tone(freqs, ms, volume=0.35):
    """A sequence of notes (Hz, 0 for silence) of ms milliseconds each, with a
    short fade in and out so nothing clicks."""
    out = []
    n = int(RATE * ms / 1000)
    fade = int(RATE * 0.008)
    for f in freqs:
        for i in range(n):
            env = min(1.0, i / fade, (n - 1 - i) / fade) if fade else 1.0
            v = math.sin(2 * math.pi * f * i / RATE) if f else 0.0
            out.append(int(128 + 127 * volume * env * v))
    return bytes(out)


SOUNDS = {
    "KOVT_on.wav": tone([660, 880], 90),
    "KOVT_off.wav": tone([880, 660], 90),
    "rep_saved.wav": tone([523, 659, 784], 80),
    "MH_detected.wav": tone([988, 0, 988, 0, 988], 70, 0.45),
    "MH_detected_KOVT.wav": tone([1175, 0, 1175, 0, 1175], 70, 0.45),
    "rep_ready_to_save.wav": tone([784, 988], 120),
    "rep_save_skipped.wav": tone([494, 392], 140),
    "Spec_detected.wav": tone([740, 0, 740], 90),
}


def main():
    data = Path(__file__).resolve().parent.parent / "data"
    for name, frames in SOUNDS.items():
        with wave.open(str(data / name), "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(1)
            w.setframerate(RATE)
            w.writeframes(frames)


if __name__ == "__main__":
    main()
