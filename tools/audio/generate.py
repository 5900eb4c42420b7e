#!/usr/bin/env python3
"""Renders every score in tools/audio/scores/ into assets/ResAudio/ (WAV, or MP3/OGG through ffmpeg).

Usage: /usr/bin/python3 tools/audio/generate.py [--only NAME ...] [--check]
Same sources, numpy and ffmpeg give the same bytes on every run.
"""

import argparse
import glob
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import render  # noqa: E402
import score as score_mod  # noqa: E402
from synth import SR  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "assets", "ResAudio")
SCORES = os.path.join(HERE, "scores")

# Everything that could stamp a version, a date or a random serial into the file is off.
BITEXACT = ["-bitexact", "-map_metadata", "-1", "-fflags", "+bitexact", "-flags:a", "+bitexact"]


def write_wav(path, mix):
    pcm = np.clip(np.round(mix * 32767.0), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(mix.shape[1])
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())


def encode(wav_path, out_path, channels, enc):
    ext = os.path.splitext(out_path)[1].lower()
    if ext == ".mp3":
        codec = ["-c:a", "libmp3lame", "-b:a", str(enc.get("bitrate", "96k")), "-compression_level", "2",
                 "-id3v2_version", "0", "-write_id3v1", "0"]
    elif ext == ".ogg":
        codec = ["-c:a", "libvorbis", "-q:a", str(enc.get("quality", 4))]
    else:
        raise SystemExit(f"audio: no encoder for {out_path}")
    tmp = out_path + ".part" + ext
    cmd = (["ffmpeg", "-nostdin", "-y", "-hide_banner", "-loglevel", "error", "-i", wav_path]
           + BITEXACT + ["-ac", str(channels), "-ar", str(SR)] + codec + [tmp])
    subprocess.run(cmd, check=True)
    os.replace(tmp, out_path)


# Samples of the loop's own end put before its start (and of its start after its end) for
# the encoder, so it codes the seam as it codes the middle of the piece; the gapless header
# then tells the decoder to drop them again.
LOOP_GUARD = 2048


def _crc16(data):
    crc = 0
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def widen_gapless_trim(path, extra):
    """Adds `extra` samples to the encoder delay and the padding of the mp3's LAME header."""
    data = bytearray(open(path, "rb").read())
    frame = data.find(b"\xff\xfb")
    tag = max(data.find(b"Info", frame, frame + 64), data.find(b"Xing", frame, frame + 64))
    if frame < 0 or tag < 0:
        raise SystemExit(f"audio: {path}: no Info header to mark the loop trim")
    flags = int.from_bytes(data[tag + 4:tag + 8], "big")
    lame = tag + 8 + 4 * bool(flags & 1) + 4 * bool(flags & 2) + 100 * bool(flags & 4) + 4 * bool(flags & 8)
    at = lame + 21
    packed = int.from_bytes(data[at:at + 3], "big")
    delay, pad = (packed >> 12) + extra, (packed & 0xFFF) + extra
    if delay > 0xFFF or pad > 0xFFF:
        raise SystemExit(f"audio: {path}: loop trim does not fit the header")
    data[at:at + 3] = ((delay << 12) | pad).to_bytes(3, "big")
    crc_at = lame + 34
    if crc_at - frame != 190:
        raise SystemExit(f"audio: {path}: unexpected header layout")
    data[crc_at:crc_at + 2] = _crc16(data[frame:crc_at]).to_bytes(2, "big")
    with open(path, "wb") as f:
        f.write(data)


def check_seam(path, mix):
    """Decodes the loop and fails unless its seam is coded as faithfully as the rest of it."""
    raw = subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-i", path, "-f", "f32le", "-ac",
                          str(mix.shape[1]), "-"], capture_output=True, check=True).stdout
    got = np.frombuffer(raw, dtype="<f4").reshape(-1, mix.shape[1]).astype(np.float64)
    if len(got) != len(mix):
        raise SystemExit(f"audio: {path}: decodes to {len(got)} samples, rendered {len(mix)}")
    # Windows of 4096 samples laid so that one is centred on the seam; a note starting on
    # the downbeat codes a little worse than sustained music, so the bar is the worst other window.
    w = 2048
    err = np.roll(got - mix, w, axis=0)
    count = len(err) // (2 * w)
    per = np.sqrt(np.mean(err[:count * 2 * w].reshape(count, 2 * w, -1) ** 2, axis=(1, 2)))
    seam_rms, whole_rms = float(per[0]), float(per[1:].max())
    if seam_rms > whole_rms:
        raise SystemExit(f"audio: {path}: coding error at the loop seam {seam_rms:.5f}, "
                         f"at most {whole_rms:.5f} elsewhere")
    return seam_rms, whole_rms


def build(path, tmpdir):
    sc = score_mod.load(path)
    name = sc.settings.get("output")
    if not name:
        raise SystemExit(f"{path}: no output line")
    mix, min_gain = render.render(sc)
    out_path = os.path.join(OUT, name)
    channels = mix.shape[1]
    if name.lower().endswith(".wav"):
        write_wav(out_path, mix)
    else:
        wav_path = os.path.join(tmpdir, "render.wav")
        looped_mp3 = sc.settings.get("loop") and name.lower().endswith(".mp3")
        if looped_mp3:
            write_wav(wav_path, np.concatenate([mix[-LOOP_GUARD:], mix, mix[:LOOP_GUARD]]))
        else:
            write_wav(wav_path, mix)
        encode(wav_path, out_path, channels, sc.settings.get("encode", {}))
        if looped_mp3:
            widen_gapless_trim(out_path, LOOP_GUARD)
            check_seam(out_path, mix)
    peak = float(np.abs(mix).max())
    rms = float(np.sqrt(np.mean(mix * mix)))
    print(f"audio: {name}: {len(mix) / SR:.2f} s, {channels} ch, peak {20 * np.log10(peak):.1f} dBFS, "
          f"rms {20 * np.log10(rms):.1f} dBFS, limiter {20 * np.log10(min_gain):.1f} dB, "
          f"{os.path.getsize(out_path) // 1024} KiB", file=sys.stderr)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--only", nargs="*", help="score file stems to render")
    ap.add_argument("--check", action="store_true", help="run check.py on the results")
    args = ap.parse_args()
    os.makedirs(OUT, exist_ok=True)
    paths = sorted(glob.glob(os.path.join(SCORES, "*.score")))
    if args.only:
        paths = [p for p in paths if os.path.splitext(os.path.basename(p))[0] in args.only]
    with tempfile.TemporaryDirectory() as tmpdir:
        for p in paths:
            try:
                build(p, tmpdir)
            except score_mod.ScoreError as e:
                raise SystemExit(f"audio: {e}") from None
    if args.check:
        subprocess.run([sys.executable, os.path.join(HERE, "check.py")], check=True)


if __name__ == "__main__":
    main()
