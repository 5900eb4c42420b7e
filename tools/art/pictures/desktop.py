"""The desktop build's own pictures: the backdrop beside the portrait screen and the app icons."""

import math

import numpy as np
from PIL import Image

from artlib.canvas import Canvas, blur, sub
from artlib.registry import register
from artlib.style import sticker

from .ui_kit import GOLD, gem_stud
from .ui_screens import serpent_mark

# Sizes of the hicolor icon set the install puts in place.
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256, 512)


def backdrop():
    """Dark serpent-skin scales with faint gold diamonds; shown around the screen on wide windows."""
    size = 512
    cv = Canvas(size, size, 2, 1.0)
    cv.paint(cv.radial(size / 2, size / 2, size * 0.75, [(0, "#17301f"), (1, "#07120b")]), cv.full())
    # Overlapping scale rows; the tile repeats every 64 units both ways.
    step = 32
    for row in range(-1, int(size / (step * 0.75)) + 2):
        y = row * step * 0.75
        off = (row % 2) * step / 2
        for col in range(-1, size // step + 2):
            x = col * step + off
            scale = cv.ellipse(x, y, step * 0.52, step * 0.5)
            rim = sub(scale, cv.ellipse(x, y - 2, step * 0.44, step * 0.42))
            cv.paint(cv.vertical(y - step / 2, y + step / 2, [(0, "#244a30"), (1, "#0d1f14")]), scale, 0.55)
            cv.paint("#3c6e46", rim, 0.35)
    for row in range(0, 5):
        for col in range(0, 5):
            cx, cy = col * 128 + (64 if row % 2 else 0), row * 128
            d = cv.poly([(cx, cy - 14), (cx + 9, cy), (cx, cy + 14), (cx - 9, cy)])
            cv.paint(GOLD, d, 0.22)
    return cv.image()


def app_icon(px):
    """The legion's sign on a round gold-rimmed shield."""
    cv = Canvas(128, 128, 4 if px <= 64 else 2, px / 128.0)
    disc = cv.circle(64, 64, 60)
    cv.paint(cv.radial(54, 48, 70, [(0, "#2f7a44"), (1, "#0e2a17")]), disc)
    rim = sub(disc, cv.circle(64, 64, 52))
    sticker(cv, rim, GOLD, line=2.0, depth=2.5)
    if px >= 48:
        for i in range(8):
            a = math.radians(i * 45 + 22.5)
            gem_stud(cv, 64 + 56 * math.cos(a), 64 + 56 * math.sin(a), 2.6, "#d8302a")
    cv.add("#8fe0a0", blur(cv.circle(64, 56, 30), cv.s(10)), 0.25)
    serpent_mark(cv, 64, 66, 92, line=2.4 if px < 48 else None)
    return cv.image()


register("desktop/backdrop.png", backdrop)
for _px in ICON_SIZES:
    register("desktop/icons/%dx%d.png" % (_px, _px), app_icon, _px, quant=False)
