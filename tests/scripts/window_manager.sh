#!/usr/bin/env bash
# Under openbox the window keeps its client place through fullscreen round trips and a restart.
set -uo pipefail
BIN="$1"
ROOT="$2"
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT
python3 "$ROOT/tests/scripts/window_manager.py" "$BIN" "$T"
status=$?
[ $status -ne 0 ] && [ $status -ne 77 ] && tail -n 20 "$T/game.txt" >&2
exit $status
