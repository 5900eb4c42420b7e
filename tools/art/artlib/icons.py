"""Reusable icons drawn at any place and size: coins, helmets, arrows, clocks and the rest."""

import math

import numpy as np

from .canvas import shift, bevel, blur, dilate, erode, gloss, inner_shadow, rot, shade, shadow, union, sub
from .style import INK, sparkle, sticker


def coin(cv, cx, cy, r, face="star", tilt=1.0, line=None):
    """A gold coin; tilt < 1 squashes it into an ellipse seen at an angle."""
    line = r * 0.07 if line is None else line
    ry = r * tilt
    edge = cv.ellipse(cx, cy + r * 0.12 * (1 - tilt) * 2, r, ry)
    body = cv.ellipse(cx, cy, r, ry)
    cv.paint(INK, dilate(union(edge, body), cv.s(line)))
    cv.paint("#9a5a08", edge)
    cv.paint(cv.radial(cx - r * 0.35, cy - ry * 0.45, r * 1.7,
                       [(0, "#fff4b0"), (0.4, "#f6c83a"), (1, "#a8650a")]), body)
    bevel(cv, body, depth=r * 0.09, strength=0.5, dark=0.45)
    inner = cv.ellipse(cx, cy, r * 0.72, ry * 0.72)
    cv.paint(cv.radial(cx + r * 0.2, cy + ry * 0.3, r * 1.2, [(0, "#f8d450"), (1, "#b87814")]), inner)
    inner_shadow(cv, inner, sigma=r * 0.05, opacity=0.6, dx=-r * 0.02, dy=-r * 0.03)
    if face == "star":
        st = cv.star(cx, cy + ry * 0.03, r * 0.47, r * 0.2)
        cv.paint("#8a5208", shift(st, 0, cv.s(r * 0.05)), 0.6)
        cv.paint(cv.radial(cx - r * 0.15, cy - ry * 0.15, r * 0.6, [(0, "#fff8c8"), (1, "#e8a820")]), st)
        bevel(cv, st, depth=r * 0.03, strength=0.6, dark=0.4)
    gloss(cv, body, cy - ry, cy - ry * 0.15, 0.3)


def coin_edge(cv, cx, cy, r, h):
    """A coin seen from the side, for stacks."""
    m = union(cv.rect(cx - r, cy - h / 2, cx + r, cy + h / 2), cv.ellipse(cx, cy + h / 2, r, h * 0.6))
    top = cv.ellipse(cx, cy - h / 2, r, h * 0.6)
    cv.paint(INK, dilate(union(m, top), cv.s(r * 0.06)))
    cv.paint(cv.linear((cx - r, 0), (cx + r, 0), [(0, "#b87012"), (0.3, "#ffe07a"), (0.6, "#e0a020"),
                                                 (1, "#8a5008")]), m)
    # milled edge
    for i in range(-6, 7):
        x = cx + i * r / 6.5
        cv.paint("#8a5008", cv.rect(x - r * 0.02, cy - h * 0.35, x + r * 0.02, cy + h * 0.55), 0.35)
    cv.paint(cv.radial(cx - r * 0.3, cy - h, r * 1.5, [(0, "#fff4b0"), (0.5, "#f6c83a"), (1, "#c88a18")]), top)
    cv.paint("#b87814", cv.ellipse(cx, cy - h / 2, r * 0.7, h * 0.38), 0.5)


def coin_stack(cv, cx, base_y, r, n, h=None):
    h = r * 0.32 if h is None else h
    for i in range(n):
        coin_edge(cv, cx + math.sin(i * 1.7) * r * 0.06, base_y - i * h * 0.95, r, h)


def helmet(cv, cx, cy, s, steel="#c8ccd4", plume="#d8302a", trim="#f2c230", visor=True):
    """A knight's helmet seen from the front, s = width."""
    w = s / 2
    dome = union(cv.ellipse(cx, cy - s * 0.05, w * 0.92, s * 0.5),
                 cv.rect(cx - w * 0.92, cy - s * 0.05, cx + w * 0.92, cy + s * 0.42, s * 0.12))
    if plume:
        pl = cv.poly([(cx - s * 0.1, cy - s * 0.45), (cx + s * 0.05, cy - s * 0.95), (cx + s * 0.42, cy - s * 0.9),
                      (cx + s * 0.2, cy - s * 0.62), (cx + s * 0.1, cy - s * 0.42)])
        pl = union(pl, cv.ellipse(cx + s * 0.12, cy - s * 0.72, s * 0.2, s * 0.2))
        sticker(cv, pl, cv.vertical(cy - s, cy - s * 0.4, [(0, shade(plume, 1.3)), (1, shade(plume, 0.7))]),
                line=s * 0.035, depth=s * 0.05)
    sticker(cv, dome, cv.linear((cx - w, cy - s * 0.5), (cx + w, cy + s * 0.4),
                                [(0, shade(steel, 1.4)), (0.45, steel), (1, shade(steel, 0.5))]),
            line=s * 0.04, depth=s * 0.06)
    crest = cv.rect(cx - s * 0.05, cy - s * 0.55, cx + s * 0.05, cy + s * 0.1, s * 0.04)
    cv.paint(trim, crest)
    bevel(cv, crest, depth=s * 0.02)
    band = cv.rect(cx - w * 0.92, cy + s * 0.1, cx + w * 0.92, cy + s * 0.2)
    cv.paint(trim, band * dome)
    bevel(cv, band * dome, depth=s * 0.02)
    if visor:
        slit = union(cv.rect(cx - w * 0.7, cy + s * 0.0, cx - s * 0.08, cy + s * 0.06, s * 0.02),
                     cv.rect(cx + s * 0.08, cy + s * 0.0, cx + w * 0.7, cy + s * 0.06, s * 0.02))
        cv.paint("#101018", slit)
        for i in range(3):
            hole = cv.circle(cx - s * 0.2 + i * s * 0.2, cy + s * 0.31, s * 0.03)
            cv.paint("#101018", hole)
    gloss(cv, dome, cy - s * 0.55, cy - s * 0.1, 0.35)


def arrow_shape(cv, cx, cy, s, direction="up"):
    """A chunky arrow of size s pointing up/down/left/right."""
    pts = [(0, -0.5), (0.45, 0.0), (0.2, 0.0), (0.2, 0.5), (-0.2, 0.5), (-0.2, 0.0), (-0.45, 0.0)]
    ang = {"up": 0, "right": 90, "down": 180, "left": 270}[direction]
    pts = [(cx + x * s, cy + y * s) for x, y in pts]
    pts = rot(pts, cx, cy, ang)
    return cv.poly(pts)


def arrow(cv, cx, cy, s, direction, col_top, col_bot, line=None):
    m = arrow_shape(cv, cx, cy, s, direction)
    line = s * 0.06 if line is None else line
    sticker(cv, m, cv.vertical(cy - s / 2, cy + s / 2, [(0, col_top), (1, col_bot)]), line=line,
            depth=s * 0.06, drop=(s * 0.04, s * 0.04, 0.4))
    gloss(cv, m, cy - s / 2, cy, 0.35)


def curved_arrow(cv, cx, cy, r, clockwise=True, color="#ffffff", width=None):
    """A three-quarter circle arrow used by the turn pickups."""
    width = r * 0.34 if width is None else width
    a0, a1 = (-200, 60) if clockwise else (240, -20)
    steps = 40
    pts = [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
            cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]
    body = cv.line(pts, width, caps=False)
    ex, ey = pts[-1]
    ta = math.radians(a1 + (90 if clockwise else -90))
    nx, ny = math.cos(ta), math.sin(ta)
    px, py = -ny, nx
    hs = width * 1.15
    head = cv.poly([(ex + nx * hs * 1.3, ey + ny * hs * 1.3), (ex + px * hs, ey + py * hs),
                    (ex - px * hs, ey - py * hs)])
    start = cv.circle(pts[0][0], pts[0][1], width / 2)
    return union(body, head, start)


def clock(cv, cx, cy, r, face="#f8f4e8", rim="#3a7ad8", hand="#202020"):
    """An alarm clock: bells, rim, dial and hands."""
    for sx in (-1, 1):
        bell = cv.ellipse(cx + sx * r * 0.62, cy - r * 0.82, r * 0.32, r * 0.24)
        sticker(cv, bell, rim, line=r * 0.06, depth=r * 0.06)
        leg = cv.line([(cx + sx * r * 0.5, cy + r * 0.7), (cx + sx * r * 0.75, cy + r * 1.02)], r * 0.14)
        sticker(cv, leg, shade(rim, 0.7), line=r * 0.05, depth=0)
    knob = cv.rect(cx - r * 0.12, cy - r * 1.16, cx + r * 0.12, cy - r * 0.95, r * 0.05)
    sticker(cv, knob, shade(rim, 0.8), line=r * 0.05, depth=r * 0.03)
    body = cv.circle(cx, cy, r)
    sticker(cv, body, cv.radial(cx - r * 0.4, cy - r * 0.4, r * 1.8, [(0, shade(rim, 1.5)), (0.5, rim),
                                                                      (1, shade(rim, 0.5))]),
            line=r * 0.07, depth=r * 0.1)
    dial = cv.circle(cx, cy, r * 0.78)
    cv.paint(cv.radial(cx, cy - r * 0.2, r, [(0, "#ffffff"), (1, face)]), dial)
    inner_shadow(cv, dial, sigma=r * 0.06, opacity=0.5, dy=r * 0.03)
    for i in range(12):
        a = math.radians(i * 30)
        L = 0.14 if i % 3 == 0 else 0.07
        p0 = (cx + math.sin(a) * r * 0.66, cy - math.cos(a) * r * 0.66)
        p1 = (cx + math.sin(a) * r * (0.66 - L), cy - math.cos(a) * r * (0.66 - L))
        cv.paint("#3a3a3a", cv.line([p0, p1], r * (0.06 if i % 3 == 0 else 0.035)))
    cv.paint(hand, cv.line([(cx, cy), (cx + r * 0.32, cy - r * 0.28)], r * 0.09))
    cv.paint(hand, cv.line([(cx, cy), (cx - r * 0.06, cy - r * 0.55)], r * 0.065))
    cv.paint("#d02020", cv.circle(cx, cy, r * 0.08))
    gloss(cv, dial, cy - r * 0.8, cy - r * 0.1, 0.35)


def shield(cv, cx, cy, s, field="#2a5aa8", rim="#f2c230", emblem=None):
    w, h = s * 0.42, s * 0.5
    pts = [(cx - w, cy - h), (cx + w, cy - h), (cx + w, cy + h * 0.15)]
    pts += [(cx + w * (1 - t), cy + h * 0.15 + h * 0.85 * math.sin(t * math.pi / 2)) for t in np.linspace(0.05, 1, 12)]
    pts += [(cx - w * (1 - t), cy + h * 0.15 + h * 0.85 * math.sin(t * math.pi / 2)) for t in np.linspace(1, 0.05, 12)]
    pts += [(cx - w, cy + h * 0.15)]
    m = cv.poly(pts)
    sticker(cv, m, rim, line=s * 0.04, depth=s * 0.05)
    inner = erode(m, cv.s(s * 0.07))
    cv.paint(cv.vertical(cy - h, cy + h, [(0, shade(field, 1.3)), (1, shade(field, 0.6))]), inner)
    bevel(cv, inner, depth=s * 0.04, strength=0.4, dark=0.4)
    if emblem == "cross":
        c = union(cv.rect(cx - s * 0.05, cy - h * 0.75, cx + s * 0.05, cy + h * 0.7),
                  cv.rect(cx - w * 0.7, cy - h * 0.25, cx + w * 0.7, cy - h * 0.05))
        cv.paint(rim, c * inner)
        bevel(cv, c * inner, depth=s * 0.02)
    gloss(cv, m, cy - h, cy, 0.3)
    return m


def sword(cv, x0, y0, x1, y1, w, blade="#dfe4ec", hilt="#f2c230", grip="#5a3010"):
    """A sword from hilt end (x0, y0) to point (x1, y1)."""
    L = math.hypot(x1 - x0, y1 - y0)
    ux, uy = (x1 - x0) / L, (y1 - y0) / L
    px, py = -uy, ux
    gx, gy = x0 + ux * L * 0.22, y0 + uy * L * 0.22
    bl = cv.poly([(gx + px * w / 2, gy + py * w / 2), (x1 - ux * w + px * w / 2, y1 - uy * w + py * w / 2),
                  (x1, y1), (x1 - ux * w - px * w / 2, y1 - uy * w - py * w / 2), (gx - px * w / 2, gy - py * w / 2)])
    sticker(cv, bl, cv.linear((gx + px * w, gy + py * w), (gx - px * w, gy - py * w),
                              [(0, "#ffffff"), (0.5, blade), (1, shade(blade, 0.6))]), line=w * 0.18, depth=w * 0.1)
    cv.paint(shade(blade, 0.7), cv.line([(gx, gy), (x1 - ux * w * 1.5, y1 - uy * w * 1.5)], w * 0.12), 0.6)
    g = cv.line([(x0, y0), (gx, gy)], w * 0.55)
    sticker(cv, g, grip, line=w * 0.15, depth=w * 0.1)
    guard = cv.line([(gx + px * w * 1.6, gy + py * w * 1.6), (gx - px * w * 1.6, gy - py * w * 1.6)], w * 0.45)
    sticker(cv, guard, hilt, line=w * 0.15, depth=w * 0.12)
    pom = cv.circle(x0, y0, w * 0.45)
    sticker(cv, pom, hilt, line=w * 0.15, depth=w * 0.12)


def spiral(cv, cx, cy, r, turns=2.5, width=None, start=0.0):
    width = r * 0.16 if width is None else width
    pts = []
    steps = int(60 * turns)
    for i in range(steps + 1):
        t = i / steps
        a = start + t * turns * 2 * math.pi
        rr = r * (0.08 + 0.92 * t)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return cv.line(pts, width)


def gem(cv, cx, cy, s, color="#b050e0"):
    w, h = s * 0.45, s * 0.5
    outer = cv.poly([(cx - w * 0.6, cy - h * 0.6), (cx + w * 0.6, cy - h * 0.6), (cx + w, cy - h * 0.15),
                     (cx, cy + h), (cx - w, cy - h * 0.15)])
    sticker(cv, outer, cv.linear((cx - w, cy - h), (cx + w, cy + h), [(0, shade(color, 1.6)), (0.5, color),
                                                                      (1, shade(color, 0.45))]),
            line=s * 0.04, depth=0)
    facets = [([(cx - w * 0.6, cy - h * 0.6), (cx - w * 0.2, cy - h * 0.15), (cx - w, cy - h * 0.15)], 1.5),
              ([(cx - w * 0.2, cy - h * 0.15), (cx + w * 0.2, cy - h * 0.15), (cx, cy + h)], 0.8),
              ([(cx + w * 0.6, cy - h * 0.6), (cx + w, cy - h * 0.15), (cx + w * 0.2, cy - h * 0.15)], 0.7),
              ([(cx - w * 0.6, cy - h * 0.6), (cx + w * 0.6, cy - h * 0.6), (cx + w * 0.2, cy - h * 0.15),
                (cx - w * 0.2, cy - h * 0.15)], 1.35)]
    for pts, f in facets:
        cv.paint(shade(color, f), cv.poly(pts), 0.75)
    for pts, f in facets:
        cv.paint(shade(color, 0.4), cv.line(pts, s * 0.012, closed=True), 0.6)
    sparkle(cv, cx - w * 0.35, cy - h * 0.4, s * 0.16)
    return outer


def wing(cv, x, y, s, flip=False, col="#ffffff", feathers=4):
    """A feathered wing attached at (x, y), spreading outwards (left unless flipped)."""
    d = 1 if flip else -1
    m = cv.empty()
    for i in range(feathers):
        t = i / max(1, feathers - 1)
        L = s * (1.0 - 0.18 * i)
        ang = math.radians(-35 + 28 * i)
        ex, ey = x + d * L * math.cos(ang), y + L * math.sin(ang) * 0.9
        w = s * 0.2
        f = cv.poly([(x, y - w * 0.3), (ex, ey - w * 0.5), (ex + d * w * 0.4, ey), (x, y + w)])
        m = union(m, f, cv.ellipse(ex - d * w * 0.2, ey - w * 0.1, w * 0.6, w * 0.45))
    sticker(cv, m, cv.linear((x, y - s), (x + d * s, y + s), [(0, col), (1, shade(col, 0.7))]), line=s * 0.04,
            depth=s * 0.05)
    for i in range(1, feathers):
        ang = math.radians(-35 + 28 * i - 14)
        L = s * (1.0 - 0.18 * i)
        cv.paint(shade(col, 0.6), cv.line([(x, y), (x + d * L * 0.9 * math.cos(ang), y + L * 0.8 * math.sin(ang))],
                                          s * 0.025), 0.7)
    return m


def check_mark(cv, cx, cy, s):
    return cv.line([(cx - s * 0.38, cy), (cx - s * 0.1, cy + s * 0.28), (cx + s * 0.4, cy - s * 0.32)], s * 0.2)


def cross_mark(cv, cx, cy, s):
    return union(cv.line([(cx - s * 0.3, cy - s * 0.3), (cx + s * 0.3, cy + s * 0.3)], s * 0.2),
                 cv.line([(cx + s * 0.3, cy - s * 0.3), (cx - s * 0.3, cy + s * 0.3)], s * 0.2))


def lock(cv, cx, cy, s, body="#e8b830"):
    shackle = cv.arc(cx, cy - s * 0.05, s * 0.26, 180, 360, s * 0.12)
    shackle = union(shackle, cv.rect(cx - s * 0.32, cy - s * 0.08, cx - s * 0.2, cy + s * 0.05),
                    cv.rect(cx + s * 0.2, cy - s * 0.08, cx + s * 0.32, cy + s * 0.05))
    sticker(cv, shackle, "#b8bcc8", line=s * 0.04, depth=s * 0.04)
    b = cv.rect(cx - s * 0.42, cy - s * 0.02, cx + s * 0.42, cy + s * 0.5, s * 0.08)
    sticker(cv, b, cv.vertical(cy, cy + s * 0.5, [(0, shade(body, 1.3)), (1, shade(body, 0.65))]), line=s * 0.05,
            depth=s * 0.06)
    hole = union(cv.circle(cx, cy + s * 0.2, s * 0.07), cv.poly([(cx - s * 0.04, cy + s * 0.22),
                                                                 (cx + s * 0.04, cy + s * 0.22),
                                                                 (cx + s * 0.06, cy + s * 0.38),
                                                                 (cx - s * 0.06, cy + s * 0.38)]))
    cv.paint("#2a1a08", hole)
    gloss(cv, b, cy, cy + s * 0.2, 0.3)


def hand_pointer(cv, cx, cy, s, angle=0):
    """A white gloved pointing hand, finger up-left at angle 0 pointing up."""
    finger = cv.line(rot([(cx, cy - s * 0.45), (cx, cy - s * 0.05)], cx, cy, angle), s * 0.17)
    palm = cv.poly(rot([(cx - s * 0.1, cy - s * 0.12), (cx + s * 0.32, cy - s * 0.08), (cx + s * 0.36, cy + s * 0.28),
                        (cx + s * 0.12, cy + s * 0.46), (cx - s * 0.14, cy + s * 0.34), (cx - s * 0.18, cy + s * 0.05)],
                       cx, cy, angle))
    knuckles = union(*[cv.circle(*rot([(cx + s * (0.12 + 0.1 * i), cy - s * 0.02 + s * 0.01 * i)], cx, cy, angle)[0],
                                 s * 0.075) for i in range(3)])
    thumb = cv.line(rot([(cx - s * 0.1, cy + s * 0.1), (cx - s * 0.3, cy - s * 0.02)], cx, cy, angle), s * 0.13)
    cuff = cv.line(rot([(cx + s * 0.02, cy + s * 0.45), (cx + s * 0.3, cy + s * 0.33)], cx, cy, angle), s * 0.16)
    m = union(finger, palm, knuckles, thumb)
    sticker(cv, m, cv.vertical(cy - s * 0.5, cy + s * 0.5, [(0, "#ffffff"), (1, "#d8d0c8")]), line=s * 0.045,
            depth=s * 0.05, drop=(s * 0.04, s * 0.03, 0.35))
    sticker(cv, cuff, "#3a78d0", line=s * 0.04, depth=s * 0.04)


def soldier_token(cv, x, y, s, plume="#d8302a"):
    """A small helmeted spearman with a shield, s wide, centred at (x, y)."""
    spear = cv.line([(x + s * 0.55, y + s * 0.75), (x + s * 0.55, y - s * 0.85)], s * 0.07)
    sticker(cv, spear, "#8a5a2a", line=s * 0.03, depth=0)
    tip = cv.poly([(x + s * 0.55, y - s * 1.05), (x + s * 0.65, y - s * 0.8), (x + s * 0.45, y - s * 0.8)])
    sticker(cv, tip, "#dfe4ec", line=s * 0.03, depth=s * 0.03)
    body = cv.rect(x - s * 0.42, y + s * 0.2, x + s * 0.42, y + s * 0.75, s * 0.18)
    sticker(cv, body, cv.vertical(y, y + s * 0.75, [(0, "#4a7ad8"), (1, "#1a3a8a")]), line=s * 0.04,
            depth=s * 0.05)
    face = cv.ellipse(x, y + s * 0.08, s * 0.28, s * 0.26)
    sticker(cv, face, "#f2c8a0", line=s * 0.035, depth=s * 0.04)
    for ex in (-1, 1):
        cv.paint("#20140a", cv.ellipse(x + ex * s * 0.1, y + s * 0.1, s * 0.04, s * 0.055))
    helmet(cv, x, y - s * 0.12, s * 0.7, plume=plume, visor=False)
    shield(cv, x - s * 0.38, y + s * 0.5, s * 0.42, field="#2a5aa8", emblem="cross")
