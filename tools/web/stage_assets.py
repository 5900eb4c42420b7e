#!/usr/bin/env python3
"""Stages the game's assets for the web page: the tree as the game reads it,
without what only the desktop install uses, and its TrueType fonts cut down to
the characters the game's texts use.

    stage_assets.py ASSETS SOURCES... --out DIR

The characters come from every string of the text tables (plist/, the version
file) and from the string literals of the given C++ source folders (texts the
code draws itself: numbers, captions, messages). It fails, naming the texts, if
a character has a glyph in none of the fonts that would draw it: the Chinese
font first, then the fallback, as the labels look them up.
"""
import argparse
import os
import re
import shutil
import sys
import xml.etree.ElementTree as ET

from fontTools import subset
from fontTools.ttLib import TTFont

# The label's lookup order for TrueType text (game_identity.cpp's fallbacks).
FALLBACK_CHAIN = ["fonts/fzFont.ttf", "fonts/DejaVuSans.ttf"]
# Only the desktop install reads these (the window and menu icons).
DESKTOP_ONLY = ["desktop/icons"]
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def table_texts(assets):
    """(where, text) for every string of the plist tables and the version file."""
    for root, _, files in os.walk(assets):
        for name in sorted(files):
            if not (name.endswith(".plist") or name.endswith(".xml")):
                continue
            path = os.path.join(root, name)
            try:
                tree = ET.parse(path)
            except ET.ParseError as e:
                sys.exit(f"stage_assets: cannot read {path}: {e}")
            for el in tree.iter():
                if el.tag in ("string", "key") and el.text:
                    yield os.path.relpath(path, assets), el.text


def literal_texts(folder):
    for root, _, files in os.walk(folder):
        for name in sorted(files):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(root, name)
            with open(path, encoding="utf-8") as f:
                for m in LITERAL.finditer(f.read()):
                    text = m.group(1)
                    # Escapes stand for ASCII; the printable range is always kept.
                    yield path, re.sub(r"\\.", "", text)


def cmap(path):
    font = TTFont(path, lazy=True)
    return set(font.getBestCmap().keys())


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("assets")
    ap.add_argument("sources", nargs="*")
    ap.add_argument("--out", required=True)
    args = ap.parse_args()

    needed = {}  # code point -> first text that uses it
    for where, text in table_texts(args.assets):
        for ch in text:
            needed.setdefault(ord(ch), where)
    for folder in args.sources:
        for where, text in literal_texts(folder):
            for ch in text:
                if ord(ch) > 0x7E:
                    needed.setdefault(ord(ch), where)
    for cp in range(0x20, 0x7F):
        needed.setdefault(cp, "printable ASCII")
    for cp in (0x09, 0x0A, 0x0D):
        needed.pop(cp, None)

    chain = [os.path.join(args.assets, f) for f in FALLBACK_CHAIN]
    covered = set()
    for f in chain:
        covered |= cmap(f)
    missing = sorted(cp for cp in needed if cp not in covered)
    if missing:
        for cp in missing[:40]:
            print(f"stage_assets: U+{cp:04X} {chr(cp)!r} in {needed[cp]} has no glyph in "
                  f"{' or '.join(FALLBACK_CHAIN)}", file=sys.stderr)
        sys.exit(f"stage_assets: {len(missing)} characters without a glyph")

    out = args.out
    tmp = out + ".tmp"
    shutil.rmtree(tmp, ignore_errors=True)
    skip = [os.path.join(args.assets, d) for d in DESKTOP_ONLY]
    shutil.copytree(args.assets, tmp,
                    ignore=lambda d, names: [n for n in names if os.path.join(d, n) in skip])
    options = subset.Options()
    options.name_IDs = ["*"]       # keep the names and the licence text
    options.name_languages = ["*"]
    options.notdef_outline = True
    codes = sorted(needed)
    for root, _, files in os.walk(tmp):
        for name in files:
            if not name.lower().endswith(".ttf"):
                continue
            path = os.path.join(root, name)
            font = TTFont(path)
            have = set(font.getBestCmap().keys())
            sub = subset.Subsetter(options)
            sub.populate(unicodes=[c for c in codes if c in have])
            sub.subset(font)
            font.save(path)
    shutil.rmtree(out, ignore_errors=True)
    os.rename(tmp, out)
    print(f"stage_assets: {len(needed)} characters; fonts cut to them in {out}")


if __name__ == "__main__":
    main()
