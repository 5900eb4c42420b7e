"""Topic selection, help screen, notices, story box, bars, money icons and the exit tip."""

import math

import numpy as np

from artlib.canvas import (Canvas, bevel, blur, dilate, erode, gloss, inner_shadow, noise, rot, shadow, shift, sub,
                           union, bezier)
from artlib.icons import check_mark, coin, coin_stack, cross_mark, gem, hand_pointer, lock
from artlib.registry import register
from artlib.style import INK, radial_rays, shade, sparkle, sticker
from artlib import ui

from .ui_kit import (BTN_BLUE, BTN_GREEN, BTN_RED, CJK, EN, EN_TITLE, GAME_CN, GAME_EN, GOLD, GOLD_HI, GOLD_LO,
                     NAVY, PARCH, WORLDS, corner_flourish, framed, gem_stud, gold_frame, ribbon, words)
from .ui_atlas import dark_panel


# ---------------------------------------------------------------- shared drawings

def serpent_mark(cv, cx, cy, s, col="#3aa83a", ink=INK, line=None):
    """The legion's sign: a serpent coiled around an upright sword."""
    from artlib.icons import sword
    sword(cv, cx, cy + s * 0.48, cx, cy - s * 0.5, s * 0.12)
    pts = []
    for i in range(60):
        t = i / 59
        y = cy + s * 0.38 - t * s * 0.78
        x = cx + math.sin(t * math.pi * 3.2) * s * 0.24 * (1 - t * 0.3)
        pts.append((x, y))
    body = cv.line(pts, s * 0.09)
    sticker(cv, body, cv.linear((cx - s * 0.3, 0), (cx + s * 0.3, 0), [(0, shade(col, 1.4)), (1, shade(col, 0.6))]),
            line=line or s * 0.025, depth=s * 0.03)
    hx, hy = pts[-1]
    head = cv.ellipse(hx + s * 0.05, hy - s * 0.02, s * 0.09, s * 0.065)
    sticker(cv, head, shade(col, 1.1), line=line or s * 0.025, depth=s * 0.02)
    cv.paint("#ffe040", cv.circle(hx + s * 0.08, hy - s * 0.04, s * 0.018))
    tongue = cv.line([(hx + s * 0.13, hy - s * 0.01), (hx + s * 0.2, hy + s * 0.01)], s * 0.015)
    cv.paint("#d8302a", tongue)


def round_mark(kind):
    """Chosen-topic tick and lock mark of the topic row."""
    cv = Canvas(48, 48, 4, 2.0)
    c = cv.circle(24, 24, 19)
    shadow(cv, c, 0, 1.5, 1.5, opacity=0.5)
    gold_frame(cv, c, 3, ink_w=1.4)
    if kind == "check":
        cv.paint(cv.radial(20, 18, 26, [(0, "#8aff7a"), (0.6, "#2aa83a"), (1, "#0e5a1a")]), c)
        bevel(cv, c, depth=2.5, strength=0.4, dark=0.4)
        m = check_mark(cv, 24, 25, 26)
        sticker(cv, m, "#ffffff", line=1.6, depth=1)
    else:
        cv.paint(cv.radial(20, 18, 26, [(0, "#6a7088"), (1, "#1a1c28")]), c)
        bevel(cv, c, depth=2.5, strength=0.35, dark=0.4)
        lock(cv, 24, 22, 24)
    gloss(cv, c, 5, 22, 0.3)
    return cv.image()


def portrait_frame():
    """The race portrait's frame on the topic panel (1 : 1.4), an arched window on the sky."""
    cv = Canvas(150, 210, 3, 2.0)
    arch = union(cv.rect(10, 60, 140, 200, 6), cv.ellipse(75, 62, 65, 52) * (cv.grid()[1] < 62))
    shadow(cv, arch, 0, 3, 4, opacity=0.5)
    gold_frame(cv, arch, 7, ink_w=2.2)
    cv.paint(cv.vertical(10, 200, [(0, "#6ab0f0"), (0.55, "#d8ecff"), (0.56, "#8ac070"), (1, "#3a6a2a")]), arch)
    xx, yy = cv.grid()
    cv.add("#fff2b0", blur(cv.circle(75, 70, 34), cv.s(16)) * arch, 0.7)
    for i, (x, y, r) in enumerate(((40, 60, 12), (56, 56, 15), (108, 80, 11), (122, 76, 9))):
        cv.paint("#ffffff", cv.circle(x, y, r) * arch, 0.75)
    hills = union(cv.ellipse(40, 140, 70, 26), cv.ellipse(120, 146, 60, 22))
    cv.paint("#5a9a4a", hills * arch, 0.9)
    cv.paint("#000000", np.clip((yy - 150) / 60, 0, 1) * arch, 0.35)
    inner_shadow(cv, arch, sigma=6, opacity=0.6, dy=2)
    gem_stud(cv, 75, 6, 7, "#2a6ad8")
    for x in (14, 136):
        gem_stud(cv, x, 198, 5, "#d8302a")
    return cv.image()


def topic_title():
    """Title of topic selection: five world gems on a gold ribbon around a globe (no words)."""
    cv = Canvas(240, 64, 3, 2.0)
    band = ribbon(cv, 8, 232, 36, 34, "#2a4a98")
    cols = ["#2a6ad8", "#2fa84a", "#b8a0e8", "#fff2c0", "#c02a2a"]
    for i, x in enumerate((42, 80, 120, 160, 198)):
        big = i == 2
        if big:
            cv.add("#fff2a0", blur(cv.circle(x, 32, 22), cv.s(6)), 0.5)
        gem(cv, x, 33 if not big else 31, 30 if big else 22, color=cols[i])
    sparkle(cv, 108, 12, 6)
    return cv.image()


def finger_point():
    cv = Canvas(48, 48, 4, 2.0)
    hand_pointer(cv, 24, 22, 38, angle=180)
    return cv.image()


def topic_strip():
    """The shelf behind the row of topic pictures (3.8 : 1)."""
    cv = Canvas(364, 96, 3, 2.25)
    m = cv.rect(4, 6, 360, 92, 16)
    shadow(cv, m, 0, 3, 4, opacity=0.5)
    gold_frame(cv, m, 4, ink_w=1.8)
    cv.paint(cv.vertical(6, 92, [(0, "#8a5a2a"), (0.5, "#5a3416"), (1, "#2e1808")]), m)
    n = noise(cv, 6, seed=44)
    xx, yy = cv.grid()
    grain = (np.sin(yy * 1.3 + n * 9) * 0.5 + 0.5) * m
    cv.darken(grain * 0.22)
    inner_shadow(cv, m, sigma=6, opacity=0.7, dy=2)
    cv.paint("#000000", blur(cv.rect(12, 44, 352, 80, 10), cv.s(4)) * m, 0.35)
    for x in (12, 352):
        gem_stud(cv, x, 48, 4.5, "#2a6ad8")
    return cv.image()


def text_ornament():
    """Faint legion crest behind the long topic texts."""
    cv = Canvas(128, 128, 3, 2.0)
    cv.add("#3a5aa8", blur(cv.circle(64, 64, 50), cv.s(14)), 0.5)
    ringm = sub(cv.circle(64, 64, 56), cv.circle(64, 64, 50))
    sticker(cv, ringm, GOLD, line=1.2, depth=1.5)
    for i in range(12):
        a = math.radians(i * 30)
        gem_stud(cv, 64 + 53 * math.cos(a), 64 + 53 * math.sin(a), 2.4, "#2a6ad8")
    serpent_mark(cv, 64, 64, 80)
    img = cv.image()
    arr = np.asarray(img).copy()
    arr[..., 3] = (arr[..., 3].astype(np.float32) * 0.55).astype(np.uint8)
    from PIL import Image
    return Image.fromarray(arr, "RGBA")


# ---------------------------------------------------------------- help screen

def title_bar():
    """Title bar of the help, topic and pause screens (full width)."""
    cv = Canvas(480, 40, 3, 2.25)
    m = union(cv.rect(0, 0, 480, 30), cv.poly([(150, 30), (330, 30), (310, 38), (170, 38)]))
    cv.paint(INK, dilate(m, cv.s(1.6)) * (cv.grid()[1] > 1))
    cv.paint(cv.vertical(0, 38, [(0, "#30488a"), (0.6, "#1a2a5a"), (1, "#0c1434")]), m)
    edge = sub(dilate(m, cv.s(2.4)), m) * (cv.grid()[1] > 3)
    cv.paint(cv.vertical(26, 40, [(0, GOLD_HI), (1, GOLD_LO)]), edge)
    xx, yy = cv.grid()
    cv.add("#6a8ae8", blur(cv.ellipse(240, 8, 200, 10), cv.s(8)) * m, 0.4)
    for sx in (-1, 1):
        for i in range(6):
            x = 240 + sx * (100 + i * 22)
            cv.paint(GOLD, cv.poly([(x, 24), (x + sx * 6, 27), (x, 30), (x - sx * 6, 27)]) * m, 0.8)
    gem_stud(cv, 240, 32, 4, "#d8302a")
    return cv.image()


def help_title():
    """The help screen's title: an open book with a question mark (no words)."""
    cv = Canvas(96, 48, 4, 2.0)
    for sx in (-1, 1):
        page = cv.poly([(48, 12), (48 + sx * 36, 6), (48 + sx * 38, 38), (48, 42)])
        sticker(cv, page, cv.linear((48, 0), (48 + sx * 38, 0), [(0, "#d8c8a0"), (1, "#fff8e8")]), line=1.8, depth=1.5)
        for k in range(4):
            y = 14 + k * 6
            cv.paint("#8a7a5a", cv.line([(48 + sx * 8, y + 2), (48 + sx * 30, y - 1)], 1.0), 0.6)
    cover = cv.poly([(10, 38), (48, 44), (86, 38), (86, 42), (48, 47), (10, 42)])
    sticker(cv, cover, "#8a2a2a", line=1.2, depth=1)
    c = cv.circle(48, 24, 13)
    sticker(cv, c, cv.radial(44, 20, 18, [(0, "#b890ff"), (1, "#5a2aa8")]), line=1.8, depth=2)
    words(cv, "?", EN_TITLE, 20, 48, 25, fill=("#ffffff", "#ffe070"), line=1.6)
    return cv.image()


def help_backdrop():
    """Behind the help rows (drawn at low opacity): a campaign map with the legion's road. The
    help screen stretches it over most of a portrait screen (about 2 : 3), so it is drawn so."""
    w, h = 240, 360
    cv = Canvas(w, h, 2, 2.0)
    m = cv.full()
    cv.paint(cv.vertical(0, h, [(0, "#f6e6c0"), (1, "#d8b880")]), m)
    n = noise(cv, 30, seed=9)
    cv.darken(np.clip(n - 0.4, 0, 1) * 0.5)
    rng = np.random.default_rng(12)
    for _ in range(44):
        x, y = rng.uniform(10, w - 10), rng.uniform(10, h - 10)
        cv.paint("#6a8a4a", cv.poly([(x - 6, y + 4), (x, y - 8), (x + 6, y + 4)]), 0.5)
    road = bezier((36, 340), (250, 260), (-10, 120), (204, 24), steps=60)
    cv.paint("#8a5a2a", cv.line(road, 4), 0.6)
    for i in range(0, 60, 6):
        cv.paint("#3a8a3a", cv.circle(road[i][0], road[i][1], 5), 0.8)
    xx, yy = cv.grid()
    vign = np.clip(np.maximum(np.abs(xx - w / 2) / (w / 2), np.abs(yy - h / 2) / (h / 2)) - 0.7, 0, 1) / 0.3
    cv.darken(vign * 0.5)
    return cv.image()


def info_card(side):
    """The maker's card of the help screen (front and back)."""
    cv = Canvas(160, 40, 4, 2.0)
    m = cv.rect(2, 2, 158, 38, 6)
    gold_frame(cv, erode(m, cv.s(2.5)), 2.5, ink_w=1.2)
    inner = erode(m, cv.s(2.5))
    if side == "front":
        cv.paint(cv.vertical(2, 38, [(0, "#2a4a98"), (1, "#0e1a44")]), inner)
        serpent_mark(cv, 20, 20, 30)
        words(cv, GAME_EN, EN_TITLE, 12, 96, 13, fill=("#ffffff", "#ffe070"), room=118, line=1.1)
        words(cv, GAME_CN, CJK, 12, 96, 28, fill=("#ffffff", "#ffe070"), room=118, line=1.1)
    else:
        cv.paint(cv.vertical(2, 38, [(0, "#a8282a"), (1, "#4a0a10")]), inner)
        xx, yy = cv.grid()
        pat = ((np.abs((xx + yy) % 10 - 5) < 0.5) | (np.abs((xx - yy) % 10 - 5) < 0.5)).astype(np.float32)
        cv.paint(GOLD, pat * inner, 0.22)
        c = cv.circle(80, 20, 13)
        sticker(cv, c, cv.radial(76, 16, 18, [(0, "#3a5aa8"), (1, "#0e1a44")]), line=1.2, depth=1.5)
        serpent_mark(cv, 80, 20, 22)
    inner_shadow(cv, inner, sigma=2, opacity=0.5)
    return cv.image()


def link_button(state):
    return ui.button(400, 44, BTN_BLUE, state=state, radius=18)


def mascot(frame):
    """The help screen mascot: a young legion serpent in a helmet, bobbing over four frames."""
    cv = Canvas(64, 64, 4, 2.5)
    ph = frame * math.pi / 2
    bob = math.sin(ph) * 2.0
    cv.paint("#000000", blur(cv.ellipse(32, 58, 20, 3.5), cv.s(1.5)), 0.4)
    # coiled body
    pts = []
    for i in range(50):
        t = i / 49
        a = t * math.pi * 2.2 + 0.4
        r = 16 * (1 - t * 0.35)
        pts.append((32 + r * math.cos(a) * 1.1, 46 + r * math.sin(a) * 0.45 - t * 6))
    tail = [(pts[0][0] + 5, pts[0][1] + 2), (pts[0][0] + 9 + math.sin(ph) * 2, pts[0][1] - 3 + math.cos(ph) * 2)]
    body = union(cv.line(pts, 9), cv.line([pts[0]] + tail, 5))
    col = "#4ab83a"
    sticker(cv, body, cv.vertical(30, 56, [(0, "#9af07a"), (1, "#1e6a1a")]), line=1.6, depth=2)
    cv.paint("#f2e8a0", cv.line(pts[::1], 3) * (cv.grid()[1] > 44), 0.5)
    neck = cv.line([(32, 40), (31, 30 + bob), (30, 24 + bob)], 9)
    sticker(cv, neck, cv.vertical(20, 44, [(0, "#9af07a"), (1, "#2e8a2a")]), line=1.6, depth=2)
    hx, hy = 30, 20 + bob
    head = cv.ellipse(hx, hy, 11, 9)
    sticker(cv, head, cv.radial(hx - 3, hy - 3, 14, [(0, "#b8ff9a"), (1, "#2e8a2a")]), line=1.6, depth=2)
    for ex in (-4.5, 4.5):
        cv.paint("#ffffff", cv.ellipse(hx + ex, hy, 3.2, 3.6))
        cv.paint(INK, cv.ellipse(hx + ex + 0.6, hy + 0.6, 1.7, 2.2))
        cv.paint("#ffffff", cv.circle(hx + ex - 0.3, hy - 0.6, 0.7))
    cv.paint("#f08a8a", cv.ellipse(hx - 7, hy + 4, 2, 1.2), 0.6)
    cv.paint("#f08a8a", cv.ellipse(hx + 7, hy + 4, 2, 1.2), 0.6)
    cv.paint(INK, cv.arc(hx, hy + 3.5, 3, 20, 160, 0.9))
    if frame % 2 == 0:
        tongue = union(cv.line([(hx, hy + 6), (hx, hy + 10)], 1.0), cv.line([(hx, hy + 10), (hx - 1.6, hy + 12)], 0.8),
                       cv.line([(hx, hy + 10), (hx + 1.6, hy + 12)], 0.8))
        cv.paint("#e83a3a", tongue)
    # helmet with plume
    helm = cv.ellipse(hx, hy - 5, 10, 7) * (cv.grid()[1] < hy - 4)
    sticker(cv, helm, cv.vertical(hy - 12, hy - 4, [(0, "#eef2f8"), (1, "#8a94a8")]), line=1.4, depth=1.5)
    rim = cv.rect(hx - 11, hy - 5.5, hx + 11, hy - 3, 1.2)
    sticker(cv, rim, GOLD, line=1.0, depth=1)
    sway = math.cos(ph) * 2
    plume = cv.poly([(hx - 1, hy - 11), (hx + 4 + sway, hy - 19), (hx + 12 + sway, hy - 17), (hx + 5, hy - 10)])
    sticker(cv, plume, "#d8302a", line=1.2, depth=1)
    # tiny shield held by the coil
    from artlib.icons import shield
    shield(cv, 46, 42 + bob * 0.3, 14, field="#2a5ab8", emblem="cross")
    return cv.image()


# ---------------------------------------------------------------- notices, bars, icons

def notice_board():
    """The yes/no notice board; text fills its middle, the buttons sit at its lower corners."""
    cv = dark_panel(360, 225, 2.25, r=18, frame=7)
    ribbon(cv, 110, 250, 10, 16, "#c8282a", tails=False)
    gem_stud(cv, 180, 8, 4.5, "#f2c230")
    return cv.image()


def yes_no(kind):
    def icon(cv, cx, cy, s):
        m = check_mark(cv, cx, cy + s * 0.02, s * 0.85) if kind == "yes" else cross_mark(cv, cx, cy, s * 0.8)
        sticker(cv, m, cv.vertical(cy - s * 0.4, cy + s * 0.4, [(0, "#ffffff"), (1, "#ffe070")]), line=s * 0.05,
                depth=s * 0.04)
    return ui.button(128, 128, BTN_GREEN if kind == "yes" else BTN_RED, icon=icon, shape="round")


def dialogue_box():
    """The story box along the bottom of the screen: full width and a fifth of the height of a
    portrait phone (480 x about 170 units), so it is drawn at that shape."""
    cv = Canvas(480, 170, 3, 2.25)
    m = cv.rect(3, 6, 477, 166, 14)
    cv.paint(INK, dilate(m, cv.s(1.8)), 0.9)
    cv.paint(cv.vertical(6, 166, [(0, "#1c2c5c"), (0.6, "#0e1636"), (1, "#080c20")]), m, 0.9)
    edge = sub(m, erode(m, cv.s(2.6)))
    cv.paint(cv.vertical(6, 166, [(0, GOLD_HI), (0.5, GOLD), (1, GOLD_LO)]), edge)
    inner = erode(m, cv.s(2.6))
    inner_shadow(cv, inner, sigma=5, opacity=0.5, dy=1.5)
    # a fine inner rule
    rule = sub(erode(m, cv.s(7)), erode(m, cv.s(8)))
    cv.paint(GOLD, rule, 0.35)
    for (x, y, sx, sy) in ((11, 14, 1, 1), (469, 14, -1, 1), (11, 158, 1, -1), (469, 158, -1, -1)):
        corner_flourish(cv, x, y, 12, sx, sy)
    gem_stud(cv, 240, 6, 4.5, "#d8302a")
    # next-page mark at the lower right
    tri = cv.poly([(452, 146), (466, 146), (459, 155)])
    sticker(cv, tri, GOLD, line=1.0, depth=0.8)
    return cv.image()


def hud_bar():
    """The heads-up bar over the board and the ticker bar: a dark band with gold edges."""
    cv = Canvas(480, 32, 3, 2.25)
    m = cv.rect(0, 3, 480, 29)
    cv.paint(cv.vertical(3, 29, [(0, "#24386e"), (0.5, "#142048"), (1, "#0a1030")]), m, 0.92)
    for y in (3, 29):
        line = cv.rect(0, y - 1.6, 480, y + 1.6)
        cv.paint(INK, dilate(line, cv.s(0.8)))
        cv.paint(cv.vertical(y - 1.6, y + 1.6, [(0, GOLD_HI), (1, GOLD_LO)]), line)
    cv.add("#4a6ac8", blur(cv.ellipse(240, 10, 220, 6), cv.s(5)) * m, 0.35)
    # wells behind the gold and soldier counts (icons at 1/8 and 0.55 of the width)
    for x0, x1 in ((52, 222), (256, 426)):
        well = cv.rect(x0, 8, x1, 24, 8)
        cv.paint("#000000", well, 0.35)
        inner_shadow(cv, well, sigma=2, opacity=0.6)
    return cv.image()


def time_bar(kind):
    """The time bar's track and fill; the fill is pale so the game's tint colours it."""
    cv = Canvas(200, 8, 4, 2.0)
    if kind == "frame":
        m = cv.rect(0.5, 0.5, 199.5, 7.5, 3.5)
        cv.paint(INK, m)
        core = cv.rect(1.5, 1.5, 198.5, 6.5, 2.5)
        cv.paint(cv.vertical(1.5, 6.5, [(0, "#0a0e1a"), (1, "#2a3450")]), core)
        inner_shadow(cv, core, sigma=1, opacity=0.8, dy=0.5)
    else:
        m = cv.rect(0.5, 0.5, 199.5, 7.5, 3.5)
        cv.paint(shade("#fff4d0", 0.55), m)
        core = cv.rect(1.3, 1.3, 198.7, 6.7, 2.6)
        cv.paint(cv.vertical(1.3, 6.7, [(0, "#ffffff"), (0.45, "#fff6d8"), (1, "#c8b890")]), core)
        cv.lighten(cv.rect(3, 1.6, 197, 3.2, 1) * 0.6)
    return cv.image()


def res_bar_bg():
    """Behind the resource bar: 0.3 of the screen wide per resource and a twentieth of a portrait
    screen high, so about 6.75 : 1 for the usual two resources."""
    cv = Canvas(288, 43, 4, 2.25)
    m = cv.rect(1, 1.5, 287, 41.5, 19)
    cv.paint(INK, m, 0.9)
    core = cv.rect(3.5, 4, 284.5, 39, 16.5)
    cv.paint(cv.vertical(4, 39, [(0, "#2a3a70"), (0.55, "#16204a"), (1, "#0c1230")]), core, 0.9)
    edge = sub(core, erode(core, cv.s(2.0)))
    cv.paint(cv.vertical(4, 39, [(0, GOLD_HI), (0.5, GOLD), (1, GOLD_LO)]), edge, 0.9)
    inner_shadow(cv, erode(core, cv.s(2.0)), sigma=2.5, opacity=0.5, dy=1)
    cv.lighten(cv.rect(18, 7, 270, 15, 4) * 0.12)
    return cv.image()


def money_icon(kind):
    cv = Canvas(64, 64, 4, 2.0)
    cv.paint("#000000", blur(cv.ellipse(32, 56, 20, 4), cv.s(2)), 0.35)
    if kind == "gem":
        cv.add("#c8a0ff", blur(cv.circle(32, 30, 22), cv.s(6)), 0.45)
        gem(cv, 32, 32, 48, color="#a050f0")
    elif kind == "gold":
        coin(cv, 24, 34, 16, tilt=0.85)
        coin(cv, 40, 26, 18)
        sparkle(cv, 50, 12, 5)
    else:   # a heap for the daily reward
        coin_stack(cv, 18, 50, 12, 4)
        coin_stack(cv, 46, 52, 12, 5)
        coin(cv, 32, 34, 16)
        sparkle(cv, 48, 14, 5)
        sparkle(cv, 14, 22, 4)
    return cv.image()


def exit_tip(text, font):
    cv = Canvas(240, 36, 3, 2.25)
    m = cv.rect(3, 3, 237, 33, 15)
    cv.paint(INK, dilate(m, cv.s(1.4)), 0.9)
    cv.paint(cv.vertical(3, 33, [(0, "#2a3a6a"), (1, "#0a1028")]), m, 0.9)
    cv.paint(GOLD, sub(m, erode(m, cv.s(1.4))), 0.9)
    words(cv, text, font, 17 if font == CJK else 15, 120, 18, fill=("#ffffff", "#ffe070"), room=218, line=1.6)
    return cv.image()


register("SelectTopic/cz_bg.png", portrait_frame)
register("SelectTopic/ico_checked.png", round_mark, "check")
register("SelectTopic/card_bg_lock.png", round_mark, "lock")
register("SelectTopic/title2.png", topic_title)
register("SelectTopic/finger_point.png", finger_point)
register("SelectTopic/bottom_skill_unselected_bg.png", topic_strip)
register("SelectTopic/7422.png", text_ornament)

register("GameHelp/title_bg_1.png", title_bar)
register("GameHelp/aboutA.png", help_title)
register("GameHelp/bottom_bank_pet.png", help_backdrop)
register("GameHelp/myInfo1.png", info_card, "front")
register("GameHelp/myInfo2.png", info_card, "back")
register("GameHelp/table_0.png", link_button, ui.NORMAL)
register("GameHelp/table_1.png", link_button, ui.PRESSED)
for _f in range(1, 5):
    register("GameHelp/%d.png" % _f, mascot, _f - 1)

register("secondNotice/msg_bg2.png", notice_board)
register("secondNotice/yesImg.png", yes_no, "yes")
register("secondNotice/noImg.png", yes_no, "no")
register("AvgLayer/tutorial_name_input_bg.png", dialogue_box)
register("serverbarbg.png", hud_bar)
register("loadingBar/blood_0.png", time_bar, "frame")
register("loadingBar/blood_1.png", time_bar, "fill")
register("background/msg_bg3.png", res_bar_bg)
register("ChargeMoney/money_base1.png", money_icon, "gem")
register("ChargeMoney/money_base2.png", money_icon, "gold")
register("ChargeMoney/money_2.png", money_icon, "heap")
register("exitImg/exit_eng.png", exit_tip, "Press Esc or back again to quit", EN)
register("exitImg/exit_chn.png", exit_tip, "再按一次 Esc 或返回键退出", CJK)
