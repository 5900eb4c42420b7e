"""The results board with its titles, prompts and buttons, and the rank, combo and record pictures."""

import math

import numpy as np

from artlib.canvas import Canvas, bevel, blur, dilate, erode, gloss, inner_shadow, rot, shadow, shift, sub, union
from artlib.icons import arrow, clock, curved_arrow, shield, sword
from artlib.registry import register
from artlib.style import INK, radial_rays, shade, sparkle, sticker
from artlib import ui

from .ui_kit import (edge_fade, BTN_BLUE, BTN_GREEN, CJK, EN, EN_TITLE, GOLD, GOLD_HI, GOLD_LO, NAVY, NAVY_DEEP, framed,
                     gem_stud, laurel, picture, ribbon, squash, words)


# ------------------------------------------------------------------ board

def board():
    """Shown 0.8 of the screen wide and about 120 units high: a wide gold-framed field. The two
    wells hold the earned amounts: the game puts each icon at 0.11 / 0.48 of the width and its
    number at 0.33 / 0.67."""
    cv = picture(384, 122, px=2.25)
    field = framed(cv, 4, 10, 380, 118, 16, ("#24407a", "#15244a", "#0c1430"), frame_w=7)
    xx, yy = cv.grid()
    # faint diamond lattice on the field
    lat = (np.abs(((xx + yy) % 24) - 12) < 0.5) | (np.abs(((xx - yy) % 24) - 12) < 0.5)
    cv.paint("#6a8ad8", lat.astype(np.float32) * field, 0.10)
    cv.add("#4a70c8", blur(cv.ellipse(192, 56, 150, 36), cv.s(24)) * field, 0.35)
    for x0, x1 in ((40, 170), (180, 304)):
        well = cv.rect(x0, 45, x1, 77, 12)
        cv.paint("#08102a", well, 0.55)
        inner_shadow(cv, well, sigma=3, opacity=0.8, dy=1.5)
        cv.paint("#6a8ad8", sub(dilate(well, cv.s(1.2)), well), 0.5)
    # crest plate at the top edge where the title ribbon sits
    plate = cv.poly([(150, 4), (234, 4), (246, 14), (234, 22), (150, 22), (138, 14)])
    sticker(cv, plate, ui_metal(cv, 4, 22), line=1.6, depth=2)
    gem_stud(cv, 192, 13, 5, "#2a8ad8")
    # bottom trim ornament
    for sx in (-1, 1):
        pts = [(192 + sx * (20 + i * 6), 116 - 2 * math.sin(i * 0.5)) for i in range(14)]
        sticker(cv, cv.line(pts, 2.0), GOLD, line=0.8, depth=0.8)
    gem_stud(cv, 192, 117, 4.5, "#d8302a")
    return cv.image()


def ui_metal(cv, y0, y1, base=GOLD):
    return cv.vertical(y0, y1, [(0, GOLD_HI), (0.4, base), (0.75, GOLD_LO), (1, "#6a3a08")])


def loss_plaque(icon, glow):
    """What a lost level lays over the board: the board's two amount wells would read as an
    empty bar behind a small picture, so the picture is a wide slate plaque (the board shows
    it 0.6 of its height, that is 4.3 times as wide, covering both wells) with the icon on a
    medallion in the middle."""
    cv = picture(430, 100, px=1.5, ss=3)
    plate = cv.rect(6, 16, 424, 84, 18)
    shadow(cv, plate, 0, 2, 3, opacity=0.5)
    cv.paint(INK, dilate(plate, cv.s(2.2)))
    cv.paint(cv.vertical(16, 84, [(0, "#8a909c"), (0.12, "#4a505c"), (0.5, "#2a2e36"), (1, "#15171c")]), plate)
    inner = erode(plate, cv.s(5))
    cv.paint("#101216", inner, 0.55)
    inner_shadow(cv, inner, sigma=3, opacity=0.7, dy=1.5)
    cv.paint("#b8bcc8", sub(dilate(inner, cv.s(1)), inner), 0.45)
    # engraved chevrons leading in to the medallion
    for sx in (-1, 1):
        for i in range(5):
            x = 215 + sx * (70 + i * 26)
            chev = cv.line([(x + sx * 8, 38), (x - sx * 4, 50), (x + sx * 8, 62)], 2.4)
            cv.paint("#6a707c", chev, 0.5 - i * 0.07)
    cv.add(glow, blur(cv.circle(215, 50, 44), cv.s(10)), 0.45)
    med = cv.circle(215, 50, 47)
    sticker(cv, med, cv.vertical(3, 97, [(0, "#d8dce4"), (0.5, "#7a808c"), (1, "#3a3e48")]), line=2.2, depth=2)
    face = cv.circle(215, 50, 40)
    cv.paint(cv.radial(205, 40, 50, [(0, "#3a3e4a"), (1, "#121418")]), face)
    inner_shadow(cv, face, sigma=3, opacity=0.8, dy=1.5)
    img = cv.image()
    ic = icon(px=1.2)
    img.alpha_composite(ic, ((img.width - ic.width) // 2, (img.height - ic.height) // 2))
    return img


def time_over():
    return loss_plaque(hourglass, "#ff7a3a")


def game_over():
    return loss_plaque(broken_shield, "#ff4a3a")


def hourglass(px=2.0):
    """A cracked hourglass running dry."""
    cv = picture(100, 100, px=px, ss=4)
    cv.add("#ff7a3a", blur(cv.circle(50, 52, 36), cv.s(10)), 0.55)
    glass = union(cv.poly([(28, 20), (72, 20), (54, 50), (72, 80), (28, 80), (46, 50)]))
    sticker(cv, glass, cv.linear((28, 20), (72, 80), [(0, "#e8f6ff"), (1, "#7aa8c8")]), line=2.2, depth=3)
    sand_top = cv.poly([(44, 40), (56, 40), (51, 48), (49, 48)])
    cv.paint("#e8b850", sand_top)
    sand_bot = cv.poly([(32, 78), (68, 78), (58, 62), (50, 58), (42, 62)])
    sticker(cv, sand_bot, cv.vertical(58, 78, [(0, "#ffe08a"), (1, "#c08a28")]), line=1.0, depth=1.5)
    cv.paint("#e8b850", cv.line([(50, 48), (50, 60)], 1.2))
    gloss(cv, glass, 20, 50, 0.45)
    crack = cv.line([(60, 26), (56, 33), (61, 37), (55, 45)], 1.1)
    cv.paint("#ffffff", crack, 0.9)
    for y in (14, 86):
        cap = cv.rect(20, y - 6, 80, y + 6, 4)
        sticker(cv, cap, cv.vertical(y - 6, y + 6, [(0, "#c88a4a"), (1, "#5a2e10")]), line=2.2, depth=2.5)
    for x in (24, 76):
        sticker(cv, cv.rect(x - 3, 16, x + 3, 84, 2), cv.linear((x - 3, 0), (x + 3, 0), [(0, "#a86a30"), (1, "#4a2408")]),
                line=1.6, depth=1.5)
    # a red clock badge with an X
    clock(cv, 78, 76, 16, rim="#d03a2a")
    return cv.image()


def broken_shield(px=2.0):
    """A broken shield with crossed broken swords."""
    cv = picture(100, 100, px=px, ss=4)
    cv.add("#ff4a3a", blur(cv.circle(50, 50, 38), cv.s(10)), 0.45)
    sword(cv, 14, 86, 66, 22, 8)
    sword(cv, 86, 86, 34, 22, 8)
    shield(cv, 50, 52, 60, field="#6a7a9a", rim="#b8bcc8", emblem="cross")
    # the crack through the shield
    crack = cv.line([(52, 22), (46, 38), (56, 50), (44, 64), (52, 82)], 3.2)
    cv.paint(INK, crack)
    cv.paint("#20140a", cv.line([(52, 22), (46, 38), (56, 50), (44, 64), (52, 82)], 1.6))
    return cv.image()


def title(text, font, win, cn):
    """Victory / defeat ribbon; the board shows it 0.66 of its width."""
    cv = picture(290, 76, px=2.25)
    col = "#c8282a" if win else "#4a5a7a"
    if win:
        radial_rays(cv, 145, 40, 120, 18, "#ffe27a", 0.35)
        edge_fade(cv, 22)
    ribbon(cv, 10, 280, 44, 42, col)
    fill = ("#ffffff", "#ffd040") if win else ("#f0f4ff", "#a8b8d8")
    size = 44 if cn else 36
    words(cv, text, font, size, 145, 38, fill=fill, room=190, line=3.2,
          glow=("#ffe27a", 6, 0.6) if win else None)
    if win:
        for (x, y, r) in ((52, 20, 7), (238, 18, 6), (226, 62, 4)):
            sparkle(cv, x, y, r)
    return cv.image()


def prompt(text, font):
    """The blinking retry line under the lose board."""
    cv = picture(232, 36, px=2.25)
    words(cv, text, font, 24 if font == CJK else 22, 116, 18, fill=("#ffffff", "#ffe070"), room=222, line=2.4,
          glow=("#000000", 4, 0.6))
    return cv.image()


def next_icon(cv, cx, cy, s):
    for dx in (-0.16, 0.16):
        x = cx + dx * s
        tri = cv.poly([(x - s * 0.2, cy - s * 0.3), (x + s * 0.24, cy), (x - s * 0.2, cy + s * 0.3)])
        sticker(cv, tri, cv.vertical(cy - s * 0.3, cy + s * 0.3, [(0, "#ffffff"), (1, "#ffe070")]), line=s * 0.05,
                depth=s * 0.04)


def replay_icon(cv, cx, cy, s):
    m = curved_arrow(cv, cx, cy + s * 0.02, s * 0.28, clockwise=True, width=s * 0.13)
    sticker(cv, m, cv.vertical(cy - s * 0.35, cy + s * 0.35, [(0, "#ffffff"), (1, "#ffe070")]), line=s * 0.05,
            depth=s * 0.04)


def result_button(kind, state):
    col = BTN_GREEN if kind == "next" else BTN_BLUE
    icon = next_icon if kind == "next" else replay_icon
    return ui.button(180, 96, col, icon=icon, state=state, radius=36)


# ------------------------------------------------------------------ ranks

RANK_LETTER = {1: "C", 2: "B", 3: "A", 4: "S", 5: "SS"}
RANK_METAL = {1: ("#f0b890", "#b86a3a", "#5a2a10"), 2: ("#ffffff", "#b8c4d4", "#4a5468"),
              3: ("#fff4b0", "#f2c230", "#8a5208"), 4: ("#ffb8c8", "#e0304a", "#5a0818"),
              5: ("#ffffff", "#b888ff", "#3a1878")}


def rank_picture(rank, variant):
    """A medal (odd variants) or crest (even variants) with the rank letter; shown W/8 wide."""
    cv = picture(80, 80, px=2.25, ss=4)
    hi, mid, lo = RANK_METAL[rank]
    cx, cy = 40, 38
    crest = variant % 2 == 0
    if rank >= 4:
        radial_rays(cv, cx, cy, 42, 12, "#ffe27a" if rank == 4 else "#e8d0ff", 0.35, phase=variant * 7)
        edge_fade(cv, 10)
    if rank == 4 and variant >= 3 or rank == 5:
        from artlib.icons import wing
        wing(cv, cx - 18, cy - 2, 22, flip=False, col="#ffffff" if rank == 5 else "#ffe8c0", feathers=4)
        wing(cv, cx + 18, cy - 2, 22, flip=True, col="#ffffff" if rank == 5 else "#ffe8c0", feathers=4)
    # ribbon tails under medals
    if not crest:
        for sx in (-1, 1):
            tail = cv.poly([(cx + sx * 4, cy + 18), (cx + sx * 18, cy + 20), (cx + sx * 22, cy + 40),
                            (cx + sx * 14, cy + 35), (cx + sx * 9, cy + 41)])
            sticker(cv, tail, "#2a5ab8" if sx < 0 else "#d8302a", line=1.4, depth=1.5)
        body = cv.circle(cx, cy, 26)
    else:
        body = cv.poly([(cx - 25, cy - 24), (cx + 25, cy - 24), (cx + 25, cy + 2), (cx, cy + 32), (cx - 25, cy + 2)])
        body = union(body, cv.ellipse(cx, cy + 2, 25, 14) * (cv.grid()[1] < cy + 4))
    sticker(cv, body, cv.linear((cx - 26, cy - 26), (cx + 26, cy + 26), [(0, hi), (0.45, mid), (1, lo)]), line=2.2,
            depth=3.5, drop=(1.5, 2, 0.45))
    inner = erode(body, cv.s(4.5))
    cv.paint(cv.radial(cx - 6, cy - 8, 30, [(0, shade(mid, 1.2)), (1, shade(lo, 0.9))]), inner)
    inner_shadow(cv, inner, sigma=2, opacity=0.6, dy=1)
    if rank == 4 and variant in (2, 4) or rank == 5 and variant == 2:
        laurel(cv, cx, cy + 2, 20, col="#6ac04a", a0=200, a1=320, leaves=5)
    if rank == 5:
        crown = cv.poly([(cx - 16, cy - 20), (cx - 12, cy - 34), (cx - 5, cy - 24), (cx, cy - 38), (cx + 5, cy - 24),
                         (cx + 12, cy - 34), (cx + 16, cy - 20)])
        sticker(cv, crown, cv.vertical(cy - 38, cy - 20, [(0, GOLD_HI), (1, GOLD_LO)]), line=1.6, depth=1.5)
        gem_stud(cv, cx, cy - 25, 2.6, "#d8302a")
    letter = RANK_LETTER[rank]
    size = 36 if len(letter) == 1 else 28
    fill = ("#ffffff", "#ffe070") if rank >= 3 else ("#ffffff", "#d8dce8")
    words(cv, letter, EN_TITLE, size, cx, cy + 1, fill=fill, line=2.4, spacing=-3 if len(letter) > 1 else 0,
          glow=("#ffffff", 3, 0.35) if rank >= 4 else None)
    sparkle(cv, cx + 17, cy - 17, 5.5)
    return cv.image()


def combo_word(text, stops, glow):
    """GOOD / GREAT / PERFECT; the game stretches it 4:3 upright, so it is drawn squat."""
    cv = picture(134, 58, px=2.25)
    words(cv, text, EN, 38, 67, 29, fill=cv.vertical(12, 46, stops), room=126, line=3.0, glow=glow)
    for (x, y, r) in ((14, 12, 4.5), (122, 46, 3.5)):
        sparkle(cv, x, y, r)
    img = cv.image()
    # italic lean
    from PIL import Image
    w, h = img.size
    lean = 0.22
    img = img.transform((w, h), Image.AFFINE, (1, lean, -lean * h / 2, 0, 1, 0), resample=Image.BICUBIC)
    return squash(img, w, int(round(h * 0.75)))


def new_record():
    """A trophy with a NO.1 ribbon (replaces the rank picture on a new best)."""
    cv = picture(100, 84, px=2.25, ss=4)
    radial_rays(cv, 50, 36, 50, 16, "#ffe27a", 0.4)
    edge_fade(cv, 16)
    cup = union(cv.poly([(28, 10), (72, 10), (68, 34), (58, 46), (42, 46), (32, 34)]),
                cv.ellipse(50, 28, 22, 18) * (cv.grid()[1] > 20))
    for sx in (-1, 1):
        handle = sub(cv.circle(50 + sx * 24, 22, 9), cv.circle(50 + sx * 24, 22, 5))
        sticker(cv, handle, GOLD, line=1.6, depth=1.5)
    sticker(cv, cup, cv.linear((28, 10), (72, 46), [(0, GOLD_HI), (0.5, GOLD), (1, GOLD_LO)]), line=2.0, depth=3)
    gloss(cv, cup, 10, 28, 0.4)
    stem = union(cv.rect(46, 44, 54, 54), cv.rect(38, 54, 62, 60, 2))
    sticker(cv, stem, cv.vertical(44, 60, [(0, GOLD), (1, GOLD_LO)]), line=1.8, depth=1.5)
    from artlib.style import sparkle as sp
    st = cv.star(50, 26, 9, 4)
    sticker(cv, st, "#ffffff", line=1.0, depth=1.0)
    ribbon(cv, 8, 92, 70, 18, "#d8302a")
    words(cv, "NO.1", EN, 13, 50, 68, fill=("#ffffff", "#ffe070"), line=1.4)
    sp(cv, 78, 12, 5)
    sp(cv, 20, 40, 3.5)
    return cv.image()


def record_icon():
    """The best-time mark beside the mission list: a gold stopwatch with a star."""
    cv = picture(36, 36, px=2.25, ss=4)
    cv.paint(INK, cv.rect(15, 2, 21, 8, 1.5))
    sticker(cv, cv.rect(15.5, 2.5, 20.5, 7.5, 1.2), GOLD, line=0.6, depth=0.8)
    clock(cv, 18, 20, 13, rim="#e8a820")
    st = cv.star(27, 28, 7, 3)
    sticker(cv, st, cv.vertical(21, 35, [(0, GOLD_HI), (1, "#e89a10")]), line=1.2, depth=1.0)
    return cv.image()


register("OverLayer/board.png", board)
register("OverLayer/timeOverImg.png", time_over)
register("OverLayer/gameOverImg.png", game_over)
register("OverLayer/t_win_eng.png", title, "VICTORY", EN_TITLE, True, False)
register("OverLayer/t_win.png", title, "胜利", CJK, True, True)
register("OverLayer/t_lose_eng.png", title, "DEFEAT", EN_TITLE, False, False)
register("OverLayer/t_lose.png", title, "失败", CJK, False, True)
register("OverLayer/goontextE.png", prompt, "Click or tap to try again", EN)
register("OverLayer/goontext.png", prompt, "点击屏幕再试一次", CJK)
register("OverLayer/next.png", result_button, "next", ui.NORMAL)
register("OverLayer/next2.png", result_button, "next", ui.PRESSED)
register("OverLayer/replay.png", result_button, "replay", ui.NORMAL)
register("OverLayer/replay2.png", result_button, "replay", ui.PRESSED)

for _r in range(1, 6):
    for _v in range(1, (4 if _r == 4 else 2) + 1):
        register("Rank/rank%d_%d.png" % (_r, _v), rank_picture, _r, _v)
register("Rank/good.png", combo_word, "GOOD", [(0, "#ffffff"), (0.5, "#a8ff7a"), (1, "#2aa84a")],
         ("#7aff7a", 4, 0.4))
register("Rank/great.png", combo_word, "GREAT", [(0, "#ffffff"), (0.5, "#ffd04a"), (1, "#f06a1a")],
         ("#ffb040", 4, 0.45))
register("Rank/perfect.png", combo_word, "PERFECT", [(0, "#ffffff"), (0.35, "#ffe070"), (0.7, "#ff6ab0"),
                                                      (1, "#a040e0")], ("#ff80d0", 5, 0.5))
register("Rank/newRecord.png", new_record)
register("Rank/record2.png", record_icon)
