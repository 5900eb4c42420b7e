#!/usr/bin/env bash
# The balance report runs end to end on a few levels and writes its table.
set -euo pipefail
bin="$1"; src="$2"
py=python3; [ -x /usr/bin/python3 ] && py=/usr/bin/python3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# Under a one-CPU mask the default is one job, whatever the machine has.
pin=(); command -v taskset >/dev/null && pin=(taskset -c 0)
"${pin[@]}" "$py" "$src/tools/balance.py" --binary "$bin" --levels 1:1-2,1:12 --seeds 2 \
    --boss-seeds 3 --profiles none,full --plot '' --out "$out/balance.md" --json "$out/runs.json"
has() { grep -q "$1" "$out/balance.md" || { echo "report lacks: $1"; cat "$out/balance.md"; exit 1; }; }
has '^| 1 | 2/2'
has '^| 12 (boss) | [0-9]/3'
# A source tree outside git (an unpacked archive) records no commit.
if git -C "$src" rev-parse HEAD >/dev/null 2>&1; then has '^Made at commit `[0-9a-f]\{12\}`'; fi
has '^| 1 | [0-9]* % / [0-9]* % |'
has '^| 1:12 | 60 | [0-9]/3 won; offered [0-9]* ([0-9]*-[0-9]*); cost 60 |'
if [ ${#pin[@]} -gt 0 ]; then has 'on 1 parallel job\.'; fi
"$py" - "$out/runs.json" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))
assert len(runs) == (2 * 2 + 3) * 2, len(runs)
assert {r["startSecond"] % 2 for r in runs} == {0, 1}, runs
for r in runs:
    assert r["ended"], r
    assert r["won"] == (r["cause"] is None), r
    assert len(r["missions"]) == 4, r
print("balance report: %d runs checked" % len(runs))
PY
