"""Turns a parsed score into a mixed, limited stereo (or mono) buffer.

Looping pieces are rendered on a circle: whatever rings past the last sample (note
releases, reverb, echoes) is added back at the start, so the end runs into the start
exactly as it would in the middle of the piece and the loop has no seam.
"""

import math

import numpy as np

import dmath
import synth
from synth import SR


def midi_hz(n):
    return 440.0 * 2.0 ** ((n - 69) / 12.0)


class Bus:
    """A buffer that places clips linearly or wrapped around its end."""

    def __init__(self, n, channels, loop):
        self.n = n
        self.loop = loop
        self.data = np.zeros((n, channels))

    def add(self, clip, start, gains):
        """Adds a mono clip at sample `start`, once per channel with that channel's gain."""
        pos, i = start, 0
        if not self.loop:
            if pos < 0:
                clip, pos = clip[-pos:], 0
            clip = clip[:max(0, self.n - pos)]
            for ch, g in enumerate(gains):
                self.data[pos:pos + len(clip), ch] += g * clip
            return
        pos %= self.n
        while i < len(clip):
            take = min(len(clip) - i, self.n - pos)
            for ch, g in enumerate(gains):
                self.data[pos:pos + take, ch] += g * clip[i:i + take]
            i += take
            pos = 0


def pan_gains(pan, channels):
    if channels == 1:
        return [1.0]
    angle = (max(-1.0, min(1.0, pan)) + 1.0) * math.pi / 4.0
    return [math.cos(angle) * math.sqrt(2.0), math.sin(angle) * math.sqrt(2.0)]


def convolve(x, ir, loop):
    """FFT convolution; circular on loops so reverb tails wrap to the start."""
    n = len(x)
    size = n if loop else n + len(ir)
    if loop and len(ir) > n:
        ir = ir[:n]
    spectrum = np.fft.rfft(x, size) * np.fft.rfft(ir, size)
    return np.fft.irfft(spectrum, size)[:n]


def reverb_ir(rt60, predelay, damp, rng):
    """A decaying noise tail with a few early reflections; highs die `damp` times faster."""
    n = int(min(rt60 * 1.1, 4.0) * SR)
    t = synth.seconds(n)
    src = synth.noise(n, rng)
    low = synth.fft_filter(src, hi=1800.0, order=1)
    high = src - low
    tail = (low * dmath.exp(-6.91 * t / rt60) + high * dmath.exp(-6.91 * t / (rt60 * damp)))
    tail *= synth.smoothstep(t / 0.03)
    early = np.zeros(n)
    for _ in range(8):
        at = int((0.004 + 0.05 * rng.random()) * SR)
        early[at] += (rng.random() - 0.3) * 0.9
    ir = tail / math.sqrt(np.sum(tail * tail)) + early * 0.25
    pre = int(predelay * SR)
    return np.concatenate([np.zeros(pre), ir])


def apply_delay(send, beats_s, fb, loop, channels):
    """Ping-pong echoes: repeat k lands on alternating sides, each quieter and duller."""
    n = len(send)
    out = np.zeros((n, channels))
    mono = send.mean(axis=1)
    d = int(round(beats_s * SR))
    echo = mono
    for k in range(1, 7):
        echo = synth.fft_filter(echo, hi=5000.0, order=1) * fb
        if loop:
            shifted = np.roll(echo, d * k)
        else:
            shifted = np.zeros(n)
            if d * k < n:
                shifted[d * k:] = echo[:n - d * k]
        side = (k % 2) if channels == 2 else 0
        out[:, side] += shifted
    return out


def limit(x, threshold, loop):
    """Look-ahead peak limiter: the gain dips smoothly around every peak above the threshold."""
    peak = np.abs(x).max(axis=1)
    need = np.minimum(1.0, threshold / np.maximum(peak, 1e-12))
    if need.min() >= 1.0:
        return x, 1.0
    w = 256
    if loop:
        padded = np.concatenate([need[-w:], need, need[:w]])
    else:
        padded = np.concatenate([np.ones(w), need, np.ones(w)])
    windows = np.lib.stride_tricks.sliding_window_view(padded, 2 * w + 1)
    held = windows.min(axis=1)  # len n
    if loop:
        ring = np.concatenate([held[-w:], held, held[:w]])
    else:
        ring = np.pad(held, w, mode="edge")  # ones here would let a peak near either end through
    c = np.concatenate([[0.0], np.cumsum(ring)])
    # Every sample of the averaging window around a peak is already held at or below
    # that peak's need, so the average never lets the peak through.
    gain = (c[2 * w + 1:] - c[:-2 * w - 1]) / (2 * w + 1)
    return x * gain[:, None], float(gain.min())


def render(score):
    s = score.settings
    tempo = s.get("tempo", 120.0)
    spb = 60.0 / tempo
    loop = s.get("loop", False)
    channels = int(s.get("channels", 2))
    rng = np.random.default_rng(int(s.get("seed", 1)))
    body = int(round(float(score.length) * spb * SR))
    n = body if loop else body + int(s.get("tail", 1.0) * SR)

    dry = Bus(n, channels, loop)
    rev_send = Bus(n, channels, loop)
    dly_send = Bus(n, channels, loop)
    for e in sorted(score.events, key=lambda e: (e.beat, e.inst, str(e.notes))):
        kind, params = score.instruments[e.inst]
        for start, clip, pan in voice_clips(e, kind, params, spb, rng):
            gains = pan_gains(pan, channels)
            gain = params.get("gain", 0.5)
            dry.add(clip * gain, start, gains)
            if params.get("rev", synth.COMMON["rev"]):
                rev_send.add(clip * gain * params.get("rev", synth.COMMON["rev"]), start, gains)
            if params.get("dly", 0.0):
                dly_send.add(clip * gain * params["dly"], start, gains)

    mix = dry.data
    rv = s.get("reverb")
    if rv:
        ir_rng = np.random.default_rng(int(s.get("seed", 1)) + 1000)
        irs = [reverb_ir(rv.get("rt", 2.0), rv.get("predelay", 0.02), rv.get("damp", 0.5), ir_rng)
               for _ in range(channels)]
        src = rev_send.data
        for ch in range(channels):
            other = src[:, 1 - ch] if channels == 2 else src[:, 0]
            feed = 0.7 * src[:, ch] + 0.3 * other
            mix[:, ch] += convolve(feed, irs[ch], loop) * rv.get("mix", 1.0)
    dl = s.get("delay")
    if dl:
        mix += apply_delay(dly_send.data, dl.get("beats", 0.75) * spb, dl.get("fb", 0.35), loop, channels)

    master = s.get("master", {})
    if master.get("hp", 0.0):
        for ch in range(channels):
            mix[:, ch] = synth.fft_filter(mix[:, ch], lo=master["hp"], order=2) if loop else mix[:, ch]
    rms = math.sqrt(float(np.mean(mix * mix)))
    if "rms" in master:
        mix *= 10.0 ** (master["rms"] / 20.0) / max(rms, 1e-9)
    else:
        mix *= 10.0 ** (master.get("peak", -1.0) / 20.0) / max(float(np.abs(mix).max()), 1e-9)
    mix, min_gain = limit(mix, 10.0 ** (master.get("peak", -1.0) / 20.0), loop)
    if not loop:
        mix = fade_out(mix, s.get("fade", 0.25))
    return mix, min_gain


def fade_out(mix, fade_s):
    """Ends a one-shot smoothly: a gentle fade over its last moments, near-silence trimmed off."""
    loud = np.nonzero(np.abs(mix).max(axis=1) > 10.0 ** (-70.0 / 20.0))[0]
    end = min(len(mix), int(loud[-1]) + 1 + int(0.01 * SR)) if len(loud) else len(mix)
    mix = mix[:end].copy()
    fade = min(end, int(fade_s * SR))
    mix[end - fade:] *= (1.0 - synth.smoothstep(np.arange(fade) / fade))[:, None]
    return mix


def voice_clips(e, kind, params, spb, rng):
    """Yields (start sample, mono clip, pan) for one score event, rolls and chords expanded."""
    human = params.get("human", synth.COMMON["human"])
    humvel = params.get("humvel", synth.COMMON["humvel"])
    pan = params.get("pan", 0.0)
    hits = [(e.beat, e.beats, e.vel)]
    if e.roll:
        count = max(1, int(e.beats / e.roll))
        end = e.vel_end if e.vel_end is not None else e.vel
        hits = [(e.beat + i * e.roll, e.roll, e.vel + (end - e.vel) * i / max(1, count - 1))
                for i in range(count)]
    for beat, beats, vel in hits:
        for note in e.notes:
            jitter = (rng.random() * 2.0 - 1.0) * human
            v = max(0.05, min(1.0, vel * (1.0 + (rng.random() * 2.0 - 1.0) * humvel)))
            start = int(round((float(beat) * spb + jitter) * SR))
            if kind == "kit":
                drum_params = dict(params)
                clip = synth.drum(note, v, drum_params, rng) * params.get(note, 1.0)
                yield start, clip, params.get("pan_" + note, synth.DRUM_PAN.get(note, 0.0))
                continue
            fn, defaults = synth.INSTRUMENTS[kind]
            p = dict(synth.COMMON)
            p.update(defaults)
            p.update(params)
            shift = int(p["oct"]) * 12
            f0 = midi_hz(note + shift)
            f1 = midi_hz(e.glide_to + shift) if e.glide_to is not None else f0
            hold = float(beats) * spb * p["gate"]
            yield start, fn(f0, f1, hold, v, p, rng), pan
