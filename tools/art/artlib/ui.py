"""Buttons (normal, pressed, disabled), bars, panels and lettering shared by the menus."""

import numpy as np
from PIL import Image

from .canvas import Canvas, bevel, blur, dilate, erode, gloss, inner_shadow, shadow, sub, union
from .style import INK, glow_text, shade, sticker

NORMAL, PRESSED, DISABLED = "normal", "pressed", "disabled"


def grey(img, amount=1.0, dim=0.85):
    """The disabled look: desaturated and a little darker, alpha kept."""
    arr = np.asarray(img.convert("RGBA"), np.float32)
    lum = arr[..., 0] * 0.299 + arr[..., 1] * 0.587 + arr[..., 2] * 0.114
    for c in range(3):
        arr[..., c] = (arr[..., c] * (1 - amount) + lum * amount) * dim
    return Image.fromarray(np.clip(arr, 0, 255).astype(np.uint8), "RGBA")


def button(w, h, col, icon=None, state=NORMAL, shape="rect", radius=None, ss=4, px=1.0, ring="#f2c230"):
    """A glossy button; icon(cv, cx, cy, size) draws the face. Pressed is darker and sits lower."""
    cv = Canvas(w, h, ss, px)
    pad = max(3.0, min(w, h) * 0.06)
    off = min(w, h) * 0.035 if state == PRESSED else 0.0
    x0, y0, x1, y1 = pad, pad * 0.8 + off, w - pad, h - pad * 1.4 + off
    if shape == "round":
        r = min(x1 - x0, y1 - y0) / 2
        cx, cy = w / 2, (y0 + y1) / 2
        body = cv.circle(cx, cy, r)
        base = cv.circle(cx, cy + (0 if state == PRESSED else pad * 0.45), r)
    else:
        rad = radius if radius is not None else min(w, h) * 0.22
        body = cv.rect(x0, y0, x1, y1, rad)
        base = cv.rect(x0, y0 + (0 if state == PRESSED else pad * 0.45), x1, y1 + (0 if state == PRESSED else pad * 0.45),
                       rad)
        cx, cy = w / 2, (y0 + y1) / 2
    line = max(1.5, min(w, h) * 0.03)
    shadow(cv, union(body, base), 0, pad * 0.3, pad * 0.35, opacity=0.45 if state != PRESSED else 0.3)
    cv.paint(INK, dilate(union(body, base), cv.s(line)))
    cv.paint(shade(col, 0.45), base)
    if ring:
        cv.paint(ring, body)
        bevel(cv, body, depth=min(w, h) * 0.04, strength=0.5, dark=0.5)
        inner = erode(body, cv.s(min(w, h) * 0.06))
    else:
        inner = body
    cv.paint(cv.vertical(y0, y1, [(0, shade(col, 1.35)), (0.5, col), (1, shade(col, 0.62))]), inner)
    bevel(cv, inner, depth=min(w, h) * 0.05, strength=0.35, dark=0.35)
    gloss(cv, inner, y0, y0 + (y1 - y0) * 0.5, 0.32)
    if icon:
        icon(cv, cx, cy, min(x1 - x0, y1 - y0))
    if state == PRESSED:
        cv.darken(cv.a * 0.22)
    img = cv.image()
    if state == DISABLED:
        img = grey(img)
    return img


def icon_text(text, fontname="sans", scale=0.5, fill=("#ffffff", "#ffe070"), line_k=0.08):
    """An icon callback that writes a short text on a button face."""
    def draw(cv, cx, cy, s):
        size = s * scale
        m = cv.text(text, fontname, size, cx, cy)
        wdt = cv.text_width(text, fontname, size)
        room = (cv.uw - s * 0.15) * 0.9
        if wdt > room:
            size *= room / wdt
            m = cv.text(text, fontname, size, cx, cy)
        glow_text(cv, m, cv.vertical(cy - size / 2, cy + size / 2, [(0, fill[0]), (1, fill[1])]),
                  line=max(1.5, size * line_k), depth=size * 0.04)
    return draw


def banner(w, h, text, fontname, col, text_fill=("#ffffff", "#ffe070"), ss=4, px=1.0, size=None, ribbon=True,
           glow=None):
    """A ribbon banner with lettering (titles of boards and screens)."""
    cv = Canvas(w, h, ss, px)
    if ribbon:
        t = h * 0.18
        for sx in (-1, 1):
            x_in = w / 2 + sx * (w / 2 - h * 0.55)
            x_out = w / 2 + sx * (w / 2 - 4)
            tail = cv.poly([(x_in, t + h * 0.12), (x_out, t + h * 0.12), (x_out - sx * h * 0.22, h * 0.55),
                            (x_out, h - t * 0.4), (x_in, h - t * 0.4)])
            sticker(cv, tail, shade(col, 0.65), line=h * 0.035, depth=h * 0.04)
        mid = cv.poly([(h * 0.45, t), (w - h * 0.45, t), (w - h * 0.3, h - t * 1.2), (h * 0.3, h - t * 1.2)])
        sticker(cv, mid, cv.vertical(t, h - t, [(0, shade(col, 1.3)), (0.5, col), (1, shade(col, 0.6))]),
                line=h * 0.035, depth=h * 0.05, drop=(h * 0.04, h * 0.04, 0.4))
        edge = sub(mid, erode(mid, cv.s(h * 0.05)))
        cv.paint("#f2c230", edge, 0.8)
        cy = (t + h - t * 1.2) / 2
    else:
        cy = h / 2
    size = size or h * 0.46
    m = cv.text(text, fontname, size, w / 2, cy)
    wdt = cv.text_width(text, fontname, size)
    room = w - h * 1.1 if ribbon else w * 0.94
    if wdt > room:
        size *= room / wdt
        m = cv.text(text, fontname, size, w / 2, cy)
    glow_text(cv, m, cv.vertical(cy - size / 2, cy + size / 2, [(0, text_fill[0]), (1, text_fill[1])]),
              line=max(2.0, size * 0.08), depth=size * 0.05, glow=glow)
    return cv.image()


def lettering(w, h, text, fontname, fill, ink=INK, size=None, glow=None, ss=4, px=1.0, line_k=0.09):
    """Just words, outlined and shaded, on a transparent picture."""
    cv = Canvas(w, h, ss, px)
    size = size or h * 0.62
    wdt = cv.text_width(text, fontname, size)
    room = w * 0.92
    if wdt > room:
        size *= room / wdt
    m = cv.text(text, fontname, size, w / 2, h / 2)
    glow_text(cv, m, cv.vertical(h / 2 - size / 2, h / 2 + size / 2, [(0, fill[0]), (1, fill[1])]), ink=ink,
              line=max(2.0, size * line_k), depth=size * 0.05, glow=glow)
    return cv.image()


def bar(w, h, fill_stops, frame="#3a2a1a", ss=4, inner=False):
    """A long rounded bar; inner=True gives a sunken track."""
    cv = Canvas(w, h, ss)
    r = h / 2 - 1
    m = cv.rect(1.5, 1.5, w - 1.5, h - 1.5, r)
    cv.paint(INK, m)
    core = cv.rect(3.5, 3.5, w - 3.5, h - 3.5, r - 2)
    cv.paint(cv.vertical(3, h - 3, fill_stops), core)
    if inner:
        inner_shadow(cv, core, sigma=h * 0.12, opacity=0.7, dy=h * 0.06)
    else:
        bevel(cv, core, depth=h * 0.12, strength=0.4, dark=0.3)
        gloss(cv, core, 3, h * 0.5, 0.45)
    return cv.image()


__all__ = ["NORMAL", "PRESSED", "DISABLED", "grey", "button", "icon_text", "banner", "lettering", "bar"]
