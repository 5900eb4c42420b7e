#!/usr/bin/env python3
# Two copies of the game on one data folder: the first keeps every write, the second is refused.
"""
Copy A plays a script from a pipe: rounds of `set`s, each followed by
`echo ack N`. Between rounds copy B starts on the same folder, headless,
as a script that writes other values and as the bot. B must stop at once
with status 1 and say another copy is using the save; A must then have
kept every acknowledged write, and none of B's values may be in the save.

usage: two_copies.py BINARY [--rounds N] [--seed S]
"""
import argparse
import os
import random
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness_common as hc  # noqa: E402

SECOND_COPY_MARK = "another copy of the game is using"


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binary")
    parser.add_argument("--rounds", type=int, default=10)
    parser.add_argument("--seed", type=int, default=int(time.time()))
    args = parser.parse_args()
    rng = random.Random(args.seed)
    print("two copies: %d rounds, seed %d" % (args.rounds, args.seed))
    problems = []
    refused = 0
    tried = 0
    model = {}
    with tempfile.TemporaryDirectory(prefix="sl-two-") as scratch:
        data = os.path.join(scratch, "data")
        first = subprocess.Popen([args.binary, "--headless", "--script", "-", "--data-dir", data],
                                 stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                 stderr=subprocess.DEVNULL, text=True, env=hc.game_env())
        ack = 0
        for r in range(args.rounds):
            sets = []
            for _ in range(rng.randint(5, 30)):
                key = "tc_%d" % rng.randint(0, 40)
                value = rng.randint(0, 2**31 - 1)
                sets.append((key, value))
                first.stdin.write("set %s int %d\necho ack %d\n" % (key, value, ack))
                ack += 1
            first.stdin.flush()
            for _ in sets:
                line = first.stdout.readline()
                if not line.startswith("ack"):
                    problems.append("round %d: the first copy answered %r" % (r, line))
                    break
            model.update(sets)
            # The second copy, as a script writing other values and as the bot.
            second_runs = [
                ([args.binary, "--headless", "--script", "-", "--data-dir", data],
                 "".join("set %s int -1\n" % k for k, _ in sets) + "quit\n"),
                ([args.binary, "--headless", "--autoplay", str(r), "--hours", "0.05", "--data-dir",
                  data], None),
            ]
            for cmd, script in second_runs:
                tried += 1
                try:
                    done = subprocess.run(cmd, input=script, capture_output=True, text=True,
                                          timeout=30, env=hc.game_env(), errors="replace")
                except subprocess.TimeoutExpired:
                    problems.append("round %d: the second copy hung: %s" % (r, cmd[2]))
                    continue
                if done.returncode == 1 and SECOND_COPY_MARK in done.stderr:
                    refused += 1
                else:
                    problems.append("round %d: the second copy (%s) exited %d: %s" %
                                    (r, cmd[2], done.returncode, done.stderr[-300:]))
        first.stdin.write("quit\n")
        first.stdin.close()
        first.wait(timeout=30)
        status, out, err = hc.run_script(args.binary, data, "dump -\nquit\n", 30)
        store = (hc.first_dump(out) or {}).get("store", {})
        lost = [k for k, v in model.items() if store.get(k) != v]
        for k in lost[:5]:
            problems.append("%s is %r, the first copy stored %r" % (k, store.get(k), model[k]))
    for p in problems[:10]:
        print("  " + p)
    hc.print_table("", ["second copies started", "refused", "writes acknowledged", "writes lost"],
                   [[tried, refused, ack, len(lost)]])
    return 1 if problems or lost or refused != tried else 0


if __name__ == "__main__":
    sys.exit(main())
