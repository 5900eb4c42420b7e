"""Digit strips of "Num/" and the small number pictures (max, Roman stage numerals).

A strip is one row of equal cells read by the character-atlas label: cell i
shows the character first + i. Only the characters some text of the game puts
into that strip are drawn; the cells between them stay empty so that, for
example, 's' still lands on its own cell in "Num/crit_num_1.png".
"""

from artlib.canvas import Canvas, blur, dilate
from artlib.registry import register
from artlib.style import INK, glow_text, shade, sticker

DIGITS = "0123456789"

# name: (cell width, cell height, first character, characters drawn, fill top, fill bottom, ink)
STRIPS = {
    # board counters, head-up numbers, card and skill levels, prices, tip numbers
    "Num/shu.png": (26, 31, "0", DIGITS, "#ffffff", "#ffd84a", INK),
    # best time: "%ds" or ";;" (no record); ':' kept beside ';'
    "Num/crit_num_1.png": (57, 58, "0", DIGITS + ":;s", "#fff6a0", "#ff7a1a", "#4a0e04"),
    # stage and level: "%d;%d"
    "Num/crit_num_2.png": (57, 58, "0", DIGITS + ":;", "#fff6a0", "#ff7a1a", "#4a0e04"),
    # mission counters and star totals: "%d/%d"
    "Num/fps_images-hd.png": (24, 32, ".", "./" + DIGITS, "#ffffff", "#e4ecf4", INK),
    # results table
    "Num/num_fight_1.png": (47, 48, "0", DIGITS, "#fffbe0", "#f2b020", "#3a1a04"),
    # resource bar
    "Num/score_right_top.png": (23, 28, "0", DIGITS, "#ffffff", "#a8dcff", INK),
    # combo count
    "Num/font/number_quest_medium_red.png": (25, 30, "0", DIGITS, "#ffb0a0", "#d8140a", "#3a0404"),
}


def _glyph(cv, ch, cx, cy, cw, chh, top, bot, ink):
    line = max(1.2, chh * 0.07)
    if ch == ";":
        # the separator: a short bar (so ";;" reads as "--")
        w, h = cw * 0.5, chh * 0.16
        m = cv.rect(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, h * 0.45)
    elif ch == ":":
        r = chh * 0.085
        m = cv.circle(cx, cy - chh * 0.18, r)
        m = m + cv.circle(cx, cy + chh * 0.2, r)
    elif ch == ".":
        r = chh * 0.08
        m = cv.circle(cx, cy + chh * 0.3, r)
    else:
        size = chh * 1.08
        fontname = "sans"
        w = cv.text_width(ch, fontname, size)
        room = cw - line * 2.2
        if w > room:
            size *= room / w
        m = cv.text(ch, fontname, size, cx, cy + chh * 0.02)
    glow_text(cv, m, cv.vertical(cy - chh * 0.42, cy + chh * 0.42, [(0, top), (0.55, shade(top, 0.98)), (1, bot)]),
              line=line, ink=ink, depth=chh * 0.035, drop=False)


def strip(cell_w, cell_h, first, chars, top, bot, ink):
    count = max(ord(c) for c in chars) - ord(first) + 1
    cv = Canvas(cell_w * count, cell_h, 6)
    for ch in chars:
        i = ord(ch) - ord(first)
        cx = i * cell_w + cell_w / 2
        _glyph(cv, ch, cx, cell_h / 2, cell_w, cell_h * 0.86, top, bot, ink)
    return cv.image()


def max_badge():
    cv = Canvas(96, 64, 4)
    plate = cv.rect(4, 10, 92, 56, 16)
    sticker(cv, plate, cv.vertical(10, 56, [(0, "#ff7060"), (1, "#a81008")]), line=3, depth=4,
            shine=(10, 30))
    m = cv.text("MAX", "cond", 34, 48, 33)
    glow_text(cv, m, cv.vertical(18, 48, [(0, "#ffffff"), (1, "#ffe070")]), line=2.5, depth=1.5, drop=False)
    return cv.image()


ROMAN = {1: "I", 2: "II", 3: "III", 4: "IV"}


def roman(n):
    cv = Canvas(96, 96, 4)
    cv.add("#ffe27a", blur(cv.circle(48, 48, 36), cv.s(8)), 0.5)
    disc = cv.circle(48, 48, 40)
    sticker(cv, disc, cv.radial(38, 34, 60, [(0, "#5a7ad8"), (0.6, "#243c8a"), (1, "#0e1a44")]), line=3,
            depth=4)
    ring = disc - dilate(cv.circle(48, 48, 34), cv.s(0.5))
    cv.paint("#f2c230", ring.clip(0, 1), 0.9)
    text = ROMAN[n]
    size = 46
    w = cv.text_width(text, "serif", size)
    if w > 60:
        size *= 60 / w
    m = cv.text(text, "serif", size, 48, 49)
    glow_text(cv, m, cv.vertical(28, 70, [(0, "#fff6c0"), (1, "#e8a820")]), line=2.5, depth=1.5, drop=False)
    return cv.image()


for name in sorted(STRIPS):
    register(name, strip, *STRIPS[name])
register("Num/max.png", max_badge)
for n in sorted(ROMAN):
    register("Num/rome/%d.png" % n, roman, n)
