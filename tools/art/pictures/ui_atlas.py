"""The level atlas: card backs, locked card, stage banners and badges, reward boxes, glow, star, panels."""

import math

import numpy as np

from artlib.canvas import (Canvas, bevel, blur, dilate, erode, gloss, inner_shadow, noise, rot, shadow, shift, sub,
                           union)
from artlib.icons import hand_pointer, lock
from artlib.registry import register
from artlib.style import INK, radial_rays, shade, sparkle, sticker
from artlib import ui

from .ui_kit import (GOLD, GOLD_HI, GOLD_LO, NAVY, NAVY_DEEP, PARCH, STAGES, corner_flourish, framed, gem_stud,
                     gold_frame, picture, ribbon, words)


def card_bg(stage):
    """Behind each level card's race picture; the atlas squashes it to about 2:1."""
    col = STAGES[stage]
    cv = Canvas(128, 128, 4, 2.0)
    m = cv.rect(4, 4, 124, 124, 14)
    gold_frame(cv, erode(m, cv.s(5)), 5, ink_w=2)
    inner = erode(m, cv.s(5))
    cv.paint(cv.radial(64, 58, 84, [(0, shade(col, 1.55)), (0.45, col), (1, shade(col, 0.3))]), inner)
    radial_rays(cv, 64, 60, 90, 16, "#ffffff", 0.10)
    xx, yy = cv.grid()
    cv.paint("#000000", np.clip((yy - 86) / 40, 0, 1) * inner, 0.35)
    cv.paint("#000000", blur(cv.ellipse(64, 104, 40, 8), cv.s(4)) * inner, 0.3)
    inner_shadow(cv, inner, sigma=6, opacity=0.7, dy=2)
    for (x, y, sx, sy) in ((12, 12, 1, 1), (116, 12, -1, 1), (12, 116, 1, -1), (116, 116, -1, -1)):
        corner_flourish(cv, x, y, 12, sx, sy, col=GOLD_HI)
    return cv.image()


def card_locked():
    """A locked level: dark stone slab with chains and a padlock, drawn about 2:1."""
    cv = Canvas(144, 68, 4, 2.0)
    m = cv.rect(3, 3, 141, 65, 10)
    cv.paint(INK, dilate(m, cv.s(1.8)))
    n = noise(cv, 10, seed=71)
    stone = cv.vertical(3, 65, [(0, "#5a5e6a"), (1, "#2a2c34")])
    cv.paint(stone, m)
    cv.darken(np.clip(n - 0.45, 0, 1) * 0.8 * m)
    bevel(cv, m, depth=4, strength=0.35, dark=0.5)
    inner_shadow(cv, erode(m, cv.s(5)), sigma=3, opacity=0.5)
    # chains across
    for (a, b) in (((6, 10), (138, 58)), ((6, 58), (138, 10))):
        steps = 14
        for i in range(steps):
            t = (i + 0.5) / steps
            x, y = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
            ang = math.degrees(math.atan2(b[1] - a[1], b[0] - a[0]))
            link = sub(cv.ellipse(x, y, 5.4, 3.2), cv.ellipse(x, y, 3.2, 1.3)) if i % 2 == 0 else \
                cv.rect(x - 4.5, y - 1.2, x + 4.5, y + 1.2, 1)
            pts_link = link
            sticker(cv, pts_link, "#9aa0ac", line=0.8, depth=0.8)
    lock(cv, 72, 32, 34)
    return cv.image()


def stage_badge(stage):
    """The stage badge at a card's corner; the level number is written over its middle."""
    col = STAGES.get(stage, "#3a4a6a")
    cv = Canvas(48, 48, 4, 2.0)
    body = cv.poly([(6, 4), (42, 4), (42, 28), (24, 45), (6, 28)])
    body = erode(dilate(body, cv.s(2)), cv.s(2))
    shadow(cv, body, 0, 1.5, 1.5, opacity=0.5)
    gold_frame(cv, erode(body, cv.s(3)), 3, ink_w=1.4)
    inner = erode(body, cv.s(3))
    cv.paint(cv.vertical(4, 45, [(0, shade(col, 1.4)), (0.5, col), (1, shade(col, 0.4))]), inner)
    bevel(cv, inner, depth=2.5, strength=0.35, dark=0.4)
    gloss(cv, inner, 4, 22, 0.3)
    cv.paint("#000000", blur(cv.ellipse(24, 22, 12, 11), cv.s(3)) * inner, 0.35)
    return cv.image()


def stage_banner(n):
    """The atlas title banner of each stage page (and the main menu's ornament): an unrolled
    map scroll with the stage's road drawn on it."""
    cv = Canvas(320, 80, 3, 2.0)
    # scroll rolls
    body = cv.rect(22, 12, 298, 68, 4)
    shadow(cv, body, 0, 3, 4, opacity=0.5)
    cv.paint(INK, dilate(body, cv.s(1.8)))
    cv.paint(cv.vertical(12, 68, [(0, "#fff4d8"), (0.5, PARCH), (1, "#c8a870")]), body)
    nz = noise(cv, 18, seed=20 + n)
    cv.darken(np.clip(nz - 0.5, 0, 1) * 0.5 * body)
    inner_shadow(cv, body, sigma=4, opacity=0.45)
    stage = {2: 1, 6: 2, 10: 3, 14: 4}.get(n, 1)
    col = STAGES[stage]
    rng = np.random.default_rng(300 + n)
    # landscape strokes along the scroll
    xs = np.linspace(34, 286, 9)
    ys = 40 + 10 * np.sin(xs / 30.0 + n)
    road = [(float(x), float(y)) for x, y in zip(xs, ys)]
    cv.paint("#8a5a2a", cv.line(road, 2.2), 0.8)
    for (x, y) in road[::2]:
        cv.paint("#8a5a2a", cv.circle(x, y, 3), 0.9)
    for i in range(14):
        x = 34 + i * 18 + rng.uniform(-4, 4)
        y = 24 + rng.uniform(-4, 6) if i % 2 else 56 + rng.uniform(-4, 4)
        if stage == 1:      # green hills and trees
            t = union(cv.poly([(x, y - 9), (x + 6, y + 3), (x - 6, y + 3)]), cv.rect(x - 1, y + 2, x + 1, y + 6))
            cv.paint("#3a8a3a", t, 0.8)
        elif stage == 2:    # blue lakes and pines
            cv.paint("#3a7ad8", cv.ellipse(x, y, 7, 3), 0.6)
        elif stage == 3:    # purple mountains
            cv.paint("#6a4a9a", cv.poly([(x - 9, y + 5), (x, y - 9), (x + 9, y + 5)]), 0.7)
            cv.paint("#ffffff", cv.poly([(x - 3, y - 4), (x, y - 9), (x + 3, y - 4)]), 0.8)
        else:               # red peaks and fires
            cv.paint("#8a2a2a", cv.poly([(x - 9, y + 5), (x - 2, y - 8), (x + 9, y + 5)]), 0.7)
            cv.add("#ff7a2a", blur(cv.circle(x, y - 2, 3), cv.s(2)), 0.6)
    # a castle / goal at the end and an X on the start
    cx = 282
    castle = union(cv.rect(cx - 10, 30, cx + 10, 50), *[cv.rect(cx - 10 + i * 8, 26, cx - 6 + i * 8, 31) for i in range(3)])
    sticker(cv, castle, col, line=1.2, depth=1.5)
    cv.paint(INK, cv.rect(cx - 3, 40, cx + 3, 50, 3))
    flag = cv.poly([(cx, 12), (cx + 12, 16), (cx, 20)])
    cv.paint(INK, cv.line([(cx, 12), (cx, 27)], 1.2))
    sticker(cv, flag, "#d8302a", line=0.8, depth=0.5)
    xm = union(cv.line([(34, 34), (44, 44)], 2.4), cv.line([(44, 34), (34, 44)], 2.4))
    cv.paint("#c02a2a", xm)
    # end rolls
    for x in (16, 304):
        roll = cv.rect(x - 8, 6, x + 8, 74, 7)
        sticker(cv, roll, cv.linear((x - 8, 0), (x + 8, 0), [(0, "#a8783a"), (0.4, "#f2d8a0"), (1, "#6a4218")]),
                line=1.8, depth=2)
        for y in (6, 74):
            cap = cv.ellipse(x, y, 6, 4)
            sticker(cv, cap, GOLD, line=1.2, depth=1)
    # gem of the stage in the middle top
    gem_stud(cv, 160, 12, 6, col)
    return cv.image()


BOX_COLS = {1: ("#a8642a", "#5a2e10", "#c8ccd4"), 2: ("#b8c4d8", "#4a5670", "#f2c230"),
            3: ("#f6c83a", "#9a5a08", "#d8302a")}


def reward_box(i, state):
    """Reward chests: wooden, silver, golden. Pressed sits lower; claimed stands open and empty."""
    cv = Canvas(64, 64, 4, 2.0)
    body_c, dark_c, band_c = BOX_COLS[i]
    off = 1.5 if state == "pressed" else 0
    opened = state == "claimed"
    cv.paint("#000000", blur(cv.ellipse(32, 56, 24, 4), cv.s(2)), 0.45)
    if not opened and state != "pressed":
        cv.add("#ffe27a", blur(cv.circle(32, 34, 24), cv.s(6)), 0.4)
    y0 = 30 + off
    if opened:
        # the lid stands open behind the box, its lining showing
        lid = cv.poly([(11, y0 - 1), (53, y0 - 1), (50, y0 - 22), (14, y0 - 22)])
        sticker(cv, lid, cv.vertical(y0 - 22, y0, [(0, shade(body_c, 1.1)), (1, shade(body_c, 0.6))]), line=1.8,
                depth=1.5)
        lining = cv.poly([(15, y0 - 2), (49, y0 - 2), (47, y0 - 18), (17, y0 - 18)])
        cv.paint(shade(dark_c, 0.7), lining)
        for x in (19, 45):
            cv.paint(band_c, cv.rect(x - 2, y0 - 21, x + 2, y0 - 1))
    box = cv.rect(10, y0, 54, 54 + off, 3)
    sticker(cv, box, cv.vertical(y0, 54, [(0, shade(body_c, 1.2)), (1, shade(body_c, 0.55))]), line=1.8, depth=2)
    for x in (18, 46):
        band = cv.rect(x - 2.5, y0, x + 2.5, 54 + off)
        sticker(cv, band, band_c, line=0.8, depth=1)
    if opened:
        inside = cv.ellipse(32, y0 + 1, 21, 4)
        cv.paint("#140a04", inside)
        inner_shadow(cv, inside, sigma=1, opacity=0.8)
        img = cv.image()
        return ui.grey(img, 0.85, 0.8)
    lid = union(cv.rect(8, y0 - 14, 56, y0 + 1, 2), cv.ellipse(32, y0 - 13, 24, 6) * (cv.grid()[1] < y0 - 10))
    sticker(cv, lid, cv.vertical(y0 - 20, y0, [(0, shade(body_c, 1.45)), (1, shade(body_c, 0.75))]), line=1.8,
            depth=2)
    for x in (18, 46):
        band = cv.rect(x - 2.5, y0 - 18, x + 2.5, y0 + 1)
        sticker(cv, band, band_c, line=0.8, depth=1)
    plate = cv.rect(27, y0 - 4, 37, y0 + 8, 2)
    sticker(cv, plate, GOLD if i != 3 else "#fff2a8", line=1, depth=1)
    cv.paint(INK, cv.circle(32, y0 + 2, 1.4))
    gloss(cv, lid, y0 - 20, y0 - 8, 0.35)
    if i == 3:
        gem_stud(cv, 32, y0 - 11, 2.8, "#2a8ad8")
    if state != "pressed":
        sparkle(cv, 50, y0 - 16, 4)
    else:
        cv.darken(cv.a * 0.18)
    return cv.image()


def box_light():
    """The turning glow behind ready boxes and prizes."""
    cv = Canvas(256, 256, 2, 2.0)
    cv.add("#fff2a0", blur(cv.circle(128, 128, 60), cv.s(30)), 0.8)
    radial_rays(cv, 128, 128, 126, 16, "#ffe27a", 0.55)
    radial_rays(cv, 128, 128, 100, 16, "#ffffff", 0.35, phase=11.25, width_deg=6)
    xx, yy = cv.grid()
    r = np.sqrt((xx - 128) ** 2 + (yy - 128) ** 2)
    cv.erase(np.clip((r - 110) / 18, 0, 1))
    return cv.image()


def star():
    """The rank star: it flies in screen-wide and lands a fifth of the screen wide."""
    cv = Canvas(128, 128, 4, 2.0)
    cv.add("#ffe27a", blur(cv.circle(64, 66, 44), cv.s(10)), 0.45)
    m = cv.star(64, 68, 56, 25)
    m = erode(dilate(m, cv.s(5)), cv.s(5))
    sticker(cv, m, cv.radial(52, 48, 80, [(0, "#fffbe0"), (0.35, "#ffd840"), (0.8, "#f09a10"), (1, "#b86008")]),
            line=3.5, depth=6, drop=(3, 3, 0.45))
    inner = cv.star(64, 68, 34, 15)
    cv.paint("#ffffff", blur(inner, cv.s(3)) * m, 0.25)
    gloss(cv, m, 12, 60, 0.35)
    sparkle(cv, 44, 40, 10)
    return cv.image()


def navi_finger():
    """The pointer hand of the atlas; its fingertip is the picture's lower right corner."""
    cv = Canvas(48, 48, 4, 2.0)
    hand_pointer(cv, 29, 29, 38, angle=-45)
    return cv.image()


def dark_panel(w, h, px, r=14, frame=5, alpha=0.88, seed=5):
    cv = Canvas(w, h, 3, px)
    m = cv.rect(frame + 1, frame + 1, w - frame - 1, h - frame - 1, r)
    gold_frame(cv, m, frame, ink_w=1.8)
    cv.paint(cv.vertical(0, h, [(0, "#26386a"), (0.5, "#17244a"), (1, "#0c1430")]), m, alpha)
    xx, yy = cv.grid()
    lat = ((np.abs(((xx + yy) % 20) - 10) < 0.45) | (np.abs(((xx - yy) % 20) - 10) < 0.45)).astype(np.float32)
    cv.paint("#7a9ae8", lat * m, 0.07)
    inner_shadow(cv, m, sigma=frame * 1.3, opacity=0.6, dy=frame * 0.3)
    for (x, y, sx, sy) in ((frame + 6, frame + 6, 1, 1), (w - frame - 6, frame + 6, -1, 1),
                           (frame + 6, h - frame - 6, 1, -1), (w - frame - 6, h - frame - 6, -1, -1)):
        corner_flourish(cv, x, y, min(w, h) * 0.08, sx, sy)
    return cv


def msg_bg3():
    """Atlas top bar and pause screen panel (stretched to both 9:1 and 2:1)."""
    return dark_panel(320, 120, 2.0, r=12, frame=4).image()


def skill_background():
    """The big panel of topic selection and the level information layer (1 : 1.4)."""
    cv = dark_panel(280, 392, 2.0, r=18, frame=7)
    # a faint legion crest in the middle
    xx, yy = cv.grid()
    m = cv.rect(8, 8, 272, 384, 14)
    cv.add("#3a5aa8", blur(cv.ellipse(140, 196, 110, 150), cv.s(30)) * m, 0.35)
    return cv.image()


def bg_info():
    """The frame behind the long topic texts: a recessed parchment-edged plate."""
    cv = Canvas(240, 120, 3, 2.0)
    m = cv.rect(4, 4, 236, 116, 10)
    cv.paint(INK, dilate(m, cv.s(1.5)), 0.9)
    cv.paint("#c8a060", m, 0.9)
    inner = cv.rect(8, 8, 232, 112, 8)
    cv.paint(cv.vertical(8, 112, [(0, "#101a38"), (1, "#0a1024")]), inner, 0.85)
    inner_shadow(cv, inner, sigma=4, opacity=0.8, dy=1.5)
    for (x, y) in ((8, 8), (232, 8), (8, 112), (232, 112)):
        gem_stud(cv, x, y, 3.2, "#2a8ad8")
    return cv.image()


for _s in range(1, 5):
    register("levelSelect/card_bg_%d.png" % _s, card_bg, _s)
    register("levelSelect/stageBg%d.png" % _s, stage_badge, _s)
register("levelSelect/stageBg.png", stage_badge, 0)
register("levelSelect/card_face_bg_lock.png", card_locked)
for _n in (2, 6, 10, 14):
    register("levelSelect/list_map_%d.png" % _n, stage_banner, _n)
for _i in (1, 2, 3):
    register("levelSelect/box2/box_%d_1.png" % _i, reward_box, _i, "normal")
    register("levelSelect/box2/box_%d_2.png" % _i, reward_box, _i, "pressed")
    register("levelSelect/box2/box_%d_3.png" % _i, reward_box, _i, "claimed")
register("levelSelect/boxlight.png", box_light)
register("levelSelect/star.png", star)
register("levelSelect/navi_finger.png", navi_finger)
register("levelSelect/msg_bg3.png", msg_bg3)
register("levelSelect/SkillBackground.png", skill_background)
register("levelSelect/bg_info.png", bg_info)
