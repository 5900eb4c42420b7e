"""House style: outlined, pillow-shaded shapes and the five world palettes."""

import math

import numpy as np

from .canvas import (bevel, blur, dilate, erode, gloss, inner_shadow, rgb, shade, shadow,
                     smoothstep)

INK = "#24140a"

# Five worlds: kingdom, elves, undead, gods, dark realm.
THEMES = {
    1: dict(name="kingdom", main="#2f5fb8", light="#8ab8f0", dark="#142a5e", accent="#f2c230",
            accent2="#b8322a", sky=("#6ab0f0", "#f6e7b0"), ground="#5a8ac8", glow="#ffe27a"),
    2: dict(name="elves", main="#3f9a3a", light="#b0e070", dark="#173f1a", accent="#e0c060",
            accent2="#e8f4c0", sky=("#1d5f3a", "#c8f0a8"), ground="#2f6b2a", glow="#d0ffb0"),
    3: dict(name="undead", main="#6a4a8f", light="#b8a0d8", dark="#24163a", accent="#c8ff8a",
            accent2="#e8e0c8", sky=("#1a1430", "#5a4a78"), ground="#3a3446", glow="#c8ff8a"),
    4: dict(name="gods", main="#f4f0e0", light="#ffffff", dark="#a08a50", accent="#f2c230",
            accent2="#6ab8f0", sky=("#5aa8f0", "#e8f6ff"), ground="#d8d0c0", glow="#fff6c0"),
    5: dict(name="dark", main="#9a1a1a", light="#ff6a3a", dark="#140606", accent="#ff8a1a",
            accent2="#2a2a2e", sky=("#1a0606", "#6a140a"), ground="#2a1010", glow="#ff7a2a"),
}


def sticker(cv, mask, fill, line=3.0, ink=INK, depth=5.0, hi=0.5, lo=0.45, shine=None,
            drop=None):
    """Outline, fill, shade: the look every icon and piece shares.

    shine = (y0, y1) adds a glassy highlight band; drop = (dy, sigma, opacity) a soft shadow.
    """
    if drop:
        shadow(cv, dilate(mask, cv.s(line)), 0, drop[0], drop[1], opacity=drop[2])
    if line > 0:
        cv.paint(ink, dilate(mask, cv.s(line)))
    cv.paint(fill, mask)
    if depth > 0:
        bevel(cv, mask, depth=depth, strength=hi, dark=lo)
    if shine:
        gloss(cv, mask, shine[0], shine[1], 0.4)


def ground_shadow(cv, cx, cy, rx, ry, opacity=0.45, sigma=4):
    m = cv.ellipse(cx, cy, rx, ry)
    cv.paint("#000000", blur(m, cv.s(sigma)), opacity)


def sparkle(cv, x, y, r, opacity=1.0, color="#ffffff"):
    m = cv.star(x, y, r, r * 0.18, 4, 0)
    cv.add(color, blur(cv.circle(x, y, r * 0.45), cv.s(r * 0.3)), opacity * 0.6)
    cv.add(color, m, opacity)


def radial_rays(cv, cx, cy, r, n, color, opacity=0.5, width_deg=None, phase=0):
    """Sun-burst rays, used behind prizes and glows."""
    pts_list = []
    wd = width_deg or (180.0 / n)
    m = cv.empty()
    for i in range(n):
        a = math.radians(phase + i * 360.0 / n)
        a0, a1 = a - math.radians(wd / 2), a + math.radians(wd / 2)
        pts = [(cx, cy), (cx + r * math.cos(a0), cy + r * math.sin(a0)),
               (cx + r * math.cos(a1), cy + r * math.sin(a1))]
        m = np.maximum(m, cv.poly(pts))
    xx, yy = cv.grid()
    fall = np.clip(1 - np.sqrt((xx - cx) ** 2 + (yy - cy) ** 2) / r, 0, 1)
    cv.add(color, m * fall, opacity)
    return pts_list


def panel(cv, x0, y0, x1, y1, r, fill_top, fill_bot, frame, frame_w=6, ink=INK, inset=None,
          depth=6):
    """A framed board: dark ink edge, metal/wood frame, inner field with a soft inner shadow."""
    outer = cv.rect(x0, y0, x1, y1, r)
    cv.paint(ink, dilate(outer, cv.s(2.5)))
    cv.paint(cv.vertical(y0, y1, [(0, shade(frame, 1.25)), (0.5, frame), (1, shade(frame, 0.6))]),
             outer)
    bevel(cv, outer, depth=depth * 0.6, strength=0.5, dark=0.5)
    inner = cv.rect(x0 + frame_w, y0 + frame_w, x1 - frame_w, y1 - frame_w, max(1, r - frame_w))
    cv.paint(ink, dilate(inner, cv.s(1.2)), 0.8)
    cv.paint(cv.vertical(y0, y1, [(0, fill_top), (1, fill_bot)]), inner)
    inner_shadow(cv, inner, sigma=depth, opacity=0.55, dy=depth * 0.3)
    return inner


def glow_text(cv, m, fill, line=3.0, ink=INK, depth=2.5, glow=None, drop=True):
    """Heavy outlined lettering for titles and labels."""
    if glow:
        cv.add(glow[0], blur(dilate(m, cv.s(line)), cv.s(glow[1])), glow[2])
    if drop:
        shadow(cv, dilate(m, cv.s(line)), 0, line * 0.8, line * 0.6, opacity=0.5)
    cv.paint(ink, dilate(m, cv.s(line)))
    cv.paint(fill, m)
    if depth > 0:
        bevel(cv, m, depth=depth, strength=0.45, dark=0.35)


def metal(cv, y0, y1, base):
    """Vertical shine for polished metal."""
    return cv.vertical(y0, y1, [(0, shade(base, 1.5)), (0.35, shade(base, 1.1)), (0.55, shade(base, 0.7)),
                                (0.75, base), (1, shade(base, 0.55))])


__all__ = ["INK", "THEMES", "sticker", "ground_shadow", "sparkle", "radial_rays", "panel", "glow_text",
           "metal", "rgb", "shade", "erode", "smoothstep", "inner_shadow"]
