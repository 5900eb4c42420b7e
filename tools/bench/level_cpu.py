#!/usr/bin/env python3
"""A screen's CPU share in a window, beside a bare SDL program in the same run.

Method: the game runs in a 450x800 window under the X display given (e.g.
Xvfb) in its own paced loop, on one of two screens:

  level  a level being played (default topic 1 level 5): the reference bot
         plays it (--autoplay, the desktop's attract mode), so the board
         moves every frame as in a real game. The bare program
         (raw_sdl_sprites.c) draws the same quads at 60 frames a second:
         each visible sprite's place and drawn size, in window pixels, and
         whether its picture is opaque, read from a headless dump of the
         same level after the same wait.
  menu   the idle main menu; the bare program (raw_sdl_window.c) is an
         empty window presenting a cleared frame each 1/60 s. The menu draws
         one of four weathers at random; --weather picks which are measured
         (default all). Each is started with --seed, a seed whose first draw
         gives that weather (computed here with the game's lrand48), and a
         headless dump of the same start confirms the weather before timing.

Each program runs WARM seconds, then its CPU (user + system, from
/proc/PID/stat) is counted over SECONDS; game and bare program alternate
(on the menu: the bare window, then each weather, in every round), RUNS
times each, and the medians (min-max) are printed with the load average
before and after. To share a busy machine fairly, run the whole tool under
one CPU set (taskset -c ...), so both programs get the same cores.

usage: level_cpu.py BINARY [--screen level|menu] [--level T L] [--runs 5]
                    [--seconds 10] [--warm 4] [--renderer opengl|software]
                    [--weather leaves|flakes|snow|rain|all] [--quick]
--quick: one short run of each, so CI sees the tool work without timing it.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SCALE = 450.0 / 480.0  # window pixels per design unit at 450x800
HEIGHT = 800
# The menu's weathers by the kit's numbering (the draw mod 4, plus 1).
WEATHERS = ["leaves", "flakes", "snow", "rain"]


def first_draw(seed):
    """The first lrand48() after srand48(seed), as the game's generator gives it."""
    state = ((seed & 0xFFFFFFFF) << 16) | 0x330E
    state = (0x5DEECE66D * state + 0xB) & ((1 << 48) - 1)
    return state >> 17


def seed_for(weather):
    want = WEATHERS.index(weather)
    return next(s for s in range(1000) if first_draw(s) % 4 == want)


def weather_shown(binary, seed, work):
    """Which weather a menu started with this seed draws, from a headless dump."""
    out = subprocess.run([binary, "--headless", "--scene", "menu", "--seed", str(seed),
                          "--script", "-", "--data-dir", os.path.join(work, "weather")],
                         input="wait 1\ndump -\nquit\n", capture_output=True, text=True)
    dumps = [l for l in out.stdout.splitlines() if l.startswith("{")]
    if out.returncode != 0 or not dumps:
        raise RuntimeError(f"{binary} --seed {seed} --scene menu: no dump (status "
                           f"{out.returncode}): {out.stderr.strip()[:300]}")
    state = json.loads(dumps[-1])
    seen = {"classes": set(), "pictures": []}

    def walk(n):
        seen["classes"].add(n["class"])
        if n.get("picture"):
            seen["pictures"].append(n["picture"])
        for c in n.get("children", []):
            walk(c)

    walk(state["scene"])
    if "ParticleSnow" in seen["classes"]:
        return "snow"
    if "ParticleRain" in seen["classes"]:
        return "rain"
    if "Weather/leaves1.png" in seen["pictures"]:
        return "leaves"
    if seen["pictures"].count("Weather/snow.png") >= 100:
        return "flakes"
    return None


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def measure(argv, env, warm, seconds):
    p = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(warm)
        a = cpu_seconds(p.pid)
        t = time.monotonic()
        time.sleep(seconds)
        share = (cpu_seconds(p.pid) - a) / (time.monotonic() - t) * 100.0
        if p.poll() is not None:
            raise RuntimeError(f"{argv[0]} ended (status {p.returncode}) while measured")
        return share
    finally:
        p.kill()
        p.wait()


def quads(binary, topic, level, wait, work):
    script = f"set LevelStart_{topic}_1 int {level + 1}\nscene level {topic} {level}\nwait {wait}\ndump -\nquit\n"
    out = subprocess.run([binary, "--headless", "--script", "-", "--data-dir",
                          os.path.join(work, "dump")], input=script, capture_output=True,
                         text=True).stdout
    state = json.loads([l for l in out.splitlines() if l.startswith("{")][-1])
    rows = []

    def walk(n, sx, sy, visible):
        visible = visible and n.get("visible", True) and n.get("opacity", 255) > 0
        sx, sy = sx * n["scaleX"], sy * n["scaleY"]
        if visible and n.get("picture"):
            w, h = n["width"] * sx * SCALE, n["height"] * sy * SCALE
            x = n["worldX"] * SCALE - n["anchorX"] * w
            y = HEIGHT - n["worldY"] * SCALE - (1 - n["anchorY"]) * h
            if w > 0 and h > 0:
                rows.append((x, y, w, h, 1 if "background" in n["picture"] else 0))
        for c in n.get("children", []):
            walk(c, sx, sy, visible)

    walk(state["scene"], 1.0, 1.0, True)
    return rows


def build(work, source):
    out = os.path.join(work, source[:-2])
    flags = subprocess.check_output(["pkg-config", "--cflags", "--libs", "sdl2"], text=True).split()
    subprocess.check_call(["cc", "-O2", os.path.join(HERE, source), "-o", out] + flags)
    return out


def spread(xs):
    return f"{statistics.median(xs):.1f} % ({min(xs):.1f}-{max(xs):.1f})"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--screen", choices=["level", "menu"], default="level")
    ap.add_argument("--level", type=int, nargs=2, default=[1, 5], metavar=("TOPIC", "LEVEL"))
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--seconds", type=float, default=10)
    ap.add_argument("--warm", type=float, default=4)
    ap.add_argument("--renderer", choices=["opengl", "software"], default="opengl")
    ap.add_argument("--weather", choices=WEATHERS + ["all"], default="all",
                    help="the menu's weather to measure")
    ap.add_argument("--quick", action="store_true", help="one short run of each")
    args = ap.parse_args()
    if args.quick:
        args.runs, args.seconds, args.warm = 1, 1.0, 1.0
    work = tempfile.mkdtemp(prefix="sl-cpu-")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    if args.renderer == "software":
        env["SDL_RENDER_DRIVER"] = "software"
        env["SL_SOFTWARE"] = "1"
    load_before = os.getloadavg()
    if args.screen == "menu":
        return measure_menu(args, work, env, load_before)
    topic, level = args.level
    raw = build(work, "raw_sdl_sprites.c")
    rows = quads(args.binary, topic, level, args.warm, work)
    listing = os.path.join(work, "quads.txt")
    with open(listing, "w") as f:
        for r in rows:
            f.write("%.1f %.1f %.1f %.1f %d\n" % r)
    bare_argv = [raw, listing, "450", "800"]
    # The bot plays it in the window, as the desktop's attract mode does.
    scene = ["--scene", "level", str(topic), str(level), "--autoplay"]
    what = f"level {topic}-{level} played by the bot"
    bare_what = f"bare SDL, the same {len(rows)} quads"
    game, bare = [], []
    for run in range(args.runs):
        data = os.path.join(work, f"d{run}")
        os.makedirs(data, exist_ok=True)
        # Past the level's opening story, which would hold the board still.
        subprocess.run([args.binary, "--headless", "--script", "-", "--data-dir", data],
                       input=f"set LevelStart_{topic}_1 int {level + 1}\nquit\n",
                       capture_output=True, text=True)
        game.append(measure([args.binary, "--window", "450x800", "--data-dir", data] + scene, env,
                            args.warm, args.seconds))
        bare.append(measure(bare_argv, env, args.warm, args.seconds))
    g, b = statistics.median(game), statistics.median(bare)
    print(f"| {args.renderer}, median (min-max) of {args.runs} | CPU of one core |")
    print("| --- | --- |")
    print(f"| {what}, in the game's window | {spread(game)} |")
    print(f"| {bare_what} | {spread(bare)} |")
    print(f"| ratio | {g / b if b else float('nan'):.2f}x |")
    print(f"load average {loads(load_before)} before, {loads(os.getloadavg())} after")


def loads(avg):
    return " ".join(f"{x:.2f}" for x in avg)


def measure_menu(args, work, env, load_before):
    weathers = WEATHERS if args.weather == "all" else [args.weather]
    seeds = {}
    for w in weathers:
        seeds[w] = seed_for(w)
        shown = weather_shown(args.binary, seeds[w], work)
        if shown != w:
            raise RuntimeError(f"--seed {seeds[w]} should draw {w} on the menu, it drew {shown}")
    bare_argv = [build(work, "raw_sdl_window.c"), "450", "800"]
    game = {w: [] for w in weathers}
    bare = []
    for run in range(args.runs):
        bare.append(measure(bare_argv, env, args.warm, args.seconds))
        for w in weathers:
            data = os.path.join(work, f"d{run}{w}")
            os.makedirs(data, exist_ok=True)
            argv = [args.binary, "--window", "450x800", "--data-dir", data, "--scene", "menu",
                    "--seed", str(seeds[w])]
            game[w].append(measure(argv, env, args.warm, args.seconds))
    b = statistics.median(bare)
    print(f"| {args.renderer}, median (min-max) of {args.runs} | CPU of one core | ratio |")
    print("| --- | --- | --- |")
    print(f"| bare SDL window | {spread(bare)} | |")
    for w in weathers:
        g = statistics.median(game[w])
        print(f"| the idle main menu, {w} (--seed {seeds[w]}) | {spread(game[w])} | "
              f"{g / b if b else float('nan'):.2f}x |")
    print(f"load average {loads(load_before)} before, {loads(os.getloadavg())} after")


if __name__ == "__main__":
    sys.exit(main())
