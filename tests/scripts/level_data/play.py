#!/usr/bin/env python3
"""Plays snake levels through the headless binary's interactive script driver.

The game is run with `--script -`: every command goes to its standard input and
every `dump -` answers with one JSON line (the scene tree and the store). The
player reads the head and the pickups from the dump, steers by tapping, and
waits for the game ticks. Used by the level_*.sh scripts:

    play.py BIN DATA_DIR SHOT_DIR win|edge|timeout
"""
import json
import os
import subprocess
import sys

CELL_TAP = 3  # taps land three cells away, so the heading reads the same mid-move
GOLD_TAGS = (9095, 9096, 9113)
# The +10 soldier pickup: the lowest tag of a board object (the head is 9091, the body 9092).
FIRST_OBJECT_TAG = 9093


class Game:
    def __init__(self, binary, data_dir, log_path, extra_args=()):
        self.log = open(log_path, "w")
        self.proc = subprocess.Popen(
            [binary, "--headless", "--verbose", "--script", "-", "--data-dir", data_dir,
             *extra_args],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.log,
            text=True, bufsize=1)

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def dump(self):
        self.send("dump -")
        # Other lines on standard output (the channel services print some) are skipped.
        while True:
            line = self.proc.stdout.readline()
            if not line:
                self.fail("no reply to dump -")
            if line.startswith("{"):
                return json.loads(line)

    def quit(self):
        self.send("quit")
        self.proc.stdin.close()
        status = self.proc.wait(timeout=60)
        self.log.close()
        if status != 0:
            self.fail("serpent-legion exited with %d" % status)

    def fail(self, why):
        sys.exit("play.py: " + why)


def walk(node):
    yield node
    for child in node.get("children", []):
        yield from walk(child)


def find_class(state, name):
    return [n for n in walk(state["scene"]) if n["class"] == name]


def pictures(state):
    return [n.get("picture") for n in walk(state["scene"]) if n.get("picture")]


class Level:
    """The level layer of a dump: head, board objects and the bar's numbers."""

    def __init__(self, state):
        layers = find_class(state, "EatSnakeScene")
        self.layer = layers[0] if layers else None
        self.over = False
        if not self.layer:
            return
        kids = self.layer["children"]
        heads = [n for n in kids if n["class"] == "SnakeNode" and n["z"] == 99]
        self.head = heads[0] if heads else None
        self.objects = [n for n in kids if n["class"] == "SnakeNode" and n["tag"] >= FIRST_OBJECT_TAG]
        tiles = [n for n in kids if n["z"] == -1]
        # A tile's displayed width is the cell width.
        self.cell = tiles[0]["width"] * tiles[0]["scaleX"] if tiles else 80.0
        self.cells = round(len(tiles) ** 0.5) + 1 if tiles else 5
        self.over = "OverLayer/board.png" in pictures(state)

    def cell_of(self, node):
        c = self.cell
        return round((node["x"] - c / 2) / c), round((node["y"] - c / 2) / c)

    def bar_number(self, tag):
        for n in walk(self.layer):
            if n["tag"] == tag and "text" in n:
                return int(n["text"])
        return None


def tap_toward(game, level, heading):
    dx, dy = {0: (0, 1), 1: (0, -1), 2: (-1, 0), 3: (1, 0)}[heading]
    x = level.head["x"] + dx * CELL_TAP * level.cell
    y = level.head["y"] + dy * CELL_TAP * level.cell
    game.send("tap %.1f %.1f" % (x, y))


def heading_to(src, dst):
    dc, dr = dst[0] - src[0], dst[1] - src[1]
    if dc != 0 and (abs(dc) >= abs(dr) or dr == 0):
        return 3 if dc > 0 else 2
    if dr != 0:
        return 0 if dr > 0 else 1
    return None


def play_for_gold(game, want_gold, seconds, shots=None):
    """Steers to the nearest gold until the bar shows want_gold; a step is one
    tick, sampled 0.4 s after it when the head has come to rest on its cell."""
    game.send("wait 0.4")
    last = None
    for step in range(int(seconds * 2)):
        state = game.dump()
        level = Level(state)
        if level.over:
            return state
        gold = level.bar_number(3003)
        if gold is not None and gold >= want_gold:
            return state
        here = level.cell_of(level.head)
        golds = [level.cell_of(o) for o in level.objects if o["tag"] in GOLD_TAGS and o["visible"]]
        golds = [g for g in golds if g != here]
        if golds:
            target = min(golds, key=lambda g: abs(g[0] - here[0]) + abs(g[1] - here[1]))
            heading = heading_to(here, target)
        else:
            # Nothing to fetch: pace towards the middle of the board and back.
            middle = (level.cells // 2, level.cells // 2 + 2)
            heading = heading_to(here, middle) if here != middle else (1 if last == 0 else 0)
        if heading is not None and heading != last:
            tap_toward(game, level, heading)
            last = heading
        if shots and step == 3:
            game.send("shot " + os.path.join(shots, "level_playing.png"))
        game.send("wait 0.5")
    game.fail("no %d gold within %d s" % (want_gold, seconds))


def read_story(game):
    """Taps through the story laid over the board until it has gone."""
    for _ in range(20):
        if not find_class(game.dump(), "AvgLayer"):
            return
        game.send("tap 240 100")
        game.send("wait 0.7")
    game.fail("the story over the board never ended")


def check(cond, why):
    if not cond:
        sys.exit("play.py: " + why)


def win(game, shots):
    game.send("wait 0.1")  # the loading screen readies the tile atlas
    game.send("scene level 1 1")
    read_story(game)
    state = play_for_gold(game, 20, 90, shots)
    game.send("wait 0.6")
    state = game.dump()
    store = state["store"]
    pics = pictures(state)
    check("OverLayer/t_win_eng.png" in pics, "no win board: %s" % sorted(set(pics)))
    check(store.get("islevelFinish_Game1_Topic1_Stage1_Level1") is True, "finish flag not stored")
    check(store.get("LevelStart_1_1") == 2, "frontier %r" % store.get("LevelStart_1_1"))
    gold = Level(state).bar_number(3003)
    check(gold >= 20 and store.get("Res1_Game1") == gold, "banked %r of %r gold"
          % (store.get("Res1_Game1"), gold))
    score = store.get("levelTime1_1_1_1")
    check(score is not None and 0 < score <= 100, "best score %r" % score)
    stars = store.get("levelRank1_1_1_1")
    check(stars == (1 if score < 30 else 2 if score < 50 else 3), "stars %r for %r" % (stars, score))
    check("Rank/newRecord.png" in pics, "a first win is a new record")
    game.send("wait 1.5")  # the stars land, the buttons jump in
    game.send("shot " + os.path.join(shots, "level_win_board.png"))
    state = game.dump()
    nexts = [n for n in walk(state["scene"]) if n["class"].startswith("MenuItem")
             and any(c.get("picture") == "OverLayer/next.png" for c in n["children"])]
    check(len(nexts) == 1, "one Next button")
    game.send("tap %.1f %.1f" % (nexts[0]["x"], nexts[0]["y"]))
    game.send("wait 1.5")
    state = game.dump()
    check(state["store"].get("play_level_num") == 2, "Next plays level 2, not %r"
          % state["store"].get("play_level_num"))
    level = Level(state)
    check(level.layer is not None and not level.over, "a fresh level after Next")
    game.send("shot " + os.path.join(shots, "level_2_start.png"))


def edge(game, shots):
    game.send("set Res1_Game1 int 500")
    game.send("wait 0.1")
    game.send("scene level 1 2")
    state = play_for_gold(game, 1, 60)
    level = Level(state)
    earned = level.bar_number(3003)
    check(earned > 0, "some gold before the crash")
    # Straight for the left edge.
    tap_toward(game, level, 2)
    game.send("wait 4")
    state = game.dump()
    pics = pictures(state)
    check("OverLayer/gameOverImg.png" in pics, "no crash board: %s" % sorted(set(pics)))
    check("OverLayer/t_lose_eng.png" in pics, "no lose title")
    store = state["store"]
    check(store.get("Res1_Game1") == 500, "a crash banked gold: %r" % store.get("Res1_Game1"))
    check("islevelFinish_Game1_Topic1_Stage1_Level2" not in store, "a crash marked the level won")
    check("levelTime1_1_1_2" not in store, "a crash stored a best score")
    game.send("shot " + os.path.join(shots, "level_edge_board.png"))
    # A tap anywhere replays the same level.
    game.send("tap 20 20")
    game.send("wait 1.5")
    state = game.dump()
    level = Level(state)
    check(level.layer is not None and not level.over, "a tap replays")
    check(state["store"].get("play_level_num") == 2, "the same level again")
    check(level.bar_number(3003) == 0, "a replay starts from no gold")


def timeout(game, shots):
    game.send("set Res2_Game1 int 77")
    game.send("wait 0.1")
    game.send("scene level 2 3")
    game.send("wait 60")
    game.send("shot " + os.path.join(shots, "level_untouched.png"))
    state = game.dump()
    check(not Level(state).over, "the level is still on at 60 s")
    game.send("wait 41")
    state = game.dump()
    pics = pictures(state)
    check("OverLayer/timeOverImg.png" in pics, "no time-out board: %s" % sorted(set(pics)))
    store = state["store"]
    check(store.get("Res2_Game1") == 77, "a time-out banked soldiers")
    check("islevelFinish_Game1_Topic2_Stage1_Level3" not in store, "a time-out marked the level won")
    game.send("wait 1")
    game.send("shot " + os.path.join(shots, "level_timeout_board.png"))


def main():
    binary, data_dir, shots, mode = sys.argv[1:5]
    game = Game(binary, data_dir, os.path.join(shots, mode + "_log.txt"))
    try:
        {"win": win, "edge": edge, "timeout": timeout}[mode](game, shots)
    except SystemExit:
        game.proc.kill()
        sys.stderr.write(open(os.path.join(shots, mode + "_log.txt")).read()[-3000:])
        raise
    game.quit()
    log = open(os.path.join(shots, mode + "_log.txt")).read()
    expected = {"win": "type==4", "edge": "type==2", "timeout": "type==1"}[mode]
    check(expected in log, "the log lacks %s" % expected)
    print("%s: ok" % mode)


if __name__ == "__main__":
    main()
