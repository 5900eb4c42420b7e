#!/usr/bin/env python3
"""The determinism table: the same game on every build.

A table of runs (bot levels, the bot from the launch, a roam through menus
and pauses, and a scripted playthrough from the launch with stories, a pause
and a skill bought) is recorded by each of the two builds given. Every
recording is then replayed by both builds in several settings: address-space
layout randomised and fixed (setarch -R), and under another allocator set-up
(glibc's MALLOC_PERTURB_ and the malloc tunables for one arena and no thread
cache). A replay checks the game's state against the recording's digests at
every level end and every 300 frames; the bot's own report must also read the
same in every setting. Prints the table; exit status 1 when a cell differs.

    tools/determinism.py --release BIN --sanitized BIN [--node JS] [--jobs N] [--keep DIR]

With --node, the WebAssembly build's headless node binary (build/web-cmake/
serpent-legion.js of ./dev web) replays every recording and plays the bot too.
"""
import argparse
import concurrent.futures
import json
import os
import platform
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "scripts", "level_data"))

# name, what it covers, the game's arguments (None: the scripted playthrough).
RUNS = [
    ("bot 1-5", "a first-stage level", ["--autoplay", "1", "--scene", "level", "1", "5"]),
    ("bot 2-3 seed 5", "the run the web build once counted differently",
     ["--autoplay", "5", "--scene", "level", "2", "3"]),
    ("bot 3-12 boss", "a boss level with bought skills",
     ["--autoplay", "2", "--skills", "10,10,10,10", "--scene", "level", "3", "12"]),
    ("bot 5-30", "a third-stage level of the last topic",
     ["--autoplay", "9", "--scene", "level", "5", "30"]),
    ("bot from launch", "loading, menus, atlas, levels, results boards",
     ["--autoplay", "4", "--hours", "0.03"]),
    ("roam", "random screens, pauses, the bonus screen, taps anywhere",
     ["--autoplay", "7", "--roam", "--hours", "0.03"]),
    ("playthrough", "the menu path, stories, a pause and a skill bought, a win, Next, "
     "the bonus screen, the language switch", None),
]

# name, which build, a command prefix, extra environment.
OTHER_ALLOCATOR = {"MALLOC_PERTURB_": "165",
                   "GLIBC_TUNABLES": "glibc.malloc.arena_max=1:glibc.malloc.tcache_count=0"}
SETTINGS = [
    ("release", "release", [], {}),
    ("release -R", "release", ["setarch", platform.machine(), "-R"], {}),
    ("release malloc", "release", [], OTHER_ALLOCATOR),
    ("sanitizer", "sanitized", [], {}),
    ("sanitizer -R", "sanitized", ["setarch", platform.machine(), "-R"], {}),
]


def game_env(extra):
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    env.update(extra)
    return env


def record(binary, run, folder, out_path):
    """Makes the recording of one run; returns the bot's report line (or "")."""
    name, _, args = run
    data = tempfile.mkdtemp(dir=folder)
    if args is None:
        from launch import launch  # noqa: E402  (the playthrough of the script tests)
        from play import Game  # noqa: E402
        shots = tempfile.mkdtemp(dir=folder)
        game = Game(binary, data, os.path.join(shots, "log.txt"), ["--record", out_path])
        try:
            launch(game, shots)
        except SystemExit:
            game.proc.kill()
            raise
        game.quit()
        return ""
    result = subprocess.run([binary, "--headless", *args, "--data-dir", data, "--record", out_path],
                            capture_output=True, text=True, env=game_env({}), timeout=600)
    if result.returncode != 0:
        raise RuntimeError("%s: recording exited %d: %s" % (name, result.returncode,
                                                            result.stderr[-800:]))
    return bot_report(result.stdout) if "--scene" in args else ""


def bot_report(stdout):
    lines = [l for l in stdout.splitlines() if l.startswith("{")]
    return lines[-1] if lines else ""


def replay(binary, prefix, env, path):
    result = subprocess.run([*prefix, binary, "--headless", "--replay", path], capture_output=True,
                            text=True, env=game_env(env), timeout=600)
    if result.returncode != 0:
        lines = [l for l in result.stderr.splitlines() if "replay" in l]
        return False, (lines[-1] if lines else "exit %d" % result.returncode)
    summary = json.loads(bot_report(result.stdout))
    return True, "%d frames, %d checks" % (summary["frames"], summary["checks"])


def bot_again(binary, prefix, env, run, folder):
    data = tempfile.mkdtemp(dir=folder)
    result = subprocess.run([*prefix, binary, "--headless", *run[2], "--data-dir", data],
                            capture_output=True, text=True, env=game_env(env), timeout=600)
    return bot_report(result.stdout)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--release", required=True)
    parser.add_argument("--sanitized", required=True)
    parser.add_argument("--node", help="the web build's node binary, replaying as a column of its own")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--keep", help="keep the recordings in this folder")
    opts = parser.parse_args()
    binaries = {"release": os.path.abspath(opts.release), "sanitized": os.path.abspath(opts.sanitized)}
    settings = list(SETTINGS)
    if opts.node:
        settings.append(("web node", "node", ["node", "--no-experimental-fetch", "--stack-size=4096"],
                         {}))
    runners = dict(binaries, node=os.path.abspath(opts.node) if opts.node else "")
    folder = tempfile.mkdtemp(prefix="sl-determinism-")
    started = time.monotonic()
    failures = []
    try:
        with concurrent.futures.ThreadPoolExecutor(opts.jobs) as pool:
            # Every run recorded by both builds.
            made = {}
            for maker in binaries:
                for run in RUNS:
                    path = os.path.join(folder, "%s-%s.replay" % (run[0].replace(" ", "_"), maker))
                    made[(run[0], maker)] = (path, pool.submit(record, binaries[maker], run,
                                                               folder, path))
            reports = {key: future.result() for key, (path, future) in made.items()}
            # Every recording replayed in every setting; the bot's reports read again.
            cells = {}
            for (name, maker), (path, _) in made.items():
                for setting, build, prefix, env in settings:
                    cells[(name, maker, setting)] = pool.submit(replay, runners[build], prefix,
                                                                env, path)
            again = {}
            for run in RUNS:
                if run[2] is None or "--scene" not in run[2]:
                    continue
                for setting, build, prefix, env in settings:
                    again[(run[0], setting)] = pool.submit(bot_again, runners[build], prefix,
                                                           env, run, folder)
            print("| run | recorded by | " + " | ".join(s[0] for s in settings) + " |")
            print("| --- | --- |" + " --- |" * len(settings))
            for run in RUNS:
                for maker in binaries:
                    row = []
                    for setting, *_ in settings:
                        ok, what = cells[(run[0], maker, setting)].result()
                        row.append("same" if ok else "DIFFERS: " + what)
                        if not ok:
                            failures.append("%s recorded by %s, replayed in %s: %s"
                                            % (run[0], maker, setting, what))
                    print("| %s | %s | %s |" % (run[0], maker, " | ".join(row)))
            for (name, setting), future in sorted(again.items()):
                reference = reports[(name, "release")]
                if future.result() != reference:
                    failures.append("the bot's report for %s in %s: %s, not %s"
                                    % (name, setting, future.result(), reference))
            for name in {n for n, _ in again}:
                if reports[(name, "release")] != reports[(name, "sanitized")]:
                    failures.append("the bot's report for %s differs between the builds" % name)
        if opts.keep:
            os.makedirs(opts.keep, exist_ok=True)
            for path, _ in made.values():
                shutil.copy(path, opts.keep)
        sizes = {name: os.path.getsize(path) for (name, maker), (path, _) in made.items()
                 if maker == "release"}
        print("\nrecordings (release): " + ", ".join("%s %d B" % kv for kv in sizes.items()))
        print("%d replays, %d bot reports, %.0f s" % (len(cells), len(again),
                                                      time.monotonic() - started))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    for f in failures:
        print("determinism: " + f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
