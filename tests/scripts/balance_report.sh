#!/usr/bin/env bash
# The balance report runs end to end on a few levels and writes its table.
set -euo pipefail
bin="$1"; src="$2"
py=python3; [ -x /usr/bin/python3 ] && py=/usr/bin/python3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$py" "$src/tools/balance.py" --binary "$bin" --levels 1:1-2,1:12 --seeds 2 \
    --profiles none,full --plot '' --out "$out/balance.md" --json "$out/runs.json"
grep -q '^| 1 | 2/2' "$out/balance.md" || { echo "level 1 row missing or lost"; cat "$out/balance.md"; exit 1; }
grep -q '^| 12 (boss) |' "$out/balance.md" || { echo "boss row missing"; exit 1; }
"$py" - "$out/runs.json" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))
assert len(runs) == 3 * 2 * 2, len(runs)
for r in runs:
    assert r["ended"], r
    assert r["won"] == (r["cause"] is None), r
    assert len(r["missions"]) == 4, r
print("balance report: %d runs checked" % len(runs))
PY
