"""The board: tile atlas, world emblems, the boss warning and the serpent emblem.

"eatSnakeImg/blocks.plist" is an Apple XML property list in the usual format-2
sprite-frame layout (frames with frame / offset / rotated / sourceColorRect /
sourceSize, then metadata) over "eatSnakeImg/blocks.png".
"""

import math

import numpy as np

from artlib.canvas import Canvas, blur, dilate, erode, inner_shadow, noise, rot, sub, union
from artlib.figure import Fig
from artlib.icons import sword, wing
from artlib.registry import register, register_bytes
from artlib.style import INK, THEMES, glow_text, radial_rays, shade, sparkle, sticker

TILE = 128
PAD = 2
# frame name -> (base colour, pattern, seed)
TILES = [
    ("block_white.png", "#e8e0cc", "flag", 11),
    ("block_green.png", "#6aa84a", "grass", 12),
    ("block_blue.png", "#5a8ad0", "ice", 13),
    # mid-tone stones: the shadowspawn (dark) and the sky sentinels (white and gold) that
    # walk on these two must stand out from them
    ("block_skill_off.png", "#8c8290", "basalt", 14),
    ("block_skill_on.png", "#b07c34", "sun", 15),
]


def _tile(cv, x0, base, pattern, seed):
    s = TILE
    y0 = 0
    slab = cv.rect(x0 + 3, y0 + 3, x0 + s - 3, y0 + s - 3, 14)
    cv.paint(shade(base, 0.45), cv.rect(x0, y0, x0 + s, y0 + s, 16))
    n = noise(cv, 22, seed, octaves=3)
    xx, yy = cv.grid()
    local = (xx >= x0) & (xx < x0 + s)
    tex = (n - 0.5) * local
    cv.paint(cv.linear((x0, y0), (x0 + s, y0 + s), [(0, shade(base, 1.18)), (0.5, base), (1, shade(base, 0.82))]),
             slab)
    light = np.clip(tex * 1.4, 0, 1) * slab
    dark = np.clip(-tex * 1.4, 0, 1) * slab
    cv.lighten(light * 0.35)
    cv.darken(dark * 0.3)
    if pattern == "flag":
        for pts in ([(x0 + 20, 40), (x0 + 62, 34), (x0 + 70, 70)], [(x0 + 74, 96), (x0 + 104, 80)]):
            cv.paint(shade(base, 0.72), cv.line(pts, 1.6) * slab, 0.6)
    elif pattern == "grass":
        rng = np.random.default_rng(seed)
        for _ in range(14):
            gx, gy = x0 + 14 + rng.random() * (s - 28), 16 + rng.random() * (s - 32)
            blade = cv.line([(gx, gy + 6), (gx + rng.random() * 4 - 2, gy - 5)], 2.2)
            cv.paint("#b8e070" if rng.random() > 0.5 else "#3a7a2a", blade, 0.7)
    elif pattern == "ice":
        for pts in ([(x0 + 18, 22), (x0 + 52, 58), (x0 + 48, 96)], [(x0 + 52, 58), (x0 + 98, 48)],
                    [(x0 + 76, 110), (x0 + 96, 76)]):
            cv.paint("#e8f6ff", cv.line(pts, 1.8) * slab, 0.55)
        cv.lighten(blur(cv.ellipse(x0 + 40, 34, 30, 14), cv.s(8)) * slab * 0.35)
    elif pattern == "basalt":
        for pts in ([(x0 + 16, 70), (x0 + 46, 62), (x0 + 64, 30)], [(x0 + 46, 62), (x0 + 84, 100), (x0 + 112, 92)]):
            crack = cv.line(pts, 2.2) * slab
            cv.add("#ff5a1a", blur(dilate(crack, cv.s(1.5)), cv.s(3)), 0.35)
            cv.paint("#2a1820", crack, 0.85)
    elif pattern == "sun":
        cx, cy = x0 + s / 2, s / 2
        rays = cv.empty()
        for i in range(12):
            a = math.radians(i * 30)
            rays = union(rays, cv.poly([(cx, cy), (cx + 56 * math.cos(a - 0.09), cy + 56 * math.sin(a - 0.09)),
                                        (cx + 56 * math.cos(a + 0.09), cy + 56 * math.sin(a + 0.09))]))
        # an engraved sun: a shade darker than the stone, so it stays behind the pieces
        cv.paint("#6a4410", sub(rays, cv.circle(cx, cy, 16)) * slab, 0.18)
        ring = sub(cv.circle(cx, cy, 15), cv.circle(cx, cy, 11))
        cv.paint("#6a4410", ring * slab, 0.25)
    inner_shadow(cv, slab, sigma=3, opacity=0.25, dx=-1, dy=-1)
    rim_hi = sub(slab, erode(slab, cv.s(3.5))) * (yy < y0 + s * 0.5)
    cv.lighten(rim_hi * 0.45)
    rim_lo = sub(slab, erode(slab, cv.s(3.5))) * (yy >= y0 + s * 0.5)
    cv.darken(rim_lo * 0.3)


def blocks_png():
    n = len(TILES)
    cv = Canvas((TILE + PAD) * n - PAD, TILE, 4)
    for i, (_, base, pattern, seed) in enumerate(TILES):
        _tile(cv, i * (TILE + PAD), base, pattern, seed)
    img = cv.image()
    return img


def blocks_plist():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', '<dict>', '    <key>frames</key>', '    <dict>']
    for i, (name, _, _, _) in enumerate(TILES):
        x = i * (TILE + PAD)
        lines += ['        <key>%s</key>' % name, '        <dict>',
                  '            <key>frame</key>', '            <string>{{%d,0},{%d,%d}}</string>' % (x, TILE, TILE),
                  '            <key>offset</key>', '            <string>{0,0}</string>',
                  '            <key>rotated</key>', '            <false/>',
                  '            <key>sourceColorRect</key>',
                  '            <string>{{0,0},{%d,%d}}</string>' % (TILE, TILE),
                  '            <key>sourceSize</key>', '            <string>{%d,%d}</string>' % (TILE, TILE),
                  '        </dict>']
    w = (TILE + PAD) * len(TILES) - PAD
    lines += ['    </dict>', '    <key>metadata</key>', '    <dict>',
              '        <key>format</key>', '        <integer>2</integer>',
              '        <key>realTextureFileName</key>', '        <string>blocks.png</string>',
              '        <key>size</key>', '        <string>{%d,%d}</string>' % (w, TILE),
              '        <key>textureFileName</key>', '        <string>blocks.png</string>',
              '    </dict>', '</dict>', '</plist>', '']
    return "\n".join(lines).encode("utf-8")


# ------------------------------------------------------------------ world emblems


def _crest(cv, cx, cy, s, field, rim):
    w, h = s * 0.42, s * 0.48
    pts = [(cx - w, cy - h), (cx + w, cy - h), (cx + w, cy + h * 0.1)]
    pts += [(cx + w * (1 - t), cy + h * 0.1 + h * 0.9 * math.sin(t * math.pi / 2)) for t in np.linspace(0.05, 1, 14)]
    pts += [(cx - w * (1 - t), cy + h * 0.1 + h * 0.9 * math.sin(t * math.pi / 2)) for t in np.linspace(1, 0.05, 14)]
    pts += [(cx - w, cy + h * 0.1)]
    m = cv.poly(pts)
    sticker(cv, m, cv.vertical(cy - h, cy + h, [(0, shade(rim, 1.35)), (1, shade(rim, 0.6))]), line=3.5, depth=4,
            drop=(3, 3, 0.45))
    inner = erode(m, cv.s(s * 0.06))
    cv.paint(cv.vertical(cy - h, cy + h, [(0, shade(field, 1.35)), (0.6, field), (1, shade(field, 0.55))]), inner)
    inner_shadow(cv, inner, sigma=3, opacity=0.5, dy=1.5)
    return m, inner


def topic(t):
    th = THEMES[t]
    S = 160
    cv = Canvas(S, S, 4)
    cx, cy = 80, 84
    cv.add(th["glow"], blur(cv.circle(cx, cy, 58), cv.s(12)), 0.55)
    if t == 4:
        wing(cv, cx - 36, cy - 10, 58, flip=False, col="#ffffff", feathers=5)
        wing(cv, cx + 36, cy - 10, 58, flip=True, col="#ffffff", feathers=5)
    if t == 5:
        for sx in (-1, 1):
            horn = cv.poly([(cx + sx * 30, cy - 50), (cx + sx * 70, cy - 78), (cx + sx * 48, cy - 34)])
            sticker(cv, horn, cv.linear((cx, cy - 40), (cx + sx * 70, cy - 78), [(0, "#3a2a2a"), (1, "#c8b8a8")]),
                    line=3, depth=2)
    m, inner = _crest(cv, cx, cy, 128, th["main"] if t != 4 else "#f8f0d8", th["accent"] if t != 5 else "#3a3436")
    if t == 1:
        # crown over a lion star: the kingdom
        crown = cv.poly([(cx - 30, cy - 8), (cx - 34, cy - 40), (cx - 18, cy - 22), (cx, cy - 46), (cx + 18, cy - 22),
                         (cx + 34, cy - 40), (cx + 30, cy - 8)])
        sticker(cv, crown, cv.vertical(cy - 46, cy - 8, [(0, "#fff4b0"), (1, "#d89a18")]), line=2.5, depth=2)
        for gx, col in ((cx - 14, "#d8302a"), (cx, "#ffffff"), (cx + 14, "#d8302a")):
            cv.paint(col, cv.circle(gx, cy - 15, 3.5))
        st = cv.star(cx, cy + 22, 24, 11, 8)
        sticker(cv, st, cv.radial(cx - 6, cy + 14, 30, [(0, "#fff6c0"), (1, "#e0a020")]), line=2.5, depth=2.5)
        cv.paint("#b8322a", cv.circle(cx, cy + 22, 8))
    elif t == 2:
        # a great tree: the elves
        trunk = cv.poly([(cx - 7, cy + 38), (cx + 7, cy + 38), (cx + 5, cy - 2), (cx - 5, cy - 2)])
        sticker(cv, trunk, "#7a4a20", line=2.5, depth=2)
        leaves = cv.empty()
        for ax, ay, r in ((0, -18, 22), (-20, -6, 17), (20, -6, 17), (-12, -32, 14), (12, -32, 14)):
            leaves = union(leaves, cv.circle(cx + ax, cy + ay, r))
        sticker(cv, leaves, cv.radial(cx - 10, cy - 36, 56, [(0, "#e0ff90"), (0.5, "#5ab83a"), (1, "#1f5a1a")]),
                line=2.5, depth=4)
        for sx in (-1, 1):
            lf = cv.poly(rot([(cx + sx * 26, cy + 28), (cx + sx * 36, cy + 22), (cx + sx * 44, cy + 30),
                              (cx + sx * 36, cy + 36)], cx + sx * 36, cy + 29, sx * 20))
            sticker(cv, lf, "#b8e060", line=2, depth=1.5)
    elif t == 3:
        # a crowned skull: the dead
        skull = union(cv.circle(cx, cy - 4, 26), cv.rect(cx - 15, cy + 10, cx + 15, cy + 30, 5))
        sticker(cv, skull, cv.radial(cx - 10, cy - 18, 50, [(0, "#ffffff"), (0.5, "#e8e0c8"), (1, "#a89a80")]),
                line=2.5, depth=4)
        for sx in (-1, 1):
            cv.paint("#140c18", cv.ellipse(cx + sx * 10, cy, 7, 8))
            cv.add("#8aff5a", blur(cv.circle(cx + sx * 10, cy + 1, 3), cv.s(2.5)), 1.0)
        cv.paint("#140c18", cv.poly([(cx, cy + 9), (cx - 4, cy + 16), (cx + 4, cy + 16)]))
        for i in range(-2, 3):
            cv.paint("#3a2a2a", cv.rect(cx + i * 6 - 0.8, cy + 20, cx + i * 6 + 0.8, cy + 29))
        crown = cv.poly([(cx - 22, cy - 22), (cx - 24, cy - 44), (cx - 10, cy - 32), (cx, cy - 48), (cx + 10, cy - 32),
                         (cx + 24, cy - 44), (cx + 22, cy - 22)])
        sticker(cv, crown, cv.vertical(cy - 48, cy - 22, [(0, "#e8e0a0"), (1, "#8a7a30")]), line=2.5, depth=2)
    elif t == 4:
        # the sun: the gods
        sun = cv.star(cx, cy - 2, 40, 26, 12)
        sticker(cv, sun, cv.radial(cx - 8, cy - 12, 50, [(0, "#fffbe0"), (0.5, "#f6c83a"), (1, "#d88a10")]),
                line=2.5, depth=3)
        face = cv.circle(cx, cy - 2, 20)
        sticker(cv, face, cv.radial(cx - 6, cy - 10, 30, [(0, "#ffffff"), (1, "#ffd84a")]), line=2, depth=2)
        sparkle(cv, cx + 30, cy - 34, 10)
    elif t == 5:
        # a crescent moon in dark fire: the dark realm
        flame = cv.poly([(cx - 28, cy + 34), (cx - 34, cy), (cx - 18, cy - 16), (cx - 12, cy - 40), (cx + 4, cy - 20),
                         (cx + 14, cy - 44), (cx + 26, cy - 10), (cx + 34, cy + 4), (cx + 28, cy + 34)])
        cv.add("#ff5a1a", blur(flame, cv.s(5)), 0.8)
        cv.paint(cv.vertical(cy - 44, cy + 34, [(0, "#ffe070"), (0.5, "#ff6a1a"), (1, "#8a0a0a")]), flame * inner)
        moon = sub(cv.circle(cx, cy + 6, 22), cv.circle(cx + 10, cy - 2, 18))
        sticker(cv, moon, cv.vertical(cy - 16, cy + 28, [(0, "#f8f0ff"), (1, "#9a8ab8")]), line=2.5, depth=2)
    return cv.image()


def level_title():
    """A plain ribbon with crossed swords (the stage heading of the board)."""
    cv = Canvas(320, 96, 4)
    th = THEMES[1]
    for sx in (-1, 1):
        x_in, x_out = 160 + sx * 120, 160 + sx * 156
        tail = cv.poly([(x_in, 30), (x_out, 30), (x_out - sx * 16, 54), (x_out, 78), (x_in, 78)])
        sticker(cv, tail, shade(th["main"], 0.6), line=3, depth=3)
    mid = cv.poly([(40, 20), (280, 20), (290, 72), (30, 72)])
    sticker(cv, mid, cv.vertical(20, 72, [(0, shade(th["main"], 1.3)), (0.5, th["main"]), (1, shade(th["main"], 0.6))]),
            line=3, depth=4, drop=(3, 3, 0.4))
    cv.paint(th["accent"], sub(mid, erode(mid, cv.s(4))), 0.9)
    sword(cv, 122, 70, 198, 20, 9)
    sword(cv, 198, 70, 122, 20, 9, hilt="#c8ccd4")
    for x in (70, 250):
        st = cv.star(x, 46, 14, 6)
        sticker(cv, st, cv.radial(x - 3, 42, 16, [(0, "#fffbe0"), (1, "#f2b820")]), line=2, depth=2)
    return cv.image()


def boss_title():
    W, H = 480, 180
    cv = Canvas(W, H, 4)
    radial_rays(cv, W / 2, H / 2, 230, 18, "#ff8a3a", 0.45)
    cv.add("#ff3a1a", blur(cv.ellipse(W / 2, H / 2, 200, 60), cv.s(24)), 0.7)
    for sx in (-1, 1):
        sword(cv, W / 2 + sx * 200, 150, W / 2 + sx * 40, 26, 14, hilt="#f2c230")
    size = 118
    m = cv.text("BOSS", "sans", size, W / 2, H / 2 + 4, spacing=6)
    glow_text(cv, m, cv.vertical(H / 2 - 50, H / 2 + 50, [(0, "#fff6b0"), (0.45, "#ffb020"), (1, "#c8200a")]),
              line=6, ink="#2a0604", depth=4, glow=("#ff5a1a", 10, 0.9))
    for x, y, r in ((80, 40, 14), (400, 130, 12), (360, 34, 9)):
        sparkle(cv, x, y, r)
    return cv.image()


def serpent():
    """The legion's serpent: a crowned snake coiled round a sword."""
    S = 256
    cv = Canvas(S, S, 4)
    cx, cy = 128, 132
    cv.add("#ffe27a", blur(cv.circle(cx, cy, 90), cv.s(20)), 0.45)
    sword(cv, cx, 236, cx, 22, 18)
    body = cv.empty()
    pts = []
    for i in range(120):
        t = i / 119
        a = t * math.pi * 3.2 + 0.6
        r = 64 - 30 * t
        pts.append((cx + r * math.cos(a), cy + 70 - t * 130 + r * 0.3 * math.sin(a)))
    body = cv.line(pts, 26)
    sticker(cv, body, cv.linear((cx - 60, 0), (cx + 60, 0), [(0, "#8ae04a"), (0.5, "#3a9a2a"), (1, "#1a4a14")]),
            line=3.5, depth=6)
    belly = cv.line(pts, 8)
    cv.paint("#f2e080", belly * body, 0.55)
    hx, hy = pts[-1]
    head = cv.ellipse(hx + 6, hy - 8, 26, 20)
    sticker(cv, head, cv.radial(hx - 4, hy - 18, 40, [(0, "#b8f070"), (0.6, "#3a9a2a"), (1, "#1a4a14")]), line=3.5,
            depth=5)
    for sx in (-1, 1):
        cv.paint("#fff070", cv.ellipse(hx + 6 + sx * 10, hy - 12, 5, 6))
        cv.paint("#1a1008", cv.ellipse(hx + 6 + sx * 10, hy - 12, 1.6, 4.5))
    crown = cv.poly([(hx - 12, hy - 24), (hx - 14, hy - 44), (hx - 3, hy - 34), (hx + 6, hy - 50), (hx + 15, hy - 34),
                     (hx + 26, hy - 44), (hx + 24, hy - 24)])
    sticker(cv, crown, cv.vertical(hy - 50, hy - 24, [(0, "#fff4b0"), (1, "#d89a18")]), line=2.5, depth=2)
    tongue = cv.line([(hx + 6, hy + 10), (hx + 6, hy + 22), (hx + 1, hy + 28)], 2.6)
    tongue = union(tongue, cv.line([(hx + 6, hy + 22), (hx + 11, hy + 28)], 2.6))
    cv.paint("#d8302a", tongue)
    return cv.image()


register("eatSnakeImg/blocks.png", blocks_png)
register_bytes("eatSnakeImg/blocks.plist", blocks_plist)
for _t in range(1, 6):
    register("eatSnakeImg/topic%d.png" % _t, topic, _t)
register("eatSnakeImg/levelTitle4.png", level_title)
register("eatSnakeImg/stage_face_title_boss.png", boss_title)
register("eatSnakeImg/snake.png", serpent)
