#!/usr/bin/env python3
"""Draws every picture and sprite atlas of the game into assets/ and writes the manifest.

Usage: tools/art/generate.py [--only SUBSTRING ...] [--out DIR] [--jobs N]
With no options every registered picture is rebuilt into assets/ and the
manifest is rewritten; files listed in the previous manifest that are no
longer registered are removed. Nothing else in assets/ is touched. Output is
byte-for-byte reproducible.
"""

import argparse
import os
import sys
from multiprocessing import Pool

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, HERE)

from artlib import registry  # noqa: E402
from cpus import usable_cpus  # noqa: E402
import pictures  # noqa: E402,F401  (registers every asset)

# Folders of assets/ that other generators own; nothing in them is touched here.
FOREIGN = ("ResAudio", "fonts", "plist")


def _build(path):
    return path, registry.build(path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--only", action="append", default=[])
    ap.add_argument("--out", default=os.path.join(ROOT, "assets"))
    ap.add_argument("--jobs", type=int, default=min(4, usable_cpus()))
    args = ap.parse_args()

    paths = sorted(registry.ENTRIES)
    full = not args.only
    if not full:
        paths = [p for p in paths if any(o in p for o in args.only)]
    with Pool(args.jobs) as pool:
        results = pool.imap_unordered(_build, paths, chunksize=1)
        for path, data in results:
            dst = os.path.join(args.out, path)
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            old = None
            if os.path.exists(dst):
                with open(dst, "rb") as f:
                    old = f.read()
            if old != data:
                with open(dst, "wb") as f:
                    f.write(data)

    if full and os.path.abspath(args.out) == os.path.join(ROOT, "assets"):
        wanted = set(registry.ENTRIES)
        manifest = os.path.join(HERE, "manifest.txt")
        # Only files this generator wrote before (the last manifest) are ever removed;
        # anything else in assets/ belongs to someone else and is left alone.
        before = set()
        if os.path.exists(manifest):
            with open(manifest, encoding="utf-8") as f:
                before = {ln.strip() for ln in f if ln.strip()}
        for rel in sorted(before - wanted):
            top = rel.split("/")[0]
            dst = os.path.join(args.out, rel)
            if top not in FOREIGN and os.path.isfile(dst):
                os.remove(dst)
                print("generate.py: removed stale " + rel, file=sys.stderr)
        with open(manifest, "w", encoding="utf-8") as f:
            for p in sorted(wanted):
                f.write(p + "\n")
    print("generate.py: %d files" % len(paths), file=sys.stderr)


if __name__ == "__main__":
    main()
