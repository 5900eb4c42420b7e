"""Instruments and drums: additive, FM and noise voices rendered note by note into numpy arrays.

Every voice takes (f0, f1, hold, vel, p, rng): start and end pitch in Hz (equal unless the
note glides), the held time in seconds, velocity 0..1, the instrument's parameters and a
seeded generator; it returns a mono float64 array that includes the release tail.
"""

import math

import numpy as np

import dmath

SR = 44100
NYQUIST_GUARD = 17000.0  # highest partial we synthesise; the mp3 encoder cuts above anyway


def seconds(n):
    return np.arange(n, dtype=np.float64) / SR


def smoothstep(u):
    u = np.clip(u, 0.0, 1.0)
    return u * u * (3.0 - 2.0 * u)


def adsr(hold, p, n_total=None):
    """Attack/decay/sustain while held, then a smooth release from wherever the level is."""
    a, d, s, r = max(p["attack"], 0.002), max(p["decay"], 0.001), p["sustain"], max(p["release"], 0.005)
    nh = max(1, int(round(hold * SR)))
    nr = int(round(r * SR))
    n = n_total if n_total is not None else nh + nr
    t = seconds(n)
    env = np.where(t < a, t / a, s + (1.0 - s) * dmath.exp(-(t - a) / d))
    level = env[min(nh, n) - 1]
    rel = level * (1.0 - smoothstep((t - hold) / r))
    return np.where(t < hold, env, rel)


def pitch_track(n, f0, f1, hold, p, rng):
    """Frequency per sample: glide f0 -> f1 over the held time, scoop at the onset, delayed vibrato."""
    t = seconds(n)
    f = np.full(n, float(f0))
    if f1 != f0:
        gt = p.get("glidetime", 0.0) or hold
        f = f0 * dmath.exp(math.log(f1 / f0) * np.clip(t / gt, 0.0, 1.0))
    scoop = p.get("scoop", 0.0)
    if scoop:
        f = f * dmath.exp(math.log(2.0) * scoop / 1200.0 * (1.0 - smoothstep(t / 0.06)))
    depth = p.get("vibd", 0.0)
    if depth:
        ramp = smoothstep((t - p.get("vibdelay", 0.0)) / 0.3)
        f = f * (1.0 + depth * ramp * dmath.sin(dmath.TWO_PI * p.get("vib", 5.0) * t + rng.random() * 6.28))
    return f


def phase_of(freq, start=0.0):
    return start + dmath.TWO_PI * np.cumsum(freq) / SR


def harmonics(phase, amp_of_k, count):
    """Sum of amp_of_k(k) * sin(k * phase) for k = 1..count, by the Chebyshev recurrence."""
    s_prev = np.zeros_like(phase)
    s_k = dmath.sin(phase)
    two_c = 2.0 * dmath.cos(phase)
    out = np.zeros_like(phase)
    for k in range(1, count + 1):
        a = amp_of_k(k)
        if a is not None:
            out += a * s_k
        s_prev, s_k = s_k, two_c * s_k - s_prev
    return out


def partial_count(fmax, limit=40):
    return max(1, min(limit, int(NYQUIST_GUARD / max(fmax, 20.0))))


def fft_filter(x, lo=0.0, hi=0.0, order=2):
    """Butterworth-shaped band limit applied in the frequency domain (zero phase)."""
    n = len(x)
    spectrum = np.fft.rfft(x)
    f = np.fft.rfftfreq(n, 1.0 / SR)
    gain = np.ones_like(f)
    if lo > 0:
        with np.errstate(divide="ignore"):
            ratio = np.where(f > 0, lo / np.maximum(f, 1e-9), 1e9)
        gain /= 1.0 + _ipow(ratio, 2 * order)
    if hi > 0:
        gain /= 1.0 + _ipow(f / hi, 2 * order)
    return np.fft.irfft(spectrum * gain, n)


def _ipow(x, k):
    out = np.ones_like(x)
    for _ in range(k):
        out = out * x
    return np.minimum(out, 1e30)


def noise(n, rng):
    return rng.random(n) * 2.0 - 1.0


# ---------------------------------------------------------------- pitched voices


def _voices(f0, f1, hold, vel, p, rng, one):
    """Ensemble: `voices` copies of `one` detuned symmetrically by `detune` cents."""
    count = int(p.get("voices", 1))
    if count <= 1:
        return one(f0, f1, hold, vel, p, rng)
    spread = p.get("detune", 8.0)
    out = None
    for i in range(count):
        cents = spread * (2.0 * i / (count - 1) - 1.0)
        m = 2.0 ** (cents / 1200.0)
        v = one(f0 * m, f1 * m, hold, vel, p, rng)
        out = v if out is None else out[:len(v)] + v[:len(out)]
    return out / math.sqrt(count)


def brass(f0, f1, hold, vel, p, rng):
    def one(f0, f1, hold, vel, p, rng):
        env = adsr(hold, p)
        n = len(env)
        f = pitch_track(n, f0, f1, hold, p, rng)
        bright = p["bright"] * (0.6 + 0.4 * vel) * (0.55 + 0.45 * env)
        state = {"b": np.ones(n)}

        def amp(k):
            a = state["b"] / k
            state["b"] = state["b"] * bright
            return a

        return harmonics(phase_of(f, rng.random() * 6.28), amp, partial_count(max(f0, f1))) * env
    return _voices(f0, f1, hold, vel, p, rng, one)


def strings(f0, f1, hold, vel, p, rng):
    def one(f0, f1, hold, vel, p, rng):
        env = adsr(hold, p)
        n = len(env)
        local = dict(p, vib=p.get("vib", 5.3) * (0.92 + 0.16 * rng.random()))
        f = pitch_track(n, f0, f1, hold, local, rng)
        b = p["bright"] * (0.8 + 0.2 * vel)
        amps = [b ** (k - 1) / k for k in range(1, 41)]
        return harmonics(phase_of(f, rng.random() * 6.28), lambda k: amps[k - 1],
                         partial_count(max(f0, f1))) * env
    return _voices(f0, f1, hold, vel, p, rng, one)


def organ(f0, f1, hold, vel, p, rng):
    drawbars = {1: 1.0, 2: 0.6, 3: 0.35, 4: 0.3, 6: 0.12, 8: 0.1}

    def one(f0, f1, hold, vel, p, rng):
        env = adsr(hold, p)
        n = len(env)
        f = pitch_track(n, f0, f1, hold, p, rng)
        count = min(8, partial_count(max(f0, f1)))
        out = harmonics(phase_of(f, rng.random() * 6.28), lambda k: drawbars.get(k), count)
        trem = 1.0 + p.get("trem", 0.08) * dmath.sin(dmath.TWO_PI * 5.7 * seconds(n) + rng.random() * 6.28)
        return out * env * trem
    return _voices(f0, f1, hold, vel, p, rng, one)


def flute(f0, f1, hold, vel, p, rng):
    env = adsr(hold, p)
    n = len(env)
    f = pitch_track(n, f0, f1, hold, p, rng)
    b = p["bright"] * (0.7 + 0.3 * vel)
    amps = [1.0, 0.45 * b, 0.2 * b * b, 0.08 * b ** 3, 0.04 * b ** 4, 0.02 * b ** 5]
    count = min(len(amps), partial_count(max(f0, f1)))
    tone = harmonics(phase_of(f, rng.random() * 6.28), lambda k: amps[k - 1], count)
    breath = fft_filter(noise(n, rng), lo=1200.0, hi=7000.0) * p.get("breath", 0.12)
    chiff = smoothstep(1.0 - seconds(n) / 0.08) * 2.0 + 1.0  # a puff of air at the onset
    return (tone + breath * chiff) * env


VOWELS = {
    "ah": [(800.0, 1.0, 110.0), (1150.0, 0.5, 120.0), (2900.0, 0.12, 170.0), (3900.0, 0.05, 220.0)],
    "oo": [(350.0, 1.0, 70.0), (640.0, 0.35, 90.0), (2400.0, 0.04, 160.0)],
    "eh": [(500.0, 1.0, 80.0), (1750.0, 0.45, 120.0), (2500.0, 0.2, 160.0)],
    "mm": [(260.0, 1.0, 70.0), (1000.0, 0.08, 150.0)],
}


def choir(f0, f1, hold, vel, p, rng):
    formants = VOWELS[p.get("vowel", "ah")]

    def weight(freq):
        w = 0.015
        for centre, amp, width in formants:
            d = (freq - centre) / (width * 2.0)
            w += amp * math.exp(-d * d)
        return w

    def one(f0, f1, hold, vel, p, rng):
        env = adsr(hold, p)
        n = len(env)
        local = dict(p, vib=p.get("vib", 5.0) * (0.9 + 0.2 * rng.random()))
        f = pitch_track(n, f0, f1, hold, local, rng)
        fm = 0.5 * (f0 + f1)
        count = partial_count(max(f0, f1), limit=int(5500.0 / max(fm, 50.0)) + 1)
        amps = [weight(k * fm) for k in range(1, count + 1)]
        return harmonics(phase_of(f, rng.random() * 6.28), lambda k: amps[k - 1], count) * env
    out = _voices(f0, f1, hold, vel, p, rng, one)
    breath = fft_filter(noise(len(out), rng), lo=600.0, hi=4000.0) * p.get("breath", 0.03)
    return out + breath * adsr(hold, p, len(out))


def pluck(f0, f1, hold, vel, p, rng):
    """Plucked string: every partial decays on its own, the higher the faster."""
    ring = p["ring"]
    damp = p.get("damp", 0.0)
    length = hold + 0.08 if damp else ring * 4.0
    n = int(round(min(length, 6.0) * SR))
    t = seconds(n)
    f = pitch_track(n, f0, f1, hold, p, rng)
    base = dmath.exp(-t / ring)
    step = dmath.exp(-t * p.get("hdecay", 2.0))
    b = p["bright"] * (0.6 + 0.4 * vel)
    power = p.get("tilt", 1.3)
    state = {"e": base.copy()}

    def amp(k):
        a = state["e"] * (b ** (k - 1)) / k ** power
        state["e"] = state["e"] * step
        return a

    out = harmonics(phase_of(f, 0.0), amp, partial_count(max(f0, f1), limit=30))
    out *= np.clip(t / 0.003, 0.0, 1.0)
    if damp:
        out *= 1.0 - smoothstep((t - hold) / 0.08)
    return out


PARTIALS = {
    # (frequency ratio, amplitude, decay in seconds at ring=1)
    "church": [(0.5, 0.55, 4.0), (1.0, 1.0, 3.0), (1.19, 0.6, 2.3), (1.5, 0.35, 1.8), (2.0, 0.5, 1.6),
               (2.52, 0.22, 1.2), (2.98, 0.18, 1.0), (4.06, 0.1, 0.7), (5.4, 0.05, 0.45)],
    # A bell cast with a major third instead of the minor one, for bright keys.
    "major": [(0.5, 0.5, 4.0), (1.0, 1.0, 3.0), (1.26, 0.5, 2.3), (1.5, 0.35, 1.8), (2.0, 0.5, 1.6),
              (2.52, 0.18, 1.2), (3.0, 0.18, 1.0), (4.0, 0.1, 0.7)],
    "glock": [(1.0, 1.0, 1.0), (2.76, 0.35, 0.35), (5.40, 0.16, 0.14), (8.93, 0.06, 0.07)],
    "celesta": [(1.0, 1.0, 1.0), (2.0, 0.18, 0.3), (3.0, 0.08, 0.2), (4.0, 0.12, 0.12)],
    "metal": [(1.0, 0.8, 0.5), (1.41, 0.6, 0.42), (1.73, 0.55, 0.35), (2.24, 0.5, 0.3), (2.65, 0.4, 0.26),
              (3.16, 0.35, 0.22), (3.61, 0.3, 0.18), (4.12, 0.25, 0.15), (5.1, 0.2, 0.1), (6.2, 0.15, 0.08)],
    "timpani": [(1.0, 1.0, 1.3), (1.5, 0.5, 0.9), (1.98, 0.35, 0.7), (2.44, 0.2, 0.5), (2.9, 0.12, 0.4)],
}


def bell(f0, f1, hold, vel, p, rng):
    """Inharmonic struck partials (bells, glockenspiel, timpani, clanging metal)."""
    table = PARTIALS[p.get("kind", "church")]
    ring = p["ring"]
    longest = max(d for _, _, d in table) * ring
    n = int(round(min(longest * 5.0, 8.0) * SR))
    t = seconds(n)
    b = p["bright"] * (0.5 + 0.5 * vel)
    drop = p.get("drop", 0.0)  # a struck membrane starts slightly sharp
    bend = 1.0 + drop * dmath.exp(-t / 0.04) if drop else 1.0
    out = np.zeros(n)
    for i, (ratio, amp, decay) in enumerate(table):
        freq = f0 * ratio
        if freq > NYQUIST_GUARD:
            break
        ph = phase_of(np.full(n, freq) * bend, rng.random() * 6.28)
        beat = 1.0 + p.get("beat", 0.0) * dmath.sin(dmath.TWO_PI * (0.4 + 0.3 * i) * t)
        out += amp * (b ** i) * dmath.sin(ph) * dmath.exp(-t / (decay * ring)) * beat
    strike = fft_filter(noise(n, rng), lo=200.0, hi=p.get("strikehi", 5000.0)) * dmath.exp(-t / 0.012)
    out += strike * p.get("strike", 0.15)
    out *= np.clip(t / 0.0015, 0.0, 1.0)
    return out


def bass(f0, f1, hold, vel, p, rng):
    env = adsr(hold, p)
    n = len(env)
    t = seconds(n)
    f = pitch_track(n, f0, f1, hold, p, rng)
    b0 = p["bright"] * (0.7 + 0.3 * vel)
    bright = b0 * (0.5 + 0.5 * dmath.exp(-t / p.get("pluck", 0.15)))
    state = {"b": np.ones(n)}

    def amp(k):
        a = state["b"] / k ** 1.1
        state["b"] = state["b"] * bright
        return a

    ph = phase_of(f, 0.0)
    out = harmonics(ph, amp, partial_count(max(f0, f1), limit=20)) + p.get("sub", 0.3) * dmath.sin(ph)
    drive = p.get("drive", 0.0)
    if drive:
        out = dmath.tanh(drive * out) / math.tanh(drive)
    return out * env


def synthbass(f0, f1, hold, vel, p, rng):
    def one(f0, f1, hold, vel, p, rng):
        env = adsr(hold, p)
        n = len(env)
        t = seconds(n)
        f = pitch_track(n, f0, f1, hold, p, rng)
        bright = p["bright"] * (0.55 + 0.45 * dmath.exp(-t / p.get("pluck", 0.12))) * (0.7 + 0.3 * vel)
        state = {"b": np.ones(n)}

        def amp(k):
            a = state["b"] / k
            state["b"] = state["b"] * bright
            return a

        return harmonics(phase_of(f, rng.random() * 6.28), amp, partial_count(max(f0, f1), limit=30)) * env
    out = _voices(f0, f1, hold, vel, p, rng, one)
    n = len(out)
    f = pitch_track(n, f0 / 2.0, f1 / 2.0, hold, {}, rng)
    out = out + p.get("sub", 0.5) * dmath.sin(phase_of(f)) * adsr(hold, p, n)
    drive = p.get("drive", 2.0)
    return dmath.tanh(drive * out) / math.tanh(drive)


def fm(f0, f1, hold, vel, p, rng):
    """Two-operator FM; the index falls from `index` to `index * indexend` over `indexdecay`."""
    env = adsr(hold, p)
    n = len(env)
    t = seconds(n)
    f = pitch_track(n, f0, f1, hold, p, rng)
    ph = phase_of(f, 0.0)
    idx = p["index"] * (0.6 + 0.4 * vel)
    end = p.get("indexend", 0.2)
    index = idx * (end + (1.0 - end) * dmath.exp(-t / p.get("indexdecay", 0.3)))
    return dmath.sin(p.get("carrier", 1.0) * ph + index * dmath.sin(p.get("ratio", 1.0) * ph)) * env


WAVES = {
    "sine": lambda k: 1.0 if k == 1 else None,
    "square": lambda k: 1.0 / k if k % 2 else None,
    "saw": lambda k: 1.0 / k,
    "tri": lambda k: (1.0 if k % 4 == 1 else -1.0) / (k * k) if k % 2 else None,
}


def blip(f0, f1, hold, vel, p, rng):
    """Plain band-limited waveform with an envelope; the chip-like voice of the interface sounds."""
    env = adsr(hold, p)
    n = len(env)
    f = pitch_track(n, f0, f1, hold, p, rng)
    wave = WAVES[p.get("wave", "square")]
    out = harmonics(phase_of(f, 0.0), wave, partial_count(max(f0, f1) * 1.1, limit=int(p.get("partials", 24))))
    trem = p.get("trem", 0.0)
    if trem:
        out *= 1.0 - trem * (0.5 + 0.5 * dmath.sin(dmath.TWO_PI * p.get("tremrate", 12.0) * seconds(n)))
    return out * env


# ---------------------------------------------------------------- drums


def _decay(t, tau):
    return dmath.exp(-t / tau)


def _sweep_sine(t, f_end, f_add, tau):
    f = f_end + f_add * dmath.exp(-t / tau)
    return dmath.sin(phase_of(f))


def drum(name, vel, p, rng):
    tune = p.get("tune", 1.0)

    def length(sec):
        n = int(round(sec * SR))
        return n, seconds(n)

    if name == "kick":
        n, t = length(0.55)
        body = _sweep_sine(t, 46.0 * tune, 100.0 * tune, 0.03) * _decay(t, 0.3)
        click = fft_filter(noise(n, rng), lo=800.0, hi=6000.0) * _decay(t, 0.004) * 0.5
        out = body + click
    elif name == "snare":
        n, t = length(0.4)
        tone = (dmath.sin(dmath.TWO_PI * 185.0 * tune * t) + 0.5 * dmath.sin(dmath.TWO_PI * 330.0 * tune * t))
        rattle = fft_filter(noise(n, rng), lo=1200.0, hi=9000.0) * _decay(t, 0.12) * 1.1
        out = tone * _decay(t, 0.05) * 0.55 + rattle
    elif name in ("hat", "ohat"):
        n, t = length(0.08 if name == "hat" else 0.5)
        out = fft_filter(noise(n, rng), lo=6500.0, hi=14000.0) * _decay(t, 0.025 if name == "hat" else 0.2)
    elif name == "crash":
        n, t = length(2.6)
        out = (fft_filter(noise(n, rng), lo=2500.0, hi=13000.0) * _decay(t, 0.9)
               + fft_filter(noise(n, rng), lo=500.0, hi=3000.0) * _decay(t, 0.35) * 0.4)
    elif name in ("tomh", "tomm", "toml"):
        base = {"tomh": 210.0, "tomm": 150.0, "toml": 100.0}[name] * tune
        n, t = length(0.6)
        out = (_sweep_sine(t, base, base * 0.5, 0.05) * _decay(t, 0.22)
               + fft_filter(noise(n, rng), lo=300.0, hi=4000.0) * _decay(t, 0.02) * 0.3)
    elif name == "taiko":
        n, t = length(1.2)
        out = (_sweep_sine(t, 58.0 * tune, 55.0 * tune, 0.05) * _decay(t, 0.45)
               + fft_filter(noise(n, rng), lo=60.0, hi=900.0) * _decay(t, 0.06) * 1.2
               + fft_filter(noise(n, rng), lo=1500.0, hi=5000.0) * _decay(t, 0.006) * 0.3)
    elif name == "frame":
        n, t = length(0.5)
        out = (_sweep_sine(t, 105.0 * tune, 40.0, 0.02) * _decay(t, 0.18)
               + fft_filter(noise(n, rng), lo=500.0, hi=3500.0) * _decay(t, 0.035) * 0.45)
    elif name == "shaker":
        n, t = length(0.12)
        out = fft_filter(noise(n, rng), lo=4000.0, hi=11000.0) * smoothstep(t / 0.015) * _decay(t, 0.035)
    elif name == "tamb":
        n, t = length(0.3)
        jingle = fft_filter(noise(n, rng), lo=5500.0, hi=13000.0)
        out = jingle * (_decay(t, 0.09) + 0.5 * _decay(np.maximum(t - 0.018, 0.0), 0.05) * (t > 0.018))
    elif name == "clap":
        n, t = length(0.35)
        src = fft_filter(noise(n, rng), lo=900.0, hi=5000.0)
        env = sum(_decay(np.maximum(t - d, 0.0), 0.008) * (t >= d) for d in (0.0, 0.011, 0.022))
        out = src * (env + _decay(np.maximum(t - 0.03, 0.0), 0.09) * (t >= 0.03) * 0.8)
    elif name == "rim":
        n, t = length(0.08)
        out = (fft_filter(noise(n, rng), lo=2000.0, hi=7000.0) * _decay(t, 0.006)
               + dmath.sin(dmath.TWO_PI * 1700.0 * tune * t) * _decay(t, 0.012) * 0.6)
    elif name == "thud":
        n, t = length(0.5)
        out = (_sweep_sine(t, 52.0 * tune, 25.0, 0.04) * _decay(t, 0.16)
               + fft_filter(noise(n, rng), lo=40.0, hi=400.0) * _decay(t, 0.03) * 0.6)
    elif name == "punch":
        n, t = length(0.35)
        out = (_sweep_sine(t, 55.0 * tune, 120.0, 0.02) * _decay(t, 0.09)
               + fft_filter(noise(n, rng), lo=200.0, hi=3000.0) * _decay(t, 0.03) * 0.9)
    elif name == "anvil":
        out = bell(1150.0 * tune, 1150.0 * tune, 0.0, vel,
                   {"kind": "metal", "ring": 0.5, "bright": 0.95, "strike": 0.5, "strikehi": 9000.0}, rng)
    elif name == "gong":
        out = bell(82.0 * tune, 82.0 * tune, 0.0, vel,
                   {"kind": "metal", "ring": 6.0, "bright": 0.9, "strike": 0.2, "beat": 0.15}, rng)
        out *= smoothstep(seconds(len(out)) / 0.05)
    else:
        raise ValueError(f"unknown drum {name!r}")
    return out * vel


DRUM_PAN = {"hat": 0.25, "ohat": 0.25, "shaker": -0.3, "tamb": 0.35, "tomh": 0.3, "tomm": 0.0,
            "toml": -0.3, "crash": -0.2, "rim": 0.15, "anvil": 0.3}


INSTRUMENTS = {
    "brass": (brass, dict(attack=0.04, decay=0.4, sustain=0.8, release=0.18, bright=0.78, scoop=-25.0,
                          vib=5.0, vibd=0.004, vibdelay=0.35)),
    "strings": (strings, dict(attack=0.15, decay=0.5, sustain=0.9, release=0.35, bright=0.82, voices=3,
                              detune=9.0, vib=5.3, vibd=0.0035, vibdelay=0.2)),
    "organ": (organ, dict(attack=0.015, decay=0.3, sustain=1.0, release=0.1, voices=2, detune=5.0)),
    "flute": (flute, dict(attack=0.07, decay=0.5, sustain=0.85, release=0.15, bright=0.8, vib=4.8,
                          vibd=0.004, vibdelay=0.25)),
    "choir": (choir, dict(attack=0.3, decay=0.8, sustain=0.9, release=0.6, voices=4, detune=12.0, vib=5.0,
                          vibd=0.005, vibdelay=0.1)),
    "pluck": (pluck, dict(ring=0.6, bright=0.75, hdecay=2.0, tilt=1.3)),
    "bell": (bell, dict(ring=1.0, bright=0.9, kind="church")),
    "bass": (bass, dict(attack=0.005, decay=0.4, sustain=0.6, release=0.06, bright=0.6, pluck=0.15)),
    "synthbass": (synthbass, dict(attack=0.004, decay=0.3, sustain=0.7, release=0.05, bright=0.8,
                                  voices=2, detune=10.0)),
    "fm": (fm, dict(attack=0.005, decay=0.5, sustain=0.3, release=0.2, index=2.0, ratio=1.0)),
    "blip": (blip, dict(attack=0.003, decay=0.1, sustain=0.6, release=0.03, wave="square")),
}

COMMON = dict(gain=0.5, pan=0.0, rev=0.2, dly=0.0, gate=0.92, human=0.004, humvel=0.05, oct=0)
