#!/usr/bin/env python3
"""Decodes every file in assets/ResAudio/ and reports what a listener would notice.

For each file: length, channels, peak, RMS and integrated loudness (EBU R128, through
ffmpeg). For looping music also the seam: the jump from the last decoded sample to the
first, set against the sample-to-sample steps around it (a click shows as a jump far above
them; a note starting on the downbeat may match them), decoded both by ffmpeg and by libmpg123, the decoder the game's mixer uses.
With --png PATH it draws the waveforms, the seams and spectrograms into one picture.

Usage: /usr/bin/python3 tools/audio/check.py [--png /tmp/audio.png]
Exits non-zero when a file clips, a loop clicks or is shorter than 40 s.
"""

import argparse
import ctypes
import ctypes.util
import glob
import os
import re
import subprocess
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
AUDIO = os.path.join(ROOT, "assets", "ResAudio")
SR = 44100


def decode_ffmpeg(path):
    probe = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                            "stream=channels", "-of", "csv=p=0", path], capture_output=True, text=True,
                           check=True)
    ch = int(probe.stdout.strip())
    raw = subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-i", path, "-f", "f32le", "-ac", str(ch),
                          "-ar", str(SR), "-"], capture_output=True, check=True).stdout
    return np.frombuffer(raw, dtype="<f4").reshape(-1, ch).astype(np.float64)


def loudness(path):
    err = subprocess.run(["ffmpeg", "-nostdin", "-hide_banner", "-i", path, "-af", "ebur128", "-f", "null",
                          "-"], capture_output=True, text=True).stderr
    m = re.findall(r"I:\s+(-?[\d.]+) LUFS", err)
    return float(m[-1]) if m else float("nan")


class Mpg123:
    """Just enough of libmpg123 to decode a file to float samples with its gapless trimming."""

    def __init__(self):
        name = ctypes.util.find_library("mpg123")
        self.lib = ctypes.CDLL(name) if name else None
        if self.lib:
            self.lib.mpg123_init()
            self.lib.mpg123_new.restype = ctypes.c_void_p
            self.lib.mpg123_new.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_int)]
            for fn in ("mpg123_open", "mpg123_read", "mpg123_close", "mpg123_delete", "mpg123_getformat",
                       "mpg123_format_none", "mpg123_format", "mpg123_param"):
                getattr(self.lib, fn).argtypes = None
            self.lib.mpg123_open.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
            self.lib.mpg123_read.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_size_t,
                                             ctypes.POINTER(ctypes.c_size_t)]
            self.lib.mpg123_getformat.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_long),
                                                  ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
            self.lib.mpg123_close.argtypes = [ctypes.c_void_p]
            self.lib.mpg123_delete.argtypes = [ctypes.c_void_p]

    def decode(self, path):
        if not self.lib:
            return None
        err = ctypes.c_int(0)
        h = self.lib.mpg123_new(None, ctypes.byref(err))
        if self.lib.mpg123_open(h, path.encode()) != 0:
            return None
        rate, ch, enc = ctypes.c_long(), ctypes.c_int(), ctypes.c_int()
        self.lib.mpg123_getformat(h, ctypes.byref(rate), ctypes.byref(ch), ctypes.byref(enc))
        chunks, buf, done = [], ctypes.create_string_buffer(1 << 16), ctypes.c_size_t(0)
        while True:
            rc = self.lib.mpg123_read(h, buf, len(buf), ctypes.byref(done))
            chunks.append(buf.raw[:done.value])
            if rc != 0 and rc != -10:  # -10: new format, keep reading
                break
        self.lib.mpg123_close(h)
        self.lib.mpg123_delete(h)
        data = b"".join(chunks)
        if enc.value != 0xD0:  # MPG123_ENC_SIGNED_16
            return None
        return np.frombuffer(data, dtype="<i2").reshape(-1, ch.value).astype(np.float64) / 32768.0


def seam(x):
    """(jump across the wrap, largest step among the 4000 samples around it), worst channel."""
    w = 2000
    ring = np.concatenate([x[-w:], x[:w]])
    steps = np.abs(np.diff(ring, axis=0))
    jump = steps[w - 1]
    around = np.delete(steps, w - 1, axis=0).max(axis=0)
    i = int(np.argmax(jump / np.maximum(around, 1e-9)))
    return float(jump[i]), float(around[i])


def envelope_plot(draw, x, box, colour):
    x0, y0, x1, y1 = box
    width, mid, half = x1 - x0, (y0 + y1) // 2, (y1 - y0) // 2
    mono = x.mean(axis=1)
    cols = np.array_split(mono, width)
    for i, c in enumerate(cols):
        if len(c):
            draw.line([(x0 + i, mid - int(c.max() * half)), (x0 + i, mid - int(c.min() * half))], fill=colour)
    draw.line([(x0, mid), (x1, mid)], fill=(80, 80, 80))


def spectrogram(x, width, height):
    mono = x.mean(axis=1)
    hop = max(256, len(mono) // width)
    win = np.hanning(2048)
    cols = []
    for i in range(width):
        seg = mono[i * hop:i * hop + 2048]
        if len(seg) < 2048:
            seg = np.pad(seg, (0, 2048 - len(seg)))
        cols.append(np.abs(np.fft.rfft(seg * win))[:1024])
    s = 20 * np.log10(np.array(cols).T + 1e-9)
    s = np.clip((s - s.max() + 80) / 80, 0, 1)
    # Rows on a log scale from 40 Hz to 11 kHz, low notes at the bottom.
    bins = np.geomspace(40.0, 11000.0, height) * 2048 / SR
    return (s[bins.astype(int)][::-1] * 255).astype(np.uint8)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--png", help="write waveforms, seams and spectrograms here")
    args = ap.parse_args()
    mpg = Mpg123()
    files = sorted(glob.glob(os.path.join(AUDIO, "*")))
    problems, rows = [], []
    total = 0
    for path in files:
        name = os.path.basename(path)
        total += os.path.getsize(path)
        x = decode_ffmpeg(path)
        peak = float(np.abs(x).max())
        rms = float(np.sqrt(np.mean(x * x)))
        lufs = loudness(path)
        line = (f"{name:34s} {len(x) / SR:6.2f} s {x.shape[1]} ch  peak {20 * np.log10(peak):5.1f} dBFS  "
                f"rms {20 * np.log10(rms):5.1f}  {lufs:6.1f} LUFS  {os.path.getsize(path) // 1024:4d} KiB")
        if peak >= 0.999:
            problems.append(f"{name}: clips")
        looped = name.startswith("bgm_")
        if looped:
            jump, around = seam(x)
            line += f"\n{'':34s} seam (ffmpeg)  jump {jump:.4f}, steps around it up to {around:.4f}"
            if jump > 2.0 * around:
                problems.append(f"{name}: the loop seam jumps more than any step around it")
            if len(x) < 40 * SR:
                problems.append(f"{name}: shorter than 40 s")
            y = mpg.decode(path)
            if y is not None:
                jump2, around2 = seam(y)
                line += (f"\n{'':34s} seam (mpg123) jump {jump2:.4f}, steps around it up to {around2:.4f}, "
                         f"{len(y)} samples (ffmpeg {len(x)})")
                if jump2 > 2.0 * around2 or len(y) != len(x):
                    problems.append(f"{name}: mpg123 decodes a different loop")
        print(line)
        rows.append((name, x, looped))
    print(f"total {total / 1e6:.2f} MB in {len(files)} files")
    if args.png:
        draw_png(args.png, rows)
        print(f"wrote {args.png}")
    for p in problems:
        print("PROBLEM:", p, file=sys.stderr)
    sys.exit(1 if problems else 0)


def draw_png(path, rows):
    from PIL import Image, ImageDraw

    w, h = 1500, 120
    img = Image.new("RGB", (w, h * len(rows)), (16, 16, 20))
    d = ImageDraw.Draw(img)
    for r, (name, x, looped) in enumerate(rows):
        top = r * h
        d.text((6, top + 4), name, fill=(230, 230, 230))
        if looped:
            spectrum = Image.fromarray(spectrogram(x, 600, h - 20), "L").convert("RGB")
            img.paste(spectrum, (860, top + 16))
            envelope_plot(d, x, (240, top + 16, 840, top + h - 4), (90, 170, 255))
            # Seam: 300 samples before the end and 300 after the start, joined as the loop plays them.
            joined = np.concatenate([x[-300:], x[:300]])
            envelope_plot(d, joined, (6, top + 40, 230, top + h - 4), (255, 200, 80))
            d.line([(118, top + 40), (118, top + h - 4)], fill=(200, 60, 60))
        else:
            envelope_plot(d, x, (240, top + 16, 1490, top + h - 4), (120, 230, 140))
        d.line([(0, top + h - 1), (w, top + h - 1)], fill=(60, 60, 60))
    img.save(path)


if __name__ == "__main__":
    main()
