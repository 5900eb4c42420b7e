#!/usr/bin/env python3
# The game on a small file system the harness makes and then fills: nothing acknowledged is lost,
# and once space returns the save is consistent.
"""
The harness mounts a small tmpfs (it says so and skips when it cannot mount one)
and puts the data folder on it. Each trial fills the file system while the
game runs (for the bot, all but a little room from the start), then:

  sets   a script of `set`s each followed by `echo ack N` from a pipe: the run
         must stop (status 1, "not stored") at the first set the disk refuses,
         and every acknowledged set must be in the save once space returns;
  bot    the bot plays from the launch while the disk fills up and stays full
         for a few game minutes (levels won, their writes refused), then space returns and
         the run goes on to its end: it must exit 0, say saving works again,
         and leave a consistent save;
  kill   the same, but the bot is killed while the disk is still full.

A consistent save has, below each topic's frontier, every level's finish flag
and rank: a win is stored whole or not at all.

usage: full_disk.py BINARY [--trials N] [--seed S] [--size 3m]
"""
import argparse
import errno
import os
import random
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness_common as hc  # noqa: E402


def fill(mount):
    """Fills the file system to its last byte; returns the filler's path."""
    path = os.path.join(mount, "filler")
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_APPEND, 0o644)
    try:
        for chunk in (1 << 16, 1 << 12, 1 << 9, 1):
            while True:
                try:
                    os.write(fd, b"\0" * chunk)
                except OSError as e:
                    if e.errno != errno.ENOSPC:
                        raise
                    break
    finally:
        os.close(fd)
    return path


def free(path):
    if os.path.exists(path):
        os.remove(path)


def inconsistencies(store):
    bad = []
    for t in range(1, 6):
        frontier = store.get("LevelStart_1_%d" % t, 1)
        for level in range(1, frontier):
            s, l = (level - 1) // 12 + 1, (level - 1) % 12 + 1
            flag = "islevelFinish_Game1_Topic%d_Stage%d_Level%d" % (t, s, l)
            rank = "levelRank1_%d_%d_%d" % (t, s, l)
            if not store.get(flag):
                bad.append("topic %d frontier %d but no %s" % (t, frontier, flag))
            if rank not in store:
                bad.append("topic %d frontier %d but no %s" % (t, frontier, rank))
    return bad


def stored(binary, data):
    status, out, err = hc.run_script(binary, data, "dump -\nquit\n", 30)
    dump = hc.first_dump(out)
    return dump.get("store", {}) if dump else None


def trial_sets(binary, mount, data, rng, stats, problems):
    proc = subprocess.Popen([binary, "--headless", "--script", "-", "--data-dir", data],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            text=True, env=hc.game_env())
    model, acked = {}, {}
    filler = None
    fill_at = rng.randint(20, 200)
    try:
        # Sets acknowledged long after the disk filled were not stored.
        for n in range(fill_at + 300):
            if n == fill_at:
                filler = fill(mount)
            key = "fd_%d_%s" % (rng.randint(0, 300), "k" * rng.randint(0, 200))
            value = rng.randint(0, 2**31 - 1)
            proc.stdin.write("set %s int %d\necho ack %d\n" % (key, value, n))
            proc.stdin.flush()
            line = proc.stdout.readline()
            if not line.startswith("ack"):
                break
            acked[key] = value
    except BrokenPipeError:
        pass
    proc.stdin.close() if not proc.stdin.closed else None
    err = proc.stderr.read()
    status = proc.wait(timeout=30)
    stats["acked"] += len(acked)
    if status != 1 or "not stored" not in err:
        problems.append("sets: status %s, %s" % (status, err.strip().splitlines()[-1:]))
    free(filler or "")
    store = stored(binary, data)
    if store is None:
        problems.append("sets: no start after space returned")
        return
    lost = [k for k, v in acked.items() if store.get(k) != v]
    stats["lost"] += len(lost)
    problems.extend("sets: acknowledged %s lost" % k[:20] for k in lost[:3])


def trial_bot(binary, mount, data, rng, stats, problems, kill):
    # The disk is full but for a little room when the game starts: SQLite
    # reuses its WAL's space, so only a store that still grows meets the wall.
    reserve = os.path.join(mount, "reserve")
    with open(reserve, "wb") as f:
        f.write(b"\0" * rng.randint(40, 300) * 1024)
    filler = fill(mount)
    free(reserve)
    proc = subprocess.Popen([binary, "--headless", "--autoplay", str(rng.randint(0, 10000)),
                             "--hours", "0.25", "--data-dir", data],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                            env=hc.game_env())
    errors = []
    reader = threading.Thread(target=lambda: errors.append(proc.stderr.read()), daemon=True)
    reader.start()
    lines = 0
    full_until = rng.randint(3, 6)
    for line in proc.stdout:
        lines += 1
        if lines == full_until:
            if kill:
                proc.send_signal(signal.SIGKILL)
                break
            free(filler)
    status = proc.wait(timeout=120)
    free(filler)
    reader.join(timeout=30)
    err = "".join(errors)
    if hc.sanitizer_report(err):
        problems.append("bot: sanitizer report")
    if not kill:
        if status != 0:
            problems.append("bot: status %s: %s" % (status, err[-300:]))
        if "cannot store" in err and "can be written again" not in err:
            problems.append("bot: saving did not resume after space returned")
    stats["refused runs"] += "cannot store" in err
    store = stored(binary, data)
    if store is None:
        problems.append("bot: no start after space returned")
        return
    bad = inconsistencies(store)
    stats["inconsistent"] += bool(bad)
    problems.extend(("kill: " if kill else "bot: ") + b for b in bad[:3])


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binary")
    parser.add_argument("--trials", type=int, default=3, help="of each kind")
    parser.add_argument("--seed", type=int, default=int(time.time()))
    parser.add_argument("--size", default="3m")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    with tempfile.TemporaryDirectory(prefix="sl-full-") as mount:
        done = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=" + args.size, "tmpfs", mount],
                              capture_output=True, text=True)
        if done.returncode != 0:
            print("full disk: cannot mount a small file system (%s); skipped" %
                  (done.stderr.strip() or "mount failed"))
            return 0
        try:
            print("full disk: tmpfs of %s, %d trials of each kind, seed %d" %
                  (args.size, args.trials, args.seed))
            stats = {"acked": 0, "lost": 0, "inconsistent": 0, "refused runs": 0}
            problems = []
            trials = 0
            for kind in ("sets", "bot", "kill"):
                for _ in range(args.trials):
                    data = os.path.join(mount, "data-%d" % trials)
                    trials += 1
                    if kind == "sets":
                        trial_sets(args.binary, mount, data, rng, stats, problems)
                    else:
                        trial_bot(args.binary, mount, data, rng, stats, problems, kind == "kill")
                    subprocess.run(["rm", "-rf", data])
        finally:
            # Lazily: a game killed a moment ago may still hold a file there.
            subprocess.run(["umount", "-l", mount])
    for p in problems[:10]:
        print("  " + p)
    hc.print_table("", ["trials", "sets acknowledged", "acknowledged writes lost",
                        "bot runs that met refused writes", "inconsistent after space returned"],
                   [[trials, stats["acked"], stats["lost"], stats["refused runs"],
                     stats["inconsistent"]]])
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
