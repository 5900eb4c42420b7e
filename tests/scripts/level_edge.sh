#!/usr/bin/env bash
# Earns some gold, crashes into the board edge: nothing is banked and a tap replays the level.
set -euo pipefail
BIN="$1"
ROOT="$2"
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT
# SL_SHOT_DIR keeps the screenshots for a look.
SHOTS="${SL_SHOT_DIR:-$T}"
mkdir -p "$SHOTS"
python3 "$ROOT/tests/scripts/level_data/play.py" "$BIN" "$T/data" "$SHOTS" edge
for png in "$SHOTS"/level_*.png; do
    python3 "$ROOT/tests/scripts/png_check.py" "$png" 450 800 >/dev/null
done
