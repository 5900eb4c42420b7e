"""Full-screen scenery (story backgrounds of the five worlds and the menu), the splash and the game titles."""

import math

import numpy as np
from PIL import Image, ImageDraw

from artlib.canvas import (Canvas, bevel, bezier, blur, dilate, erode, gloss, inner_shadow, noise, rot, shadow,
                           shift, sub, union)
from artlib.icons import shield, sword
from artlib.registry import register
from artlib.style import INK, radial_rays, shade, sparkle, sticker

from .ui_kit import edge_fade, CJK, EN, EN_TITLE, GAME_CN, GAME_EN, GOLD, GOLD_HI, GOLD_LO, gem_stud, ribbon, words
from .ui_screens import serpent_mark

SW, SH = 480, 320      # a scene is composed on the 480 x 320 design screen
PX = 2.25              # 1080 pixels across
# The full-screen backgrounds are stretched over a portrait phone's window (480 units wide,
# about 850 high). A scene is shown enlarged by ZOOM, its middle 480 / ZOOM units wide, with
# its ground at the bottom of a 1080 x 1920 picture and its sky carried on above it.
ZOOM = 1.25
VIEW_W = SW / ZOOM
VIEW_H = 1920 / (PX * ZOOM)
VIEW_X0 = (SW - VIEW_W) / 2
VIEW_Y0 = SH - VIEW_H          # negative: the extra sky above the scene's top edge


class _Shifted:
    """An ImageDraw stand-in that moves every shape by (-dx, -dy) pixels."""

    def __init__(self, d, dx, dy):
        self.d, self.dx, self.dy = d, dx, dy

    def _xy(self, xy):
        if xy and isinstance(xy[0], (tuple, list)):
            return [(x - self.dx, y - self.dy) for x, y in xy]
        return [v - (self.dx if i % 2 == 0 else self.dy) for i, v in enumerate(xy)]

    def ellipse(self, xy, **kw):
        return self.d.ellipse(self._xy(xy), **kw)

    def rectangle(self, xy, **kw):
        return self.d.rectangle(self._xy(xy), **kw)

    def rounded_rectangle(self, xy, **kw):
        return self.d.rounded_rectangle(self._xy(xy), **kw)

    def polygon(self, xy, **kw):
        return self.d.polygon(self._xy(xy), **kw)

    def line(self, xy, **kw):
        return self.d.line(self._xy(xy), **kw)

    def text(self, xy, *a, **kw):
        return self.d.text((xy[0] - self.dx, xy[1] - self.dy), *a, **kw)


class ViewCanvas(Canvas):
    """A canvas that shows the scene coordinates (ox ... ox + w, oy ... oy + h)."""

    def __init__(self, ox, oy, w, h, ss, px):
        super().__init__(w, h, ss, px)
        self.ox, self.oy = ox, oy

    def grid(self):
        if self._yy is None:
            xx, yy = super().grid()
            self._xx, self._yy = xx + np.float32(self.ox), yy + np.float32(self.oy)
        return self._xx, self._yy

    def _mask(self, fn):
        im = Image.new("L", (self.W, self.H), 0)
        fn(_Shifted(ImageDraw.Draw(im), self.ox * self.k, self.oy * self.k), self.k)
        return np.asarray(im, np.float32) / 255.0


def scene():
    return ViewCanvas(VIEW_X0, VIEW_Y0, VIEW_W, VIEW_H, 2, PX * ZOOM)


def view_top(cv):
    return getattr(cv, "oy", 0.0)


def bottom(cv):
    return getattr(cv, "oy", 0.0) + cv.uh


def sky(cv, stops, zenith=0.7):
    """The sky of a scene, carried on above its top edge to a deeper zenith."""
    t0 = view_top(cv)
    if t0 < 0:
        span = SH - t0
        stops = [(0, shade(stops[0][1], zenith))] + [((t * SH - t0) / span, c) for t, c in stops]
        cv.paint(cv.vertical(t0, SH, stops), cv.full())
    else:
        cv.paint(cv.vertical(0, SH, stops), cv.full())


def ridge(cv, base, amp, seed, fill, freq=1.0, sharp=0.0, opacity=1.0, haze=None):
    """A layer of land below a wavy skyline at about y = base, down to the canvas bottom."""
    rng = np.random.default_rng(seed)
    ph = rng.uniform(0, 2 * math.pi, 4)
    xs = np.linspace(-10, SW + 10, 97)
    ys = base + amp * (0.55 * np.sin(xs / 60 * freq + ph[0]) + 0.3 * np.sin(xs / 23 * freq + ph[1])
                       + 0.15 * np.sin(xs / 9 * freq + ph[2]))
    if sharp:
        ys = ys - sharp * np.abs(np.sin(xs / 37 * freq + ph[3])) ** 6 * amp
    pts = [(float(x), float(y)) for x, y in zip(xs, ys)] + [(SW + 10, bottom(cv) + 10), (-10, bottom(cv) + 10)]
    m = cv.poly(pts)
    if isinstance(fill, (list, tuple)):
        top = float(ys.min())
        fill = cv.vertical(top, bottom(cv), fill)
    cv.paint(fill, m, opacity)
    if haze:
        xx, yy = cv.grid()
        cv.paint(haze[0], m * np.clip(1 - (yy - ys.min()) / haze[1], 0, 1), haze[2])
    return m


def clouds(cv, seed, n, y0, y1, col="#ffffff", opacity=0.8, size=(30, 70), shade_col=None):
    """Puffy storybook clouds: round lobes on a flat base, lit from above."""
    rng = np.random.default_rng(seed)
    under = shade_col or "#b8c8e0"
    for _ in range(n):
        x, y = rng.uniform(-20, SW + 20), rng.uniform(y0, y1)
        w = rng.uniform(*size)
        m = cv.empty()
        lobes = rng.integers(4, 7)
        for k in range(lobes):
            t = (k + 0.5) / lobes
            r = w * (0.16 + 0.16 * math.sin(t * math.pi)) * rng.uniform(0.85, 1.15)
            m = np.maximum(m, cv.circle(x - w * 0.5 + w * t, y - r * 0.35, r))
        m = m * (cv.grid()[1] < y + w * 0.1)
        m = blur(m, cv.s(0.5))
        top = y - w * 0.35
        cv.paint(cv.vertical(top, y + w * 0.1, [(0, col), (0.55, col), (1, under)]), m, opacity)
        cv.paint(under, sub(m, shift(m, 0, -cv.s(w * 0.05))), opacity * 0.5)


def vignette(cv, strength=0.45):
    xx, yy = cv.grid()
    w, h = cv.uw, cv.uh
    cx, cy = getattr(cv, "ox", 0.0) + w / 2, view_top(cv) + h / 2
    d = np.sqrt(((xx - cx) / (w * 0.62)) ** 2 + ((yy - cy) / (h * 0.62)) ** 2)
    cv.darken(np.clip(d - 0.55, 0, 1) * strength / 0.45)


def stars_field(cv, seed, n, y1, col="#ffffff", y0=0):
    rng = np.random.default_rng(seed)
    for _ in range(n):
        x, y, r = rng.uniform(0, SW), rng.uniform(y0, y1), rng.uniform(0.3, 1.1)
        cv.add(col, cv.circle(x, y, r), rng.uniform(0.4, 1.0))


def birds(cv, seed, n, y0, y1, col, bats=False):
    """A few far-off birds (or bats): small dark wing marks."""
    rng = np.random.default_rng(seed)
    for _ in range(n):
        x, y, w = rng.uniform(VIEW_X0 + 20, VIEW_X0 + VIEW_W - 20), rng.uniform(y0, y1), rng.uniform(4, 8)
        if bats:
            m = cv.poly([(x - w, y - w * 0.3), (x - w * 0.4, y), (x, y - w * 0.2), (x + w * 0.4, y),
                         (x + w, y - w * 0.3), (x + w * 0.5, y + w * 0.35), (x, y + w * 0.15),
                         (x - w * 0.5, y + w * 0.35)])
        else:
            m = cv.line([(x - w, y - w * 0.35), (x - w * 0.45, y - w * 0.1), (x, y + w * 0.15),
                         (x + w * 0.45, y - w * 0.1), (x + w, y - w * 0.35)], max(0.8, w * 0.16))
        cv.paint(col, m, 0.8)


def tree(cv, x, y, h, col, trunk="#3a2410", kind="round"):
    t = cv.rect(x - h * 0.05, y - h * 0.45, x + h * 0.05, y)
    cv.paint(trunk, t)
    if kind == "round":
        m = union(cv.circle(x, y - h * 0.62, h * 0.3), cv.circle(x - h * 0.2, y - h * 0.5, h * 0.22),
                  cv.circle(x + h * 0.2, y - h * 0.5, h * 0.22))
    else:
        m = union(cv.poly([(x - h * 0.28, y - h * 0.25), (x, y - h), (x + h * 0.28, y - h * 0.25)]),
                  cv.poly([(x - h * 0.22, y - h * 0.5), (x, y - h * 1.1), (x + h * 0.22, y - h * 0.5)]))
    cv.paint(col, m)
    return m


def pine(cv, x, y, h, col):
    m = cv.empty()
    for k in range(4):
        w = h * (0.34 - k * 0.06)
        yb = y - k * h * 0.22
        m = np.maximum(m, cv.poly([(x - w, yb), (x, yb - h * 0.42), (x + w, yb)]))
    cv.paint(cv.linear((x - h * 0.3, 0), (x + h * 0.3, 0), [(0, shade(col, 1.25)), (1, shade(col, 0.7))]), m)
    return m


def castle(cv, x, base, s, wall="#c8ccd8", roof="#2a5ab8", trim=GOLD, banner="#2a5ab8", lit=True,
           hill="#5a8a3a"):
    """A storybook castle standing on a hill top at `base`, s = overall height."""
    if hill:
        mound = union(cv.ellipse(x, base + s * 0.12, s * 0.85, s * 0.17),
                      cv.rect(x - s * 0.85, base + s * 0.12, x + s * 0.85, base + s * 0.7))
        cv.paint(cv.vertical(base - s * 0.05, base + s * 0.5, [(0, shade(hill, 1.15)), (1, shade(hill, 0.7))]), mound)
        bevel(cv, mound, depth=s * 0.03, strength=0.25, dark=0.2)
    parts = []
    towers = [(-0.42, 0.55, 0.1), (-0.2, 0.8, 0.12), (0.0, 1.0, 0.14), (0.2, 0.8, 0.12), (0.42, 0.55, 0.1)]
    wallm = cv.rect(x - s * 0.45, base - s * 0.38, x + s * 0.45, base)
    for i in range(9):
        bx = x - s * 0.45 + i * s * 0.1125
        wallm = union(wallm, cv.rect(bx, base - s * 0.43, bx + s * 0.06, base - s * 0.37))
    sticker(cv, wallm, cv.vertical(base - s * 0.43, base, [(0, shade(wall, 1.15)), (1, shade(wall, 0.6))]),
            line=s * 0.012, depth=s * 0.01)
    for dx, hk, wk in towers:
        tx = x + dx * s
        top = base - s * hk
        tw = s * wk
        body = cv.rect(tx - tw / 2, top, tx + tw / 2, base)
        sticker(cv, body, cv.linear((tx - tw / 2, 0), (tx + tw / 2, 0), [(0, shade(wall, 1.2)), (1, shade(wall, 0.62))]),
                line=s * 0.012, depth=s * 0.01)
        cone = cv.poly([(tx - tw * 0.65, top + s * 0.01), (tx, top - s * 0.22), (tx + tw * 0.65, top + s * 0.01)])
        sticker(cv, cone, cv.linear((tx - tw, 0), (tx + tw, 0), [(0, shade(roof, 1.4)), (1, shade(roof, 0.55))]),
                line=s * 0.012, depth=s * 0.01)
        cv.paint(trim, cv.rect(tx - tw * 0.62, top - s * 0.005, tx + tw * 0.62, top + s * 0.012))
        pole = cv.line([(tx, top - s * 0.22), (tx, top - s * 0.3)], s * 0.008)
        cv.paint(INK, pole)
        flag = cv.poly([(tx, top - s * 0.3), (tx + s * 0.07, top - s * 0.28), (tx, top - s * 0.255)])
        cv.paint(banner, flag)
        for wy in (0.25, 0.5):
            win = cv.rect(tx - tw * 0.12, top + s * wy * hk * 0.6, tx + tw * 0.12, top + s * (wy * hk * 0.6 + 0.05), tw * 0.1)
            cv.paint("#ffd86a" if lit else "#1a1a2a", win)
            if lit:
                cv.add("#ffb84a", blur(win, cv.s(s * 0.02)), 0.5)
    gate = union(cv.rect(x - s * 0.05, base - s * 0.16, x + s * 0.05, base),
                 cv.circle(x, base - s * 0.16, s * 0.05))
    cv.paint("#2a1a10", gate)


def army_dots(cv, path, n, col_a, col_b, r):
    """The legion marching on a road: a snake of helmeted soldiers."""
    for i in range(n):
        t = i / max(1, n - 1)
        k = int(t * (len(path) - 1))
        x, y = path[k]
        rr = r * (0.6 + 0.4 * (y / SH))
        body = cv.ellipse(x, y - rr * 0.6, rr * 0.7, rr)
        cv.paint(INK, dilate(body, cv.s(0.5)))
        cv.paint(col_a if i % 2 else col_b, body)
        cv.paint("#d8dce8", cv.ellipse(x, y - rr * 1.5, rr * 0.55, rr * 0.45))
        if i % 3 == 0:
            cv.paint(INK, cv.line([(x + rr * 0.6, y), (x + rr * 0.6, y - rr * 3)], max(0.4, rr * 0.18)))


# ---------------------------------------------------------------- the five worlds

def bg_kingdom():
    """Aurel, the heroes' kingdom (story background 4): a blue-roofed castle over golden fields."""
    cv = scene()
    sky(cv, [(0, "#2a5ab8"), (0.45, "#7ab8f0"), (0.7, "#ffe8b0"), (1, "#ffd080")])
    cv.add("#fff2c0", blur(cv.circle(360, 150, 30), cv.s(30)), 0.7)
    cv.add("#fff6d0", cv.circle(360, 150, 14), 0.95)
    clouds(cv, 3, 9, 30, 120, "#ffffff", 0.85, (40, 90), shade_col="#9ab8e0")
    clouds(cv, 103, 7, VIEW_Y0 + 40, -170, "#ffffff", 0.55, (50, 100), shade_col="#7a9ad0")
    clouds(cv, 104, 7, -150, 10, "#ffffff", 0.75, (45, 95), shade_col="#8aaad8")
    birds(cv, 105, 7, -120, 40, "#1a2a5a")
    ridge(cv, 170, 26, 1, [(0, "#7a98c8"), (1, "#a8bcd8")], sharp=1.2, haze=("#ffe8c0", 60, 0.4))
    ridge(cv, 200, 16, 2, [(0, "#5a8a4a"), (1, "#3a6a2a")], haze=("#ffe8c0", 40, 0.35))
    castle(cv, 150, 196, 110)
    ridge(cv, 230, 12, 3, [(0, "#8ab040"), (1, "#5a8a2a")])
    rng = np.random.default_rng(7)
    for _ in range(22):
        tree(cv, rng.uniform(0, SW), rng.uniform(224, 240), rng.uniform(12, 20), "#2e6a22")
    field = ridge(cv, 262, 10, 4, [(0, "#f2c84a"), (1, "#c89a2a")])
    xx, yy = cv.grid()
    rows = (np.sin(xx * 0.5 + yy * 0.1) > 0.6).astype(np.float32) * field
    cv.paint("#a87a1a", rows, 0.25)
    road = bezier((170, 200), (200, 240), (100, 270), (240, 330), steps=80)
    cv.paint("#d8b880", cv.line(road, 3) * 0 + cv.line([(x, y) for x, y in road], 7), 0.9)
    cv.paint("#b89860", cv.line(road, 2), 0.6)
    army_dots(cv, road[20:], 16, "#2a5ab8", "#d8302a", 4)
    ridge(cv, 300, 8, 5, [(0, "#4a8a2a"), (1, "#2a5a1a")])
    for x in (30, 60, 420, 452):
        tree(cv, x, 318, 48, "#2a5a1e")
    vignette(cv, 0.35)
    return cv.image()


def bg_elves():
    """Sylvaran, the elf forest (story background 9): the glowing Heartwood among green giants."""
    cv = scene()
    sky(cv, [(0, "#0e3a2a"), (0.5, "#2a7a5a"), (1, "#a8e6c0")])
    cv.add("#d8ffb0", blur(cv.ellipse(240, 180, 140, 90), cv.s(40)), 0.6)
    radial_rays(cv, 240, VIEW_Y0 - 40, 760, 14, "#e8ffc0", 0.14)
    rng = np.random.default_rng(21)
    for layer, (col, h0, h1, n) in enumerate((("#2a6a4a", 120, 190, 14), ("#1e5a3a", 150, 230, 12))):
        for _ in range(n):
            x = rng.uniform(-10, SW + 10)
            pine(cv, x, rng.uniform(250, 275), rng.uniform(h0, h1), col)
    # the Heartwood
    trunk = cv.poly([(220, 320), (226, 200), (214, 150), (236, 120), (250, 120), (262, 150), (254, 200), (262, 320)])
    sticker(cv, trunk, cv.linear((210, 0), (270, 0), [(0, "#a8784a"), (0.5, "#6a4220"), (1, "#3a200a")]), line=2,
            depth=3)
    crown = cv.empty()
    for _ in range(16):
        x, y, r = rng.uniform(170, 310), rng.uniform(60, 140), rng.uniform(22, 40)
        crown = np.maximum(crown, cv.circle(x, y, r))
    crown = blur(crown, cv.s(1.5))
    cv.paint(cv.radial(240, 80, 120, [(0, "#c8ff9a"), (0.6, "#4ab85a"), (1, "#1e6a3a")]), crown)
    cv.add("#eaffc0", blur(crown * cv.circle(240, 95, 40), cv.s(10)), 0.45)
    for _ in range(40):
        x, y = rng.uniform(170, 310), rng.uniform(50, 150)
        cv.add("#fff8b0", cv.circle(x, y, rng.uniform(0.8, 1.8)), 0.9)
    ridge(cv, 262, 8, 22, [(0, "#3a8a4a"), (1, "#1a4a2a")])
    # pool reflecting the light
    pool = cv.ellipse(240, 292, 120, 16)
    cv.paint(cv.vertical(276, 308, [(0, "#aef0e0"), (1, "#2a7a7a")]), pool, 0.9)
    cv.add("#ffffff", blur(cv.ellipse(240, 288, 50, 3), cv.s(3)), 0.5)
    for _ in range(60):
        x, y = rng.uniform(0, SW), rng.uniform(120, 310)
        cv.add("#e8ff8a", blur(cv.circle(x, y, 1.2), cv.s(1.5)), rng.uniform(0.5, 1.0))
    for x, s in ((20, 1), (460, -1)):
        t = cv.poly([(x - 20 * s, 320), (x - 6 * s, 0), (x + 12 * s, 0), (x + 20 * s, 320)])
        cv.paint("#0e2a1a", t)
    # the forest roof above: giant trunks at the sides, a canopy with hanging vines, fireflies
    for x, s in ((66, 1), (414, -1)):
        t = cv.poly([(x - 22 * s, 330), (x - 10 * s, VIEW_Y0), (x + 14 * s, VIEW_Y0), (x + 26 * s, 330)])
        cv.paint(cv.linear((x - 24, 0), (x + 24, 0), [(0, "#1a3a24"), (1, "#0a1e12")]), t)
    canopy = cv.empty()
    for _ in range(40):
        x, y, r = rng.uniform(30, 450), rng.uniform(VIEW_Y0 - 20, VIEW_Y0 + 70), rng.uniform(26, 50)
        canopy = np.maximum(canopy, cv.circle(x, y, r))
    canopy = blur(canopy, cv.s(1.5))
    cv.paint(cv.vertical(VIEW_Y0, VIEW_Y0 + 120, [(0, "#06180e"), (1, "#1e5a34")]), canopy)
    for _ in range(14):
        x = rng.uniform(60, 420)
        y1 = VIEW_Y0 + rng.uniform(90, 220)
        vine = cv.line([(x, VIEW_Y0 + 40), (x + rng.uniform(-8, 8), (VIEW_Y0 + 40 + y1) / 2), (x, y1)], 1.6)
        cv.paint("#14402a", vine, 0.9)
        cv.paint("#3a8a4a", cv.circle(x, y1, 3), 0.9)
    for _ in range(50):
        x, y = rng.uniform(40, 440), rng.uniform(VIEW_Y0 + 100, 40)
        cv.add("#e8ff8a", blur(cv.circle(x, y, 1.3), cv.s(1.6)), rng.uniform(0.4, 0.9))
    vignette(cv, 0.5)
    return cv.image()


def bg_undead():
    """The Barrowlands (story background 14): barrows and graves under a bone-white moon."""
    cv = scene()
    sky(cv, [(0, "#120c24"), (0.55, "#4a3a6a"), (1, "#8a7aa8")])
    stars_field(cv, 31, 120, 170)
    stars_field(cv, 131, 240, 0, y0=VIEW_Y0)
    clouds(cv, 132, 5, VIEW_Y0 + 80, -60, "#4a3a6a", 0.5, (70, 130))
    birds(cv, 133, 6, -200, 20, "#0a0612", bats=True)
    cv.add("#f2e8d0", blur(cv.circle(340, 80, 40), cv.s(30)), 0.6)
    moon = cv.circle(340, 80, 30)
    cv.paint(cv.radial(332, 72, 40, [(0, "#fffbe8"), (1, "#d8ccb0")]), moon)
    cv.paint("#b8ac90", cv.circle(350, 88, 6) * moon, 0.5)
    cv.paint("#b8ac90", cv.circle(328, 70, 4) * moon, 0.4)
    clouds(cv, 32, 6, 60, 130, "#6a5a8a", 0.6, (60, 120))
    ridge(cv, 190, 20, 33, [(0, "#3a2e58"), (1, "#2a2044")], freq=0.6)
    # barrow mounds with stone doors
    for x, w in ((120, 70), (300, 90), (420, 60)):
        mound = cv.ellipse(x, 232, w, 34) * (cv.grid()[1] < 232)
        cv.paint(cv.vertical(198, 232, [(0, "#4a4260"), (1, "#2a243a")]), mound)
        door = union(cv.rect(x - 8, 214, x + 8, 232), cv.circle(x, 214, 8))
        cv.paint("#120e1a", door)
        cv.add("#c8ff8a", blur(door, cv.s(3)), 0.35)
    ground = ridge(cv, 236, 6, 34, [(0, "#3a344a"), (1, "#1a1624")])
    rng = np.random.default_rng(35)
    for _ in range(16):
        x, y = rng.uniform(10, SW - 10), rng.uniform(246, 300)
        s = 8 + (y - 240) * 0.15
        g = union(cv.rect(x - s * 0.4, y - s, x + s * 0.4, y), cv.circle(x, y - s, s * 0.4))
        sticker(cv, g, cv.vertical(y - s * 1.4, y, [(0, "#b8b0c0"), (1, "#5a5468")]), line=0.8, depth=0.8)
        cv.paint("#3a3444", cv.rect(x - 0.6, y - s * 1.05, x + 0.6, y - s * 0.45))
        cv.paint("#3a3444", cv.rect(x - s * 0.22, y - s * 0.9, x + s * 0.22, y - s * 0.8))
    # dead trees
    for x, h in ((40, 120), (452, 100)):
        branches = [cv.line([(x, 320), (x + 2, 320 - h)], 6)]
        for k in range(5):
            y = 320 - h * (0.45 + k * 0.1)
            d = -1 if k % 2 else 1
            branches.append(cv.line([(x, y), (x + d * 24, y - 16), (x + d * 34, y - 12)], 2.4))
        cv.paint("#0e0a16", union(*branches))
    # mist
    xx, yy = cv.grid()
    nz = noise(cv, 40, seed=36)
    cv.paint("#c8b8e8", np.clip((nz - 0.35) * 1.5, 0, 1) * np.clip(1 - np.abs(yy - 250) / 40, 0, 1), 0.35)
    vignette(cv, 0.55)
    return cv.image()


def bg_gods():
    """The Skyhold (story background 6): a white-and-gold temple above a sea of clouds."""
    cv = scene()
    sky(cv, [(0, "#3a88e0"), (0.5, "#a8d8ff"), (1, "#fff6e0")])
    radial_rays(cv, 240, 120, 820, 20, "#fff6c0", 0.2)
    cv.add("#fffbe0", blur(cv.circle(240, 120, 50), cv.s(40)), 0.8)
    clouds(cv, 41, 7, 20, 90, "#ffffff", 0.8, (40, 90))
    clouds(cv, 141, 6, VIEW_Y0 + 50, -200, "#ffffff", 0.6, (50, 100), shade_col="#a8c8f0")
    clouds(cv, 142, 6, -180, 0, "#ffffff", 0.75, (45, 95), shade_col="#b8d8f8")
    # floating island with the temple
    isl = cv.poly([(150, 170), (330, 170), (300, 196), (260, 226), (230, 232), (196, 206)])
    sticker(cv, isl, cv.vertical(170, 232, [(0, "#e8dcc0"), (1, "#8a7a58")]), line=1.6, depth=3)
    cv.paint("#7ac05a", cv.rect(150, 166, 330, 172, 3))
    base = 166
    steps = union(*[cv.rect(176 + i * 6, base - 6 - i * 4, 304 - i * 6, base - i * 4) for i in range(3)])
    sticker(cv, steps, cv.vertical(base - 18, base, [(0, "#ffffff"), (1, "#c8c0a8")]), line=1, depth=1)
    for i in range(7):
        x = 198 + i * 14
        col = cv.rect(x - 3.5, 92, x + 3.5, base - 12)
        sticker(cv, col, cv.linear((x - 3.5, 0), (x + 3.5, 0), [(0, "#ffffff"), (1, "#c8c0a8")]), line=0.9, depth=0.8)
    roof = cv.poly([(184, 94), (240, 62), (296, 94)])
    sticker(cv, roof, cv.vertical(62, 94, [(0, GOLD_HI), (1, GOLD_LO)]), line=1.2, depth=1.5)
    cv.paint(cv.vertical(92, 98, [(0, "#ffffff"), (1, "#c8c0a8")]), cv.rect(186, 92, 294, 98))
    cv.add("#fff2a0", blur(cv.rect(200, 100, 280, 150), cv.s(10)), 0.35)
    # the Sky Stair descending
    for i in range(14):
        x = 240 + (i - 2) * 6 + math.sin(i * 0.6) * 30
        y = 236 + i * 7
        st = cv.rect(x - 16 + i, y, x + 16 - i, y + 3.5, 1)
        sticker(cv, st, "#f4ecd8", line=0.7, depth=0.6)
    # sea of clouds
    for k, (y, col, op) in enumerate(((250, "#ffffff", 0.85), (275, "#fff4e0", 0.9), (300, "#ffffff", 0.95))):
        clouds(cv, 42 + k, 18, y - 6, y + 10, col, op, (50, 110), shade_col="#c8d8f0")
    cv.paint(cv.vertical(280, 320, [(0, "#ffffff"), (1, "#f4ecff")]), cv.rect(0, 296, SW, SH), 0.9)
    for (x, y, r) in ((120, 70, 6), (380, 90, 5), (300, 40, 4)):
        sparkle(cv, x, y, r)
    vignette(cv, 0.25)
    return cv.image()


def bg_dark():
    """The Umbral Realm (story background 15): black spires under a crimson sky raining fire."""
    cv = scene()
    sky(cv, [(0, "#0a0204"), (0.45, "#4a0a0e"), (0.75, "#a02a14"), (1, "#ff7a2a")])
    stars_field(cv, 51, 50, 120, "#ff9a8a")
    stars_field(cv, 151, 90, 0, "#ff9a8a", y0=VIEW_Y0)
    rng = np.random.default_rng(52)
    # fire falling from the sky
    for _ in range(20):
        x0, y0 = rng.uniform(60, SW + 80), rng.uniform(VIEW_Y0 - 20, 80)
        L = rng.uniform(40, 90)
        x1, y1 = x0 - L * 0.6, y0 + L
        trail = cv.line([(x0, y0), (x1, y1)], 2.2)
        cv.add("#ff9a3a", blur(trail, cv.s(2.5)), 0.7)
        cv.add("#fff2a0", cv.circle(x1, y1, 2.4), 0.95)
        cv.add("#ff7a2a", blur(cv.circle(x1, y1, 5), cv.s(4)), 0.8)
    cv.add("#ff5a1a", blur(cv.ellipse(240, 320, 300, 60), cv.s(30)), 0.6)
    ridge(cv, 200, 30, 53, [(0, "#3a0a0a"), (1, "#1a0404")], sharp=2.0, freq=1.4)
    # spires of the dark citadel
    for x, h, w in ((330, 170, 16), (356, 130, 12), (306, 120, 12), (380, 96, 9), (284, 90, 9)):
        sp = cv.poly([(x - w, 260), (x - w * 0.6, 260 - h * 0.7), (x, 260 - h), (x + w * 0.6, 260 - h * 0.7), (x + w, 260)])
        cv.paint(cv.vertical(260 - h, 260, [(0, "#2a0e10"), (1, "#080204")]), sp)
        for k in range(3):
            wy = 260 - h * (0.3 + k * 0.15)
            cv.add("#ff6a2a", cv.rect(x - 1.2, wy, x + 1.2, wy + 3), 0.9)
    cv.add("#d8201a", blur(cv.circle(330, 88, 8), cv.s(6)), 0.8)
    ground = ridge(cv, 262, 10, 54, [(0, "#220606"), (1, "#080202")])
    # lava cracks
    for _ in range(8):
        x, y = rng.uniform(0, SW), rng.uniform(272, 316)
        pts = [(x + i * 7, y + math.sin(i * 1.7) * 3) for i in range(6)]
        crack = cv.line(pts, 1.2)
        cv.add("#ff7a1a", blur(crack, cv.s(2)), 0.8)
        cv.add("#ffe08a", crack, 0.9)
    for _ in range(50):
        x, y = rng.uniform(0, SW), rng.uniform(150, 310)
        cv.add("#ffb04a", cv.circle(x, y, rng.uniform(0.5, 1.3)), rng.uniform(0.5, 1.0))
    vignette(cv, 0.6)
    return cv.image()


def bg_menu():
    """Behind the main menu (background 8): dawn over the realm, the legion's road winding to the castle."""
    cv = scene()
    sky(cv, [(0, "#1a2a6a"), (0.4, "#5a7ad0"), (0.62, "#ffc89a"), (0.8, "#ffe8b0"), (1, "#f0c070")])
    cv.add("#fff0c0", blur(cv.circle(240, 190, 60), cv.s(40)), 0.7)
    radial_rays(cv, 240, 190, 760, 24, "#fff2c0", 0.12)
    clouds(cv, 81, 10, 20, 150, "#ffe0d0", 0.7, (50, 110), shade_col="#8a7ab8")
    stars_field(cv, 181, 60, -180, y0=VIEW_Y0)
    clouds(cv, 182, 6, -170, 0, "#ffe0d0", 0.5, (50, 110), shade_col="#6a6ab0")
    ridge(cv, 186, 30, 82, [(0, "#6a6aa8"), (1, "#9a9ac0")], sharp=1.5, haze=("#ffd8b0", 60, 0.5))
    ridge(cv, 212, 16, 83, [(0, "#4a7a5a"), (1, "#2e5a3a")], haze=("#ffd8b0", 40, 0.4))
    castle(cv, 400, 208, 80)
    ridge(cv, 236, 12, 84, [(0, "#6aa040"), (1, "#3a6a24")])
    rng = np.random.default_rng(85)
    for _ in range(26):
        tree(cv, rng.uniform(0, SW), rng.uniform(232, 250), rng.uniform(10, 18), "#2a5a22")
    ridge(cv, 266, 10, 86, [(0, "#8ab83a"), (1, "#4a7a22")])
    road = bezier((396, 210), (300, 250), (420, 280), (160, 340), steps=90)
    cv.paint("#e0c088", cv.line(road, 8), 0.95)
    cv.paint("#b89860", cv.line(road, 2.5), 0.5)
    army_dots(cv, road[6:70], 22, "#2a5ab8", "#d8302a", 4.5)
    ridge(cv, 300, 8, 87, [(0, "#3a7a22"), (1, "#1e4a14")])
    for x, h in ((14, 60), (46, 44), (466, 56)):
        tree(cv, x, 322, h, "#1e4a18")
    vignette(cv, 0.4)
    return cv.image()


# ---------------------------------------------------------------- titles and splash

def name_lettering(cv, text, font, size, cx, cy, room):
    """The game's name: gold letters with a red and a dark outline."""
    if cv.text_width(text, font, size) > room:
        size *= room / cv.text_width(text, font, size)
    m = cv.text(text, font, size, cx, cy)
    if font == CJK:
        m = dilate(m, cv.s(size * 0.04))
    shadow(cv, dilate(m, cv.s(size * 0.16)), 0, size * 0.06, size * 0.05, opacity=0.6)
    cv.paint(INK, dilate(m, cv.s(size * 0.16)))
    cv.paint(cv.vertical(cy - size * 0.6, cy + size * 0.6, [(0, "#e8402a"), (1, "#7a0a10")]), dilate(m, cv.s(size * 0.11)))
    cv.paint(INK, dilate(m, cv.s(size * 0.045)))
    cv.paint(cv.vertical(cy - size * 0.5, cy + size * 0.45, [(0, "#ffffff"), (0.3, GOLD_HI), (0.55, GOLD),
                                                            (0.8, "#e08a10"), (1, "#a85a08")]), m)
    bevel(cv, m, depth=size * 0.05, strength=0.5, dark=0.35)
    gloss(cv, m, cy - size * 0.5, cy, 0.3)
    return m


def serpent_front(cv, path_tail, path_head, s, face=-1):
    """A serpent body along two curves, drawn in front of the name plaque, head at the end."""
    pts = path_tail + path_head[1:]
    widths = np.linspace(0.03, 0.085, len(pts)) * s
    body = cv.empty()
    for (x, y), w in zip(pts, widths):
        body = np.maximum(body, cv.circle(x, y, w))
    sticker(cv, body, cv.linear((0, 0), (0, 140), [(0, "#9af07a"), (0.5, "#3aa83a"), (1, "#145a14")]),
            line=s * 0.012, depth=s * 0.02)
    belly = cv.empty()
    for (x, y), w in zip(pts, widths):
        belly = np.maximum(belly, cv.circle(x, y + w * 0.45, w * 0.45))
    cv.paint("#e8e0a0", belly * body, 0.55)
    hx, hy = pts[-1]
    d = face
    head = cv.ellipse(hx + d * s * 0.05, hy, s * 0.12, s * 0.085)
    sticker(cv, head, cv.radial(hx, hy - s * 0.05, s * 0.2, [(0, "#b8ff9a"), (1, "#1e6a1a")]), line=s * 0.012,
            depth=s * 0.02)
    ex, ey = hx + d * s * 0.09, hy - s * 0.025
    cv.paint("#ffe040", cv.ellipse(ex, ey, s * 0.026, s * 0.022))
    cv.paint(INK, cv.ellipse(ex + d * s * 0.004, ey, s * 0.008, s * 0.018))
    tx, ty = hx + d * s * 0.17, hy + s * 0.02
    tongue = union(cv.line([(tx, ty), (tx + d * s * 0.07, ty + s * 0.01)], s * 0.013),
                   cv.line([(tx + d * s * 0.07, ty + s * 0.01), (tx + d * s * 0.1, ty - s * 0.02)], s * 0.01),
                   cv.line([(tx + d * s * 0.07, ty + s * 0.01), (tx + d * s * 0.1, ty + s * 0.04)], s * 0.01))
    cv.paint("#d8302a", tongue)
    helm = cv.ellipse(hx + d * s * 0.03, hy - s * 0.05, s * 0.1, s * 0.065) * (cv.grid()[1] < hy - s * 0.04)
    sticker(cv, helm, cv.vertical(hy - s * 0.12, hy - s * 0.04, [(0, "#ffffff"), (1, "#8a94a8")]), line=s * 0.01,
            depth=s * 0.015)
    cv.paint(GOLD, cv.rect(hx + d * s * 0.03 - s * 0.105, hy - s * 0.052, hx + d * s * 0.03 + s * 0.105,
                           hy - s * 0.036, s * 0.006))
    px_ = hx - d * s * 0.02
    plume = cv.poly([(px_, hy - s * 0.1), (px_ - d * s * 0.08, hy - s * 0.22), (px_ - d * s * 0.18, hy - s * 0.2),
                     (px_ - d * s * 0.05, hy - s * 0.085)])
    sticker(cv, plume, "#d8302a", line=s * 0.01, depth=s * 0.01)


def game_title(lang, px=2.25):
    """The main menu title: the name on a gilded plaque in the upper part of the picture, swords
    the legion's serpent coiling below it (the menu lays a banner over the lower
    part, so nothing that must be read is there)."""
    cv = Canvas(320, 140, 3, px)
    radial_rays(cv, 160, 46, 150, 20, "#ffe27a", 0.3)
    edge_fade(cv, 30)
    tail = bezier((40, 60), (10, 130), (190, 96), (280, 122), steps=70)
    head = bezier((280, 122), (316, 122), (316, 62), (288, 34), steps=40)
    plaque = cv.poly([(34, 10), (286, 10), (308, 46), (286, 82), (34, 82), (12, 46)])
    plaque = erode(dilate(plaque, cv.s(4)), cv.s(4))
    shadow(cv, plaque, 0, 4, 5, opacity=0.55)
    from .ui_kit import gold_frame
    gold_frame(cv, plaque, 5, ink_w=2.2)
    cv.paint(cv.vertical(10, 82, [(0, "#2e4c9a"), (0.5, "#162a62"), (1, "#0a1438")]), plaque)
    xx, yy = cv.grid()
    lat = ((np.abs(((xx + yy) % 14) - 7) < 0.4) | (np.abs(((xx - yy) % 14) - 7) < 0.4)).astype(np.float32)
    cv.paint("#8aa8ff", lat * plaque, 0.08)
    inner_shadow(cv, plaque, sigma=5, opacity=0.6, dy=1.5)
    for x in (12, 308):
        gem_stud(cv, x, 46, 6, "#d8302a")
    gem_stud(cv, 160, 9, 5, "#2a8ad8")
    if lang == "eng":
        name_lettering(cv, "SERPENT LEGION", EN_TITLE, 36, 150, 46, 240)
    else:
        name_lettering(cv, GAME_CN, CJK, 50, 150, 47, 226)
    serpent_front(cv, tail, head, 125, face=-1)
    for (x, y, r) in ((40, 8, 6), (232, 100, 5), (262, 6, 5)):
        sparkle(cv, x, y, r)
    return cv.image()


# The loading screen stretches its splash over the whole window of a portrait phone
# (480 units wide, about 850 high). Its caption and percentage sit 100 to 140 units
# below the middle, which is 0.58 to 0.72 of the height from the top on screens from
# 9:19.5 to 2:3; that band is kept to calm dark ground with nothing to read in it.
SPLASH_H = 1920 / PX  # 1080 x 1920 pixels
SPLASH_BAND = (0.54, 0.77)


def splash():
    """The loading screen picture: the title plaque over a night sky, the Chinese name on a
    ribbon, castles on the horizon, a dark quiet plain where the caption goes and the legion
    marching in the foreground."""
    H = SPLASH_H
    b0, b1 = SPLASH_BAND[0] * H, SPLASH_BAND[1] * H
    cv = Canvas(SW, H, 2, PX)
    cv.paint(cv.vertical(0, H, [(0, "#060a22"), (0.25, "#142660"), (0.45, "#2e4294"), (0.52, "#1a2458"),
                               (1, "#04060e")]), cv.full())
    rng = np.random.default_rng(91)
    for _ in range(150):
        x, y, r = rng.uniform(0, SW), rng.uniform(0, 400), rng.uniform(0.3, 1.2)
        cv.add("#ffffff", cv.circle(x, y, r), rng.uniform(0.4, 1.0))
    cv.add("#6a8ae8", blur(cv.circle(240, 250, 170), cv.s(60)), 0.45)
    radial_rays(cv, 240, 420, 260, 16, "#8aa8ff", 0.12)
    ridge(cv, 408, 26, 92, [(0, "#1a2450"), (1, "#0c1230")], sharp=1.0)
    castle(cv, 404, 410, 80, wall="#4a5a88", roof="#1a2a5a", banner="#d8302a", hill=None)
    castle(cv, 82, 416, 56, wall="#3a4a78", roof="#1a2a5a", banner="#2a5ab8", hill=None)
    ridge(cv, 436, 10, 93, [(0, "#101a3a"), (1, "#060a1c")])
    # the caption's plain: smooth dark ground, only a faint road crossing it
    xx, yy = cv.grid()
    cv.paint("#000000", np.clip((yy - 440) / (b0 - 440), 0, 1), 0.55)
    road = bezier((252, 442), (360, 560), (40, 690), (300, H + 10), steps=120)
    for i in range(len(road) - 1):
        t = i / (len(road) - 1)
        seg = cv.line(road[i:i + 2], 2 + 34 * t * t)
        cv.paint("#3a3450", seg, 0.3 + 0.4 * t)
    # the legion marching home below the band
    march = [pt for pt in road if pt[1] > b1 + 24]
    army_dots(cv, march, 13, "#2a5ab8", "#d8302a", 7.0)
    ridge(cv, H - 50, 14, 94, [(0, "#0a0e20"), (1, "#020308")])
    for x, h in ((26, 90), (70, 64), (448, 84)):
        tree(cv, x, H - 40, h, "#05081a", trunk="#05081a")
    # the Chinese name on a red ribbon under the plaque
    ribbon(cv, 100, 380, 338, 56, "#c8282a")
    name_lettering(cv, GAME_CN, CJK, 48, 240, 332, 240)
    for (x, y, r) in ((40, 40, 7), (440, 30, 6), (446, 290, 5), (30, 300, 5), (190, 392, 4)):
        sparkle(cv, x, y, r)
    vignette(cv, 0.5)
    img = cv.image()
    title = game_title("eng", px=3.15)
    img.alpha_composite(title, ((img.width - title.width) // 2, int(40 * PX)))
    return img


register("background/atGround/stage_bg_4.png", bg_kingdom)
register("background/atGround/stage_bg_9.png", bg_elves)
register("background/atGround/stage_bg_14.png", bg_undead)
register("background/atGround/stage_bg_6.png", bg_gods)
register("background/atGround/stage_bg_15.png", bg_dark)
register("background/atGround/stage_bg_8.png", bg_menu)
register("LoadingScene/splash1.png", splash, quant=False)  # the night gradients band in 256 colours
register("gameTitle/titleIMG_Eng.png", game_title, "eng")
register("gameTitle/titleIMG_Chn.png", game_title, "chn")
