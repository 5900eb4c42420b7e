"""Enemy soldiers (snakeNodeFiles50...55), the twelve bosses and the main menu hero."""

import numpy as np
from PIL import Image

from artlib.canvas import Canvas, blur
from artlib.figure import Fig, figure
from artlib.registry import register
from artlib.style import radial_rays, sticker

ENEMY_GLOW = "#ff4a2a"

ENEMIES = {
    # 50 goblins
    50: dict(head="goblin", skin="#7ab84a", ears="goblin", mood="grin", hat="kettle", helm_col="#8a7a6a",
             body="leather", body_col="#6a4a2a", trim="#a8642a", weapon="spear", aura=ENEMY_GLOW),
    # 51 brigands
    51: dict(hat="hood", hood_col="#5a3a2a", mood="angry", beard=("short", "#3a2a1a"), body="leather",
             body_col="#4a3a2a", trim="#8a6a3a", weapon="axe", eyes="#6a3a1a", aura=ENEMY_GLOW),
    # 52 elf warriors under a shadow (race 2, they dodge)
    52: dict(ears="elf", skin="#d8c8d0", hat="hood", hood_col="#2f4a2a", hood_point=True, mood="angry",
             hair=("short", "#e8e8f0"), body="leather", body_col="#24361f", trim="#9a5ac8", weapon="bow",
             eyes="#b83ad8", aura=ENEMY_GLOW),
    # 53 skeletons (race 3, they rise again)
    53: dict(head="skull", hat="horned_helm", horn_size=0.55, helm_col="#4a4450", trim="#6a5a4a", body="bone",
             body_col="#2a2430", pad_col="#4a4450", eye_glow="#ff5a3a", weapon="sword", aura=ENEMY_GLOW),
    # 54 shadowspawn (race 5, they drain the army)
    54: dict(head="imp", skin="#4a2a5a", ears="elf", hat="horns", horn_col="#140a14", horn_size=0.65,
             body="leather", body_col="#1a0e1e", trim="#ff3a6a", mood="grin", weapon="trident", eye_glow="#ff4a8a",
             aura="#c82aff"),
    # 55 sky sentinels (race 4, they cost more)
    55: dict(hat="knight", helm_col="#d8b840", helm_wings="#e8e0f0", plume=None, body="plate", body_col="#c8c0b0",
             trim="#b8322a", emblem="sun", mood="angry", eyes="#d83a2a", hair=("short", "#e8c860"), weapon="spear",
             aura=ENEMY_GLOW),
}

BOSSES = {
    # 1001 Baron Grell, a lord turned brigand
    1001: dict(hat="knight", helm_col="#6a6e78", plume="#d8302a", body="plate", body_col="#5a5e68",
               trim="#d8b040", spikes=True, mood="angry", eyes="#8a2a1a", beard=("short", "#4a3020"),
               weapon="axe", cape="#8a1a1a", aura="#ff8a3a", rays=True),
    # 1002 Inquisitor Vael, who burns the barrows for the sun
    1002: dict(hat="hood", hood_col="#f0e8d0", hood_point=True, skin="#e8b890", mood="angry", body="robe",
               body_col="#e8dcc0", trim="#f2c230", emblem="sun", weapon="staff", orb="#ff8a1a", eyes="#8a3a10",
               brow="#6a3a1a", aura="#ffb04a", rays=True),
    # 1003 Iron Marshal Kade, a traitor general
    1003: dict(hat="knight", helm_col="#5a5e68", plume="#f2c230", body="plate", body_col="#4a4e58",
               trim="#f2c230", emblem="sun", mood="stern", eyes="#6a2a1a", beard=("short", "#3a2a20"),
               shield="#2a2e38", shield_emblem="cross", weapon="sword", cape="#8a1a1a", aura="#ffd060",
               rays=True),
    # 2001 Thornwarden Sylas, an elf warden in a shadow's grip
    2001: dict(ears="elf", skin="#e0d0d8", hat="hood", hood_col="#1f4a2a", hood_point=True,
               hair=("long", "#e8eef4"), beard=("long", "#e8eef4"), body="robe", body_col="#173f1a",
               trim="#b8e05a", mood="stern", eye_glow="#c86aff", weapon="staff", orb="#c86aff", aura="#8a4ad8",
               rays=True),
    # 2002 Nerys the Willow Witch
    2002: dict(ears="elf", skin="#e8d8c0", hat="leaves", hair=("long", "#7ab84a"), body="robe",
               body_col="#2f5a2a", trim="#e0c060", emblem="leaf", mood="evil", eye_glow="#b8ff5a",
               weapon="staff", orb="#b6ffdc", aura="#8aff6a", rays=True),
    # 2003 Aerin Moonblade, an elf huntress of shadows
    2003: dict(ears="elf", skin="#e0d8e8", hat="hood", hood_col="#24244a", hood_point=True,
               hair=("short", "#e0e4f0"), body="leather", body_col="#1a1a30", trim="#a0b0ff", mood="stern",
               eyes="#6a7ae8", weapon="sword", aura="#a0b0ff", rays=True),
    # 3001 the Bone Colossus
    3001: dict(head="skull", hat="horned_helm", horn_size=0.9, helm_col="#2a2430", trim="#6aff5a",
               body="plate", body_col="#3a3446", spikes=True, spike_col="#8a8a9a", eye_glow="#6aff5a",
               weapon="axe", cape="#3a1a5a", aura="#8a5ad8", rays=True),
    # 3002 Lich Mordrek
    3002: dict(head="skull", hat="skull_crown", crown_col="#8aa848", body="robe", body_col="#1a2a22",
               trim="#8aff5a", emblem="skull", eye_glow="#8aff5a", weapon="staff", orb="#8aff5a", cape="#0a140e",
               aura="#4aff6a", rays=True),
    # 4001 Valkyr the Storm Warden
    4001: dict(hat="knight", helm_col="#c8d8f0", helm_wings="#ffffff", plume=None, hair=("long", "#f4f4f4"),
               body="plate", body_col="#d8e4f0", trim="#6ab8f0", mood="angry", eyes="#3a9ae8", weapon="spear",
               wings=True, wing_col="#e8f0ff", aura="#8ad0ff", rays=True),
    # 4002 Solarch the Sun Tyrant
    4002: dict(halo=True, hat="flames", hair=("long", "#ff8a2a"), beard=("long", "#ffb040"), body="plate",
               body_col="#f4ecd8", trim="#f2c230", emblem="sun", mood="angry", eyes="#d86a1a", brow="#c8501a",
               weapon="trident", cape="#d8401a", aura="#ffb020", rays=True),
    # 5001 Nightmaw, a Void serpent that eats light
    5001: dict(head="dragon", skin="#2a1a3a", horn_col="#8a7ab8", eye_glow="#e06aff", body="plate",
               body_col="#140c1a", spikes=True, spike_col="#8a4ad8", trim="#c86aff", aura="#8a2ad8", rays=True,
               hy=90),
    # 5002 the Void Hydra, whose heads grow back
    5002: dict(head="dragon", skin="#8a1a1a", horn_col="#2a1a1a", eye_glow="#ffd020", fire=True, body="plate",
               body_col="#3a1010", spikes=True, spike_col="#ff8a1a", trim="#ff8a1a", aura="#ff5a1a",
               rays=True, hy=96, scale=0.9, side_heads=True),
}

HERO = dict(hat="knight", plume="#d8302a", helm_col="#d8dce4", body="tabard", body_col="#b8bec8",
            tabard="#2f5fb8", trim="#f2c230", emblem="lion", mood="stern", eyes="#3a6ad8",
            hair=("short", "#8a5a2a"), cape="#b8322a", weapon="sword", shield="#2a5aa8",
            shield_emblem="cross", aura="#ffe27a")

PX = 1.28


class Hydra(Fig):
    """A dragon bust with two smaller heads on necks behind the main one."""

    def torso(self):
        body = super().torso()
        cv = self.cv
        main = (self.hx, self.hy, self.R)
        for sx in (-1, 1):
            nx, ny = self.hx + sx * 56, self.hy - 40
            neck = cv.line([(self.hx + sx * 30, self.hy + 70), (self.hx + sx * 50, self.hy + 10), (nx, ny)], 20)
            sticker(cv, neck, cv.linear((nx - 20, 0), (nx + 20, 0), [(0, "#b83a2a"), (1, "#4a0a0a")]),
                    line=self.ink_w, depth=4)
            self.hx, self.hy, self.R = nx, ny, main[2] * 0.5
            self.dragon_head()
            self.hx, self.hy, self.R = main
        return body


def number_corner(img, strength=0.6):
    """The board writes an enemy's or boss's strength over the lower quarter of its picture,
    right-aligned, in light digits: the figure is shaded down there (its own pixels only,
    nothing is added over the tile) so chest emblems and trims do not show between digits."""
    a = np.asarray(img, np.float32).copy()
    h, w = a.shape[:2]
    ys = np.arange(h, dtype=np.float32)[:, None] / h
    xs = np.arange(w, dtype=np.float32)[None, :] / w
    k = np.clip((ys - 0.68) / 0.1, 0, 1) * np.clip((xs - 0.18) / 0.25, 0, 1) * strength
    a[..., :3] *= 1 - k[..., None]
    return Image.fromarray(np.clip(a + 0.5, 0, 255).astype(np.uint8), "RGBA")


def enemy(kind):
    return number_corner(figure(dict(ENEMIES[kind], emblem=None), px=PX))


def boss(kind):
    # no chest emblem: it would sit right behind the strength digits
    look = dict(BOSSES[kind], emblem=None)
    if look.get("side_heads"):
        return number_corner(Hydra(dict(look), PX).render())
    return number_corner(figure(look, px=PX))


SOLDIER = dict(hat="kettle", body="tabard", body_col="#a8aeb8", tabard="#2f5fb8", trim="#f2c230",
               emblem="cross", mood="calm", hair=("short", "#6a4020"), weapon="spear", shield="#2a5aa8",
               shield_emblem="cross")


def hero():
    """The main menu's hero: the knight with two of his soldiers behind him, on a wide 4:3
    picture. The menu shows it 0.55 of the screen wide centred at a third of the height,
    between the button row and the title, so it is wider than tall, keeps a tenth of
    headroom above the plume and fades out at the bottom instead of ending in a cut."""
    w, h = 640, 480
    cv = Canvas(320, 240, 2, 2.0)
    xx, yy = cv.grid()
    fade = np.clip(np.minimum(np.minimum(xx, 320 - xx), yy) / 50.0, 0, 1)
    cv.add("#ffe27a", blur(cv.ellipse(160, 120, 120, 110), cv.s(28)) * fade, 0.85)
    radial_rays(cv, 160, 80, 150, 14, "#ffe27a", 0.25)
    cv.erase(1 - fade)
    img = cv.image()
    side = figure(SOLDIER, px=1.45)          # 290 x 348
    for x in (w // 2 - 300, w // 2 + 10):
        img.alpha_composite(side, (x, h - side.height + 10) if x >= 0 else (0, h - side.height + 10),
                            (0, 0) if x >= 0 else (-x, 0))
    knight = figure(dict(HERO, aura=None), px=1.8)            # 360 x 432
    img.alpha_composite(knight, ((w - knight.width) // 2, h - knight.height))
    a = np.asarray(img, np.float32).copy()
    ys = np.arange(h, dtype=np.float32)[:, None]
    fade = np.clip((h - ys) / (h * 0.2), 0, 1) ** 1.3
    a[..., 3] *= fade
    return Image.fromarray(np.clip(a + 0.5, 0, 255).astype(np.uint8), "RGBA")


for k in sorted(ENEMIES):
    register("eatSnakeImg/snakeNodeFiles%d.png" % k, enemy, k)
for k in sorted(BOSSES):
    register("eatSnakeImg/boss/boss_%d.png" % k, boss, k)
register("eatSnakeImg/hero.png", hero)
