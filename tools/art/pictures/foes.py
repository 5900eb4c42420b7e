"""Enemy soldiers (snakeNodeFiles50...55), the twelve bosses and the main menu hero."""

from artlib.figure import figure
from artlib.registry import register

ENEMY_GLOW = "#ff4a2a"

ENEMIES = {
    # race 0: goblin raiders and bandits
    50: dict(head="goblin", skin="#7ab84a", ears="goblin", mood="grin", hat="kettle", helm_col="#8a7a6a",
             body="leather", body_col="#6a4a2a", trim="#a8642a", weapon="spear", aura=ENEMY_GLOW),
    51: dict(hat="hood", hood_col="#5a3a2a", mood="angry", beard=("short", "#3a2a1a"), body="leather",
             body_col="#4a3a2a", trim="#8a6a3a", weapon="axe", eyes="#6a3a1a", aura=ENEMY_GLOW),
    # race 2: rogue elves
    52: dict(ears="elf", skin="#c8b8d8", hat="hood", hood_col="#3a2a4a", hood_point=True, mood="angry",
             hair=("short", "#e8e8f0"), body="leather", body_col="#2a2a3a", trim="#8a4ab8", weapon="bow",
             eyes="#b83ad8", aura=ENEMY_GLOW),
    # race 3: skeleton warriors
    53: dict(head="skull", hat="horned_helm", horn_size=0.55, helm_col="#4a4450", trim="#6a5a4a", body="bone",
             body_col="#2a2430", pad_col="#4a4450", eye_glow="#ff5a3a", weapon="sword", aura=ENEMY_GLOW),
    # race 5: imps of the dark realm
    54: dict(head="imp", skin="#b83a2a", ears="elf", hat="horns", horn_col="#2a1a1a", horn_size=0.65,
             body="leather", body_col="#2a1010", trim="#ff8a1a", mood="grin", weapon="trident", eyes="#ffd020",
             aura=ENEMY_GLOW),
    # race 4: fallen sky guards
    55: dict(hat="knight", helm_col="#d8b840", helm_wings="#e8e0f0", plume=None, body="plate", body_col="#c8c0b0",
             trim="#b8322a", emblem="sun", mood="angry", eyes="#d83a2a", hair=("short", "#e8c860"), weapon="spear",
             aura=ENEMY_GLOW),
}

BOSSES = {
    # heroes' kingdom
    1001: dict(hat="knight", helm_col="#6a6e78", plume="#d8302a", body="plate", body_col="#5a5e68",
               trim="#d8b040", spikes=True, mood="angry", eyes="#8a2a1a", beard=("short", "#4a3020"),
               weapon="sword", cape="#8a1a1a", aura="#ff8a3a", rays=True),
    1002: dict(skin="#e0a878", mood="angry", beard=("long", "#8a4a1a"), hat="crown", crown_col="#b8b8c0",
               hair=("spiky", "#8a4a1a"), body="leather", body_col="#6a3a1a", trim="#d8b040", spikes=True,
               spike_col="#c8ccd4", weapon="axe", eyes="#4a2a10", aura="#ffb04a", rays=True),
    1003: dict(hat="knight", helm_col="#f2c230", plume="#ffffff", body="plate", body_col="#e8c040",
               trim="#ffffff", emblem="sun", mood="stern", eyes="#3a6ad8", hair=("short", "#c88a3a"),
               shield="#b8322a", shield_emblem="cross", weapon="sword", cape="#2a5aa8", aura="#fff0a0",
               rays=True),
    # elves
    2001: dict(ears="elf", skin="#f6dcc0", hat="hood", hood_col="#0e5f5a", hood_point=True,
               hair=("long", "#e8eef4"), beard=("long", "#e8eef4"), body="robe", body_col="#0e4f4a",
               trim="#b8e05a", mood="stern", eyes="#1fa89a", weapon="staff", orb="#b6ffdc", aura="#6affd0",
               rays=True),
    2002: dict(ears="elf", skin="#f6dcc0", hat="leaves", hair=("long", "#5ab84a"), body="robe",
               body_col="#1f8f86", trim="#e8f4c0", emblem="leaf", mood="stern", eyes="#1fa89a", weapon="bow",
               aura="#b6ffdc", rays=True, brow="#2f7a2a"),
    2003: dict(head="ent", body="robe", body_col="#5a3a1a", trim="#8ac840", aura="#8aff6a", rays=True),
    # undead
    3001: dict(head="skull", hat="horned_helm", horn_size=0.9, helm_col="#2a2430", trim="#6aff5a",
               body="plate", body_col="#3a3446", spikes=True, spike_col="#8a8a9a", eye_glow="#6aff5a",
               weapon="sword", cape="#3a1a5a", aura="#8a5ad8", rays=True),
    3002: dict(head="dragon", bone=True, skin="#e8e0c8", horn_col="#c8c0a8", eye_glow="#8aff5a", body="bone",
               body_col="#2a2430", pad_col="#c8c0a8", aura="#8a5ad8", rays=True, hy=90),
    # gods
    4001: dict(halo=True, hat="laurel", hair=("long", "#f4f4f4"), beard=("long", "#ffffff"), body="toga",
               body_col="#f8f4ea", trim="#6ab8f0", mood="angry", eyes="#3a9ae8", weapon="trident",
               brow="#e8e8e8", aura="#8ad0ff", rays=True),
    4002: dict(halo=True, wings=True, hat="knight", helm_col="#f2d050", plume="#ffffff", body="plate",
               body_col="#f2e8c8", trim="#6ab8f0", emblem="sun", mood="stern", eyes="#3a9ae8",
               hair=("long", "#fff4d0"), weapon="sword", aura="#fff6c0", rays=True),
    # dark realm
    5001: dict(skin="#c83a2a", head="imp", ears="elf", hat="horns", horn_size=1.35, horn_col="#2a1a1a",
               body="plate", body_col="#2a1a1a", spikes=True, spike_col="#d8301a", trim="#ff8a1a",
               mood="evil", eye_glow="#ffd020", emblem="flame", cape="#5a0a0a", weapon="sword", aura="#ff5a1a",
               rays=True),
    5002: dict(head="dragon", skin="#8a1a1a", horn_col="#2a1a1a", eye_glow="#ffd020", fire=True, body="plate",
               body_col="#3a1010", spikes=True, spike_col="#ff8a1a", trim="#ff8a1a", aura="#ff5a1a",
               rays=True, hy=90),
}

HERO = dict(hat="knight", plume="#d8302a", helm_col="#d8dce4", body="tabard", body_col="#b8bec8",
            tabard="#3f8f3a", trim="#f2c230", emblem="lion", mood="stern", eyes="#3a6ad8",
            hair=("short", "#8a5a2a"), cape="#b8322a", weapon="sword", shield="#2a5aa8",
            shield_emblem="cross", aura="#ffe27a")


def enemy(kind):
    return figure(ENEMIES[kind])


def boss(kind):
    return figure(BOSSES[kind], px=1.2)


def hero():
    return figure(HERO, px=2.2)


for k in sorted(ENEMIES):
    register("eatSnakeImg/snakeNodeFiles%d.png" % k, enemy, k)
for k in sorted(BOSSES):
    register("eatSnakeImg/boss/boss_%d.png" % k, boss, k)
register("eatSnakeImg/hero.png", hero)
