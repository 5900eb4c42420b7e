"""The desktop's options screen, key focus, help page two and attract-mode pictures."""

import math

from artlib import ui
from artlib.canvas import Canvas, glow, sub, union
from artlib.registry import register
from artlib.style import INK, panel, sticker

from .ui_kit import BTN_BLUE, BTN_GREEN, BTN_RED, CJK, EN, EN_TITLE, GOLD, GOLD_HI, NAVY, words
from .ui_menubutton import WHITE, _face, round_button


def icon_gear(cv, cx, cy, s):
    teeth = []
    for i in range(8):
        a = math.radians(i * 45)
        pts = [(cx + s * r * math.cos(a + da), cy + s * r * math.sin(a + da))
               for r, da in ((0.22, -0.2), (0.34, -0.12), (0.34, 0.12), (0.22, 0.2))]
        teeth.append(cv.poly(pts))
    ring = sub(union(cv.circle(cx, cy, s * 0.25), *teeth), cv.circle(cx, cy, s * 0.1))
    _face(cv, ring, s, cy)


def icon_power(cv, cx, cy, s):
    arc = cv.arc(cx, cy + s * 0.02, s * 0.24, -60, 240, s * 0.09)
    bar = cv.line([(cx, cy - s * 0.32), (cx, cy - s * 0.02)], s * 0.1)
    _face(cv, union(sub(arc, cv.rect(cx - s * 0.12, cy - s * 0.4, cx + s * 0.12, cy - s * 0.05)), bar), s, cy)


def focus_glow():
    """A soft gold halo with a bright rim; stretched around the focused button."""
    cv = Canvas(160, 160, 3, 1.0)
    frame = sub(cv.rect(10, 10, 150, 150, 34), cv.rect(20, 20, 140, 140, 26))
    glow(cv, frame, 7, "#ffd84a", 0.9)
    cv.paint(GOLD_HI, frame, 0.95)
    cv.paint("#fff8d8", sub(cv.rect(13, 13, 147, 147, 32), cv.rect(17, 17, 143, 143, 28)), 0.9)
    return cv.image()


def slider_track():
    cv = Canvas(320, 40, 4, 1.0)
    m = cv.rect(8, 12, 312, 28, 8)
    sticker(cv, m, cv.vertical(12, 28, [(0, "#0a1024"), (1, "#2a3a68")]), line=2.0, depth=1.5)
    for i in range(11):
        x = 14 + i * 29.2
        cv.paint("#8a96c0", cv.rect(x - 1, 30, x + 1, 36, 1), 0.8)
    return cv.image()


def slider_fill():
    cv = Canvas(320, 40, 4, 1.0)
    m = cv.rect(10, 14, 310, 26, 6)
    cv.paint(cv.vertical(14, 26, [(0, "#fff2a8"), (0.5, GOLD), (1, "#a8680c")]), m)
    return cv.image()


def slider_knob(pressed):
    cv = Canvas(64, 64, 4, 1.0)
    m = cv.circle(32, 30 + (2 if pressed else 0), 22)
    sticker(cv, m, cv.radial(26, 22, 30, [(0, "#ffffff"), (0.5, GOLD), (1, "#a8680c")]), line=3.0, depth=3.0)
    cv.paint(INK, cv.circle(32, 30 + (2 if pressed else 0), 5), 0.6)
    return cv.image()


def row_back():
    """The dark band behind one row of the options screen."""
    cv = Canvas(440, 52, 3, 1.0)
    panel(cv, 4, 4, 436, 48, 14, "#24346a", "#101a3a", GOLD, frame_w=2.5, depth=3)
    return cv.image()


def key_cap(state):
    """The button that shows a bound key, or an on/off value."""
    return ui.button(150, 56, BTN_BLUE if state != "wait" else "#c07a18", state=ui.NORMAL if state != "pressed"
                     else ui.PRESSED, radius=16)


def title(text, font):
    return ui.banner(420, 110, text, font, BTN_GREEN)


def demo_label(text, font):
    cv = Canvas(200, 72, 4, 1.0)
    m = cv.rect(6, 8, 194, 64, 18)
    sticker(cv, m, cv.vertical(8, 64, [(0, "#e04a3a"), (1, "#8a1a12")]), line=3.0, depth=3.0)
    words(cv, text, font, 36 if font == CJK else 34, 100, 36, fill=WHITE, room=170, line=2.5)
    return cv.image()


def howto_button(text, font, state):
    return ui.button(300, 84, BTN_BLUE, icon=ui.icon_text(text, font, 0.46), state=state, radius=20)


def controls_art():
    """Page two's picture: the arrow keys and a pad, side by side."""
    cv = Canvas(400, 150, 3, 1.0)
    for (x, y, d) in ((100, 44, 0), (100, 100, 1), (44, 100, 2), (156, 100, 3)):
        cap = cv.rect(x - 24, y - 24, x + 24, y + 24, 9)
        sticker(cv, cap, cv.vertical(y - 24, y + 24, [(0, "#f4f0e0"), (1, "#a8a090")]), line=3.0, depth=3.0)
        a = math.radians((270, 90, 180, 0)[d])
        tip = (x + 12 * math.cos(a), y + 12 * math.sin(a))
        l = (x + 10 * math.cos(a + 2.4), y + 10 * math.sin(a + 2.4))
        r = (x + 10 * math.cos(a - 2.4), y + 10 * math.sin(a - 2.4))
        cv.paint(NAVY, cv.poly([tip, l, r]))
    body = union(cv.ellipse(260, 74, 34, 40), cv.ellipse(340, 74, 34, 40), cv.rect(262, 40, 338, 108, 20))
    sticker(cv, body, cv.vertical(34, 114, [(0, "#5a6a9a"), (1, "#1c2c58")]), line=3.0, depth=3.0)
    cross = union(cv.rect(248, 66, 276, 80, 3), cv.rect(255, 59, 269, 87, 3))
    cv.paint("#0e1630", cross)
    for (bx, by, col) in ((340, 60, "#3aa83a"), (356, 76, "#d03a2a"), (324, 76, "#2a78d8"), (340, 92, GOLD)):
        sticker(cv, cv.circle(bx, by, 7), col, line=1.5, depth=1.5)
    return cv.image()


register("menuButton/options.png", round_button, BTN_GREEN, icon_gear, ui.NORMAL)
register("menuButton/options_prs.png", round_button, BTN_GREEN, icon_gear, ui.PRESSED)
register("menuButton/quit.png", round_button, BTN_RED, icon_power, ui.NORMAL)
register("menuButton/quit_prs.png", round_button, BTN_RED, icon_power, ui.PRESSED)
register("desktop/focus_glow.png", focus_glow)
register("desktop/slider_track.png", slider_track)
register("desktop/slider_fill.png", slider_fill)
register("desktop/slider_knob.png", slider_knob, False)
register("desktop/slider_knob_prs.png", slider_knob, True)
register("desktop/option_row.png", row_back)
register("desktop/key_cap.png", key_cap, "normal")
register("desktop/key_cap_prs.png", key_cap, "pressed")
register("desktop/key_cap_wait.png", key_cap, "wait")
register("desktop/options_title_eng.png", title, "Options", EN_TITLE)
register("desktop/options_title_chn.png", title, "设置", CJK)
register("desktop/demo_eng.png", demo_label, "DEMO", EN)
register("desktop/demo_chn.png", demo_label, "演示", CJK)
register("GameHelp/howto_eng.png", howto_button, "How to play", EN, ui.NORMAL)
register("GameHelp/howto_eng_prs.png", howto_button, "How to play", EN, ui.PRESSED)
register("GameHelp/howto_chn.png", howto_button, "玩法说明", CJK, ui.NORMAL)
register("GameHelp/howto_chn_prs.png", howto_button, "玩法说明", CJK, ui.PRESSED)
register("GameHelp/controls.png", controls_art)
