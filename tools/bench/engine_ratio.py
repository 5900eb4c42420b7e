#!/usr/bin/env python3
"""How the engine frame grows with the sprite count: interleaved runs, medians, ratios.

Runs BM_EngineFrameWithoutDrawing (or --filter) of one or more sl_bench binaries at
100, 1,000 and 10,000 sprites, the binaries taking turns run by run, so a change of the
machine's load falls on all of them alike. Prints, per binary and size, the median CPU
time (min-max) and ns per sprite, then the 10,000 / 1,000 ratio three ways: of the
medians, of the minima and the median of the per-run ratios. The load average is
printed before and after, since the 10,000-sprite case runs from the L3 other
programs share. Pin it to a core: `taskset -c N tools/bench/engine_ratio.py BIN...`.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys

SIZES = (100, 1000, 10000)


def run_once(binary, bench, min_time):
    pattern = f"^{bench}/({'|'.join(str(s) for s in SIZES)})$"
    out = subprocess.run([binary, f"--benchmark_filter={pattern}",
                          f"--benchmark_min_time={min_time}", "--benchmark_format=json"],
                         capture_output=True, text=True, check=True).stdout
    times = {}
    for bm in json.loads(out)["benchmarks"]:
        times[int(bm["name"].split("/")[1])] = bm["cpu_time"] * {"ns": 1, "us": 1e3, "ms": 1e6}[
            bm["time_unit"]]
    missing = [s for s in SIZES if s not in times]
    if missing:
        sys.exit(f"{binary}: no {bench} for {missing}")
    return times


def load():
    return " ".join(f"{x:.1f}" for x in os.getloadavg())


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("binaries", nargs="+", help="sl_bench binaries to compare")
    ap.add_argument("--runs", type=int, default=9)
    ap.add_argument("--min-time", type=float, default=0.5, help="seconds per size and run")
    ap.add_argument("--filter", default="BM_EngineFrameWithoutDrawing")
    ap.add_argument("--quick", action="store_true", help="one short run (CI)")
    args = ap.parse_args()
    if args.quick:
        args.runs, args.min_time = 1, 0.01
    print(f"load before: {load()}", flush=True)
    res = {b: {s: [] for s in SIZES} for b in args.binaries}
    for _ in range(args.runs):
        for b in args.binaries:
            for s, t in run_once(b, args.filter, args.min_time).items():
                res[b][s].append(t)
    print(f"load after: {load()}; {args.runs} runs of {args.min_time} s a size, CPU time")
    for b in args.binaries:
        r = res[b]
        print(b)
        for s in SIZES:
            med = statistics.median(r[s])
            print(f"  {s:>6}: {med / 1e3:9.1f} us ({min(r[s]) / 1e3:.1f}-{max(r[s]) / 1e3:.1f})"
                  f"  {med / s:6.1f} ns a sprite")
        per_run = [z / a for a, z in zip(r[1000], r[10000])]
        print(f"  10k/1k: {statistics.median(r[10000]) / statistics.median(r[1000]):.2f} of medians,"
              f" {min(r[10000]) / min(r[1000]):.2f} of minima,"
              f" {statistics.median(per_run):.2f} median of per-run ratios")


if __name__ == "__main__":
    main()
