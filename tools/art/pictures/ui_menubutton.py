"""Buttons of the menus and screens, with their pressed and disabled forms, and the card faces behind them."""

import math

import numpy as np

from artlib.canvas import Canvas, bevel, blur, dilate, erode, gloss, inner_shadow, rot, shadow, shift, sub, union
from artlib.icons import arrow_shape, curved_arrow, sword
from artlib.registry import register
from artlib.style import INK, radial_rays, shade, sparkle, sticker
from artlib import ui

from .ui_kit import (BTN_BLUE, BTN_GOLD, BTN_GREEN, BTN_PURPLE, BTN_RED, CJK, EN, EN_TITLE, GOLD, GOLD_HI,
                     GOLD_LO, NAVY, edge_fade, gold_frame, words)

WHITE = ("#ffffff", "#ffe070")


def _face(cv, m, s, cy):
    sticker(cv, m, cv.vertical(cy - s * 0.4, cy + s * 0.4, [(0, "#ffffff"), (1, "#ffe070")]), line=s * 0.05,
            depth=s * 0.04)


def icon_pause(cv, cx, cy, s):
    m = union(cv.rect(cx - s * 0.24, cy - s * 0.28, cx - s * 0.06, cy + s * 0.28, s * 0.05),
              cv.rect(cx + s * 0.06, cy - s * 0.28, cx + s * 0.24, cy + s * 0.28, s * 0.05))
    _face(cv, m, s, cy)


def icon_return(cv, cx, cy, s):
    # a U-turn arrow pointing left
    pts = [(cx - s * 0.05 + s * 0.2 * math.cos(math.radians(a)), cy + s * 0.04 + s * 0.2 * math.sin(math.radians(a)))
           for a in range(-90, 91, 6)]
    body = union(cv.line([(cx - s * 0.1, cy - s * 0.16)] + [(cx + s * 0.05, cy - s * 0.16)] + pts[1:] +
                         [(cx - s * 0.22, cy + s * 0.24)], s * 0.12))
    head = cv.poly([(cx - s * 0.36, cy - s * 0.16), (cx - s * 0.1, cy - s * 0.36), (cx - s * 0.1, cy + s * 0.04)])
    _face(cv, union(body, head), s, cy)


def icon_help(cv, cx, cy, s):
    words(cv, "?", EN_TITLE, s * 0.7, cx, cy + s * 0.02, fill=WHITE, line=s * 0.05)


def _speaker(cv, cx, cy, s):
    return union(cv.rect(cx - s * 0.34, cy - s * 0.1, cx - s * 0.2, cy + s * 0.1, s * 0.02),
                 cv.poly([(cx - s * 0.22, cy - s * 0.1), (cx - s * 0.02, cy - s * 0.28), (cx - s * 0.02, cy + s * 0.28),
                          (cx - s * 0.22, cy + s * 0.1)]))


def icon_volume(on):
    def draw(cv, cx, cy, s):
        m = _speaker(cv, cx, cy, s)
        if on:
            for i, r in enumerate((0.14, 0.26)):
                m = union(m, cv.arc(cx + s * 0.02, cy, s * r, -50, 50, s * 0.07))
        else:
            m = union(m, cv.line([(cx + s * 0.08, cy - s * 0.12), (cx + s * 0.32, cy + s * 0.12)], s * 0.08),
                      cv.line([(cx + s * 0.32, cy - s * 0.12), (cx + s * 0.08, cy + s * 0.12)], s * 0.08))
        _face(cv, m, s, cy)
    return draw


def icon_lang(text, font):
    def draw(cv, cx, cy, s):
        words(cv, text, font, s * (0.42 if font == CJK else 0.38), cx, cy, fill=WHITE, room=s * 0.8, line=s * 0.05)
    return draw


def round_button(col, icon, state):
    return ui.button(128, 128, col, icon=icon, state=state, shape="round")


def triangle(direction, state):
    """Page arrows of the atlas (shown about 14 units wide)."""
    cv = Canvas(96, 96, 4)
    off = 3 if state == ui.PRESSED else 0
    cx, cy = 48, 48 + off
    sx = 1 if direction == "right" else -1
    pts = [(cx - sx * 26, cy - 34), (cx + sx * 34, cy), (cx - sx * 26, cy + 34)]
    m = cv.poly(pts)
    m = erode(dilate(m, cv.s(6)), cv.s(6))
    if state != ui.PRESSED:
        shadow(cv, m, 0, 4, 3, opacity=0.45)
    gold_frame(cv, erode(m, cv.s(5)), 5, ink_w=2.5)
    inner = erode(m, cv.s(5))
    col = BTN_GREEN
    cv.paint(cv.vertical(cy - 34, cy + 34, [(0, shade(col, 1.4)), (0.5, col), (1, shade(col, 0.55))]), inner)
    bevel(cv, inner, depth=4, strength=0.4, dark=0.4)
    gloss(cv, inner, cy - 34, cy, 0.35)
    if state == ui.PRESSED:
        cv.darken(cv.a * 0.25)
    return cv.image()


def swords_icon(cv, cx, cy, s, play=True):
    sword(cv, cx - s * 0.42, cy + s * 0.36, cx + s * 0.36, cy - s * 0.4, s * 0.13)
    sword(cv, cx + s * 0.42, cy + s * 0.36, cx - s * 0.36, cy - s * 0.4, s * 0.13)
    if play:
        c = cv.circle(cx, cy, s * 0.27)
        sticker(cv, c, cv.radial(cx - s * 0.08, cy - s * 0.1, s * 0.4, [(0, "#7aff7a"), (1, "#1a7a2a")]),
                line=s * 0.04, depth=s * 0.05)
        tri = cv.poly([(cx - s * 0.08, cy - s * 0.14), (cx + s * 0.15, cy), (cx - s * 0.08, cy + s * 0.14)])
        _face(cv, tri, s, cy)


def fight_begin():
    """The big start button of the main menu: a banner shield with crossed swords."""
    cv = Canvas(440, 180, 3)
    radial_rays(cv, 220, 90, 220, 20, "#ffe27a", 0.25)
    edge_fade(cv, 30)
    body = cv.rect(40, 34, 400, 150, 56)
    shadow(cv, body, 0, 8, 8, opacity=0.5)
    gold_frame(cv, body, 9, ink_w=3)
    cv.paint(cv.vertical(34, 150, [(0, "#ff7a4a"), (0.45, "#d8282a"), (1, "#6a0a10")]), body)
    bevel(cv, body, depth=8, strength=0.4, dark=0.4)
    gloss(cv, body, 34, 92, 0.35)
    xx, yy = cv.grid()
    stripes = ((xx - yy * 0.6) % 40 < 3).astype(np.float32) * body
    cv.paint("#ffffff", stripes, 0.06)
    swords_icon(cv, 220, 92, 140)
    for sx in (-1, 1):
        for i in range(3):
            cv_ch = cv.poly([(220 + sx * (150 - i * 26), 74), (220 + sx * (134 - i * 26), 92),
                             (220 + sx * (150 - i * 26), 110), (220 + sx * (140 - i * 26), 92)])
            sticker(cv, cv_ch, GOLD, line=1.6, depth=1.5)
    for (x, y, r) in ((70, 30, 10), (380, 150, 8)):
        sparkle(cv, x, y, r)
    return cv.image()


def start_button(state):
    """Topic selection and atlas start button: a green shield-arrow with crossed swords."""
    def icon(cv, cx, cy, s):
        sword(cv, cx - s * 0.62, cy + s * 0.28, cx - s * 0.1, cy - s * 0.3, s * 0.09)
        tri = cv.poly([(cx - s * 0.22, cy - s * 0.34), (cx + s * 0.7, cy), (cx - s * 0.22, cy + s * 0.34)])
        tri = erode(dilate(tri, cv.s(s * 0.06)), cv.s(s * 0.06))
        sticker(cv, tri, cv.vertical(cy - s * 0.36, cy + s * 0.36, [(0, "#ffffff"), (1, "#ffd84a")]), line=s * 0.05,
                depth=s * 0.05)
        sparkle(cv, cx + s * 0.55, cy - s * 0.3, s * 0.1)
    return ui.button(240, 150, BTN_GREEN, icon=icon, state=state, radius=48)


def continue_button(text, font, state):
    def icon(cv, cx, cy, s):
        tri = cv.poly([(cx - s * 1.25, cy - s * 0.22), (cx - s * 0.9, cy), (cx - s * 1.25, cy + s * 0.22)])
        _face(cv, tri, s, cy)
        words(cv, text, font, s * (0.5 if font == CJK else 0.46), cx + s * 0.22, cy, fill=WHITE, room=s * 2.1,
              line=s * 0.05)
    return ui.button(400, 124, BTN_GREEN, icon=icon, state=state, radius=44)


def upgrade_pressed():
    """The pressed form of the skill upgrade button: an up arrow with a plus."""
    def icon(cv, cx, cy, s):
        m = arrow_shape(cv, cx - s * 0.1, cy, s * 0.7, "up")
        _face(cv, m, s, cy)
        plus = union(cv.rect(cx + s * 0.26, cy - s * 0.34, cx + s * 0.34, cy - s * 0.06, s * 0.02),
                     cv.rect(cx + s * 0.16, cy - s * 0.24, cx + s * 0.44, cy - s * 0.16, s * 0.02))
        _face(cv, plus, s, cy)
    return ui.button(150, 120, BTN_GREEN, icon=icon, state=ui.PRESSED, radius=34)


def card_face(kind):
    """Tiles behind the sound and help buttons: a dark drop tile and a gilded face."""
    cv = Canvas(128, 128, 4)
    if kind == "black":
        m = cv.rect(10, 14, 122, 126, 22)
        cv.paint("#000000", blur(m, cv.s(4)), 0.55)
        cv.paint("#0a0a14", m, 0.85)
        return cv.image()
    m = cv.rect(8, 8, 120, 120, 22)
    gold_frame(cv, erode(m, cv.s(6)), 6, ink_w=2.2)
    inner = erode(m, cv.s(6))
    cv.paint(cv.radial(50, 40, 100, [(0, "#3a5aa8"), (0.6, NAVY), (1, "#0a1028")]), inner)
    xx, yy = cv.grid()
    pat = ((np.abs((xx + yy) % 16 - 8) < 0.6) | (np.abs((xx - yy) % 16 - 8) < 0.6)).astype(np.float32)
    cv.paint("#8aa8ff", pat * inner, 0.12)
    inner_shadow(cv, inner, sigma=5, opacity=0.7, dy=2)
    for (x, y) in ((18, 18), (110, 18), (18, 110), (110, 110)):
        st = cv.star(x, y, 5, 2, 4, 0)
        cv.paint(GOLD_HI, st)
    return cv.image()


# ---------------------------------------------------------------- registration

register("menuButton/pause_button_n.png", round_button, BTN_BLUE, icon_pause, ui.NORMAL)
register("menuButton/pause_button_p.png", round_button, BTN_BLUE, icon_pause, ui.PRESSED)
register("menuButton/return.png", round_button, BTN_RED, icon_return, ui.NORMAL)
register("menuButton/return2.png", round_button, BTN_RED, icon_return, ui.PRESSED)
register("menuButton/aboutA.png", round_button, BTN_PURPLE, icon_help, ui.NORMAL)
register("menuButton/aboutB.png", round_button, BTN_PURPLE, icon_help, ui.PRESSED)
register("menuButton/volumeon.png", round_button, BTN_BLUE, icon_volume(True), ui.NORMAL)
register("menuButton/volumeon_prs.png", round_button, BTN_BLUE, icon_volume(True), ui.PRESSED)
register("menuButton/volumeoff.png", round_button, "#6a7488", icon_volume(False), ui.NORMAL)
register("menuButton/volumeoff_prs.png", round_button, "#6a7488", icon_volume(False), ui.PRESSED)
register("menuButton/lan_Eng.png", round_button, BTN_GOLD, icon_lang("EN", EN), ui.NORMAL)
register("menuButton/lan_Chn.png", round_button, BTN_RED, icon_lang("中文", CJK), ui.NORMAL)
register("menuButton/card_face_bg_black.png", card_face, "black")
register("menuButton/card_face_bg_1_0.png", card_face, "face")
register("menuButton/fightbegin.png", fight_begin)
register("menuButton/btz_1008.png", start_button, ui.NORMAL)
register("menuButton/btz_1008_press.png", start_button, ui.PRESSED)
for _d in ("right", "left"):
    register("menuButton/next_triangle_%s.png" % _d, triangle, _d, ui.NORMAL)
    register("menuButton/next_triangle_%s_2.png" % _d, triangle, _d, ui.PRESSED)
for _lang, _text, _font in (("en", "Continue", EN), ("cn", "继续游戏", CJK)):
    _base = "menuButton/continuelastgame" + _lang
    register(_base + ".png", continue_button, _text, _font, ui.NORMAL)
    register(_base + "_prs.png", continue_button, _text, _font, ui.PRESSED)
    # The disabled form is named without an extension where the pause screen asks for it.
    register(_base + "_in", continue_button, _text, _font, ui.DISABLED)
    register(_base + "_in.png", continue_button, _text, _font, ui.DISABLED)
register("menuButton/btn_jp_1_1.png", upgrade_pressed)
