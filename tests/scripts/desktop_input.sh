#!/usr/bin/env bash
# Keys, taps and a simulated pad steer alike; P, Start and focus loss pause the level.
set -euo pipefail
BIN="$1"
ROOT="$2"
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT
python3 "$ROOT/tests/scripts/desktop_input.py" "$BIN" "$T" || {
    tail -n 20 "$T"/*.txt >&2 || true
    exit 1
}
