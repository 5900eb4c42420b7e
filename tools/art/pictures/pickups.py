"""Board pickups, resource icons, arrows and the small effect pictures of the snake board."""

import math

import numpy as np

from artlib.canvas import Canvas, blur, dilate, erode, gloss, inner_shadow, shadow, union, sub, bevel
from artlib.icons import (arrow, clock, coin, coin_stack, curved_arrow, gem, helmet, shield, soldier_token,
                          spiral, sword, wing)
from artlib.registry import register
from artlib.style import INK, ground_shadow, shade, sparkle, sticker

S = 160  # drawing units of a board piece; PX gives 128 px, about a 1080 px phone's cell
PX = 0.8
RES_PX = 0.6


def _base(glow="#fff0a0", ground=True, px=PX):
    cv = Canvas(S, S, 4, px)
    cv.add(glow, blur(cv.circle(80, 84, 52), cv.s(14)), 0.55)
    if ground:
        ground_shadow(cv, 80, 138, 46, 9, 0.4)
    return cv


def gold_coin_icon(px=PX):
    cv = Canvas(S, S, 4, px)
    ground_shadow(cv, 80, 140, 44, 8, 0.35)
    coin(cv, 80, 78, 60)
    sparkle(cv, 42, 38, 16)
    return cv.image()


def soldier_icon(count=1, px=PX):
    """Resource 2 and the soldier pickups: helmeted soldiers with spears."""
    cv = _base("#c8e0ff", px=px)
    spots = [(80, 84, 1.0)] if count == 1 else [(48, 92, 0.74), (112, 92, 0.74), (80, 80, 0.86)]
    for x, y, k in spots:
        soldier_token(cv, x, y, 80 * k, plume="#d8302a" if k != 0.74 else "#f2c230")
    if count > 1:
        _badge_number(cv, "30")
    return cv.image()


def _badge_number(cv, text):
    m = cv.text(text, "sans", 40, 124, 132)
    cv.paint(INK, dilate(m, cv.s(4)))
    cv.paint(cv.vertical(112, 150, [(0, "#ffffff"), (1, "#ffe070")]), m)


def gold_pile(amount):
    cv = _base()
    if amount == 10:
        coin(cv, 58, 92, 34, tilt=0.9)
        coin(cv, 100, 70, 40)
        sparkle(cv, 120, 40, 12)
    elif amount == 30:
        coin_stack(cv, 56, 118, 30, 4)
        coin_stack(cv, 104, 122, 30, 6)
        coin(cv, 76, 112, 28, tilt=0.45)
        sparkle(cv, 118, 44, 12)
    else:
        # an open chest full of gold
        box = cv.rect(26, 78, 134, 136, 8)
        lid = cv.poly([(26, 78), (38, 40), (122, 40), (134, 78)])
        sticker(cv, lid, cv.vertical(40, 78, [(0, "#a8642a"), (1, "#5a2e10")]), line=3.5, depth=4)
        pile = cv.ellipse(80, 80, 52, 20)
        cv.paint(INK, dilate(pile, cv.s(3)))
        cv.paint(cv.radial(70, 70, 60, [(0, "#fff4b0"), (0.5, "#f6c83a"), (1, "#b87012")]), pile)
        for i, (x, y) in enumerate([(50, 74), (70, 66), (92, 70), (110, 76), (62, 82), (84, 80), (100, 84)]):
            coin(cv, x, y, 13, tilt=0.55, line=1.2)
        sticker(cv, box, cv.vertical(78, 136, [(0, "#b8722e"), (1, "#5a2e10")]), line=3.5, depth=4)
        for x in (40, 80, 120):
            band = cv.rect(x - 6, 80, x + 6, 134)
            sticker(cv, band * box, "#e8b830", line=0, depth=2)
        plate = cv.rect(70, 92, 90, 112, 3)
        sticker(cv, plate, "#f2c230", line=2, depth=2)
        cv.paint("#2a1a08", cv.circle(80, 100, 3))
        for x, y, r in [(40, 46, 12), (118, 36, 14), (82, 30, 10)]:
            sparkle(cv, x, y, r)
    return cv.image()


def trap_icon():
    cv = _base("#ffb0a0")
    plate = cv.ellipse(80, 112, 56, 18)
    sticker(cv, plate, cv.vertical(94, 130, [(0, "#8a8e98"), (1, "#3a3c44")]), line=3, depth=3)
    for side in (-1, 1):
        arc_m = sub(cv.ellipse(80 + side * 26, 78, 34, 44), cv.ellipse(80 + side * 26, 82, 24, 34))
        arc_m = arc_m * (cv.grid()[0] * side > (80 + side * 0) * side)
        sticker(cv, arc_m, "#b8bcc8", line=2.5, depth=2.5)
    teeth = cv.empty()
    for i in range(7):
        x = 52 + i * 9.5
        teeth = union(teeth, cv.poly([(x - 4.5, 74), (x + 4.5, 74), (x, 58)]))
        teeth = union(teeth, cv.poly([(x - 4.5, 82), (x + 4.5, 82), (x, 98)]))
    sticker(cv, teeth, "#eef0f4", line=2, depth=1.5)
    spring = cv.circle(80, 112, 12)
    sticker(cv, spring, "#d8302a", line=2.5, depth=3)
    cv.paint("#ffffff", cv.circle(76, 108, 3), 0.7)
    return cv.image()


def speed_icon():
    cv = _base("#a0e8ff")
    for i, y in enumerate((62, 84, 106)):
        ln = cv.line([(14 + i * 4, y), (52 + i * 2, y)], 6)
        cv.paint("#ffffff", ln, 0.9)
        cv.paint(INK, dilate(ln, cv.s(2)) - ln, 0.5)
    wing(cv, 74, 70, 46, flip=False, col="#ffffff", feathers=4)
    boot = cv.poly([(70, 40), (104, 40), (106, 92), (140, 104), (144, 122), (66, 124), (66, 96)])
    boot = union(boot, cv.ellipse(104, 113, 40, 12))
    sticker(cv, boot, cv.vertical(40, 124, [(0, "#ff9a3a"), (1, "#b8400a")]), line=3.5, depth=5,
            shine=(40, 80))
    sole = cv.rect(62, 118, 148, 128, 5)
    sticker(cv, sole, "#5a2e10", line=3, depth=2)
    cuff = cv.rect(66, 36, 108, 50, 4)
    sticker(cv, cuff, "#f2c230", line=3, depth=3)
    bolt = cv.poly([(92, 58), (78, 82), (88, 82), (80, 104), (100, 74), (90, 74), (98, 58)])
    sticker(cv, bolt, "#fff2a0", line=2, depth=1.5)
    return cv.image()


def faint_icon():
    cv = _base("#fff4a0")
    ring = sub(cv.ellipse(80, 92, 58, 20), cv.ellipse(80, 92, 50, 14))
    cv.paint("#ffffff", ring, 0.55)
    head = cv.circle(80, 78, 34)
    sticker(cv, head, cv.radial(68, 64, 50, [(0, "#ffe0c0"), (1, "#e0a070")]), line=3.5, depth=4)
    for ex in (-1, 1):
        x = 80 + ex * 12
        cv.paint("#2a1a10", spiral(cv, x, 74, 8, turns=2, width=2.4))
    mouth = cv.ellipse(80, 96, 7, 5)
    cv.paint("#7a2a1a", mouth)
    for i, a in enumerate((200, 290, 20)):
        x = 80 + 62 * math.cos(math.radians(a))
        y = 92 + 22 * math.sin(math.radians(a)) - 20
        st = cv.star(x, y, 17, 7)
        sticker(cv, st, cv.radial(x - 4, y - 4, 20, [(0, "#fffbe0"), (1, "#f4b820")]), line=2.5, depth=2.5)
    return cv.image()


def confusion_icon():
    cv = _base("#e0b0ff")
    disc = cv.circle(80, 80, 56)
    sticker(cv, disc, cv.radial(70, 66, 80, [(0, "#d8a0ff"), (0.6, "#8a3ad8"), (1, "#3a1070")]), line=3.5, depth=5)
    sp = spiral(cv, 80, 80, 46, turns=2.6, width=9)
    cv.paint("#ffffff", sp * erode(disc, cv.s(2)), 0.92)
    q = cv.text("?", "sans", 52, 112, 40)
    cv.paint(INK, dilate(q, cv.s(3.5)))
    cv.paint("#fff070", q)
    bevel(cv, q, depth=2)
    gloss(cv, disc, 24, 70, 0.3)
    return cv.image()


def hidden_box_icon():
    cv = _base("#ffe080")
    front = cv.poly([(34, 62), (92, 74), (92, 140), (34, 126)])
    side = cv.poly([(92, 74), (130, 58), (130, 122), (92, 140)])
    top = cv.poly([(34, 62), (74, 46), (130, 58), (92, 74)])
    cv.paint(INK, dilate(union(front, side, top), cv.s(3.5)))
    cv.paint(cv.vertical(60, 140, [(0, "#b050e0"), (1, "#5a1a90")]), front)
    cv.paint(cv.vertical(60, 140, [(0, "#7a2ab0"), (1, "#3a0a60")]), side)
    cv.paint("#d890ff", top)
    for m in (front, side, top):
        bevel(cv, m, depth=2, strength=0.3, dark=0.3)
    rib = cv.poly([(58, 66), (70, 69), (70, 134), (58, 131)])
    cv.paint("#f2c230", rib)
    rib2 = cv.poly([(104, 69), (114, 65), (114, 129), (104, 133)])
    cv.paint("#c8961a", rib2)
    q = cv.text("?", "sans", 58, 80, 98)
    cv.paint(INK, dilate(q, cv.s(3.5)))
    cv.paint(cv.vertical(70, 126, [(0, "#ffffff"), (1, "#ffd040")]), q)
    bevel(cv, q, depth=2)
    for x, y, r in [(36, 36, 12), (128, 34, 10)]:
        sparkle(cv, x, y, r)
    return cv.image()


def turn_icon(clockwise):
    """Turn left / turn right: a road arrow that goes up and bends to the side."""
    cv = _base("#a0d8ff")
    disc = cv.circle(80, 80, 56)
    sticker(cv, disc, cv.radial(66, 62, 84, [(0, "#8ad0ff"), (0.6, "#2a7ad8"), (1, "#0a2a70")]), line=3.5, depth=5)
    ring = sub(disc, erode(disc, cv.s(6)))
    cv.paint("#e8f4ff", ring, 0.5)
    d = 1 if clockwise else -1
    sx = 80 - d * 14
    pts = [(sx, 122), (sx, 84)]
    r = 22
    for i in range(1, 13):
        a = math.radians(180 - 90 * i / 12) if clockwise else math.radians(90 * i / 12)
        pts.append((sx + d * r + r * math.cos(a), 84 - r * math.sin(a)))
    ex, ey = pts[-1]
    pts.append((ex + d * 6, ey))
    body = cv.line(pts, 15, caps=False)
    hx = ex + d * 6
    head = cv.poly([(hx + d * 26, ey), (hx, ey - 20), (hx, ey + 20)])
    m = union(body, head)
    shadow(cv, m, 0, 3, 2, opacity=0.45)
    cv.paint(INK, dilate(m, cv.s(2.5)))
    cv.paint(cv.vertical(40, 120, [(0, "#ffffff"), (1, "#ffe070")]), m)
    bevel(cv, m, depth=2)
    gloss(cv, disc, 24, 72, 0.3)
    return cv.image()


def clock_icon(more):
    cv = _base("#c0ffb0" if more else "#ffb8b0")
    clock(cv, 80, 86, 46, rim="#2fae4a" if more else "#d8402a")
    return cv.image()


def gem_icon():
    cv = _base("#f0b0ff")
    gem(cv, 80, 80, 100)
    return cv.image()


def swords_icon():
    cv = _base("#ffc0a0")
    sword(cv, 40, 130, 122, 32, 12)
    sword(cv, 120, 130, 38, 32, 12, hilt="#c8ccd4")
    return cv.image()


def potion_icon():
    cv = _base("#b0ffe0")
    flask = union(cv.circle(80, 100, 38), cv.rect(68, 40, 92, 80))
    sticker(cv, flask, "#e8f4ff", line=3.5, depth=3)
    liquid = cv.circle(80, 100, 32) * (cv.grid()[1] > 84)
    cv.paint(cv.vertical(84, 132, [(0, "#6aff9a"), (1, "#0a8a4a")]), liquid)
    bevel(cv, liquid, depth=3)
    cork = cv.rect(66, 30, 94, 44, 4)
    sticker(cv, cork, "#a8642a", line=3, depth=2)
    gloss(cv, flask, 60, 110, 0.45)
    for x, y, r in [(72, 100, 5), (88, 110, 4), (80, 92, 3)]:
        cv.paint("#ffffff", cv.circle(x, y, r), 0.6)
    return cv.image()


def up_down(up):
    cv = Canvas(96, 96, 4)
    if up:
        arrow(cv, 48, 48, 84, "up", "#8aff6a", "#1a9a2a", line=4)
    else:
        arrow(cv, 48, 48, 84, "down", "#ff8a6a", "#b8140a", line=4)
    return cv.image()


def skill_burst():
    """The elves' strike / dodge: a green slash through whirling leaves."""
    cv = Canvas(S, S, 4, PX)
    cv.add("#b6ffdc", blur(cv.circle(80, 80, 50), cv.s(16)), 0.7)
    slash = cv.poly([(18, 134), (128, 22), (146, 14), (140, 32), (34, 142)])
    cv.add("#ffffff", blur(slash, cv.s(5)), 0.8)
    cv.paint("#ffffff", slash)
    for i, (x, y, a) in enumerate([(46, 56, 30), (112, 112, -40), (40, 104, 120), (120, 56, 200), (84, 34, 80)]):
        leaf = cv.poly([(x - 16, y), (x, y - 7), (x + 16, y), (x, y + 7)])
        pts = [(x - 17, y), (x - 8, y - 9), (x + 8, y - 9), (x + 17, y), (x + 8, y + 9), (x - 8, y + 9)]
        from artlib.canvas import rot
        leaf = cv.poly(rot(pts, x, y, a))
        sticker(cv, leaf, cv.linear((x - 16, y - 9), (x + 16, y + 9), [(0, "#b8f060"), (1, "#1f8f46")]),
                line=2.2, depth=2)
    sparkle(cv, 128, 26, 14)
    sparkle(cv, 60, 80, 10)
    return cv.image()


def dizzy():
    cv = Canvas(S, S, 4, PX)
    for i, (x, y, r) in enumerate([(44, 60, 22), (116, 56, 18), (80, 110, 20)]):
        st = cv.star(x, y, r, r * 0.45)
        cv.add("#fff6a0", blur(st, cv.s(6)), 0.6)
        sticker(cv, st, cv.radial(x - 5, y - 5, r * 1.2, [(0, "#fffbe0"), (1, "#f4b820")]), line=2.5, depth=2.5)
    sp = spiral(cv, 80, 76, 30, turns=2.2, width=6)
    cv.paint(INK, dilate(sp, cv.s(2)))
    cv.paint("#ffffff", sp)
    return cv.image()


# The head-up bar scales its 31 px digits by the icon's own scale, so the resource
# icons stay small enough (96 px) for the numbers beside them to read.
register("eatSnakeImg/res1.png", gold_coin_icon, RES_PX)
register("eatSnakeImg/res2.png", soldier_icon, 1, RES_PX)
register("eatSnakeImg/snakeNodeFiles3.png", gem_icon)
register("eatSnakeImg/snakeNodeFiles4.png", soldier_icon, 3)
register("eatSnakeImg/snakeNodeFiles5.png", gold_pile, 10)
register("eatSnakeImg/snakeNodeFiles6.png", gold_pile, 30)
register("eatSnakeImg/snakeNodeFiles7.png", gold_pile, 100)
register("eatSnakeImg/snakeNodeFiles8.png", swords_icon)
register("eatSnakeImg/snakeNodeFiles9.png", trap_icon)
register("eatSnakeImg/snakeNodeFiles10.png", speed_icon)
register("eatSnakeImg/snakeNodeFiles11.png", faint_icon)
register("eatSnakeImg/snakeNodeFiles12.png", confusion_icon)
register("eatSnakeImg/snakeNodeFiles13.png", potion_icon)
register("eatSnakeImg/snakeNodeFiles14.png", hidden_box_icon)
register("eatSnakeImg/snakeNodeFiles15.png", turn_icon, False)
register("eatSnakeImg/snakeNodeFiles16.png", turn_icon, True)
register("eatSnakeImg/snakeNodeFiles17.png", clock_icon, True)
register("eatSnakeImg/snakeNodeFiles18.png", clock_icon, False)
register("eatSnakeImg/num_Up.png", up_down, True)
register("eatSnakeImg/num_Down.png", up_down, False)
register("eatSnakeImg/spriteSkill.png", skill_burst)
register("status/ef_dizzy.png", dizzy)
