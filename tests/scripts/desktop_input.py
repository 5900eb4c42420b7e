#!/usr/bin/env python3
"""Drives the headless binary through keys, taps and a simulated pad over one level.

    desktop_input.py BIN WORK_DIR

Direction keys and a pad's d-pad must move the snake the same way tick by
tick, and as taps beside the head do once the keys' queue is taken into
account: two presses within one tick are two turns, one a tick (at most two
wait, a third replaces the last), where of two taps only the last counts.
`key up`, then `key left` 0.1 s later, must give the next two moves up and
left. P, Escape (the back key), the pad's Start and a lost window focus must
each bring up the pause screen.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "level_data"))
from play import Game, walk  # noqa: E402

CELL = 80  # board cell of level 1 1 with no skills, design units
STEPS = {"up": (0, 1), "down": (0, -1), "left": (-1, 0), "right": (1, 0)}
KEYS = {"up": ["up", "w"], "down": ["down", "s"], "left": ["left", "a"], "right": ["right", "d"]}
PAD = {"up": "dpup", "down": "dpdown", "left": "dpleft", "right": "dpright"}
HEADING = {"up": 0, "down": 1, "left": 2, "right": 3}
# Each entry is one tick's steering.
PLAN = [["right"], ["up"], ["up", "left"], ["left"], ["down"], [], ["right"], ["up"], ["right"],
        ["down"], ["left", "down"], [], ["up", "right", "down"], [], []]


def taps_for_keys(plan):
    """The one tap per tick that steers as the keys of the plan do through their queue."""
    queue, heading, taps = [], None, []
    for presses in plan:
        for d in presses:
            last = queue[-1] if queue else heading
            if d == last:
                continue  # the way the head already goes is no new turn
            if len(queue) < 2:
                queue.append(d)
            else:
                queue[-1] = d
        turn = queue.pop(0) if queue else None
        if turn:
            heading = turn
        taps.append([turn] if turn else [])
    return taps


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


def play(binary, work, how, plan):
    game = Game(binary, os.path.join(work, "data_" + how), os.path.join(work, how + "_log.txt"))
    # Level 1 behind the frontier opens with no story, so the board runs at once.
    game.send("set LevelStart_1_1 int 2")
    game.send("scene level 1 1")
    game.send("wait 1.25")  # the tick comes at 0.5 s intervals; steer between them
    if how == "pad":
        game.send("pad attach")
    moves = []
    for tick, dirs in enumerate(plan):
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


def double_turn(binary, work):
    """Up, then Left 0.1 s later, both before the next tick: the next two moves are up, left."""
    game = Game(binary, os.path.join(work, "double"), os.path.join(work, "double_log.txt"))
    game.send("set LevelStart_1_1 int 2")
    game.send("scene level 1 1")
    game.send("wait 1.25")  # the ticks come at 0.5 s intervals: the next one at 1.5 s
    start = head(game.dump())
    game.send("key up")
    game.send("wait 0.1")
    game.send("key left")
    game.send("wait 0.6")  # the tick at 1.5 s and its 0.3 s move
    first = head(game.dump())
    game.send("wait 0.5")
    second = head(game.dump())
    game.quit()
    moves = [(round((b["x"] - a["x"]) / CELL), round((b["y"] - a["y"]) / CELL))
             for a, b in ((start, first), (first, second))]
    if moves != [STEPS["up"], STEPS["left"]]:
        fail("key up then key left 0.1 s later moved the head by %s, not up then left" % moves)


def pause_by(binary, work, how):
    game = Game(binary, os.path.join(work, "pause_" + how), os.path.join(work, "pause_" + how + ".txt"))
    game.send("set LevelStart_1_1 int 2")
    game.send("scene level 1 1")
    game.send("wait 1.5")
    if level_of(game.dump()) is None:
        fail("no level on stage")
    if how == "key":
        game.send("key p")
    elif how == "escape":
        game.send("key back")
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
    taps, tap_store = play(binary, work, "tap", taps_for_keys(PLAN))
    keys, key_store = play(binary, work, "key", PLAN)
    pads, pad_store = play(binary, work, "pad", PLAN)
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
    double_turn(binary, work)
    for how in ("key", "escape", "pad", "focus"):
        pause_by(binary, work, how)
    print("desktop_input: %d ticks alike, head through %d cells" % (len(taps), len(heads)))


if __name__ == "__main__":
    main()
