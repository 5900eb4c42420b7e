"""Supersampled RGBA canvas with masks, gradient fills and layer effects.

Every picture is painted at `ss` times its final size and box-filtered down at
the end, which gives clean anti-aliased edges without relying on any drawing
library's own smoothing. Colours are kept premultiplied in float32.
"""

import math

import numpy as np
from PIL import Image, ImageDraw, ImageFont

FONT_DIR = "/usr/share/fonts/truetype/dejavu/"
FONTS = {
    "sans": FONT_DIR + "DejaVuSans-Bold.ttf",
    "sans_regular": FONT_DIR + "DejaVuSans.ttf",
    "cond": FONT_DIR + "DejaVuSansCondensed-Bold.ttf",
    "serif": FONT_DIR + "DejaVuSerif-Bold.ttf",
    "serif_cond": FONT_DIR + "DejaVuSerifCondensed-Bold.ttf",
    "mono": FONT_DIR + "DejaVuSansMono-Bold.ttf",
    "cjk": "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
}

_font_cache = {}


def font(name, px):
    key = (name, int(px))
    if key not in _font_cache:
        _font_cache[key] = ImageFont.truetype(FONTS.get(name, name), max(1, int(px)))
    return _font_cache[key]


def rgb(c):
    """Colour from '#rrggbb' or a 0-255 tuple to float 0..1 triple."""
    if isinstance(c, str):
        c = c.lstrip("#")
        return np.array([int(c[i:i + 2], 16) for i in (0, 2, 4)], np.float32) / 255.0
    c = np.asarray(c, np.float32)
    return c[:3] / 255.0 if c.max() > 1.0 else c[:3]


def mix(a, b, t):
    return rgb(a) * (1 - t) + rgb(b) * t


def shade(c, f):
    """Darken (f < 1) or lighten towards white (f > 1) a colour."""
    c = rgb(c)
    if f <= 1:
        return c * f
    return c + (1 - c) * min(1.0, f - 1)


def to255(c):
    return tuple(int(round(v * 255)) for v in rgb(c))


# ---------------------------------------------------------------- blurs


def _box1d(a, r, axis):
    if r <= 0:
        return a
    a = np.swapaxes(a, 0, axis)
    n = a.shape[0]
    p = np.concatenate([np.repeat(a[:1], r + 1, axis=0), a, np.repeat(a[-1:], r, axis=0)], axis=0)
    c = np.cumsum(p, axis=0, dtype=np.float32)
    out = (c[2 * r + 1:2 * r + 1 + n] - c[:n]) * (1.0 / (2 * r + 1))
    return np.swapaxes(out, 0, axis)


def bbox(m, pad=0):
    """Slices around the non-zero part of a 2D array, grown by pad pixels; None if empty."""
    rows = np.flatnonzero(m.any(axis=1))
    if rows.size == 0:
        return None
    cols = np.flatnonzero(m.any(axis=0))
    h, w = m.shape[:2]
    pad = int(math.ceil(pad))
    return (slice(max(0, rows[0] - pad), min(h, rows[-1] + 1 + pad)),
            slice(max(0, cols[0] - pad), min(w, cols[-1] + 1 + pad)))


def _blur_full(a, sigma):
    w = math.sqrt(12 * sigma * sigma / 3 + 1)
    r = max(1, int(round((w - 1) / 2)))
    for _ in range(3):
        a = _box1d(a, r, 0)
        a = _box1d(a, r, 1)
    return a


def blur(a, sigma):
    """Gaussian-like blur (three box passes) of a float array, sigma in pixels.

    Only the region around the non-zero part is processed; outside it stays 0.
    """
    if sigma <= 0.3:
        return a
    if a.ndim != 2:
        return _blur_full(a, sigma)
    box = bbox(a, 3.5 * sigma + 2)
    if box is None:
        return a.copy()
    out = np.zeros_like(a)
    out[box] = _blur_full(np.ascontiguousarray(a[box]), sigma)
    return out


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0, 1)
    return t * t * (3 - 2 * t)


class Field:
    """A colour gradient evaluated lazily, only where it is painted."""

    def __init__(self, cv, t_of, stops):
        self.cv, self.t_of = cv, t_of
        self.ts = [st[0] for st in stops]
        self.cols = np.array([rgb(st[1]) for st in stops], np.float32)

    def eval(self, box=None):
        xx, yy = self.cv.grid()
        if box is not None:
            xx, yy = xx[box], yy[box]
        t = self.t_of(xx, yy)
        out = np.empty(t.shape + (3,), np.float32)
        for ch in range(3):
            out[..., ch] = np.interp(t, self.ts, self.cols[:, ch])
        return out


class Canvas:
    """A picture being painted at `ss` times its final pixel size."""

    def __init__(self, w, h, ss=4, px=1.0):
        # Drawing happens in units of w x h; the picture is px pixels per unit.
        self.uw, self.uh = w, h
        self.w, self.h, self.ss = int(round(w * px)), int(round(h * px)), int(ss)
        self.k = self.ss * self.w / float(w)
        self.W, self.H = self.w * self.ss, self.h * self.ss
        self.rgb = np.zeros((self.H, self.W, 3), np.float32)
        self.a = np.zeros((self.H, self.W), np.float32)
        self._yy = None

    # ------------------------------------------------------------ geometry

    def s(self, v):
        return v * self.k

    def grid(self):
        """Pixel-centre coordinates in picture units (x, y arrays)."""
        if self._yy is None:
            ys = (np.arange(self.H, dtype=np.float32) + 0.5) / self.k
            xs = (np.arange(self.W, dtype=np.float32) + 0.5) / self.k
            self._xx, self._yy = np.meshgrid(xs, ys)
        return self._xx, self._yy

    def empty(self):
        return np.zeros((self.H, self.W), np.float32)

    def full(self):
        return np.ones((self.H, self.W), np.float32)

    def _mask(self, fn):
        im = Image.new("L", (self.W, self.H), 0)
        fn(ImageDraw.Draw(im), self.k)
        return np.asarray(im, np.float32) / 255.0

    def _pts(self, pts):
        return [(x * self.k, y * self.k) for x, y in pts]

    def ellipse(self, cx, cy, rx, ry=None):
        ry = rx if ry is None else ry
        return self._mask(lambda d, s: d.ellipse(
            [(cx - rx) * s, (cy - ry) * s, (cx + rx) * s, (cy + ry) * s], fill=255))

    def circle(self, cx, cy, r):
        return self.ellipse(cx, cy, r, r)

    def rect(self, x0, y0, x1, y1, r=0):
        def f(d, s):
            if r > 0:
                d.rounded_rectangle([x0 * s, y0 * s, x1 * s, y1 * s], radius=r * s, fill=255)
            else:
                d.rectangle([x0 * s, y0 * s, x1 * s, y1 * s], fill=255)
        return self._mask(f)

    def poly(self, pts):
        return self._mask(lambda d, s: d.polygon(self._pts(pts), fill=255))

    def line(self, pts, width, closed=False, caps=True):
        pts = list(pts)
        if closed:
            pts = pts + [pts[0]]

        def f(d, s):
            d.line(self._pts(pts), fill=255, width=max(1, int(round(width * s))), joint="curve")
            if caps and not closed:
                r = width * s / 2
                for x, y in (pts[0], pts[-1]):
                    d.ellipse([x * s - r, y * s - r, x * s + r, y * s + r], fill=255)
        return self._mask(f)

    def arc(self, cx, cy, r, a0, a1, width, steps=48):
        pts = [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
                cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]
        return self.line(pts, width)

    def star(self, cx, cy, ro, ri, n=5, rot=-90):
        pts = []
        for i in range(2 * n):
            r = ro if i % 2 == 0 else ri
            a = math.radians(rot + 180.0 * i / n)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        return self.poly(pts)

    def text(self, s, fontname, size, cx, cy, anchor="mm", spacing=0, stroke=0):
        f = font(fontname, size * self.k)

        def fn(d, sc):
            if spacing == 0:
                d.text((cx * sc, cy * sc), s, font=f, fill=255, anchor=anchor,
                       stroke_width=int(stroke * sc), stroke_fill=255)
            else:
                widths = [f.getlength(ch) for ch in s]
                total = sum(widths) + spacing * sc * (len(s) - 1)
                x = cx * sc - total / 2
                for ch, w in zip(s, widths):
                    d.text((x + w / 2, cy * sc), ch, font=f, fill=255, anchor="m" + anchor[1],
                           stroke_width=int(stroke * sc), stroke_fill=255)
                    x += w + spacing * sc
        return self._mask(fn)

    def text_width(self, s, fontname, size):
        return font(fontname, size * self.k).getlength(s) / self.k

    # ------------------------------------------------------------ fills

    def linear(self, p0, p1, stops):
        """Linear gradient from p0 to p1 with stops [(t, colour), ...]."""
        dx, dy = p1[0] - p0[0], p1[1] - p0[1]
        L2 = dx * dx + dy * dy or 1.0

        def t_of(xx, yy):
            return np.clip(((xx - p0[0]) * dx + (yy - p0[1]) * dy) / L2, 0, 1)
        return Field(self, t_of, stops)

    def vertical(self, y0, y1, stops):
        return self.linear((0, y0), (0, y1), stops)

    def radial(self, cx, cy, r, stops, ry=None):
        ry = r if ry is None else ry

        def t_of(xx, yy):
            return np.clip(np.sqrt(((xx - cx) / r) ** 2 + ((yy - cy) / ry) ** 2), 0, 1)
        return Field(self, t_of, stops)

    # ------------------------------------------------------------ painting

    def _prep(self, fill, mask, opacity):
        m = mask if opacity == 1.0 else mask * opacity
        box = bbox(m)
        if box is None:
            return None, None, None
        m = np.clip(m[box], 0, 1)
        if isinstance(fill, Field):
            col = fill.eval(box)
        elif isinstance(fill, np.ndarray) and fill.ndim == 3:
            col = fill[box]
        else:
            col = rgb(fill)
        return box, m, col

    def paint(self, fill, mask, opacity=1.0):
        """Normal 'over' compositing of a colour or colour field through a mask."""
        box, m, col = self._prep(fill, mask, opacity)
        if box is None:
            return
        m3 = m[..., None]
        self.rgb[box] = col * m3 + self.rgb[box] * (1 - m3)
        self.a[box] = m + self.a[box] * (1 - m)

    def add(self, fill, mask, opacity=1.0):
        """Additive light: brightens what is there and adds coverage (glows)."""
        box, m, col = self._prep(fill, mask, opacity)
        if box is None:
            return
        a = self.a[box] + m * (1 - self.a[box])
        self.a[box] = a
        self.rgb[box] = np.minimum(self.rgb[box] + col * m[..., None], a[..., None])

    def multiply(self, fill, mask, opacity=1.0):
        """Tint what is already painted (keeps coverage)."""
        box, m, col = self._prep(fill, mask, opacity)
        if box is None:
            return
        m3 = m[..., None]
        self.rgb[box] = self.rgb[box] * (1 - m3 + m3 * col)

    def lighten(self, amount_mask):
        """Move painted colour towards white by a per-pixel amount (0..1)."""
        box = bbox(amount_mask)
        if box is None:
            return
        m = np.clip(amount_mask[box], 0, 1)[..., None]
        self.rgb[box] = self.rgb[box] + (self.a[box][..., None] - self.rgb[box]) * m

    def darken(self, amount_mask):
        box = bbox(amount_mask)
        if box is None:
            return
        m = np.clip(amount_mask[box], 0, 1)[..., None]
        self.rgb[box] = self.rgb[box] * (1 - m)

    def erase(self, mask):
        box = bbox(mask)
        if box is None:
            return
        m = np.clip(mask[box], 0, 1)
        self.rgb[box] = self.rgb[box] * (1 - m[..., None])
        self.a[box] = self.a[box] * (1 - m)

    def coverage(self):
        return self.a.copy()

    def paste(self, other, x=0, y=0):
        """Composite another canvas of the same ss at offset (x, y) units."""
        ox, oy = int(round(x * self.k)), int(round(y * self.k))
        x0, y0 = max(0, ox), max(0, oy)
        x1, y1 = min(self.W, ox + other.W), min(self.H, oy + other.H)
        if x1 <= x0 or y1 <= y0:
            return
        sr = other.rgb[y0 - oy:y1 - oy, x0 - ox:x1 - ox]
        sa = other.a[y0 - oy:y1 - oy, x0 - ox:x1 - ox]
        self.rgb[y0:y1, x0:x1] = sr + self.rgb[y0:y1, x0:x1] * (1 - sa[..., None])
        self.a[y0:y1, x0:x1] = sa + self.a[y0:y1, x0:x1] * (1 - sa)

    # ------------------------------------------------------------ output

    def image(self):
        s = self.ss
        h, w = self.h, self.w
        r = self.rgb.reshape(h, s, w, s, 3).mean(axis=(1, 3))
        a = self.a.reshape(h, s, w, s).mean(axis=(1, 3))
        safe = np.where(a > 1e-6, a, 1.0)
        col = np.clip(r / safe[..., None], 0, 1)
        out = np.concatenate([col, a[..., None]], axis=-1)
        return Image.fromarray(np.round(out * 255).astype(np.uint8), "RGBA")


# ---------------------------------------------------------------- mask algebra


def union(*ms):
    out = ms[0]
    for m in ms[1:]:
        out = np.maximum(out, m)
    return out


def inter(a, b):
    return a * b


def sub(a, b):
    return a * (1 - b)


def dilate(m, r):
    """Grow a mask by about r pixels (blur then low threshold)."""
    if r <= 0:
        return m
    b = blur(m, r / 2.0)
    if r <= 1:
        return np.maximum(m, b)
    box = bbox(b)
    out = np.zeros_like(m)
    if box is not None:
        out[box] = smoothstep(0.015, 0.06, b[box])
    return out


def erode(m, r):
    if r <= 0:
        return m
    box = bbox(m, 2 * r + 2)
    out = np.zeros_like(m)
    if box is not None:
        out[box] = 1 - dilate(1 - np.ascontiguousarray(m[box]), r)
    return out


def feather(m, r):
    return blur(m, r)


# ---------------------------------------------------------------- effects


def shift(a, dx, dy):
    """Moves an array by whole pixels, filling with zeros (no wrap-around)."""
    out = np.zeros_like(a)
    h, w = a.shape[:2]
    dx, dy = int(dx), int(dy)
    if abs(dx) >= w or abs(dy) >= h:
        return out
    ys, yd = (slice(0, h - dy), slice(dy, h)) if dy >= 0 else (slice(-dy, h), slice(0, h + dy))
    xs, xd = (slice(0, w - dx), slice(dx, w)) if dx >= 0 else (slice(-dx, w), slice(0, w + dx))
    out[yd, xd] = a[ys, xs]
    return out


def shadow(cv, mask, dx=0.0, dy=0.0, sigma=4.0, color="#000000", opacity=0.45):
    """Soft drop shadow of a mask, painted below whatever comes next."""
    sh = shift(blur(mask, cv.s(sigma)), cv.s(dx), cv.s(dy))
    cv.paint(color, sh, opacity)


def glow(cv, mask, sigma, color, opacity=0.8):
    g = blur(mask, cv.s(sigma))
    cv.paint(color, np.clip(g * 1.6, 0, 1), opacity)


def bevel(cv, mask, depth=6.0, strength=0.55, dark=0.45, light=(-0.55, -0.75), soft=None):
    """Pillow-shading inside a mask: lit from the upper left, dark on the lower right."""
    sig = cv.s(depth)
    box = bbox(mask, 3.5 * sig + 3)
    if box is None:
        return
    m = np.ascontiguousarray(mask[box])
    h = _blur_full(m, sig) if sig > 0.3 else m
    gy, gx = np.gradient(h)
    k = sig * 2.2
    nx, ny = -gx * k, -gy * k
    lx, ly = light
    lz = 0.6
    norm = math.sqrt(lx * lx + ly * ly + lz * lz)
    lx, ly, lz = lx / norm, ly / norm, lz / norm
    nl = np.sqrt(nx * nx + ny * ny + 1)
    d = lz - (nx * (-lx) + ny * (-ly) + lz) / nl
    if soft:
        d = _blur_full(d, cv.s(soft))
    hi = np.clip(d, 0, None) * (strength * 2.0) * m
    lo = np.clip(-d, 0, None) * (dark * 2.0) * m
    rgbv = cv.rgb[box]
    av = cv.a[box][..., None]
    hi3 = np.clip(hi, 0, 1)[..., None]
    rgbv = rgbv + (av - rgbv) * hi3
    rgbv = rgbv * (1 - np.clip(lo, 0, 1)[..., None])
    cv.rgb[box] = rgbv


def inner_shadow(cv, mask, sigma=4.0, opacity=0.5, dx=0.0, dy=0.0, color=None):
    """Darkens the inside of a mask near its edge (gives depth to holes and panels)."""
    inv = 1 - mask
    b = blur(inv, cv.s(sigma))
    if dx or dy:
        b = shift(b, cv.s(dx), cv.s(dy))
    amt = np.clip(b * 1.5, 0, 1) * mask * opacity
    if color is None:
        cv.darken(amt)
    else:
        cv.paint(color, amt)


def gloss(cv, mask, y0, y1, opacity=0.55):
    """A glassy highlight on the upper part of a mask, fading downwards."""
    xx, yy = cv.grid()
    t = np.clip((y1 - yy) / max(1e-3, (y1 - y0)), 0, 1)
    m = erode(mask, cv.s(1.5)) * (yy < y1) * t
    cv.lighten(m * opacity)


def outline(cv, mask, width, color, opacity=1.0):
    """Paints a rim of `width` units around a mask (call before filling it)."""
    cv.paint(color, dilate(mask, cv.s(width)), opacity)


def noise(cv, cell, seed, octaves=3, persistence=0.5):
    """Smooth value noise in 0..1 with features about `cell` units wide."""
    rng = np.random.default_rng(seed)
    out = np.zeros((cv.H, cv.W), np.float32)
    amp, total = 1.0, 0.0
    c = float(cell)
    for _ in range(octaves):
        gw = max(2, int(cv.uw / c) + 3)
        gh = max(2, int(cv.uh / c) + 3)
        g = rng.random((gh, gw)).astype(np.float32)
        im = Image.fromarray((g * 255).astype(np.uint8), "L")
        scale_w = int(gw * c * cv.k)
        scale_h = int(gh * c * cv.k)
        big = np.asarray(im.resize((scale_w, scale_h), Image.BICUBIC), np.float32)[:cv.H, :cv.W] / 255.0
        if big.shape != (cv.H, cv.W):
            big = np.pad(big, ((0, cv.H - big.shape[0]), (0, cv.W - big.shape[1])), mode="edge")
        out += big * amp
        total += amp
        amp *= persistence
        c /= 2.0
        if c * cv.k < 2:
            break
    return out / total


def rot(pts, cx, cy, deg):
    a = math.radians(deg)
    ca, sa = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * ca - (y - cy) * sa, cy + (x - cx) * sa + (y - cy) * ca) for x, y in pts]


def bezier(p0, p1, p2, p3=None, steps=24):
    pts = []
    for i in range(steps + 1):
        t = i / steps
        if p3 is None:
            x = (1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0]
            y = (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1]
        else:
            x = ((1 - t) ** 3 * p0[0] + 3 * (1 - t) ** 2 * t * p1[0] + 3 * (1 - t) * t * t * p2[0]
                 + t ** 3 * p3[0])
            y = ((1 - t) ** 3 * p0[1] + 3 * (1 - t) ** 2 * t * p1[1] + 3 * (1 - t) * t * t * p2[1]
                 + t ** 3 * p3[1])
        pts.append((x, y))
    return pts
