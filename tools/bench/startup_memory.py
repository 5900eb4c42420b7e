#!/usr/bin/env python3
"""Start-up time and memory of the game beside a bare SDL window, in one run.

Method: each program is started RUNS times (default 5) in a window of
450x800 (under the X display given, e.g. Xvfb) and, for the game, also
headless. Times are wall-clock milliseconds from spawning the process to a
line on its standard error: "startup: first frame" (SL_STARTUP_TRACE=1
makes both programs print it), the bare program's "startup: renderer"
(its renderer made: the end of loading is set beside it), "numOfLoadedRes =="
(end of loading) and
"GameMenu: items enabled" (the main menu takes taps). RSS is VmRSS from
/proc/PID/status, sampled after loading, in the menu (2 s after loading)
and in a level reached from the menu as a player would (menu start, topic 1,
its story, the atlas's start) through the script driver in the window, with
the peak (VmHWM) of that run. Game and bare window alternate in each run;
medians (min-max) are printed as a Markdown table. On a busy machine run the
whole tool under one CPU set (taskset -c ...), so both get the same cores.

usage: startup_memory.py BINARY [--runs N] [--renderer opengl|software] [--quick]
--quick: one run, so CI sees the tool work without timing it.
"""
import argparse
import os
import selectors
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
# Menu start, topic 1's start, its introduction story read, the atlas's start.
LEVEL_PATH = ";".join(["tap 360 107", "wait 2.5", "key enter", "wait 1.5"]
                      + ["tap 240 100", "wait 0.7"] * 11
                      + ["wait 2.5", "key enter", "wait 2.5"])


def rss_mb(pid, field="VmRSS"):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1]) / 1024.0
    except OSError:
        pass
    return float("nan")


def build_raw(workdir):
    out = os.path.join(workdir, "raw_sdl_window")
    flags = subprocess.check_output(["pkg-config", "--cflags", "--libs", "sdl2"], text=True).split()
    subprocess.check_call(["cc", "-O2", os.path.join(HERE, "raw_sdl_window.c"), "-o", out] + flags)
    return out


class Watched:
    """A process whose stderr lines are timed from its spawn."""

    def __init__(self, argv, env, stdin=None):
        self.t0 = time.monotonic()
        self.p = subprocess.Popen(argv, env=env, stdin=stdin, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, text=True, bufsize=1)
        self.sel = selectors.DefaultSelector()
        self.sel.register(self.p.stderr, selectors.EVENT_READ)

    def wait_for(self, text, timeout=20.0):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            for _key, _ in self.sel.select(timeout=0.2):
                line = self.p.stderr.readline()
                if not line:
                    return None
                if text in line:
                    return (time.monotonic() - self.t0) * 1000.0
            if self.p.poll() is not None:
                return None
        return None

    def send(self, command):
        self.p.stdin.write(command + "\n")
        self.p.stdin.flush()

    def stop(self):
        self.p.kill()
        self.p.wait()


def median(xs):
    xs = [x for x in xs if x is not None and x == x]
    return statistics.median(xs) if xs else float("nan")


def spread(xs, fmt):
    xs = [x for x in xs if x is not None and x == x]
    if not xs:
        return "missing"
    return f"{fmt % statistics.median(xs)} ({fmt % min(xs)}-{fmt % max(xs)})"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--renderer", choices=["opengl", "software"], default="opengl")
    ap.add_argument("--level-commands", default=LEVEL_PATH,
                    help="semicolon-separated script commands from the menu to a level")
    ap.add_argument("--quick", action="store_true", help="one run")
    args = ap.parse_args()
    if args.quick:
        args.runs = 1
    work = tempfile.mkdtemp(prefix="sl-startup-")
    usage = subprocess.run([args.binary, "--help"], capture_output=True, text=True)
    verbose = ["--verbose"] if "--verbose" in usage.stdout + usage.stderr else []
    raw = build_raw(work)
    env = dict(os.environ, SL_STARTUP_TRACE="1")
    if args.renderer == "software":
        env["SDL_RENDER_DRIVER"] = "software"
        env["SL_SOFTWARE"] = "1"
    rows = {k: [] for k in ["raw_ready", "raw_first", "raw_rss", "win_first", "win_loaded",
                            "win_menu", "rss_loaded", "rss_menu", "rss_level", "peak_level",
                            "hl_loaded", "hl_menu"]}
    for run in range(args.runs):
        w = Watched([raw, "450", "800"], env)
        rows["raw_ready"].append(w.wait_for("startup: renderer"))
        rows["raw_first"].append(w.wait_for("startup: first frame"))
        time.sleep(1.0)
        rows["raw_rss"].append(rss_mb(w.p.pid))
        w.stop()

        data = os.path.join(work, f"win{run}")
        os.makedirs(data, exist_ok=True)
        w = Watched([args.binary, "--window", "450x800", "--data-dir", data] + verbose, env)
        rows["win_first"].append(w.wait_for("startup: first frame"))
        rows["win_loaded"].append(w.wait_for("numOfLoadedRes =="))
        rows["rss_loaded"].append(rss_mb(w.p.pid))
        rows["win_menu"].append(w.wait_for("GameMenu: items enabled", timeout=10))
        time.sleep(2.0)
        rows["rss_menu"].append(rss_mb(w.p.pid))
        w.stop()

        # The level the normal way: loading, menu, then the taps given, in a
        # window driven by the script driver.
        data = os.path.join(work, f"lvl{run}")
        os.makedirs(data, exist_ok=True)
        w = Watched([args.binary, "--window", "450x800", "--data-dir", data, "--script", "-",
                     ] + verbose, env, stdin=subprocess.PIPE)
        w.send("wait 6")
        for command in [c.strip() for c in args.level_commands.split(";") if c.strip()]:
            w.send(command)
        w.send("wait 3")
        w.send("dump -")
        w.p.stdout.readline()
        rows["rss_level"].append(rss_mb(w.p.pid))
        rows["peak_level"].append(rss_mb(w.p.pid, "VmHWM"))
        w.stop()

        data = os.path.join(work, f"hl{run}")
        os.makedirs(data, exist_ok=True)
        w = Watched([args.binary, "--headless", "--script", "-", "--data-dir", data] + verbose,
                    env, stdin=subprocess.PIPE)
        w.send("wait 6")
        rows["hl_loaded"].append(w.wait_for("numOfLoadedRes =="))
        rows["hl_menu"].append(w.wait_for("GameMenu: items enabled", timeout=10))
        w.stop()
    shutil.rmtree(work, ignore_errors=True)

    m = {k: median(v) for k, v in rows.items()}
    missing = [k for k, v in m.items() if v != v]
    ms = lambda k: spread(rows[k], "%.0f") + " ms"
    mb = lambda k: spread(rows[k], "%.1f") + f" MB (+{m[k] - m['raw_rss']:.1f})"
    print(f"| figure ({args.renderer}, median (min-max) of {args.runs}) | value |")
    print("| --- | --- |")
    print(f"| raw SDL renderer ready | {ms('raw_ready')} |")
    print(f"| raw SDL first frame | {ms('raw_first')} |")
    print(f"| game first frame (window) | {ms('win_first')}, {m['win_first'] / m['raw_first']:.2f}x raw |")
    print(f"| game end of loading (window) | {ms('win_loaded')}, {m['win_loaded'] / m['raw_ready']:.2f}x raw renderer ready |")
    print(f"| game menu takes taps (window) | {ms('win_menu')} |")
    print(f"| game end of loading (headless) | {ms('hl_loaded')} |")
    print(f"| game menu takes taps (headless) | {ms('hl_menu')} |")
    print(f"| RSS bare SDL window | {spread(rows['raw_rss'], '%.1f')} MB |")
    print(f"| RSS after loading | {mb('rss_loaded')} |")
    print(f"| RSS in the menu | {mb('rss_menu')} |")
    print(f"| RSS in a level | {mb('rss_level')} |")
    print(f"| peak RSS of the level run | {mb('peak_level')} |")
    if missing:
        print(f"missing figures (the line never came): {', '.join(missing)}", file=sys.stderr)
        return 1
    return 0

if __name__ == "__main__":
    sys.exit(main())
