#!/usr/bin/env bash
# Wins topic 1 level 1 by collecting 20 gold, checks the banking and the win board, then Next.
set -euo pipefail
BIN="$1"
ROOT="$2"
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT
# SL_SHOT_DIR keeps the screenshots for a look.
SHOTS="${SL_SHOT_DIR:-$T}"
mkdir -p "$SHOTS"
python3 "$ROOT/tests/scripts/level_data/play.py" "$BIN" "$T/data" "$SHOTS" win
for png in "$SHOTS"/level_*.png; do
    python3 "$ROOT/tests/scripts/png_check.py" "$png" 450 800 >/dev/null
done
