#!/usr/bin/env bash
# Plays one scripted level run and checks its screenshots: run.sh MODE BIN ROOT
set -euo pipefail
MODE="$1"
BIN="$2"
ROOT="$3"
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT
# SL_SHOT_DIR keeps the screenshots for a look.
SHOTS="${SL_SHOT_DIR:-$T}"
mkdir -p "$SHOTS"
python3 "$ROOT/tests/scripts/level_data/play.py" "$BIN" "$T/data" "$SHOTS" "$MODE"
for png in "$SHOTS"/level_*.png; do
    python3 "$ROOT/tests/scripts/png_check.py" "$png" 450 800 >/dev/null
done
