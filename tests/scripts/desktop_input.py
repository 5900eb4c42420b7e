#!/usr/bin/env python3
"""Drives the headless binary through keys, taps and a simulated pad over one level.

    desktop_input.py BIN WORK_DIR

The same steering given as taps beside the head, as direction keys and as a
pad's d-pad must move the snake the same way tick by tick; P, the pad's Start
and a lost window focus must each bring up the pause screen.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "level_data"))
from play import Game, walk  # noqa: E402

CELL = 80  # board cell of level 1 1 with no skills, design units
STEPS = {"up": (0, 1), "down": (0, -1), "left": (-1, 0), "right": (1, 0)}
KEYS = {"up": ["up", "w"], "down": ["down", "s"], "left": ["left", "a"], "right": ["right", "d"]}
PAD = {"up": "dpup", "down": "dpdown", "left": "dpleft", "right": "dpright"}
# Each entry is one tick's steering; two in one tick: only the last one counts.
PLAN = [["right"], ["up"], ["up", "left"], ["left"], ["down"], [], ["right"], ["up"], ["right"],
        ["down"], ["left", "down"], []]


def fail(why):
    sys.exit("desktop_input.py: " + why)


def level_of(state):
    layers = [n for n in walk(state["scene"]) if n["class"] == "EatSnakeScene"] if state["scene"] else []
    return layers[0] if layers else None


def snake(state):
    """The head and the board objects (position, tag) of the level on stage."""
    layer = level_of(state)
    if not layer:
        return None
    nodes = [n for n in layer["children"] if n["class"] == "SnakeNode"]
    return [(round(n["x"], 3), round(n["y"], 3), n["tag"], n["z"], n["visible"]) for n in nodes]


def head(state):
    layer = level_of(state)
    return [n for n in layer["children"] if n["class"] == "SnakeNode" and n["z"] == 99][0]


def play(binary, work, how):
    game = Game(binary, os.path.join(work, "data_" + how), os.path.join(work, how + "_log.txt"))
    # Level 1 behind the frontier opens with no story, so the board runs at once.
    game.send("set LevelStart_1_1 int 2")
    game.send("scene level 1 1")
    game.send("wait 1.25")  # the tick comes at 0.5 s intervals; steer between them
    if how == "pad":
        game.send("pad attach")
    moves = []
    for tick, dirs in enumerate(PLAN):
        for i, d in enumerate(dirs):
            if how == "tap":
                h = head(game.dump())
                dx, dy = STEPS[d]
                game.send("tap %f %f" % (h["x"] + dx * CELL, h["y"] + dy * CELL))
            elif how == "key":
                game.send("key " + KEYS[d][(tick + i) % 2])  # arrows and WASD in turn
            else:
                game.send("pad press " + PAD[d])
                game.send("pad release " + PAD[d])
        game.send("wait 0.5")
        state = game.dump()
        moves.append(snake(state))
        store = state["store"]
    if how == "pad":
        game.send("pad detach")
        game.send("key right")  # the keyboard still steers after the pad went
        game.send("wait 0.5")
        if snake(game.dump()) is None:
            fail("the level is gone after the pad was pulled out")
    game.quit()
    return moves, store


def pause_by(binary, work, how):
    game = Game(binary, os.path.join(work, "pause_" + how), os.path.join(work, "pause_" + how + ".txt"))
    game.send("set LevelStart_1_1 int 2")
    game.send("scene level 1 1")
    game.send("wait 1.5")
    if level_of(game.dump()) is None:
        fail("no level on stage")
    if how == "key":
        game.send("key p")
    elif how == "pad":
        game.send("pad attach")
        game.send("pad press start")
        game.send("pad release start")
    else:
        game.send("focus lost")
    game.send("wait 1.5")
    paused = game.dump()
    if level_of(paused) is not None:
        fail("%s did not bring up the pause screen: %s" % (how, paused["scene"]["class"]))
    if how == "focus":
        game.send("focus gained")
        game.send("wait 1.5")
        if level_of(game.dump()) is not None:
            fail("the focus came back to a running level, not the pause screen")
    # The back key resumes the level where it was.
    game.send("key back")
    game.send("wait 1.5")
    if level_of(game.dump()) is None:
        fail("back on the pause screen did not return to the level (%s)" % how)
    game.quit()


def main():
    binary, work = sys.argv[1], sys.argv[2]
    taps, tap_store = play(binary, work, "tap")
    keys, key_store = play(binary, work, "key")
    pads, pad_store = play(binary, work, "pad")
    heads = {n[:2] for m in taps if m for n in m if n[3] == 99}
    if len(heads) < 4:
        fail("the taps hardly moved the head: %s" % sorted(heads))
    for tick, (t, k, p) in enumerate(zip(taps, keys, pads)):
        if t != k:
            fail("tick %d: keys moved the snake otherwise than taps:\n taps %s\n keys %s" % (tick, t, k))
        if t != p:
            fail("tick %d: the pad moved the snake otherwise than taps:\n taps %s\n pad  %s" % (tick, t, p))
    if tap_store != key_store or tap_store != pad_store:
        fail("the stores differ after the same play")
    for how in ("key", "pad", "focus"):
        pause_by(binary, work, how)
    print("desktop_input: %d ticks alike, head through %d cells" % (len(taps), len(heads)))


if __name__ == "__main__":
    main()
