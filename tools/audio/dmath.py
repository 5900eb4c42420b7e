"""Array sin/exp/tanh built from + - * / floor and ldexp only.

numpy picks SIMD kernels for its own transcendental functions at run time, so their
last bits depend on the CPU; these polynomial versions give the same bits everywhere,
which keeps the generated audio byte for byte reproducible across machines.
"""

import math

import numpy as np

PI = math.pi
TWO_PI = 2.0 * math.pi
HALF_PI = 0.5 * math.pi
LN2 = math.log(2.0)

_SIN_COEFFS = [(-1.0) ** k / math.factorial(2 * k + 1) for k in range(9, -1, -1)]
_EXP_COEFFS = [1.0 / math.factorial(k) for k in range(13, -1, -1)]


def sin(x):
    x = np.asarray(x, dtype=np.float64)
    x = x - TWO_PI * np.floor(x / TWO_PI + 0.5)  # now in [-pi, pi]
    x = np.where(x > HALF_PI, PI - x, x)
    x = np.where(x < -HALF_PI, -PI - x, x)
    x2 = x * x
    acc = np.full_like(x, _SIN_COEFFS[0])
    for c in _SIN_COEFFS[1:]:
        acc = acc * x2 + c
    return acc * x


def cos(x):
    return sin(np.asarray(x, dtype=np.float64) + HALF_PI)


def exp(x):
    x = np.clip(np.asarray(x, dtype=np.float64), -700.0, 700.0)
    k = np.floor(x / LN2 + 0.5)
    r = x - k * LN2
    acc = np.full_like(r, _EXP_COEFFS[0])
    for c in _EXP_COEFFS[1:]:
        acc = acc * r + c
    return np.ldexp(acc, k.astype(np.int64))


def tanh(x):
    x = np.clip(np.asarray(x, dtype=np.float64), -20.0, 20.0)
    return 1.0 - 2.0 / (exp(2.0 * x) + 1.0)
