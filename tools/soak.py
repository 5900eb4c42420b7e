#!/usr/bin/env python3
"""Soak: the bot roams the game for N game hours, killed and restarted at random moments.

Runs `serpent-legion --headless --autoplay SEED --hours H` (build it with sanitizers) in a
few lanes at once, each lane on its own store. A process either runs its chunk of game hours
to a clean exit (so the leak checker runs) or is sent SIGKILL at a random moment, and the
lane starts again on the same store. Reported: crashes, sanitizer findings, RSS growth per
game hour, and every stored value that went backwards (frontier, bests, stars, claimed
boxes, paid seals, bought skills, finish and reward flags).
"""

import argparse
import json
import os
import random
import re
import signal
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from cpus import usable_cpus

SANITIZER = re.compile(r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|"
                       r"SUMMARY: (Address|Undefined|Leak)Sanitizer")
# Values that may only grow, flags that once set stay set, seals that once paid stay open.
GROWING = re.compile(r"^(levelTime|levelRank|Record\d|item1Level_Game\d+_Topic\d+_Skill\d+$)")
STAYS_SET = re.compile(r"^(islevelFinish_|isAddRewardLevel_|isCheckedRewardLevel_|rewardBox_)")
SEAL = re.compile(r"^isTopicSealed_\d+$")
FRONTIER = re.compile(r"^LevelStart_\d+_\d+$")


def read_store(folder):
    path = os.path.join(folder, "settings.db")
    if not os.path.exists(path):
        return {}
    con = sqlite3.connect("file:%s?mode=ro" % path, uri=True, timeout=10)
    try:
        return {k: v for k, v in con.execute("SELECT key, value FROM settings")}
    finally:
        con.close()


def backwards(before, after):
    """(problems, frontier wraps) between two readings of one store."""
    problems, wraps = [], []
    for key, old in before.items():
        new = after.get(key)
        if new is None:
            if GROWING.match(key) or STAYS_SET.match(key) or FRONTIER.match(key):
                problems.append("%s vanished (was %d)" % (key, old))
            continue
        if GROWING.match(key) and new < old:
            problems.append("%s fell from %d to %d" % (key, old, new))
        elif STAYS_SET.match(key) and old and not new:
            problems.append("%s was cleared" % key)
        elif SEAL.match(key) and not old and new:
            problems.append("%s sealed again" % key)
        elif FRONTIER.match(key) and new < old:
            # Winning the 48th level starts the topic's frontier at 1 again, by the rules.
            (wraps if old == 48 and new == 1 else problems).append(
                "%s fell from %d to %d" % (key, old, new))
    return problems, wraps


def rss_kib(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def slope_per_hour(samples):
    """Least-squares RSS growth (KiB per game hour) over (game seconds, KiB) samples."""
    if len(samples) < 3:
        return None
    xs = [s for s, _ in samples]
    ys = [k for _, k in samples]
    mx, my = statistics.fmean(xs), statistics.fmean(ys)
    var = sum((x - mx) ** 2 for x in xs)
    if var == 0:
        return None
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / var * 3600


class Lane:
    def __init__(self, index, args, store):
        self.index = index
        self.args = args
        self.store = store
        self.rand = random.Random(args.seed * 1000 + index)
        self.game_seconds = 0.0
        self.processes = 0
        self.kills = 0
        self.crashes = []
        self.findings = []
        self.problems = []
        self.wraps = []
        self.slopes = []
        self.peak_rss = 0

    def run_one(self, hours):
        seed = self.rand.randrange(1, 1 << 30)
        cmd = [self.args.binary, "--headless", "--autoplay", str(seed), "--roam", "--hours",
               "%.4f" % hours, "--data-dir", self.store]
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy",
                   ASAN_OPTIONS="detect_leaks=1:quarantine_size_mb=16:malloc_context_size=8",
                   UBSAN_OPTIONS="print_stacktrace=1")
        before = read_store(self.store)
        err = tempfile.TemporaryFile()
        proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=err, env=env)
        # Half the processes are killed at a random moment, the rest end by themselves.
        kill_at = None
        if self.rand.random() < self.args.kill_share:
            kill_at = time.monotonic() + self.rand.uniform(0.05, self.args.kill_within)
        progress = {"seconds": 0.0}
        samples = []

        def read_progress():
            for raw in proc.stdout:
                try:
                    progress["seconds"] = float(json.loads(raw)["gameSeconds"])
                except (ValueError, KeyError):
                    pass

        reader = threading.Thread(target=read_progress, daemon=True)
        reader.start()
        killed = False
        while proc.poll() is None:
            kib = rss_kib(proc.pid)
            if kib:
                self.peak_rss = max(self.peak_rss, kib)
                # Past the first game minutes, when the caches have filled.
                if progress["seconds"] >= 300:
                    samples.append((progress["seconds"], kib))
            if kill_at is not None and time.monotonic() >= kill_at:
                proc.send_signal(signal.SIGKILL)
                killed = True
                break
            time.sleep(0.05)
        proc.wait()
        reader.join(timeout=5)
        err.seek(0)
        text = err.read().decode(errors="replace")
        err.close()
        self.processes += 1
        self.game_seconds += progress["seconds"]
        if killed:
            self.kills += 1
        elif proc.returncode != 0:
            tail = "\n".join(text.splitlines()[-15:])
            self.crashes.append("lane %d seed %d exit %d:\n%s" % (self.index, seed,
                                                                  proc.returncode, tail))
        for m in SANITIZER.finditer(text):
            start = text.rfind("\n", 0, m.start()) + 1
            self.findings.append("lane %d seed %d: %s" % (
                self.index, seed, text[start:text.find("\n", m.end())][:300]))
        problems, wraps = backwards(before, read_store(self.store))
        self.problems += ["lane %d seed %d: %s" % (self.index, seed, p) for p in problems]
        self.wraps += wraps
        s = slope_per_hour(samples)
        if s is not None and samples[-1][0] - samples[0][0] >= 900:
            self.slopes.append(s)

    def run(self, hours):
        while self.game_seconds < hours * 3600:
            left = hours - self.game_seconds / 3600
            self.run_one(min(self.args.chunk, max(left, 0.01)))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--binary", required=True, help="serpent-legion, best a sanitizer build")
    ap.add_argument("--hours", type=float, default=2, help="game hours in all (all lanes)")
    ap.add_argument("--lanes", type=int, default=max(1, usable_cpus() // 2))
    ap.add_argument("--chunk", type=float, default=2, help="game hours a process asks for")
    ap.add_argument("--kill-share", type=float, default=0.5,
                    help="share of processes killed at a random moment")
    ap.add_argument("--kill-within", type=float, default=20,
                    help="a kill comes within this many real seconds of the start")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--out", default="", help="also write the report as JSON here")
    args = ap.parse_args()
    if args.hours <= 0 or args.lanes < 1 or args.chunk <= 0:
        ap.error("--hours, --lanes and --chunk must be positive")

    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="sl-soak-") as root:
        lanes = []
        for i in range(args.lanes):
            store = os.path.join(root, "lane%d" % i)
            os.makedirs(store)
            lanes.append(Lane(i, args, store))
        per_lane = args.hours / args.lanes
        threads = [threading.Thread(target=l.run, args=(per_lane,)) for l in lanes]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
    elapsed = time.monotonic() - started

    hours = sum(l.game_seconds for l in lanes) / 3600
    slopes = [s for l in lanes for s in l.slopes]
    report = {
        "gameHours": round(hours, 3),
        "realSeconds": round(elapsed, 1),
        "processes": sum(l.processes for l in lanes),
        "kills": sum(l.kills for l in lanes),
        "crashes": [c for l in lanes for c in l.crashes],
        "sanitizerFindings": [f for l in lanes for f in l.findings],
        "storedValuesBackwards": [p for l in lanes for p in l.problems],
        "frontierWrapsAfterLevel48": len([w for l in lanes for w in l.wraps]),
        "rssGrowthKiBPerGameHour": {
            "processes": len(slopes),
            "median": round(statistics.median(slopes), 1) if slopes else None,
            "max": round(max(slopes), 1) if slopes else None,
        },
        "peakRssKiB": max(l.peak_rss for l in lanes),
    }
    text = json.dumps(report, indent=2)
    print(text)
    if args.out:
        with open(args.out, "w", encoding="utf-8") as f:
            f.write(text + "\n")
    bad = report["crashes"] or report["sanitizerFindings"] or report["storedValuesBackwards"]
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
