#!/usr/bin/python3
"""Plays from the launch to a won level 1-2 in a real window, with X key events only.

A virtual X screen with a window manager (openbox), the game in a 450x800 window and a fresh
store; the script changes the options on the way (music and effects volume, the up key bound
to I) and steers with what it sees on screen: it finds the head, the gold and anything else
on the board in the window's picture, and walks to the nearest gold without touching the rest.
Screenshots go to SHOT_DIR.

    tools/keys_play.py BINARY SHOT_DIR [DISPLAY_NUMBER]
"""

import collections
import os
import subprocess
import sys
import tempfile
import time

from PIL import ImageGrab

BIN, SHOTS = sys.argv[1], sys.argv[2]
NUM = sys.argv[3] if len(sys.argv) > 3 else "15"
DISPLAY = ":" + NUM
ENV = dict(os.environ, DISPLAY=DISPLAY, SDL_AUDIODRIVER="dummy", ASAN_OPTIONS="detect_leaks=0")
UNIT = 80  # a board cell in design units
os.makedirs(SHOTS, exist_ok=True)
procs = []


def run(*args):
    return subprocess.run(list(args), env=ENV, capture_output=True, text=True).stdout


def key(name, pause=0.25):
    run("xdotool", "key", "--window", WID, name)
    time.sleep(pause)


def grab():
    x, y = client()
    return ImageGrab.grab(bbox=(x, y, x + 450, y + 800), xdisplay=DISPLAY).convert("RGB")


def shot(name):
    grab().save(os.path.join(SHOTS, name + ".png"))
    print("keys_play: " + name, flush=True)


def client():
    out = run("xdotool", "getwindowgeometry", "--shell", WID)
    v = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(v["X"]), int(v["Y"])


def cell_stats(im, c, r):
    s = 450 / 480
    cx, cy = (UNIT * c + UNIT / 2) * s, 800 - (UNIT * r + UNIT / 2) * s
    n = gold = blue = light = 0
    for x in range(int(cx - 20 * s), int(cx + 20 * s), 2):
        for y in range(int(cy - 20 * s), int(cy + 20 * s), 2):
            pr, pg, pb = im.getpixel((x, y))
            n += 1
            gold += pr > 200 and pg > 140 and pb < 100 and pr - pb > 110
            blue += pb > 140 and pr < 110 and pb - pr > 60
            light += pr > 170 and pg > 170 and pb > 170
    return gold / n, blue / n, light / n


def tile_here(im, c, r):
    s = 450 / 480
    x, y = (UNIT * c + 6) * s, 800 - (UNIT * r + 6) * s
    if not (0 <= x < 450 and 0 <= y < 800):
        return False
    pr, pg, pb = im.getpixel((int(x), int(y)))
    return pr > 160 and pg > 160 and pb > 160


def board(im):
    return {(c, r) for c in range(0, 6) for r in range(0, 11) if tile_here(im, c, r)}


STEPS = {"Up": (0, 1), "Down": (0, -1), "Left": (-1, 0), "Right": (1, 0)}


def won(im):
    """The win board's stars: a band of bright gold under its middle."""
    n = gold = 0
    for x in range(60, 390, 3):
        for y in range(470, 560, 3):
            pr, pg, pb = im.getpixel((x, y))
            n += 1
            gold += pr > 220 and pg > 170 and pb < 90
    return gold / n > 0.05


def play_level(start_head, up_key, limit=110):
    """Steers until the results board covers the board; True when the level was won."""
    im = grab()
    cells = board(im)
    print("keys_play: board", sorted(cells), flush=True)
    head, heading, started, decided = start_head, None, time.time(), None
    while time.time() - started < limit:
        im = grab()
        if len(board(im)) < len(cells) // 2:
            time.sleep(2.5)  # the board's stars come in
            return won(grab())
        stats = {cell: cell_stats(im, *cell) for cell in cells}
        near = [head] + [(head[0] + d[0], head[1] + d[1]) for d in STEPS.values()]
        near = [p for p in near if p in cells]
        best = max(near, key=lambda p: stats[p][1])
        if stats[best][1] > 0.04:
            head = best
        gold = {p for p, v in stats.items() if v[0] > 0.15 and p != head}
        other = {p for p, v in stats.items() if v[0] <= 0.15 and v[2] < 0.8 and p != head}
        # Breadth first to the nearest gold, around everything else.
        prev, queue, goal = {head: None}, collections.deque([head]), None
        while queue:
            p = queue.popleft()
            if p in gold:
                goal = p
                break
            for d in STEPS.values():
                q = (p[0] + d[0], p[1] + d[1])
                if q in cells and q not in other and q not in prev:
                    prev[q] = p
                    queue.append(q)
        want = None
        if goal:
            while prev[goal] != head:
                goal = prev[goal]
            want = next(k for k, d in STEPS.items() if (head[0] + d[0], head[1] + d[1]) == goal)
        else:
            # No gold in reach: keep going where it is safe.
            for k, d in STEPS.items():
                q = (head[0] + d[0], head[1] + d[1])
                if q in cells and q not in other:
                    if want is None or k == heading:
                        want = k
        # One turn per cell: turns queue, and a second would land a cell late.
        if want and want != heading and decided != head:
            key(up_key if want == "Up" else want, 0.02)
            heading = want
            decided = head
        time.sleep(0.05)
    return False


def main():
    global WID
    xvfb = subprocess.Popen(["Xvfb", DISPLAY, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    procs.append(xvfb)
    time.sleep(1)
    procs.append(subprocess.Popen(["openbox", "--sm-disable"], env=ENV, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL))
    time.sleep(1)
    data = tempfile.mkdtemp()
    game = subprocess.Popen([BIN, "--window", "450x800", "--data-dir", data], env=ENV,
                            stdout=open(os.path.join(data, "log.txt"), "w"), stderr=subprocess.STDOUT)
    procs.append(game)
    for _ in range(200):
        ids = run("xdotool", "search", "--onlyvisible", "--pid", str(game.pid)).split()
        if ids:
            WID = ids[0]
            break
        time.sleep(0.1)
    run("xdotool", "windowfocus", WID)
    time.sleep(7)  # loading, then the menu's entry
    shot("keys-1-menu")
    # Options by keys: the focus starts on the options button.
    key("Down")
    shot("keys-2-menu-focus")
    key("Return", 1.0)
    key("Down"); key("Down")          # the music slider
    key("Left"); key("Left"); key("Left")
    key("Down")                        # the effects slider
    key("Left"); key("Left")
    for _ in range(4):                 # fullscreen, language, hints, the up key
        key("Down")
    key("Return")
    key("i")                           # up is I now
    shot("keys-3-options")
    key("Escape", 1.0)
    # To the start button and press it.
    key("Down"); key("Down"); key("Down")
    shot("keys-4-menu-start")
    key("Return", 2.5)
    shot("keys-5-topics")
    # Topic 1 is open: the focus to start (the way back, cards, start) and press.
    key("Down"); key("Right"); key("Right"); key("Right"); key("Right"); key("Right"); key("Right")
    key("Return", 2.0)
    for _ in range(12):                # the topic's story, a page at a time
        key("space", 0.8)
    time.sleep(1.5)
    shot("keys-6-atlas")
    # The first card (level 1-1) by the focus: the way back, then the card below it.
    key("Down"); key("Down")
    shot("keys-7-atlas-focus")
    key("Return", 1.0)
    key("Return", 2.5)                 # start, on the level panel
    for level in (1, 2):
        for _ in range(10):            # the level's opening story, a page at a time
            key("space", 0.7)
        time.sleep(1.0)
        shot("keys-8-level-%d" % level)
        im = grab()
        cells = sorted(board(im))
        if not cells:
            raise SystemExit("keys_play: no board on screen for level 1-%d" % level)
        stats = {c: cell_stats(im, *c) for c in cells}
        head = max(cells, key=lambda p: stats[p][1])
        tries = 1
        while not play_level(head, "i"):
            shot("keys-9-lost-%d-%d" % (level, tries))
            if tries == 4:
                raise SystemExit("keys_play: level 1-%d was not won in %d tries" % (level, tries))
            tries += 1
            key("Return", 3.0)         # try again
            im = grab()
            stats = {c: cell_stats(im, *c) for c in cells}
            head = max(cells, key=lambda p: stats[p][1])
        shot("keys-9-result-%d" % level)
        if level == 1:
            key("Return", 3.5)         # Next: level 1-2
    print("keys_play: done", flush=True)


try:
    main()
finally:
    for p in reversed(procs):
        p.terminate()
        try:
            p.wait(5)
        except subprocess.TimeoutExpired:
            p.kill()
