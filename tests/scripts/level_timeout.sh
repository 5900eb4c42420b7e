#!/usr/bin/env bash
# Leaves a level untouched until the time bar runs out: nothing is banked.
set -euo pipefail
BIN="$1"
ROOT="$2"
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT
# SL_SHOT_DIR keeps the screenshots for a look.
SHOTS="${SL_SHOT_DIR:-$T}"
mkdir -p "$SHOTS"
python3 "$ROOT/tests/scripts/level_data/play.py" "$BIN" "$T/data" "$SHOTS" timeout
for png in "$SHOTS"/level_*.png; do
    python3 "$ROOT/tests/scripts/png_check.py" "$png" 450 800 >/dev/null
done
