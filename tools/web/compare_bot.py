#!/usr/bin/env python3
"""Plays a table of levels and seeds with the reference bot in the native
binary and in the WebAssembly one under node, and checks that both print the
same JSON line (the same game to the last tap); then the node build replays
each native recording, checking the game against its digests as it goes.

    compare_bot.py --native build/release/serpent-legion --node build/web-cmake/serpent-legion.js
"""
import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from cpus import usable_cpus  # noqa: E402

# (topic, level, seed, skills): each topic, the first stage's boss, later stages.
CASES = [
    (1, 1, 0, "0,0,0,0"),
    (1, 5, 1, "0,0,0,0"),
    (1, 12, 3, "10,10,10,10"),
    (2, 7, 2, "10,10,10,10"),
    (2, 24, 4, "10,10,10,10"),
    (3, 13, 5, "20,20,20,20"),
    (4, 30, 6, "20,20,20,20"),
    (5, 48, 7, "20,20,20,20"),
]


ENV = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")


def play(cmd, case, record=None):
    topic, level, seed, skills = case
    with tempfile.TemporaryDirectory() as data:
        args = cmd + ["--headless", "--data-dir", data, "--autoplay", str(seed), "--skills", skills,
                      "--scene", "level", str(topic), str(level)]
        if record:
            args += ["--record", record]
        r = subprocess.run(args, capture_output=True, text=True, timeout=600, env=ENV)
    lines = [l for l in r.stdout.splitlines() if l.startswith("{")]
    if r.returncode != 0 or len(lines) != 1:
        return f"exit {r.returncode}, stdout {r.stdout[-300:]!r}, stderr {r.stderr[-300:]!r}"
    return lines[0]


def replay(cmd, recording):
    with tempfile.TemporaryDirectory() as data:
        r = subprocess.run(cmd + ["--headless", "--data-dir", data, "--replay", recording],
                           capture_output=True, text=True, timeout=600, env=ENV)
    return r.returncode == 0, (r.stdout + r.stderr).strip()[-300:]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--native", required=True)
    ap.add_argument("--node", required=True)
    ap.add_argument("--jobs", type=int, default=min(4, usable_cpus()))
    args = ap.parse_args()
    native = [args.native]
    node = ["node", "--no-experimental-fetch", "--stack-size=4096", args.node]
    passed = failed = 0
    keep = tempfile.TemporaryDirectory()
    recs = [os.path.join(keep.name, "run%d.json" % i) for i in range(len(CASES))]
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        runs = [(c, pool.submit(play, native, c, r), pool.submit(play, node, c))
                for c, r in zip(CASES, recs)]
        for case, a, b in runs:
            x, y = a.result(), b.result()
            name = "level %d-%d seed %d skills %s" % case
            if x == y and x.startswith("{"):
                passed += 1
                print(f"compare_bot: same  {name}")
            else:
                failed += 1
                print(f"compare_bot: DIFFERS {name}\n  native: {x}\n  node:   {y}")
        replays = [(c, pool.submit(replay, node, r)) for c, r in zip(CASES, recs) if os.path.exists(r)]
        for case, f in replays:
            ok, out = f.result()
            name = "level %d-%d seed %d skills %s" % case
            if ok:
                passed += 1
                print(f"compare_bot: node replays the native recording of {name}")
            else:
                failed += 1
                print(f"compare_bot: REPLAY DIFFERS {name}: {out}")
    keep.cleanup()
    print(f"compare_bot: {passed} passed, {failed} failed")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
