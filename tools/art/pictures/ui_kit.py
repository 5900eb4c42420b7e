"""Shared look of the menus, boards and screens: palettes, lettering in both scripts, frames.

Not a picture module of its own (it registers nothing); the ui_*.py modules draw with it.
The screens are laid out on a 480-unit-wide design screen; a 1080-pixel phone shows one
unit as 2.25 pixels, so full-width pictures are 1080 pixels wide and smaller ones scale
from there.
"""

import math
import os

import numpy as np
from PIL import Image

from artlib.canvas import (Canvas, bevel, blur, dilate, erode, gloss, inner_shadow, shadow, shift,
                           sub, union)
from artlib.style import INK, glow_text, shade, sparkle, sticker

_ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
# The Chinese face the game itself ships (WenQuanYi Micro Hei), so titles match the texts.
CJK = os.path.join(_ROOT, "assets", "fonts", "fzFont.ttf")
EN_TITLE = "serif"
EN = "sans"

GAME_EN = "Serpent Legion"
GAME_CN = "蛇之军团"

GOLD = "#f2c230"
GOLD_HI = "#fff2a8"
GOLD_LO = "#a8680c"
NAVY = "#1c2c58"
NAVY_DEEP = "#0e1630"
WOOD = "#7a4a22"
PARCH = "#f2e2b8"

# Five worlds: 1 heroes' kingdom, 2 elves, 3 undead, 4 gods, 5 dark realm.
WORLDS = {
    1: dict(main="#2a5ab8", light="#8cc0ff", dark="#0e2458", trim="#f2c230", glow="#ffe27a"),
    2: dict(main="#2f9a4a", light="#a8f0a0", dark="#0e3a1c", trim="#d8f07a", glow="#c8ffb0"),
    3: dict(main="#6a4a8f", light="#e8dcc0", dark="#22163a", trim="#d8ccb0", glow="#c8ff8a"),
    4: dict(main="#f4f0e0", light="#ffffff", dark="#9a8450", trim="#f2c230", glow="#fff6c0"),
    5: dict(main="#a01a1a", light="#ff6a3a", dark="#140606", trim="#3a2a2a", glow="#ff7a2a"),
}

# Stage (atlas page) colours: emerald, sapphire, amethyst, ruby for the boss-heavy last stage.
STAGES = {1: "#2fa84a", 2: "#2a6ad8", 3: "#8a3ad0", 4: "#d0302a"}

BTN_GREEN = "#3aa83a"
BTN_BLUE = "#2a78d8"
BTN_RED = "#d03a2a"
BTN_GOLD = "#e8a820"
BTN_PURPLE = "#8a4ad0"


def fit_size(cv, text, font, size, room):
    w = cv.text_width(text, font, size)
    return size * min(1.0, room / w) if w > 0 else size


def words(cv, text, font, size, cx, cy, fill=("#ffffff", "#ffe070"), room=None, line=None, glow=None,
          ink=INK, depth=None, bold=None, drop=True, spacing=0):
    """Outlined, shaded lettering centred at (cx, cy), shrunk to fit `room` units; returns its mask."""
    if room:
        w = cv.text_width(text, font, size) + spacing * max(0, len(text) - 1)
        if w > room:
            size *= room / w
            spacing *= room / w
    m = cv.text(text, font, size, cx, cy, spacing=spacing)
    if bold is None:
        bold = font == CJK
    if bold:
        m = dilate(m, cv.s(size * 0.035))
    f = fill
    if isinstance(fill, tuple) and len(fill) == 2 and isinstance(fill[0], str):
        f = cv.vertical(cy - size * 0.5, cy + size * 0.5, [(0, fill[0]), (1, fill[1])])
    glow_text(cv, m, f, line=line if line is not None else max(1.5, size * 0.09), ink=ink,
              depth=depth if depth is not None else size * 0.05, glow=glow, drop=drop)
    return m


def picture(w, h, px=2.25, ss=3):
    """A canvas in design units (w x h) drawn at px pixels per unit."""
    return Canvas(w, h, ss, px)


def gold_frame(cv, mask, width, ink_w=None):
    """A polished gold rim around the outside of `mask` (paint before the field)."""
    ink_w = ink_w if ink_w is not None else max(1.0, width * 0.35)
    outer = dilate(mask, cv.s(width))
    cv.paint(INK, dilate(outer, cv.s(ink_w)))
    ys = np.nonzero(outer.any(axis=1))[0]
    y0, y1 = ys[0] / cv.k, ys[-1] / cv.k
    cv.paint(cv.vertical(y0, y1, [(0, GOLD_HI), (0.25, GOLD), (0.55, GOLD_LO), (0.8, "#e0a830"),
                                  (1, "#7a4a08")]), outer)
    bevel(cv, outer, depth=width * 0.6, strength=0.55, dark=0.5)
    cv.paint(INK, dilate(mask, cv.s(ink_w * 0.6)), 0.9)


def framed(cv, x0, y0, x1, y1, r, field, frame_w=6, rivets=True, field_noise=None):
    """A framed board: gold rim, dark field with inner shadow; returns the field mask."""
    m = cv.rect(x0 + frame_w, y0 + frame_w, x1 - frame_w, y1 - frame_w, max(1.0, r - frame_w))
    shadow(cv, dilate(m, cv.s(frame_w)), 0, frame_w * 0.5, frame_w * 0.8, opacity=0.5)
    gold_frame(cv, m, frame_w)
    if isinstance(field, (tuple, list)):
        field = cv.vertical(y0, y1, [(i / (len(field) - 1), c) for i, c in enumerate(field)])
    cv.paint(field, m)
    if field_noise is not None:
        n = field_noise
        cv.darken(n * m)
    inner_shadow(cv, m, sigma=frame_w * 1.2, opacity=0.7, dy=frame_w * 0.3)
    if rivets:
        for (x, y) in ((x0 + frame_w * 0.5, y0 + frame_w * 0.5), (x1 - frame_w * 0.5, y0 + frame_w * 0.5),
                       (x0 + frame_w * 0.5, y1 - frame_w * 0.5), (x1 - frame_w * 0.5, y1 - frame_w * 0.5)):
            gem_stud(cv, x, y, frame_w * 0.95)
    return m


def gem_stud(cv, x, y, r, col="#d8302a"):
    m = cv.circle(x, y, r)
    cv.paint(INK, dilate(m, cv.s(max(0.8, r * 0.2))))
    cv.paint(cv.radial(x - r * 0.3, y - r * 0.35, r * 1.4, [(0, shade(col, 1.7)), (0.5, col), (1, shade(col, 0.4))]),
             m)
    sparkle(cv, x - r * 0.3, y - r * 0.35, r * 0.6, 0.8)


def corner_flourish(cv, x, y, s, sx=1, sy=1, col=GOLD):
    """A small gold scroll ornament growing from a corner towards (sx, sy)."""
    pts = []
    for i in range(30):
        t = i / 29
        a = t * math.pi * 1.4
        r = s * (1 - t * 0.7)
        pts.append((x + sx * (s * t * 1.2 + r * 0.3 * math.sin(a)), y + sy * (r * 0.3 * (1 - math.cos(a)))))
    m = cv.line(pts, s * 0.09)
    m = union(m, cv.circle(pts[-1][0], pts[-1][1], s * 0.1))
    sticker(cv, m, col, line=s * 0.04, depth=s * 0.04)


def squash(img, w, h):
    """Resample a finished picture to w x h (for pictures the game stretches unevenly)."""
    return img.resize((w, h), Image.LANCZOS)


def ribbon(cv, x0, x1, y, h, col, tails=True):
    """A horizontal ribbon with folded tails; returns the front band mask."""
    if tails:
        for sx in (-1, 1):
            xe = x0 if sx < 0 else x1
            xi = xe - sx * h * 0.9
            tail = cv.poly([(xi, y - h * 0.28), (xe - sx * h * 0.1, y - h * 0.28), (xe + sx * h * 0.35, y + h * 0.12),
                            (xe - sx * h * 0.1, y + h * 0.62), (xi, y + h * 0.62)])
            sticker(cv, tail, shade(col, 0.62), line=h * 0.05, depth=h * 0.06)
            fold = cv.poly([(xi, y + h * 0.42), (xi + sx * h * 0.6, y + h * 0.62), (xi, y + h * 0.62)])
            cv.paint(shade(col, 0.35), fold)
    band = cv.poly([(x0 + h * 0.5, y - h * 0.5), (x1 - h * 0.5, y - h * 0.5), (x1 - h * 0.3, y + h * 0.42),
                    (x0 + h * 0.3, y + h * 0.42)])
    sticker(cv, band, cv.vertical(y - h * 0.5, y + h * 0.42, [(0, shade(col, 1.35)), (0.5, col), (1, shade(col, 0.6))]),
            line=h * 0.05, depth=h * 0.07, drop=(h * 0.05, h * 0.06, 0.45))
    edge = sub(band, erode(band, cv.s(h * 0.07)))
    cv.paint(GOLD, edge, 0.85)
    return band


def laurel(cv, cx, cy, r, col="#5ab040", side=0, leaves=7, a0=200, a1=330):
    """A laurel branch along a circle of radius r; side -1 left branch, 1 right, 0 both."""
    for sx in ((-1, 1) if side == 0 else (side,)):
        for i in range(leaves):
            t = i / (leaves - 1)
            a = math.radians(a0 + (a1 - a0) * t) if sx < 0 else math.radians(180 - (a0 + (a1 - a0) * t))
            x, y = cx + r * math.cos(a), cy - r * math.sin(a) * -1
            s = r * 0.22 * (1 - 0.35 * t)
            tang = math.degrees(a) + (90 if sx < 0 else -90)
            from artlib.canvas import rot
            pts = rot([(x - s, y), (x - s * 0.2, y - s * 0.5), (x + s, y), (x - s * 0.2, y + s * 0.5)], x, y,
                      tang + sx * 35)
            sticker(cv, cv.poly(pts), cv.linear((x - s, y - s), (x + s, y + s),
                                                [(0, shade(col, 1.4)), (1, shade(col, 0.6))]),
                    line=max(0.8, s * 0.12), depth=s * 0.15)


__all__ = [n for n in dir() if not n.startswith("_")]


def edge_fade(cv, margin):
    """Fades what is painted so far to nothing at the picture's edges (call right after glows and
    rays, before the solid parts), so no glow ends in a hard line."""
    xx, yy = cv.grid()
    d = np.minimum(np.minimum(xx, cv.uw - xx), np.minimum(yy, cv.uh - yy))
    cv.erase(1 - np.clip(d / margin, 0, 1) ** 1.5)
