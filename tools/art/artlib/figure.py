"""Stylised busts: heads of the five races, soldiers, portraits and bosses.

A figure is described by a dict of parts (head kind, skin, hair, headgear,
armour, weapon, aura...) and painted back to front on a 5:6 canvas. The
proportions are chibi-like (big head) so the figures read at board size.
"""

import math

import numpy as np

from .canvas import Canvas, bevel, blur, dilate, erode, gloss, inner_shadow, rot, shift, sub, union
from .icons import wing
from .style import INK, shade, sparkle, sticker

W, H = 200, 240


def _grad(cv, y0, y1, col, hi=1.3, lo=0.6):
    return cv.vertical(y0, y1, [(0, shade(col, hi)), (0.5, col), (1, shade(col, lo))])


def _metal(cv, x0, y0, x1, y1, col):
    return cv.linear((x0, y0), (x1, y1), [(0, shade(col, 1.5)), (0.4, col), (0.7, shade(col, 0.65)),
                                          (1, shade(col, 0.9))])


class Fig:
    def __init__(self, look, px=1.0, ss=4):
        self.p = look
        w, h = W, H
        self.cv = Canvas(w, h, ss, px)
        self.scale = look.get("scale", 1.0)
        k = self.scale
        self.hx = w / 2 + look.get("dx", 0)
        self.hy = look.get("hy", 98)
        self.R = 46 * k
        self.ink_w = 3.2

    def g(self, name, default=None):
        return self.p.get(name, default)

    # --------------------------------------------------------- parts

    def aura(self):
        col = self.g("aura")
        if not col:
            return
        cv = self.cv
        xx, yy = cv.grid()
        fade = np.clip(np.minimum(np.minimum(xx, W - xx), np.minimum(yy, H - yy)) / 40.0, 0, 1)
        cv.add(col, blur(cv.ellipse(self.hx, self.hy + 40, 80, 104), cv.s(20)) * fade, 0.8)
        if self.g("rays"):
            from .style import radial_rays
            radial_rays(cv, self.hx, self.hy, 120, 14, col, 0.35)

    def halo(self):
        if not self.g("halo"):
            return
        cv, hx, hy, R = self.cv, self.hx, self.hy, self.R
        cv.add("#fff2a0", blur(cv.circle(hx, hy - R * 0.2, R * 1.35), cv.s(10)), 0.7)
        ring = sub(cv.circle(hx, hy - R * 0.2, R * 1.28), cv.circle(hx, hy - R * 0.2, R * 1.12))
        sticker(cv, ring, cv.radial(hx - 20, hy - 60, 100, [(0, "#fffbe0"), (1, "#f2b820")]), line=2.2, depth=2)

    def wings(self):
        if not self.g("wings"):
            return
        col = self.g("wing_col", "#ffffff")
        wing(self.cv, self.hx - 40, self.hy + 70, 80, flip=False, col=col, feathers=5)
        wing(self.cv, self.hx + 40, self.hy + 70, 80, flip=True, col=col, feathers=5)

    def weapon_back(self):
        cv, hx, hy = self.cv, self.hx, self.hy
        w = self.g("weapon")
        if w == "spear":
            shaft = cv.line([(hx + 66, H + 10), (hx + 66, 18)], 7)
            sticker(cv, shaft, "#8a5a2a", line=2.5, depth=2)
            tip = cv.poly([(hx + 66, 0), (hx + 76, 26), (hx + 66, 34), (hx + 56, 26)])
            sticker(cv, tip, _metal(cv, hx + 56, 0, hx + 76, 34, "#d8dce4"), line=2.5, depth=2)
        elif w == "staff":
            col = self.g("orb", "#8af0ff")
            shaft = cv.line([(hx - 70, H + 10), (hx - 70, 36)], 7)
            sticker(cv, shaft, "#6a4020", line=2.5, depth=2)
            claw = sub(cv.circle(hx - 70, 28, 17), cv.circle(hx - 70, 24, 12))
            sticker(cv, claw, "#c8a040", line=2.5, depth=2)
            cv.add(col, blur(cv.circle(hx - 70, 22, 16), cv.s(8)), 0.9)
            orb = cv.circle(hx - 70, 22, 11)
            sticker(cv, orb, cv.radial(hx - 74, 18, 16, [(0, "#ffffff"), (1, col)]), line=2, depth=2)
        elif w == "scythe":
            shaft = cv.line([(hx - 72, H + 10), (hx - 64, 20)], 7)
            sticker(cv, shaft, "#4a3a2a", line=2.5, depth=2)
            blade = sub(cv.ellipse(hx - 30, 34, 42, 26), cv.ellipse(hx - 24, 44, 40, 24))
            blade = blade * (cv.grid()[0] > hx - 64)
            sticker(cv, blade, _metal(cv, hx - 60, 10, hx, 60, "#c8d0d8"), line=2.5, depth=2)
        elif w == "sword":
            from .icons import sword
            sword(cv, hx + 62, H - 20, hx + 74, 16, 12)
        elif w == "axe":
            shaft = cv.line([(hx + 66, H + 10), (hx + 64, 30)], 8)
            sticker(cv, shaft, "#6a4020", line=2.5, depth=2)
            head = cv.poly([(hx + 64, 30), (hx + 96, 12), (hx + 100, 60), (hx + 64, 50)])
            head = union(head, cv.ellipse(hx + 94, 36, 10, 26))
            sticker(cv, head, _metal(cv, hx + 60, 10, hx + 100, 60, "#b8c0c8"), line=2.5, depth=3)
        elif w == "trident":
            shaft = cv.line([(hx + 68, H + 10), (hx + 68, 30)], 7)
            sticker(cv, shaft, "#f2c230", line=2.5, depth=2)
            prongs = union(cv.line([(hx + 52, 40), (hx + 52, 18)], 6), cv.line([(hx + 84, 40), (hx + 84, 18)], 6),
                           cv.line([(hx + 68, 40), (hx + 68, 6)], 7), cv.line([(hx + 52, 40), (hx + 84, 40)], 7))
            sticker(cv, prongs, "#f2d050", line=2.5, depth=2)

    def cape(self):
        col = self.g("cape")
        if not col:
            return
        cv, hx = self.cv, self.hx
        m = cv.poly([(hx - 60, self.hy + 50), (hx + 60, self.hy + 50), (hx + 98, H), (hx - 98, H)])
        sticker(cv, m, _grad(cv, self.hy + 40, H, col), line=self.ink_w, depth=4)

    def torso(self):
        cv, hx, hy, R = self.cv, self.hx, self.hy, self.R
        kind = self.g("body", "plate")
        col = self.g("body_col", "#8a8e98")
        trim = self.g("trim", "#f2c230")
        top = hy + R * 0.85
        body = union(cv.ellipse(hx, top + 58, 84, 58), cv.rect(hx - 84, top + 58, hx + 84, H + 20))
        neck = cv.rect(hx - 14, hy + R * 0.5, hx + 14, top + 12, 6)
        if self.g("head") != "dragon":
            sticker(cv, neck, shade(self.skin(), 0.8), line=self.ink_w, depth=0)
        if kind in ("plate", "tabard"):
            sticker(cv, body, _metal(cv, hx - 84, top, hx + 84, H, col), line=self.ink_w, depth=6)
            if kind == "tabard":
                tab = cv.poly([(hx - 36, top + 14), (hx + 36, top + 14), (hx + 44, H + 4), (hx - 44, H + 4)])
                tcol = self.g("tabard", "#3f8f3a")
                sticker(cv, tab, _grad(cv, top, H, tcol), line=2.5, depth=3)
                edge = sub(tab, erode(tab, cv.s(5)))
                cv.paint(trim, edge)
                em = self.g("emblem")
                if em:
                    self.emblem(hx, top + 56, em)
            else:
                ridge = cv.line([(hx, top + 22), (hx, H)], 4)
                cv.paint(shade(col, 1.5), ridge, 0.6)
                em = self.g("emblem")
                if em:
                    self.emblem(hx, top + 52, em)
            for sx in (-1, 1):
                pd = cv.ellipse(hx + sx * 64, top + 30, 34, 26)
                sticker(cv, pd, _metal(cv, hx + sx * 64 - 34, top, hx + sx * 64 + 34, top + 56, col),
                        line=self.ink_w, depth=5)
                rim = sub(pd, erode(pd, cv.s(5))) * (cv.grid()[1] > top + 30)
                cv.paint(trim, rim)
                if self.g("spikes"):
                    sp = cv.poly([(hx + sx * 50, top + 10), (hx + sx * 62, top - 26), (hx + sx * 72, top + 8)])
                    sp = union(sp, cv.poly([(hx + sx * 72, top + 14), (hx + sx * 92, top - 12),
                                            (hx + sx * 92, top + 22)]))
                    sticker(cv, sp, _metal(cv, hx, top - 30, hx + 90, top + 20, self.g("spike_col", "#d8dce4")),
                            line=2.5, depth=2)
            gl = erode(body, cv.s(6)) * (cv.grid()[1] < top + 40)
            cv.lighten(gl * 0.12)
        elif kind in ("robe", "toga", "cloak", "leather"):
            sticker(cv, body, _grad(cv, top, H, col, 1.25, 0.55), line=self.ink_w, depth=6)
            if kind == "toga":
                sash = cv.poly([(hx - 70, top + 10), (hx - 46, top + 2), (hx + 70, H), (hx + 40, H)])
                sticker(cv, sash * body, _grad(cv, top, H, trim), line=2, depth=2)
            else:
                v = cv.poly([(hx - 30, top + 2), (hx + 30, top + 2), (hx, top + 48)])
                cv.paint(shade(col, 0.45), v)
                for sx in (-1, 1):
                    lapel = cv.line([(hx + sx * 32, top + 2), (hx, top + 50)], 7)
                    sticker(cv, lapel * body, trim, line=1.5, depth=1.5)
                if self.g("collar") == "ermine":
                    col2 = union(cv.ellipse(hx - 44, top + 14, 40, 18), cv.ellipse(hx + 44, top + 14, 40, 18))
                    sticker(cv, col2, "#f8f6f0", line=2.5, depth=3)
                    for i in range(6):
                        x = hx - 70 + i * 28
                        cv.paint("#1a1a1a", cv.ellipse(x, top + 14 + (i % 2) * 4, 2.5, 4))
                em = self.g("emblem")
                if em:
                    self.emblem(hx, top + 62, em)
            if kind == "leather":
                belt = cv.rect(hx - 84, top + 70, hx + 84, top + 82)
                sticker(cv, belt * body, "#5a3010", line=1.5, depth=1.5)
        elif kind == "bone":
            sticker(cv, body, _grad(cv, top, H, col, 1.2, 0.5), line=self.ink_w, depth=5)
            spine = cv.rect(hx - 5, top + 8, hx + 5, H)
            ribs = spine
            for i in range(4):
                y = top + 22 + i * 16
                ribs = union(ribs, cv.arc(hx, y - 30, 44 - i * 3, 40, 140, 6))
            sticker(cv, ribs * body, "#e8e0c8", line=2, depth=2)
            for sx in (-1, 1):
                pd = cv.ellipse(hx + sx * 62, top + 26, 26, 20)
                sticker(cv, pd, _metal(cv, hx - 90, top, hx + 90, top + 50, self.g("pad_col", "#6a6a72")),
                        line=self.ink_w, depth=4)
        return body

    def emblem(self, x, y, kind):
        cv = self.cv
        if kind == "lion":
            m = cv.star(x, y, 16, 8, 8)
            sticker(cv, m, "#f2c230", line=2, depth=2)
            cv.paint("#b8322a", cv.circle(x, y, 6))
        elif kind == "leaf":
            pts = [(x, y - 18), (x + 11, y - 4), (x + 6, y + 12), (x, y + 18), (x - 6, y + 12), (x - 11, y - 4)]
            sticker(cv, cv.poly(pts), cv.vertical(y - 18, y + 18, [(0, "#c8f070"), (1, "#2f8f46")]), line=2, depth=2)
        elif kind == "skull":
            m = union(cv.circle(x, y - 2, 11), cv.rect(x - 6, y + 4, x + 6, y + 12, 2))
            sticker(cv, m, "#e8e0c8", line=2, depth=2)
            for sx in (-1, 1):
                cv.paint("#1a1020", cv.circle(x + sx * 4.5, y - 2, 3.2))
        elif kind == "sun":
            m = cv.star(x, y, 18, 10, 12)
            sticker(cv, m, "#f2c230", line=2, depth=2)
            cv.paint("#fff6c0", cv.circle(x, y, 7))
        elif kind == "flame":
            m = cv.poly([(x, y - 20), (x + 12, y), (x + 8, y + 14), (x - 8, y + 14), (x - 12, y), (x - 4, y - 6)])
            sticker(cv, m, cv.vertical(y - 20, y + 14, [(0, "#ffe070"), (1, "#e0300a")]), line=2, depth=2)
        elif kind == "cross":
            m = union(cv.rect(x - 4, y - 16, x + 4, y + 16), cv.rect(x - 12, y - 8, x + 12, y))
            sticker(cv, m, "#f2c230", line=2, depth=2)

    def skin(self):
        return self.g("skin", "#f2c8a0")

    def hair_back(self):
        hair = self.g("hair")
        if not hair or hair[0] not in ("long", "flow"):
            return
        cv, hx, hy, R = self.cv, self.hx, self.hy, self.R
        col = hair[1]
        m = union(cv.ellipse(hx, hy - R * 0.1, R * 1.12, R * 1.1),
                  cv.rect(hx - R * 1.12, hy, hx + R * 1.12, hy + R * (1.75 if hair[0] == "long" else 1.3), R * 0.4))
        sticker(cv, m, _grad(cv, hy - R, hy + R * 1.8, col, 1.3, 0.6), line=self.ink_w, depth=5)
        for i in range(-3, 4):
            x = hx + i * R * 0.3
            cv.paint(shade(col, 0.7), cv.line([(x, hy + R * 0.3), (x + i * 2, hy + R * 1.6)], 2.2), 0.5)

    def ears(self):
        cv, hx, hy, R = self.cv, self.hx, self.hy, self.R
        kind = self.g("ears", "round")
        head = self.g("head", "human")
        if head in ("skull", "dragon", "ent") or kind is None:
            return
        skin = self.skin()
        for sx in (-1, 1):
            if kind == "elf":
                m = cv.poly([(hx + sx * R * 0.75, hy - R * 0.05), (hx + sx * R * 1.75, hy - R * 0.6),
                             (hx + sx * R * 0.9, hy + R * 0.35)])
            elif kind == "goblin":
                m = cv.poly([(hx + sx * R * 0.8, hy - R * 0.25), (hx + sx * R * 2.0, hy - R * 0.2),
                             (hx + sx * R * 0.85, hy + R * 0.4)])
            else:
                m = cv.ellipse(hx + sx * R * 0.9, hy + R * 0.08, R * 0.2, R * 0.28)
            sticker(cv, m, _grad(cv, hy - R, hy + R, skin, 1.1, 0.75), line=self.ink_w * 0.9, depth=2.5)
            inner = erode(m, cv.s(R * 0.12))
            cv.paint(shade(skin, 0.78), inner, 0.5)

    def head(self):
        cv, hx, hy, R = self.cv, self.hx, self.hy, self.R
        kind = self.g("head", "human")
        skin = self.skin()
        if kind == "skull":
            bone = self.g("skin", "#ece4cc")
            cran = union(cv.ellipse(hx, hy - R * 0.08, R * 0.98, R * 0.95),
                         cv.rect(hx - R * 0.55, hy + R * 0.3, hx + R * 0.55, hy + R * 1.02, R * 0.2))
            sticker(cv, cran, cv.radial(hx - R * 0.4, hy - R * 0.6, R * 2.2, [(0, "#ffffff"), (0.4, bone),
                                                                               (1, shade(bone, 0.55))]),
                    line=self.ink_w, depth=6)
            glow = self.g("eye_glow", "#7aff5a")
            for sx in (-1, 1):
                sock = cv.ellipse(hx + sx * R * 0.36, hy + R * 0.08, R * 0.26, R * 0.24)
                cv.paint("#140c18", sock)
                inner_shadow(cv, sock, sigma=2, opacity=0.5)
                cv.add(glow, blur(cv.circle(hx + sx * R * 0.36, hy + R * 0.1, R * 0.12), cv.s(4)), 1.0)
                cv.paint("#ffffff", cv.circle(hx + sx * R * 0.36, hy + R * 0.1, R * 0.05), 0.9)
            nose = cv.poly([(hx, hy + R * 0.32), (hx - R * 0.1, hy + R * 0.52), (hx + R * 0.1, hy + R * 0.52)])
            cv.paint("#140c18", nose)
            teeth = cv.rect(hx - R * 0.42, hy + R * 0.66, hx + R * 0.42, hy + R * 0.9, R * 0.06)
            cv.paint("#3a2a2a", teeth)
            for i in range(-3, 4):
                t = cv.rect(hx + i * R * 0.115 - R * 0.05, hy + R * 0.66, hx + i * R * 0.115 + R * 0.05,
                            hy + R * 0.88, R * 0.03)
                cv.paint("#f4eedc", t)
            crack = cv.line([(hx + R * 0.3, hy - R * 0.9), (hx + R * 0.2, hy - R * 0.6), (hx + R * 0.32, hy - R * 0.45)],
                            1.6)
            cv.paint("#6a5a48", crack, 0.7)
            return cran
        if kind == "dragon":
            return self.dragon_head()
        if kind == "ent":
            return self.ent_head()
        rx, ry = R * 0.95, R * 1.02
        face = cv.ellipse(hx, hy, rx, ry)
        if kind == "goblin":
            face = union(face, cv.ellipse(hx, hy + R * 0.35, R * 1.0, R * 0.7))
        sticker(cv, face, cv.radial(hx - R * 0.3, hy - R * 0.4, R * 2.1, [(0, shade(skin, 1.18)), (0.5, skin),
                                                                          (1, shade(skin, 0.7))]),
                line=self.ink_w, depth=6, hi=0.35, lo=0.4)
        # cheeks
        if kind == "human":
            for sx in (-1, 1):
                cv.paint("#ff7a6a", blur(cv.ellipse(hx + sx * R * 0.52, hy + R * 0.35, R * 0.18, R * 0.1), cv.s(3)),
                         0.35)
        self.face(kind)
        return face

    def face(self, kind):
        cv, hx, hy, R = self.cv, self.hx, self.hy, self.R
        mood = self.g("mood", "calm")
        eye_col = self.g("eyes", "#3a6ad8")
        glow = self.g("eye_glow")
        ey = hy + R * 0.08
        for sx in (-1, 1):
            ex = hx + sx * R * 0.36
            if kind in ("imp",) or glow:
                inner_y = ey - R * (0.0 if mood in ("angry", "evil", "grin") else 0.04)
                eye = cv.poly([(hx + sx * R * 0.16, inner_y), (hx + sx * R * 0.56, ey - R * 0.06),
                               (ex + sx * R * 0.12, ey + R * 0.1), (ex - sx * R * 0.12, ey + R * 0.1)])
                cv.paint(INK, dilate(eye, cv.s(1.8)))
                gcol = glow or "#ffd020"
                cv.paint(gcol, eye)
                cv.add(gcol, blur(eye, cv.s(4)), 0.7)
                cv.paint("#1a0a00", cv.ellipse(ex, ey + R * 0.03, R * 0.035, R * 0.07))
            else:
                white = cv.ellipse(ex, ey, R * 0.17, R * 0.19)
                cv.paint(INK, dilate(white, cv.s(1.6)))
                cv.paint("#ffffff", white)
                iris = cv.ellipse(ex + sx * -R * 0.02, ey + R * 0.03, R * 0.12, R * 0.14) * white
                cv.paint(cv.vertical(ey - R * 0.1, ey + R * 0.16, [(0, shade(eye_col, 0.6)), (1, shade(eye_col, 1.3))]),
                         iris)
                cv.paint("#0a0a12", cv.ellipse(ex + sx * -R * 0.02, ey + R * 0.04, R * 0.06, R * 0.07) * white)
                cv.paint("#ffffff", cv.circle(ex - R * 0.05, ey - R * 0.03, R * 0.04))
                lid = white * (cv.grid()[1] < ey - R * 0.12)
                cv.paint(shade(self.skin(), 0.75), lid, 0.8)
            # brows
            if kind != "skull":
                tilt = {"angry": 0.16, "stern": 0.08, "calm": -0.02, "kind": -0.08, "sad": -0.12}.get(mood, 0)
                bcol = self.g("brow", (self.g("hair") or (None, "#5a3a1a"))[1])
                b = cv.line([(hx + sx * R * 0.16, ey - R * 0.27 + tilt * R), (hx + sx * R * 0.56, ey - R * 0.31 - tilt * R * 0.6)],
                            R * 0.09)
                cv.paint(shade(bcol, 0.6), b)
        if kind == "goblin":
            nose = cv.ellipse(hx, hy + R * 0.38, R * 0.2, R * 0.16)
            sticker(cv, nose, shade(self.skin(), 0.9), line=2, depth=2)
        else:
            nose = cv.ellipse(hx + R * 0.02, hy + R * 0.38, R * 0.07, R * 0.05)
            cv.paint(shade(self.skin(), 0.7), nose, 0.6)
        my = hy + R * 0.62
        if self.g("beard"):
            return
        if mood in ("grin", "evil") or kind in ("goblin", "imp"):
            mouth = cv.poly([(hx - R * 0.34, my - R * 0.06), (hx + R * 0.34, my - R * 0.06), (hx + R * 0.18, my + R * 0.16),
                             (hx - R * 0.18, my + R * 0.16)])
            cv.paint(INK, dilate(mouth, cv.s(1.5)))
            cv.paint("#5a0a0a", mouth)
            for sx in (-1, 1):
                fang = cv.poly([(hx + sx * R * 0.24, my - R * 0.06), (hx + sx * R * 0.12, my - R * 0.06),
                                (hx + sx * R * 0.18, my + R * 0.1)])
                cv.paint("#ffffff", fang)
        elif mood in ("angry", "stern"):
            cv.paint(shade(self.skin(), 0.45), cv.line([(hx - R * 0.18, my), (hx + R * 0.18, my - R * 0.02)], R * 0.07))
        else:
            cv.paint("#8a3a2a", cv.arc(hx, my - R * 0.2, R * 0.24, 40, 140, R * 0.075))

    def beard(self):
        b = self.g("beard")
        if not b:
            return
        cv, hx, hy, R = self.cv, self.hx, self.hy, self.R
        col = b[1] if isinstance(b, tuple) else b
        long_ = isinstance(b, tuple) and b[0] == "long"
        m = union(cv.ellipse(hx, hy + R * (0.85 if long_ else 0.7), R * 0.72, R * (0.75 if long_ else 0.45)),
                  cv.poly([(hx - R * 0.88, hy + R * 0.2), (hx + R * 0.88, hy + R * 0.2), (hx + R * 0.7, hy + R * 0.8),
                           (hx - R * 0.7, hy + R * 0.8)]))
        m = sub(m, cv.ellipse(hx, hy + R * 0.05, R * 0.62, R * 0.42) * (cv.grid()[1] < hy + R * 0.42))
        sticker(cv, m, _grad(cv, hy, hy + R * 1.6, col, 1.3, 0.7), line=self.ink_w, depth=4)
        for i in range(-2, 3):
            cv.paint(shade(col, 0.7), cv.line([(hx + i * R * 0.22, hy + R * 0.6), (hx + i * R * 0.18, hy + R * 1.3)],
                                              2), 0.5)
        mou = union(cv.ellipse(hx - R * 0.2, hy + R * 0.5, R * 0.26, R * 0.1), cv.ellipse(hx + R * 0.2, hy + R * 0.5,
                                                                                     R * 0.26, R * 0.1))
        sticker(cv, mou, shade(col, 1.1), line=2, depth=2)

    def hair_front(self):
        hair = self.g("hair")
        if not hair:
            return
        cv, hx, hy, R = self.cv, self.hx, self.hy, self.R
        col = hair[1]
        style = hair[0]
        cap = cv.ellipse(hx, hy - R * 0.3, R * 1.0, R * 0.78) * (cv.grid()[1] < hy - R * 0.18)
        if style == "spiky":
            for i in range(-3, 4):
                x = hx + i * R * 0.28
                cap = union(cap, cv.poly([(x - R * 0.22, hy - R * 0.5), (x + i * 4, hy - R * 1.25 + abs(i) * 5),
                                          (x + R * 0.22, hy - R * 0.5)]))
        fringe = cv.empty()
        for i in range(-2, 3):
            x = hx + i * R * 0.34
            fringe = union(fringe, cv.ellipse(x, hy - R * 0.42, R * 0.24, R * 0.26))
        m = union(cap, fringe)
        if style in ("long", "flow"):
            for sx in (-1, 1):
                m = union(m, cv.poly([(hx + sx * R * 1.06, hy - R * 0.3), (hx + sx * R * 0.8, hy - R * 0.55),
                                      (hx + sx * R * 0.9, hy + R * 0.1), (hx + sx * R * 1.1, hy + R * 0.9),
                                      (hx + sx * R * 1.2, hy + R * 0.3)]))
        sticker(cv, m, _grad(cv, hy - R * 1.2, hy, col, 1.35, 0.75), line=self.ink_w, depth=4, shine=(hy - R, hy - R * 0.5))

    def headgear(self):
        kind = self.g("hat")
        if not kind:
            return
        getattr(self, "hat_" + kind)()

    def hat_knight(self):
        cv, hx, hy, R = self.cv, self.hx, self.hy, self.R
        col = self.g("helm_col", "#c8ccd4")
        trim = self.g("trim", "#f2c230")
        plume = self.g("plume")
        if plume:
            pl = cv.poly([(hx - R * 0.15, hy - R * 1.0), (hx + R * 0.1, hy - R * 1.75), (hx + R * 1.0, hy - R * 1.55),
                          (hx + R * 0.45, hy - R * 1.15), (hx + R * 0.25, hy - R * 0.9)])
            pl = union(pl, cv.ellipse(hx + R * 0.3, hy - R * 1.3, R * 0.42, R * 0.36))
            sticker(cv, pl, _grad(cv, hy - R * 1.8, hy - R * 0.9, plume, 1.35, 0.7), line=self.ink_w, depth=4)
        dome = cv.ellipse(hx, hy - R * 0.22, R * 1.08, R * 0.98) * (cv.grid()[1] < hy - R * 0.12)
        guards = union(cv.rect(hx - R * 1.08, hy - R * 0.3, hx - R * 0.7, hy + R * 0.62, R * 0.18),
                       cv.rect(hx + R * 0.7, hy - R * 0.3, hx + R * 1.08, hy + R * 0.62, R * 0.18))
        m = union(dome, guards)
        sticker(cv, m, _metal(cv, hx - R, hy - R * 1.2, hx + R, hy + R * 0.5, col), line=self.ink_w, depth=5,
                shine=(hy - R * 1.2, hy - R * 0.6))
        band = cv.rect(hx - R * 1.1, hy - R * 0.34, hx + R * 1.1, hy - R * 0.16, R * 0.05) * dilate(m, cv.s(1))
        sticker(cv, band, trim, line=2, depth=2)
        crest = cv.rect(hx - R * 0.09, hy - R * 1.2, hx + R * 0.09, hy - R * 0.34, R * 0.05)
        sticker(cv, crest, trim, line=2, depth=2)
        nose = cv.rect(hx - R * 0.07, hy - R * 0.25, hx + R * 0.07, hy + R * 0.32, R * 0.04)
        if self.g("nose_guard", True):
            sticker(cv, nose, _metal(cv, hx - 5, hy - R * 0.3, hx + 5, hy + R * 0.3, col), line=2, depth=1.5)
        wings = self.g("helm_wings")
        if wings:
            for sx in (-1, 1):
                wing(cv, hx + sx * R * 0.85, hy - R * 0.55, R * 0.9, flip=sx > 0, col=wings, feathers=3)

    def hat_kettle(self):
        cv, hx, hy, R = self.cv, self.hx, self.hy, self.R
        col = self.g("helm_col", "#a8aeb8")
        brim = cv.ellipse(hx, hy - R * 0.38, R * 1.38, R * 0.3)
        dome = cv.ellipse(hx, hy - R * 0.5, R * 0.92, R * 0.75) * (cv.grid()[1] < hy - R * 0.38)
        sticker(cv, brim, _metal(cv, hx - R, hy - R * 0.7, hx + R, hy, col), line=self.ink_w, depth=3)
        sticker(cv, dome, _metal(cv, hx - R, hy - R * 1.3, hx + R, hy - R * 0.3, col), line=self.ink_w, depth=4,
                shine=(hy - R * 1.3, hy - R * 0.8))
        for i in range(-2, 3):
            cv.paint("#4a4a52", cv.circle(hx + i * R * 0.34, hy - R * 0.44, R * 0.04))

    def hat_crown(self):
        cv, hx, hy, R = self.cv, self.hx, self.hy, self.R
        gold = self.g("crown_col", "#f2c230")
        y0 = hy - R * 0.62
        pts = [(hx - R * 0.78, y0 + R * 0.1)]
        n = 5
        for i in range(n):
            x0 = hx - R * 0.78 + i * R * 1.56 / n
            pts += [(x0 + R * 1.56 / n / 2, y0 - R * 0.62), (x0 + R * 1.56 / n, y0 - R * 0.12)]
        pts[-1] = (hx + R * 0.78, y0 + R * 0.1)
        pts += [(hx + R * 0.82, y0 + R * 0.32), (hx - R * 0.82, y0 + R * 0.32)]
        m = cv.poly(pts)
        sticker(cv, m, _metal(cv, hx - R, y0 - R * 0.6, hx + R, y0 + R * 0.3, gold), line=self.ink_w, depth=3)
        for i in range(n):
            x = hx - R * 0.78 + (i + 0.5) * R * 1.56 / n
            cv.paint(gold, cv.circle(x, y0 - R * 0.62, R * 0.08))
            sticker(cv, cv.circle(x, y0 - R * 0.62, R * 0.08), shade(gold, 1.2), line=1.5, depth=1)
        for i, c in enumerate(("#d8302a", "#2a6ad8", "#d8302a")):
            x = hx - R * 0.4 + i * R * 0.4
            gm = cv.ellipse(x, y0 + R * 0.12, R * 0.1, R * 0.12)
            sticker(cv, gm, cv.radial(x - 2, y0, R * 0.2, [(0, "#ffffff"), (1, c)]), line=1.5, depth=1)

    def hat_tiara(self):
        cv, hx, hy, R = self.cv, self.hx, self.hy, self.R
        gold = self.g("crown_col", "#f2c230")
        band = sub(cv.ellipse(hx, hy - R * 0.35, R * 0.92, R * 0.5), cv.ellipse(hx, hy - R * 0.28, R * 0.92, R * 0.5))
        peak = cv.poly([(hx - R * 0.25, hy - R * 0.78), (hx, hy - R * 1.12), (hx + R * 0.25, hy - R * 0.78)])
        m = union(band * (cv.grid()[1] < hy - R * 0.3), peak)
        sticker(cv, m, gold, line=2.2, depth=2)
        gem_col = self.g("gem", "#2ad8c8")
        gm = cv.ellipse(hx, hy - R * 0.86, R * 0.1, R * 0.13)
        sticker(cv, gm, cv.radial(hx - 2, hy - R * 0.95, R * 0.2, [(0, "#ffffff"), (1, gem_col)]), line=1.5, depth=1)
        cv.add(gem_col, blur(gm, cv.s(4)), 0.6)

    def hat_leaves(self):
        cv, hx, hy, R = self.cv, self.hx, self.hy, self.R
        band = sub(cv.ellipse(hx, hy - R * 0.42, R * 0.98, R * 0.45), cv.ellipse(hx, hy - R * 0.34, R * 0.98, R * 0.45))
        sticker(cv, band * (cv.grid()[1] < hy - R * 0.36), "#c8a040", line=2, depth=1.5)
        for i in range(-3, 4):
            x = hx + i * R * 0.27
            y = hy - R * 0.8 + abs(i) * R * 0.08
            pts = [(x, y - R * 0.24), (x + R * 0.12, y), (x, y + R * 0.16), (x - R * 0.12, y)]
            lf = cv.poly(rot(pts, x, y, i * 14))
            sticker(cv, lf, cv.vertical(y - R * 0.24, y + R * 0.16, [(0, "#c8f070"), (1, "#2f8f46")]), line=1.8,
                    depth=1.5)

    def hat_laurel(self):
        cv, hx, hy, R = self.cv, self.hx, self.hy, self.R
        for sx in (-1, 1):
            for i in range(6):
                a = math.radians(200 + i * 22) if sx < 0 else math.radians(-20 - i * 22)
                x = hx + math.cos(a) * R * 0.98
                y = hy - R * 0.3 + math.sin(a) * R * 0.62
                pts = [(x - R * 0.16, y), (x, y - R * 0.08), (x + R * 0.16, y), (x, y + R * 0.08)]
                lf = cv.poly(rot(pts, x, y, math.degrees(a) + 90))
                sticker(cv, lf, "#f2c230", line=1.6, depth=1.2)

    def hat_hood(self):
        cv, hx, hy, R = self.cv, self.hx, self.hy, self.R
        col = self.g("hood_col", "#2f6b3a")
        outer = union(cv.ellipse(hx, hy - R * 0.1, R * 1.22, R * 1.22),
                      cv.poly([(hx - R * 1.2, hy), (hx + R * 1.2, hy), (hx + R * 1.5, hy + R * 1.4),
                               (hx - R * 1.5, hy + R * 1.4)]))
        if self.g("hood_point"):
            outer = union(outer, cv.poly([(hx - R * 0.6, hy - R * 0.9), (hx + R * 0.1, hy - R * 1.7),
                                          (hx + R * 0.7, hy - R * 0.9)]))
        face_hole = cv.ellipse(hx, hy + R * 0.1, R * 0.84, R * 0.95)
        m = sub(outer, face_hole)
        sticker(cv, m, _grad(cv, hy - R * 1.3, hy + R * 1.4, col, 1.3, 0.5), line=self.ink_w, depth=5)
        shadow_in = sub(dilate(face_hole, cv.s(1)), erode(face_hole, cv.s(R * 0.22)))
        cv.paint("#000000", blur(shadow_in * face_hole, cv.s(3)), 0.35)
        self.cv.paint(INK, sub(dilate(face_hole, cv.s(2)), face_hole) * outer)

    def hat_horns(self):
        cv, hx, hy, R = self.cv, self.hx, self.hy, self.R
        col = self.g("horn_col", "#e8dcc0")
        big = self.g("horn_size", 1.0)
        for sx in (-1, 1):
            pts = []
            for i in range(16):
                t = i / 15
                x = hx + sx * (R * 0.55 + R * 0.9 * big * t)
                y = hy - R * 0.55 - R * 0.9 * big * math.sin(t * 2.2)
                pts.append((x, y))
            widths = [R * 0.34 * big * (1 - t / 16) + 2 for t in range(16)]
            m = cv.empty()
            for (x, y), w in zip(pts, widths):
                m = union(m, cv.circle(x, y, w / 2))
            sticker(cv, m, cv.linear((hx, hy - R), (hx + sx * R * 1.5, hy - R * 1.6),
                                     [(0, shade(col, 0.6)), (0.6, col), (1, shade(col, 1.3))]),
                    line=self.ink_w, depth=3)
            for i in range(2, 13, 3):
                x, y = pts[i]
                cv.paint(shade(col, 0.55), cv.circle(x, y, widths[i] * 0.5) * sub(m, cv.circle(x, y - 2, widths[i] * 0.45)),
                         0.6)

    def hat_horned_helm(self):
        self.p.setdefault("horn_col", "#d8d0b8")
        self.hat_horns()
        cv, hx, hy, R = self.cv, self.hx, self.hy, self.R
        col = self.g("helm_col", "#3a3440")
        dome = cv.ellipse(hx, hy - R * 0.3, R * 1.06, R * 0.92) * (cv.grid()[1] < hy - R * 0.14)
        sticker(cv, dome, _metal(cv, hx - R, hy - R, hx + R, hy, col), line=self.ink_w, depth=4,
                shine=(hy - R * 1.2, hy - R * 0.7))
        trim = self.g("trim", "#b8322a")
        band = cv.rect(hx - R * 1.06, hy - R * 0.34, hx + R * 1.06, hy - R * 0.16) * dilate(dome, cv.s(1))
        sticker(cv, band, trim, line=2, depth=2)
        spike = cv.poly([(hx - R * 0.14, hy - R * 0.95), (hx, hy - R * 1.55), (hx + R * 0.14, hy - R * 0.95)])
        sticker(cv, spike, _metal(cv, hx - 8, hy - R * 1.6, hx + 8, hy - R, col), line=2.4, depth=2)

    def hat_feather_cap(self):
        cv, hx, hy, R = self.cv, self.hx, self.hy, self.R
        col = self.g("cap_col", "#2f6b3a")
        feather = cv.poly([(hx + R * 0.3, hy - R * 0.7), (hx + R * 1.5, hy - R * 1.7), (hx + R * 0.9, hy - R * 0.8)])
        feather = union(feather, cv.ellipse(hx + R * 1.05, hy - R * 1.25, R * 0.5, R * 0.16))
        sticker(cv, feather, "#d8302a", line=2.4, depth=2)
        cap = union(cv.ellipse(hx, hy - R * 0.55, R * 1.0, R * 0.62) * (cv.grid()[1] < hy - R * 0.3),
                    cv.poly([(hx - R * 1.25, hy - R * 0.36), (hx + R * 0.3, hy - R * 0.3), (hx + R * 1.05, hy - R * 0.55)]))
        sticker(cv, cap, _grad(cv, hy - R * 1.2, hy - R * 0.3, col, 1.3, 0.7), line=self.ink_w, depth=3)

    def hat_skull_crown(self):
        self.p.setdefault("crown_col", "#b8a040")
        self.hat_crown()

    def hat_flames(self):
        cv, hx, hy, R = self.cv, self.hx, self.hy, self.R
        for i in range(-2, 3):
            x = hx + i * R * 0.38
            h = R * (1.2 - abs(i) * 0.22)
            fl = cv.poly([(x - R * 0.24, hy - R * 0.7), (x + i * 3, hy - R * 0.7 - h), (x + R * 0.24, hy - R * 0.7)])
            cv.add("#ff7a2a", blur(fl, cv.s(5)), 0.8)
            cv.paint(cv.vertical(hy - R * 1.9, hy - R * 0.6, [(0, "#fff2a0"), (0.5, "#ff8a1a"), (1, "#d8200a")]), fl)

    # ---------------------------------------------------------- creatures

    def dragon_head(self):
        cv, hx, hy, R = self.cv, self.hx, self.hy, self.R
        col = self.g("skin", "#8a1a1a")
        bone = self.g("bone", False)
        hornc = self.g("horn_col", "#e8dcc0")
        for sx in (-1, 1):
            horn = cv.poly([(hx + sx * R * 0.45, hy - R * 0.55), (hx + sx * R * 1.55, hy - R * 1.6),
                            (hx + sx * R * 0.85, hy - R * 0.35)])
            sticker(cv, horn, cv.linear((hx, hy), (hx + sx * R * 1.5, hy - R * 1.6),
                                        [(0, shade(hornc, 0.6)), (1, shade(hornc, 1.3))]), line=self.ink_w, depth=3)
            frill = cv.poly([(hx + sx * R * 0.9, hy - R * 0.1), (hx + sx * R * 1.7, hy - R * 0.2),
                             (hx + sx * R * 1.5, hy + R * 0.3), (hx + sx * R * 1.8, hy + R * 0.55),
                             (hx + sx * R * 0.9, hy + R * 0.6)])
            sticker(cv, frill, shade(col, 0.75), line=self.ink_w, depth=3)
        skull = union(cv.ellipse(hx, hy - R * 0.15, R * 1.0, R * 0.8),
                      cv.rect(hx - R * 0.62, hy - R * 0.1, hx + R * 0.62, hy + R * 1.05, R * 0.35))
        jaw = cv.rect(hx - R * 0.55, hy + R * 0.75, hx + R * 0.55, hy + R * 1.3, R * 0.28)
        sticker(cv, jaw, shade(col, 0.75), line=self.ink_w, depth=3)
        if not bone:
            teeth = cv.empty()
            for i in range(-3, 4):
                x = hx + i * R * 0.15
                teeth = union(teeth, cv.poly([(x - R * 0.06, hy + R * 0.95), (x + R * 0.06, hy + R * 0.95),
                                              (x, hy + R * 1.12)]))
            cv.paint("#3a0a0a", cv.rect(hx - R * 0.5, hy + R * 0.88, hx + R * 0.5, hy + R * 1.05, R * 0.05))
            cv.paint("#fff8e8", teeth)
        fill = cv.radial(hx - R * 0.3, hy - R * 0.6, R * 2.2, [(0, shade(col, 1.5)), (0.5, col), (1, shade(col, 0.45))])
        sticker(cv, skull, fill, line=self.ink_w, depth=6)
        if bone:
            for sx in (-1, 1):
                hole = cv.ellipse(hx + sx * R * 0.4, hy - R * 0.05, R * 0.28, R * 0.2)
                cv.paint("#140c18", hole)
            cv.paint("#140c18", cv.rect(hx - R * 0.4, hy + R * 0.95, hx + R * 0.4, hy + R * 1.05))
            for i in range(-3, 4):
                x = hx + i * R * 0.12
                cv.paint("#f4eedc", cv.poly([(x - R * 0.05, hy + R * 0.88), (x + R * 0.05, hy + R * 0.88),
                                             (x, hy + R * 1.08)]))
        else:
            # scales
            for j in range(3):
                for i in range(-2, 3):
                    x = hx + i * R * 0.3 + (j % 2) * R * 0.15
                    y = hy - R * 0.65 + j * R * 0.2
                    cv.paint(shade(col, 0.65), cv.arc(x, y, R * 0.12, 20, 160, 1.6) * skull, 0.6)
        glow = self.g("eye_glow", "#ffd020")
        for sx in (-1, 1):
            ex, ey = hx + sx * R * 0.42, hy - R * 0.05
            eye = cv.poly(rot([(ex - R * 0.22, ey), (ex + R * 0.22, ey - R * 0.06), (ex + R * 0.12, ey + R * 0.1),
                               (ex - R * 0.16, ey + R * 0.08)], ex, ey, sx * 12))
            cv.add(glow, blur(eye, cv.s(5)), 1.0)
            cv.paint(glow, eye)
            cv.paint("#1a0a00", cv.ellipse(ex, ey + R * 0.02, R * 0.035, R * 0.08))
            brow = cv.line([(hx + sx * R * 0.15, ey - R * 0.14), (hx + sx * R * 0.7, ey - R * 0.3)], R * 0.12)
            sticker(cv, brow, shade(col, 0.6), line=2, depth=1)
        for sx in (-1, 1):
            cv.paint("#1a0808", cv.ellipse(hx + sx * R * 0.18, hy + R * 0.62, R * 0.07, R * 0.05))
        if self.g("fire"):
            cv.add("#ff8a1a", blur(cv.ellipse(hx, hy + R * 1.35, R * 0.4, R * 0.2), cv.s(6)), 0.9)
        return skull

    def ent_head(self):
        cv, hx, hy, R = self.cv, self.hx, self.hy, self.R
        leaves = cv.empty()
        for i in range(9):
            a = math.radians(180 + i * 22.5)
            leaves = union(leaves, cv.circle(hx + math.cos(a) * R * 0.95, hy - R * 0.2 + math.sin(a) * R * 0.9, R * 0.48))
        sticker(cv, leaves, cv.radial(hx - R * 0.4, hy - R * 1.2, R * 2.2, [(0, "#c8f070"), (0.5, "#3f9f3a"),
                                                                          (1, "#1a4a1c")]), line=self.ink_w, depth=6)
        trunk = cv.rect(hx - R * 0.8, hy - R * 0.6, hx + R * 0.8, hy + R * 1.2, R * 0.4)
        bark = cv.linear((hx - R, hy), (hx + R, hy), [(0, "#8a5a30"), (0.5, "#6a4020"), (1, "#3a2010")])
        sticker(cv, trunk, bark, line=self.ink_w, depth=5)
        for i in range(-3, 4):
            x = hx + i * R * 0.2
            cv.paint("#2a1808", cv.line([(x, hy - R * 0.5), (x + math.sin(i) * 4, hy + R * 1.1)], 2) * trunk, 0.5)
        for sx in (-1, 1):
            hole = cv.ellipse(hx + sx * R * 0.34, hy + R * 0.05, R * 0.18, R * 0.14)
            cv.paint("#140a04", hole)
            cv.add("#c8ff6a", blur(cv.circle(hx + sx * R * 0.34, hy + R * 0.05, R * 0.08), cv.s(3)), 1.0)
        mouth = cv.ellipse(hx, hy + R * 0.62, R * 0.3, R * 0.14)
        cv.paint("#140a04", mouth)
        return trunk

    def front_weapon(self):
        cv, hx = self.cv, self.hx
        if self.g("weapon") == "bow":
            bow = cv.arc(hx - 40, 178, 64, 110, 250, 7)
            sticker(cv, bow, "#8a5a2a", line=2.5, depth=2)
            cv.paint("#f8f4e8", cv.line([(hx - 62, 118), (hx - 62, 238)], 1.6))
        if self.g("shield"):
            from .icons import shield
            shield(cv, hx - 62, 204, 64, field=self.g("shield"), rim=self.g("trim", "#f2c230"),
                   emblem=self.g("shield_emblem"))

    def render(self):
        self.aura()
        self.wings()
        self.weapon_back()
        self.cape()
        self.halo()
        self.hair_back()
        self.torso()
        self.ears()
        self.head()
        self.beard()
        if self.g("hat") not in ("hood",):
            self.hair_front()
        self.headgear()
        self.front_weapon()
        if self.g("sparkles"):
            for x, y, r in self.g("sparkles"):
                sparkle(self.cv, x, y, r)
        return self.cv.image()


def figure(look, px=1.0):
    return Fig(dict(look), px).render()
