#!/usr/bin/env bash
# Plays from launch with no start screen, in English then Chinese, and checks every shot.
set -euo pipefail
BIN="$1"
ROOT="$2"
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT
# SL_SHOT_DIR keeps the screenshots for a look.
SHOTS="${SL_SHOT_DIR:-$T}"
mkdir -p "$SHOTS"
python3 "$ROOT/tests/scripts/level_data/launch.py" "$BIN" "$T/data" "$SHOTS"
for png in "$SHOTS"/*.png; do
    python3 "$ROOT/tests/scripts/png_check.py" "$png" 450 800 >/dev/null
done
