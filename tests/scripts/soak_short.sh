#!/usr/bin/env bash
# A short soak: two game hours of the bot roaming, with kills and restarts, and nothing found.
set -euo pipefail
bin="$1"; src="$2"
py=python3; [ -x /usr/bin/python3 ] && py=/usr/bin/python3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$py" "$src/tools/soak.py" --binary "$bin" --hours 2 --lanes 4 --chunk 0.5 --kill-within 8 \
    --out "$out/soak.json"
"$py" - "$out/soak.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
assert r["gameHours"] >= 2, r
assert not r["crashes"] and not r["sanitizerFindings"] and not r["storedValuesBackwards"], r
print("soak: %.1f game hours, %d processes, %d killed" % (r["gameHours"], r["processes"], r["kills"]))
PY
