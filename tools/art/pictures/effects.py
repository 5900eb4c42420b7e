"""Mission icons, bonus prizes, combo sign, weather, touch ripple, skills and the placeholder."""

import math

import numpy as np
from PIL import Image

from artlib.canvas import Canvas, blur, dilate, erode, gloss, rot, sub, union
from artlib.icons import arrow, arrow_shape, check_mark, coin, coin_stack, helmet, shield, soldier_token, sword
from artlib.registry import register
from artlib.style import INK, glow_text, radial_rays, shade, sparkle, sticker
from artlib.ui import button


def _number(cv, text, cx, cy, size, top="#ffffff", bot="#ffe070", ink=INK):
    w = cv.text_width(text, "sans", size)
    m = cv.text(text, "sans", size, cx, cy)
    glow_text(cv, m, cv.vertical(cy - size / 2, cy + size / 2, [(0, top), (1, bot)]), ink=ink,
              line=max(2.0, size * 0.1), depth=size * 0.04)
    return w


# ------------------------------------------------------------------ missions (96 x 96)


def mission(i):
    cv = Canvas(96, 96, 4)
    cv.add("#fff0a0", blur(cv.circle(48, 50, 34), cv.s(8)), 0.4)
    if i == 1:
        sword(cv, 22, 80, 76, 16, 9)
        sword(cv, 74, 80, 20, 16, 9, hilt="#c8ccd4")
    elif i == 2:
        coin_stack(cv, 34, 74, 20, 3)
        coin(cv, 60, 50, 26)
        sparkle(cv, 76, 22, 8)
    elif i == 3:
        soldier_token(cv, 44, 50, 48)
    else:
        crown = cv.poly([(20, 66), (14, 26), (32, 44), (48, 16), (64, 44), (82, 26), (76, 66)])
        sticker(cv, crown, cv.vertical(16, 66, [(0, "#fff4b0"), (0.5, "#f2c230"), (1, "#a8650a")]), line=3,
                depth=3, drop=(2, 2, 0.4))
        band = cv.rect(18, 62, 78, 78, 4)
        sticker(cv, band, cv.vertical(62, 78, [(0, "#ff7060"), (1, "#a81008")]), line=3, depth=2)
        for x in (32, 48, 64):
            cv.paint("#ffffff", cv.circle(x, 70, 3), 0.9)
    return cv.image()


def mission_done():
    cv = Canvas(96, 96, 4)
    disc = cv.circle(48, 48, 38)
    sticker(cv, disc, cv.radial(38, 34, 60, [(0, "#8aff7a"), (0.6, "#2aa83a"), (1, "#0e5a1a")]), line=3.5, depth=4,
            drop=(2, 3, 0.4))
    cv.paint("#e8ffe0", sub(disc, erode(disc, cv.s(4))), 0.5)
    m = check_mark(cv, 50, 50, 52)
    glow_text(cv, m, cv.vertical(26, 74, [(0, "#ffffff"), (1, "#e0f4d0")]), line=3, depth=2)
    return cv.image()


# ------------------------------------------------------------------ bonus prizes (288 x 288)

BONUS = {1: ("gold", 1, "+200"), 2: ("gold", 2, "+500"), 3: ("gold", 3, "+1000"), 4: ("gold", 4, "+2000"),
         5: ("army", 1, "+100"), 6: ("army", 2, "+200"), 7: ("army", 3, "+500"), 8: ("army", 4, "+1000"),
         9: ("trap", 1, "-10%"), 10: ("trap", 2, "-20%")}


def bonus(n):
    kind, grade, label = BONUS[n]
    S = 288
    cv = Canvas(S, S, 3)
    cx, cy = 144, 128
    if kind != "trap":
        cv.add("#fff0a0", blur(cv.circle(cx, cy, 100), cv.s(20)), 0.55)
    else:
        cv.add("#b040ff", blur(cv.circle(cx, cy, 96), cv.s(20)), 0.5)
    if kind == "gold":
        if grade == 1:
            coin(cv, cx, cy, 64)
        elif grade == 2:
            coin(cv, cx - 40, cy + 20, 50, tilt=0.9)
            coin(cv, cx + 34, cy - 10, 58)
        elif grade == 3:
            coin_stack(cv, cx - 56, cy + 70, 40, 5)
            coin_stack(cv, cx + 50, cy + 74, 40, 7)
            coin(cv, cx, cy + 42, 46, tilt=0.5)
        else:
            box = cv.rect(cx - 96, cy - 6, cx + 96, cy + 84, 12)
            lid = cv.poly([(cx - 96, cy - 6), (cx - 76, cy - 70), (cx + 76, cy - 70), (cx + 96, cy - 6)])
            sticker(cv, lid, cv.vertical(cy - 70, cy - 6, [(0, "#a8642a"), (1, "#5a2e10")]), line=5, depth=6)
            pile = cv.ellipse(cx, cy - 8, 90, 30)
            cv.paint(INK, dilate(pile, cv.s(4)))
            cv.paint(cv.radial(cx - 20, cy - 24, 110, [(0, "#fff4b0"), (0.5, "#f6c83a"), (1, "#b87012")]), pile)
            for x, y in ((-60, -10), (-26, -24), (10, -18), (46, -22), (70, -6), (-40, 4), (26, 2)):
                coin(cv, cx + x, cy + y, 20, tilt=0.55, line=1.6)
            sticker(cv, box, cv.vertical(cy, cy + 84, [(0, "#b8722e"), (1, "#5a2e10")]), line=5, depth=6)
            for x in (-64, 0, 64):
                band = cv.rect(cx + x - 10, cy - 4, cx + x + 10, cy + 82)
                sticker(cv, band * box, "#e8b830", line=0, depth=3)
        for x, y, r in ((50, 50, 18), (236, 60, 22), (220, 190, 14)):
            sparkle(cv, x, y, r)
    elif kind == "army":
        spots = {1: [(0, 0, 1.0)], 2: [(-44, 8, 0.85), (44, 8, 0.85)],
                 3: [(-62, 14, 0.78), (62, 14, 0.78), (0, 0, 0.9)],
                 4: [(-78, 18, 0.66), (78, 18, 0.66), (-30, 4, 0.76), (30, 4, 0.76)]}[grade]
        if grade == 4:
            pole = cv.line([(cx, cy + 60), (cx, cy - 104)], 6)
            sticker(cv, pole, "#8a5a2a", line=2.5, depth=0)
            flag = cv.poly([(cx, cy - 104), (cx + 70, cy - 92), (cx + 56, cy - 74), (cx + 70, cy - 56), (cx, cy - 62)])
            sticker(cv, flag, cv.vertical(cy - 104, cy - 56, [(0, "#5a8ae8"), (1, "#1a3a8a")]), line=3, depth=3)
            st = cv.star(cx + 28, cy - 80, 10, 4.5)
            sticker(cv, st, "#f2c230", line=1.5, depth=1)
        for x, y, k in spots:
            soldier_token(cv, cx + x, cy + y, 130 * k, plume="#d8302a" if k >= 0.85 else "#f2c230")
        for x, y, r in ((40, 40, 14), (246, 52, 18)):
            sparkle(cv, x, y, r)
    else:
        # traps: a cracked coin over a bursting soldier's helmet, with a skull
        radial_rays(cv, cx, cy, 130, 12, "#8a2ad8", 0.35)
        coin(cv, cx - 40, cy + 10, 52)
        crack = cv.line([(cx - 70, cy - 30), (cx - 44, cy + 4), (cx - 56, cy + 22), (cx - 30, cy + 58)], 5)
        cv.paint("#3a1a04", crack)
        helmet(cv, cx + 48, cy + 20, 86, plume="#d8302a", visor=True)
        skull = union(cv.circle(cx + 10, cy - 58, 30), cv.rect(cx - 6, cy - 42, cx + 26, cy - 22, 5))
        sticker(cv, skull, cv.radial(cx, cy - 76, 50, [(0, "#ffffff"), (1, "#c8bca0")]), line=4, depth=4)
        for sx in (-1, 1):
            cv.paint("#2a0a3a", cv.ellipse(cx + 10 + sx * 11, cy - 58, 8, 9))
            cv.add("#c86aff", blur(cv.circle(cx + 10 + sx * 11, cy - 57, 3), cv.s(3)), 1.0)
        if grade == 2:
            arrow(cv, cx + 100, cy - 60, 60, "down", "#ff8a6a", "#b8140a", line=4)
    col = ("#ffffff", "#ffe070") if kind == "gold" else (("#ffffff", "#a8dcff") if kind == "army"
                                                          else ("#ffb0a0", "#e0200a"))
    plate = cv.rect(54, 220, 234, 276, 24)
    sticker(cv, plate, cv.vertical(220, 276, [(0, "#4a3020"), (1, "#1a0e08")]), line=4, depth=4,
            drop=(3, 4, 0.45))
    cv.paint("#f2c230", sub(plate, erode(plate, cv.s(3))), 0.8)
    _number(cv, label, 144, 249, 40, col[0], col[1])
    return cv.image()


# ------------------------------------------------------------------ combo sign


def combo_sign():
    cv = Canvas(64, 64, 4)
    m = union(cv.line([(16, 16), (48, 48)], 12), cv.line([(48, 16), (16, 48)], 12))
    glow_text(cv, m, cv.vertical(10, 54, [(0, "#fff6a0"), (1, "#ff5a1a")]), line=3.5, ink="#3a0404", depth=2,
              glow=("#ff8a1a", 5, 0.6))
    return cv.image()


# ------------------------------------------------------------------ weather


def snowflake():
    cv = Canvas(32, 32, 6)
    m = cv.empty()
    for i in range(6):
        a = math.radians(i * 60)
        ex, ey = 16 + 13 * math.cos(a), 16 + 13 * math.sin(a)
        m = union(m, cv.line([(16, 16), (ex, ey)], 2.2))
        for t, L in ((0.55, 4.5),):
            bx, by = 16 + 13 * t * math.cos(a), 16 + 13 * t * math.sin(a)
            for d in (-1, 1):
                b = a + d * math.radians(45)
                m = union(m, cv.line([(bx, by), (bx + L * math.cos(b), by + L * math.sin(b))], 1.6))
    cv.add("#bfe4ff", blur(cv.circle(16, 16, 10), cv.s(4)), 0.6)
    cv.paint("#ffffff", m)
    cv.paint("#ffffff", cv.circle(16, 16, 3))
    return cv.image()


def raindrop():
    cv = Canvas(12, 48, 6)
    m = union(cv.poly([(6, 2), (9, 36), (3, 36)]), cv.circle(6, 38, 3.6))
    cv.paint(cv.vertical(2, 42, [(0, "#ffffff"), (1, "#a8d0f0")]), m, 0.85)
    cv.lighten(cv.line([(5, 12), (5, 36)], 1.2) * 0.6)
    return cv.image()


def leaf():
    cv = Canvas(48, 48, 4)
    pts = [(6, 40), (10, 22), (22, 8), (42, 6), (40, 24), (28, 38)]
    m = cv.poly(pts)
    m = union(m, cv.ellipse(24, 23, 15, 12))
    sticker(cv, m, cv.linear((6, 40), (42, 6), [(0, "#c84a1a"), (0.5, "#f29a2a"), (1, "#f8d050")]), line=2, depth=2.5)
    cv.paint("#8a3a10", cv.line([(4, 44), (16, 30), (36, 12)], 1.6), 0.8)
    for a, b in (((14, 26), (12, 16)), ((22, 20), (30, 28)), ((26, 16), (24, 8))):
        cv.paint("#8a3a10", cv.line([a, b], 1.1), 0.55)
    return cv.image()


# ------------------------------------------------------------------ touch ripple: 6 frames, 6:1

FRAME = 96


def ripple():
    n = 6
    cv = Canvas(FRAME * n, FRAME, 4)
    for f in range(n):
        t = (f + 1) / n
        cx, cy = f * FRAME + FRAME / 2, FRAME / 2
        r = 8 + 28 * t
        w = 9 * (1 - t) + 2
        fade = 1 - t * 0.75
        ring = sub(cv.circle(cx, cy, r), cv.circle(cx, cy, max(0.1, r - w)))
        cv.add("#8ad8ff", blur(ring, cv.s(3)), 0.8 * fade)
        cv.paint("#ffffff", ring, 0.9 * fade)
        if f < 3:
            cv.add("#ffffff", blur(cv.circle(cx, cy, 12 * (1 - t) + 3), cv.s(4)), 0.9 * (1 - t))
        for k in range(6):
            a = math.radians(k * 60 + f * 12)
            sx, sy = cx + (r + 4) * math.cos(a), cy + (r + 4) * math.sin(a)
            st = cv.star(sx, sy, 5 * fade + 1, 1.5, 4, 0)
            cv.paint("#fff6b0", st, fade)
    return cv.image()


def base_null():
    return Image.new("RGBA", (4, 4), (0, 0, 0, 0))


# ------------------------------------------------------------------ pause screen: skills


def skill(i):
    cv = Canvas(128, 128, 4)
    disc = cv.rect(6, 6, 122, 122, 26)
    cols = {1: ("#5a8ae8", "#14306e"), 2: ("#6ac85a", "#1a5a1a"), 3: ("#f2c230", "#8a5208"), 4: ("#ff6a4a", "#7a0a0a")}
    top, bot = cols[i]
    sticker(cv, disc, cv.vertical(6, 122, [(0, shade(top, 1.2)), (0.5, top), (1, bot)]), line=3.5, depth=6,
            shine=(6, 50), drop=(2, 3, 0.4))
    cv.paint("#f2c230", sub(disc, erode(disc, cv.s(4))), 0.85)
    if i == 1:
        # more soldiers to a segment
        soldier_token(cv, 54, 62, 58)
        plus = union(cv.rect(84, 74, 110, 84, 3), cv.rect(92, 66, 102, 92, 3))
        glow_text(cv, plus, "#8aff6a", line=2.5, depth=1.5)
    elif i == 2:
        # a wider board
        for r in range(3):
            for c in range(3):
                x, y = 32 + c * 22, 32 + r * 22
                sq = cv.rect(x, y, x + 19, y + 19, 4)
                sticker(cv, sq, "#e8f4d8" if (r + c) % 2 == 0 else "#a8d890", line=2, depth=1.5)
        for sx, d in ((14, "left"), (114, "right")):
            arrow(cv, sx, 64, 26, d, "#ffffff", "#ffe070", line=2)
    elif i == 3:
        coin(cv, 58, 70, 34)
        arrow(cv, 96, 44, 34, "up", "#8aff6a", "#1a9a2a", line=2.5)
    else:
        sword(cv, 34, 100, 100, 26, 12)
        for x, y, r in ((92, 30, 10), (30, 40, 7)):
            sparkle(cv, x, y, r)
    return cv.image()


def _up_icon(cv, cx, cy, s):
    # the same face as its pressed form, menuButton/btn_jp_1_1.png
    fill = cv.vertical(cy - s * 0.4, cy + s * 0.4, [(0, "#ffffff"), (1, "#ffe070")])
    m = arrow_shape(cv, cx - s * 0.1, cy, s * 0.7, "up")
    sticker(cv, m, fill, line=s * 0.05, depth=s * 0.04)
    plus = union(cv.rect(cx + s * 0.26, cy - s * 0.34, cx + s * 0.34, cy - s * 0.06, s * 0.02),
                 cv.rect(cx + s * 0.16, cy - s * 0.24, cx + s * 0.44, cy - s * 0.16, s * 0.02))
    sticker(cv, plus, fill, line=s * 0.05, depth=s * 0.04)


def upgrade_button():
    return button(150, 120, "#3aa83a", icon=_up_icon, radius=34)


def skills_title(text, font):
    """The pause screen's title, one picture per language."""
    cv = Canvas(400, 96, 4)
    for x in (30, 370):
        arrow(cv, x, 48, 48, "up", "#8aff6a", "#1a9a2a", line=3)
    fill = cv.vertical(26, 74, [(0, "#ffffff"), (1, "#ffd040")])
    glow_text(cv, cv.text(text, font, 42, 200, 50), fill, line=4, depth=2)
    return cv.image()


for _i in range(1, 5):
    register("mission/mission_%d.png" % _i, mission, _i)
register("mission/missionFinish2.png", mission_done)
for _n in sorted(BONUS):
    register("Bonus/bonus_%d.png" % _n, bonus, _n)
register("comboEff/tip_tz.png", combo_sign)
register("Weather/snow.png", snowflake)
register("Weather/rain1.png", raindrop)
register("Weather/leaves1.png", leaf)
register("clickAni.png", ripple)
register("baseNull.png", base_null, quant=False)
for _i in range(1, 5):
    register("skillLevel/skill_%d.png" % _i, skill, _i)
register("skillLevel/btn_jp_1_0.png", upgrade_button)
register("skillLevel/levelUp.png", skills_title, "技能", "cjk")
register("skillLevel/levelUpE.png", skills_title, "SKILLS", "sans")
