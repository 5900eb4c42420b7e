"""Heads, soldiers and story portraits of the five races ("eatSnakeImg/spHead%d_%d.png").

spHeadT_1 is topic T's leader (the snake's head and the race portrait),
spHeadT_3 its soldier (the snake's body segments); the others only speak in
the story pages. Only the pairs the board, the worlds panel and the story
staging use are drawn; who is who follows the story (tools/text/README.md).
"""

from artlib.figure import figure
from artlib.registry import register

SKIN = "#f2c8a0"
ELF_SKIN = "#f6dcc0"
PX = 1.28  # 256 x 307: a portrait, also squeezed into a square board cell

PEOPLE = {
    # 1 the heroes' kingdom of Aurel: blue and gold
    (1, 0): dict(hat="crown", hair=("long", "#e8e4dc"), beard=("long", "#f0ece4"), body="robe", body_col="#2f5fb8",
                 trim="#f2c230", collar="ermine", mood="kind", eyes="#4a7ab8", brow="#d8d4cc", emblem="lion"),
    (1, 1): dict(hat="knight", plume="#d8302a", helm_col="#d8dce4", body="tabard", body_col="#b8bec8",
                 tabard="#2f5fb8", trim="#f2c230", emblem="lion", mood="stern", eyes="#3a6ad8",
                 hair=("short", "#8a5a2a"), cape="#b8322a", weapon="sword"),
    (1, 2): dict(hat="tiara", crown_col="#e8ecf4", gem="#3a7ae8", hair=("long", "#c8502a"), body="plate",
                 body_col="#c8ccd4", trim="#f2c230", emblem="lion", mood="stern", eyes="#2f8f46", brow="#8a3a1a",
                 weapon="spear", cape="#2f5fb8"),
    (1, 3): dict(hat="kettle", body="tabard", body_col="#a8aeb8", tabard="#2f5fb8", trim="#f2c230",
                 emblem="cross", mood="calm", hair=("short", "#6a4020"), weapon="spear", shield="#2a5aa8",
                 shield_emblem="cross"),
    (1, 4): dict(hat="feather_cap", cap_col="#2f5fb8", hair=("short", "#d8a040"), body="leather",
                 body_col="#8a5a2a", trim="#f2c230", mood="calm", eyes="#2f8f46", weapon="bow"),
    (1, 5): dict(hat="hood", hood_col="#3a4a9a", body="robe", body_col="#24306e", trim="#f2c230", emblem="sun",
                 mood="kind", eyes="#7a5ad8", weapon="staff", orb="#8af0ff", aura="#8ab8ff", brow="#c8a060"),
    # 2 the elves of Sylvaran: greens
    (2, 1): dict(ears="elf", skin=ELF_SKIN, hat="leaves", hair=("long", "#f2d890"), body="cloak",
                 body_col="#3f9a3a", trim="#e0c060", emblem="leaf", mood="stern", eyes="#2f8f46", weapon="bow",
                 cape="#1f5a1f"),
    (2, 2): dict(ears="elf", skin=ELF_SKIN, hat="leaves", hair=("long", "#eef2f0"), beard=("long", "#f4f6f4"),
                 body="robe", body_col="#2f6b2a", trim="#e0c060", emblem="leaf", mood="kind", eyes="#2f8f46",
                 weapon="staff", orb="#d0ffb0", brow="#d8dcd8"),
    (2, 3): dict(ears="elf", skin=ELF_SKIN, hat="hood", hood_col="#3a7a2a", hood_point=True,
                 hair=("short", "#e8c870"), body="leather", body_col="#2f5a2a", trim="#e0c060", mood="calm",
                 eyes="#2f8f46", weapon="bow"),
    # 3 the dead of the Barrowlands: bone and purple
    (3, 1): dict(skin="#d0c8dc", hat="crown", crown_col="#e8e0c8", hair=("long", "#3a2a5a"), body="robe",
                 body_col="#5a3a7a", trim="#e8e0c8", eye_glow="#8aff5a", emblem="skull", weapon="staff",
                 orb="#8aff5a", aura="#8a5ad8", cape="#24163a", mood="stern"),
    (3, 2): dict(head="skull", skin="#d8d0e0", hat="hood", hood_col="#3a2a50", body="robe", body_col="#2a1a3c",
                 trim="#b8a0d8", eye_glow="#c86aff", weapon="staff", orb="#c86aff"),
    (3, 3): dict(head="skull", hat="kettle", helm_col="#8a7a6a", body="bone", body_col="#3a3446",
                 pad_col="#6a5a4a", eye_glow="#8aff5a", weapon="spear", shield="#4a3a5a", trim="#b8a0d8"),
    # 4 the gods of Skyhold: white and gold
    (4, 1): dict(halo=True, hat="tiara", gem="#ff9a5a", hair=("long", "#f8d870"), body="toga", body_col="#fbf6ea",
                 trim="#f2c230", mood="kind", eyes="#3a9ae8", weapon="spear", skin="#f6d4b0", aura="#ffd8a0",
                 brow="#c89a40", wings=True),
    (4, 2): dict(halo=True, hat="laurel", hair=("long", "#f4f4f4"), beard=("long", "#ffffff"), body="toga",
                 body_col="#f4f0e0", trim="#f2c230", mood="kind", eyes="#3a9ae8", brow="#e8e8e8", weapon="staff",
                 orb="#fff6c0", aura="#fff6c0"),
    (4, 3): dict(hat="knight", helm_col="#f2d050", helm_wings="#ffffff", plume=None, body="plate",
                 body_col="#e8e4d8", trim="#f2c230", emblem="sun", mood="stern", eyes="#3a9ae8",
                 hair=("short", "#f2d060"), weapon="spear", shield="#6ab8f0", shield_emblem="cross"),
    # 5 the Shadowkin of the Umbral Realm: crimson and black
    (5, 1): dict(skin="#b8b0b8", hat="horned_helm", horn_size=1.15, helm_col="#2a2228", trim="#d8301a",
                 body="plate", body_col="#2a2228", spikes=True, spike_col="#8a2a1a", eye_glow="#ff3a1a",
                 mood="angry", emblem="flame", cape="#8a1a1a", aura="#ff5a1a", weapon="sword"),
    (5, 3): dict(head="imp", skin="#d84a3a", ears="elf", hat="horns", horn_col="#2a1a1a", horn_size=0.6,
                 body="plate", body_col="#3a2a2a", trim="#ff8a1a", spikes=True, spike_col="#8a8a8a",
                 mood="grin", weapon="spear", eyes="#ffd020"),
}


def person(key):
    return figure(PEOPLE[key], px=PX)


for key in sorted(PEOPLE):
    register("eatSnakeImg/spHead%d_%d.png" % key, person, key)
