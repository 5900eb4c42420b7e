#!/usr/bin/env python3
"""A level's CPU share in a window, beside a bare SDL program drawing the same quads.

Method: the level (default topic 1 level 1, untouched, so it stays on the
board) runs in a 450x800 window under the X display given (e.g. Xvfb) in the
game's own paced loop. Its drawn sprites are read from a headless dump of
the same level after the same wait (each visible sprite's place and drawn
size, in window pixels, and whether its picture is opaque), and the bare
program draws that many quads of those sizes and places at 60 frames a
second. Each runs WARM seconds, then CPU (user + system, from
/proc/PID/stat) is counted over SECONDS; the medians of RUNS are printed.

usage: level_cpu.py BINARY [--runs 5] [--seconds 10] [--renderer opengl|software]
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
        return (cpu_seconds(p.pid) - a) / (time.monotonic() - t) * 100.0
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


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--seconds", type=float, default=10)
    ap.add_argument("--warm", type=float, default=4)
    ap.add_argument("--renderer", choices=["opengl", "software"], default="opengl")
    args = ap.parse_args()
    work = tempfile.mkdtemp(prefix="sl-cpu-")
    raw = os.path.join(work, "raw_sdl_sprites")
    flags = subprocess.check_output(["pkg-config", "--cflags", "--libs", "sdl2"], text=True).split()
    subprocess.check_call(["cc", "-O2", os.path.join(HERE, "raw_sdl_sprites.c"), "-o", raw] + flags)
    rows = quads(args.binary, 1, 1, args.warm, work)
    listing = os.path.join(work, "quads.txt")
    with open(listing, "w") as f:
        for r in rows:
            f.write("%.1f %.1f %.1f %.1f %d\n" % r)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    if args.renderer == "software":
        env["SDL_RENDER_DRIVER"] = "software"
        env["SL_SOFTWARE"] = "1"
    game, bare = [], []
    for run in range(args.runs):
        data = os.path.join(work, f"d{run}")
        os.makedirs(data, exist_ok=True)
        subprocess.run([args.binary, "--headless", "--script", "-", "--data-dir", data],
                       input="set LevelStart_1_1 int 2\nquit\n", capture_output=True, text=True)
        game.append(measure([args.binary, "--window", "450x800", "--data-dir", data,
                             "--scene", "level", "1", "1"], env, args.warm, args.seconds))
        bare.append(measure([raw, listing, "450", "800"], env, args.warm, args.seconds))
    g, b = statistics.median(game), statistics.median(bare)
    print(f"| {args.renderer}, {len(rows)} sprites, median of {args.runs} | CPU of one core |")
    print("| --- | --- |")
    print(f"| level 1-1 in the game's window | {g:.1f} % |")
    print(f"| bare SDL, the same quads | {b:.1f} % |")
    print(f"| ratio | {g / b if b else float('nan'):.2f}x |")


if __name__ == "__main__":
    sys.exit(main())
