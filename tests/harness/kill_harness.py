#!/usr/bin/env python3
# Kills the real game with SIGKILL at random moments while it stores settings and plays levels,
# then checks that the next start sees every write reported before the kill.
"""
Each round starts serpent-legion on a script of `set` sequences (every set is
followed by `echo ack N`, so a line on standard output means the set before it
has returned) mixed with level play, kills it after a random delay, and then:

  * copies settings.db and its WAL and runs PRAGMA integrity_check on the copy;
  * starts the game again, which must reach its first screen with no warning
    about a damaged store and show, for every key the harness wrote, the value
    of the last acknowledged set of that key or of a set sent after it.

usage: kill_harness.py BINARY [--kills N] [--jobs J] [--seed S]
"""
import argparse
import concurrent.futures
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness_common as hc  # noqa: E402

ABSENT = object()
OVERWRITTEN_KEYS = ["kh_count_%d" % i for i in range(8)]


def make_script(rng, round_number):
    """Script text and the sets in it, in order: (ack id, key, value)."""
    lines, sets = [], []
    for block in range(60):
        kind = rng.random()
        if kind < 0.65:
            for _ in range(rng.randint(3, 25)):
                if rng.random() < 0.5:
                    key = rng.choice(OVERWRITTEN_KEYS)
                else:
                    key = "kh_r%d_b%d_%d" % (round_number, block, len(sets))
                value = rng.random() < 0.5 if rng.random() < 0.3 else rng.randint(-2**31, 2**31 - 1)
                ack = len(sets)
                sets.append((ack, key, value))
                lines.append("set %s %s" % (key, hc.script_value(value)))
                lines.append("echo ack %d" % ack)
        elif kind < 0.8:
            lines.append("scene level %d %d" % (rng.randint(1, 5), rng.randint(1, 48)))
            lines.append("wait %.2f" % rng.uniform(0.1, 0.5))
            for _ in range(rng.randint(0, 6)):
                lines.append("tap %d %d" % (rng.randint(0, 480), rng.randint(0, 853)))
                lines.append("wait 0.05")
        else:
            lines.append("wait %.2f" % rng.uniform(0.02, 0.3))
    lines.append("quit")
    return "\n".join(lines) + "\n", sets


def allowed_values(model, sets, last_ack):
    """For every key written: the values the next start may show."""
    allowed = {}
    for key in set(model) | {k for _, k, _ in sets}:
        allowed[key] = {("v", model[key]) if key in model else ("absent",)}
    settled = {}
    for ack, key, value in sets:
        if ack <= last_ack:
            settled[key] = value
    for key, value in settled.items():
        allowed[key] = {("v", value)}
    for ack, key, value in sets:
        if ack > last_ack:
            allowed[key].add(("v", value))
    return allowed


def as_token(store, key):
    return ("v", store[key]) if key in store else ("absent",)


class Worker:
    def __init__(self, binary, seed, kills, max_delay, drop_wal=False):
        self.drop_wal = drop_wal
        self.binary = binary
        self.rng = random.Random(seed)
        self.kills = kills
        self.max_delay = max_delay
        self.model = {}
        self.stats = {"kills": 0, "lost": 0, "integrity": 0, "start": 0, "sanitizer": 0,
                      "acked": 0}
        self.problems = []

    def play_and_kill(self, data, round_number):
        script, sets = make_script(self.rng, round_number)
        path = os.path.join(os.path.dirname(data), "script-%d.txt" % round_number)
        with open(path, "w") as f:
            f.write(script)
        err_path = path + ".err"
        acks = []
        with open(err_path, "w") as err:
            proc = subprocess.Popen([self.binary, "--headless", "--script", path, "--data-dir",
                                     data], stdout=subprocess.PIPE, stderr=err, text=True,
                                    env=hc.game_env())

            def read():
                for line in proc.stdout:
                    if line.startswith("ack "):
                        acks.append(int(line.split()[1]))

            reader = threading.Thread(target=read)
            reader.start()
            delay = self.rng.uniform(0.02, self.max_delay)
            try:
                proc.wait(timeout=delay)
            except subprocess.TimeoutExpired:
                proc.send_signal(signal.SIGKILL)
                proc.wait()
            reader.join()
        with open(err_path, errors="replace") as f:
            if hc.sanitizer_report(f.read()):
                self.stats["sanitizer"] += 1
                self.problems.append("sanitizer report in killed run %d" % round_number)
        os.remove(path)
        os.remove(err_path)
        self.stats["kills"] += 1
        self.stats["acked"] += len(acks)
        return sets, (max(acks) if acks else -1)

    def check(self, data, sets, last_ack, round_number):
        db = os.path.join(data, "settings.db")
        if self.drop_wal and os.path.exists(db + "-wal"):
            os.remove(db + "-wal")
            if os.path.exists(db + "-shm"):
                os.remove(db + "-shm")
        result = hc.integrity_of_copy(db)
        if result not in ("ok", "missing"):
            self.stats["integrity"] += 1
            self.problems.append("round %d: integrity check: %s" % (round_number, result))
        status, out, err = hc.run_script(self.binary, data, "wait 0.2\ndump -\nquit\n", 20)
        dump = hc.first_dump(out)
        if status != 0 or dump is None or dump.get("scene") is None or "is damaged" in err:
            self.stats["start"] += 1
            kept = tempfile.mkdtemp(prefix="sl-kill-failure-")
            shutil.copytree(data, os.path.join(kept, "data"))
            with open(os.path.join(kept, "start.err"), "w") as f:
                f.write(err)
            said = [l for l in err.splitlines() if "settings" in l or "serpent-legion" in l]
            self.problems.append("round %d: start status %s, scene %s: %s" %
                                 (round_number, status, dump and dump.get("scene") is not None,
                                  " / ".join(said[-4:]) or err[-500:]) + " (kept in %s)" % kept)
        if hc.sanitizer_report(err):
            self.stats["sanitizer"] += 1
            self.problems.append("round %d: sanitizer report at start" % round_number)
        if dump is None:
            return
        store = dump.get("store", {})
        for key, allowed in allowed_values(self.model, sets, last_ack).items():
            if as_token(store, key) not in allowed:
                self.stats["lost"] += 1
                self.problems.append("round %d: %s is %r, expected one of %r" %
                                     (round_number, key, store.get(key, "absent"), allowed))
        self.model = {k: v for k, v in store.items() if k.startswith("kh_")}

    def run(self):
        with tempfile.TemporaryDirectory(prefix="sl-kill-") as scratch:
            data = os.path.join(scratch, "data")
            for r in range(self.kills):
                sets, last_ack = self.play_and_kill(data, r)
                self.check(data, sets, last_ack, r)
        return self


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binary")
    parser.add_argument("--kills", type=int, default=100)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--seed", type=int, default=int(time.time()))
    parser.add_argument("--max-delay", type=float, default=0.8,
                        help="longest run before the kill, in seconds")
    parser.add_argument("--drop-wal", action="store_true",
                        help="self-test: throw each killed run's WAL away; the harness must "
                        "then report lost writes")
    args = parser.parse_args()
    print("kill harness: %d kills, %d jobs, seed %d" % (args.kills, args.jobs, args.seed))
    share = [args.kills // args.jobs + (1 if i < args.kills % args.jobs else 0)
             for i in range(args.jobs)]
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        workers = list(pool.map(lambda i: Worker(args.binary, args.seed * 1000 + i, share[i],
                                                 args.max_delay, args.drop_wal).run(),
                                    range(args.jobs)))
    total = {k: sum(w.stats[k] for w in workers) for k in workers[0].stats}
    for w in workers:
        for p in w.problems[:5]:
            print("  " + p)
    hc.print_table("", ["kills tried", "writes acknowledged", "lost writes", "integrity failures",
                        "failed starts", "sanitizer reports"],
                   [[total["kills"], total["acked"], total["lost"], total["integrity"],
                     total["start"], total["sanitizer"]]])
    bad = total["lost"] + total["integrity"] + total["start"] + total["sanitizer"]
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
