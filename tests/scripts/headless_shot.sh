#!/usr/bin/env bash
# A headless script jumps, taps, waits, takes screenshots and dumps; the pictures must be real.
set -euo pipefail
BIN="$1"
ROOT="$2"
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT

cat >"$T/play.txt" <<SCRIPT
# The launch runs the loading screen first.
wait 0.25
tap 240 300
wait 0.25
shot $T/loading.png
scene help
wait 1
shot $T/help.png
dump $T/help.json
quit
SCRIPT

"$BIN" --headless --verbose --script "$T/play.txt" --data-dir "$T/data" 2>"$T/log.txt" || {
    echo "serpent-legion failed:" >&2
    cat "$T/log.txt" >&2
    exit 1
}

python3 "$ROOT/tests/scripts/png_check.py" "$T/loading.png" 450 800
python3 "$ROOT/tests/scripts/png_check.py" "$T/help.png" 450 800
[ -s "$T/data/settings.db" ] || { echo "no settings store in --data-dir" >&2; exit 1; }

python3 - "$T/help.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
# 15 + 15 frames of waiting, one frame for the jump, 60 more.
assert abs(d["time"] - 91 / 60) < 1e-6, d["time"]
assert isinstance(d["store"], dict)
scene = d["scene"]
for field in ("class", "tag", "z", "globalZ", "x", "y", "anchorX", "anchorY", "width", "height",
              "scaleX", "scaleY", "rotation", "opacity", "visible", "children"):
    assert field in scene, field
assert scene["children"], "the help scene is empty"
PY
grep -q "numOfRes==" "$T/log.txt" || { echo "the loading screen did not log its requests" >&2; exit 1; }
echo "headless_shot: ok"
