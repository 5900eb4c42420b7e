"""Heads, soldiers and story portraits of the five races ("eatSnakeImg/spHead%d_%d.png").

spHeadT_1 is topic T's leader (the snake's head and the race portrait),
spHeadT_3 its soldier (the snake's body segments); the others only speak in
the story pages. The look of each is listed in tools/art/README.md.
"""

from artlib.figure import figure
from artlib.registry import register

SKIN = "#f2c8a0"
ELF_SKIN = "#f6dcc0"

PEOPLE = {
    # heroes' kingdom
    (1, 0): dict(hat="crown", hair=("long", "#e8e4dc"), beard=("long", "#f0ece4"), body="robe", body_col="#b8322a",
                 trim="#f2c230", collar="ermine", mood="kind", eyes="#4a7ab8", brow="#d8d4cc"),
    (1, 1): dict(hat="knight", plume="#d8302a", helm_col="#d8dce4", body="tabard", body_col="#b8bec8",
                 tabard="#3f8f3a", trim="#f2c230", emblem="lion", mood="stern", eyes="#3a6ad8",
                 hair=("short", "#8a5a2a"), cape="#b8322a", weapon="sword"),
    (1, 2): dict(hat="tiara", hair=("long", "#c8782a"), body="robe", body_col="#3f8f3a", trim="#f2c230",
                 mood="kind", eyes="#2f8f46", gem="#d8302a", weapon="staff", orb="#ffe27a", brow="#8a4a1a"),
    (1, 3): dict(hat="kettle", body="tabard", body_col="#a8aeb8", tabard="#3f8f3a", trim="#f2c230",
                 emblem="lion", mood="calm", hair=("short", "#6a4020"), weapon="spear", shield="#2a5aa8",
                 shield_emblem="cross"),
    (1, 4): dict(hat="feather_cap", cap_col="#3f8f3a", hair=("short", "#d8a040"), body="leather",
                 body_col="#8a5a2a", trim="#f2c230", mood="calm", eyes="#2f8f46", weapon="bow"),
    (1, 5): dict(hat="knight", helm_col="#5a5a62", nose_guard=True, plume="#2a2a2a", body="plate",
                 body_col="#4a4a52", trim="#b8322a", spikes=True, mood="angry", beard=("short", "#2a1a10"),
                 eyes="#8a2a1a", weapon="axe"),
    # elves
    (2, 1): dict(ears="elf", skin=ELF_SKIN, hat="leaves", hair=("long", "#f2d890"), body="cloak",
                 body_col="#1f8f86", trim="#c8e070", emblem="leaf", mood="stern", eyes="#1fa89a", weapon="bow",
                 cape="#0e5f5a"),
    (2, 2): dict(ears="elf", skin=ELF_SKIN, hat="tiara", gem="#7fe0c8", crown_col="#e8ecf0",
                 hair=("long", "#e8eef4"), body="robe", body_col="#0e6f6a", trim="#e8f4c0", mood="kind",
                 eyes="#1fa89a", weapon="staff", orb="#b6ffdc", brow="#c8ccd0"),
    (2, 3): dict(ears="elf", skin=ELF_SKIN, hat="hood", hood_col="#2f7a46", hood_point=True,
                 hair=("short", "#e8c870"), body="leather", body_col="#2f6b3a", trim="#c8e070", mood="calm",
                 eyes="#1fa89a", weapon="bow"),
    # undead
    (3, 1): dict(head="skull", hat="skull_crown", body="robe", body_col="#5a3a7a", trim="#c8ff8a",
                 eye_glow="#8aff5a", emblem="skull", weapon="staff", orb="#8aff5a", aura="#6a4a8f", cape="#2a1a3c"),
    (3, 2): dict(head="skull", skin="#d8d0e0", hat="hood", hood_col="#3a2a50", body="robe", body_col="#2a1a3c",
                 trim="#8a6ab8", eye_glow="#c86aff", weapon="scythe"),
    (3, 3): dict(head="skull", hat="kettle", helm_col="#8a7a6a", body="bone", body_col="#3a3446",
                 pad_col="#6a5a4a", eye_glow="#8aff5a", weapon="spear", shield="#4a3a5a", trim="#8a8a9a"),
    # gods
    (4, 1): dict(halo=True, hat="laurel", hair=("short", "#f2d060"), body="toga", body_col="#f8f4ea",
                 trim="#f2c230", mood="stern", eyes="#3a9ae8", weapon="trident", skin="#f6d4b0",
                 aura="#fff6c0"),
    (4, 2): dict(halo=True, hat="tiara", gem="#6ab8f0", hair=("long", "#fff4d0"), body="robe",
                 body_col="#8ac8f0", trim="#f2c230", mood="kind", eyes="#3a9ae8", brow="#d8c890", wings=True),
    (4, 3): dict(hat="knight", helm_col="#f2d050", helm_wings="#ffffff", plume=None, body="plate",
                 body_col="#e8e4d8", trim="#f2c230", emblem="sun", mood="stern", eyes="#3a9ae8",
                 hair=("short", "#f2d060"), weapon="spear", shield="#6ab8f0", shield_emblem="cross"),
    # dark realm
    (5, 1): dict(skin="#b8b0b8", hat="horned_helm", horn_size=1.15, helm_col="#2a2228", trim="#d8301a",
                 body="plate", body_col="#2a2228", spikes=True, spike_col="#8a2a1a", eye_glow="#ff3a1a",
                 mood="angry", emblem="flame", cape="#8a1a1a", aura="#ff5a1a", weapon="sword"),
    (5, 2): dict(skin="#d8a8b8", hat="horns", horn_col="#3a2a2a", horn_size=0.7, hair=("long", "#6a1a3a"),
                 body="robe", body_col="#4a0a1a", trim="#ff8a1a", mood="evil", eye_glow="#ffb020",
                 weapon="staff", orb="#ff5a1a", ears="elf"),
    (5, 3): dict(head="imp", skin="#d84a3a", ears="elf", hat="horns", horn_col="#2a1a1a", horn_size=0.6,
                 body="plate", body_col="#3a2a2a", trim="#ff8a1a", spikes=True, spike_col="#8a8a8a",
                 mood="grin", weapon="spear", eyes="#ffd020"),
}


def person(key):
    return figure(PEOPLE[key])


for key in sorted(PEOPLE):
    register("eatSnakeImg/spHead%d_%d.png" % key, person, key)
