#!/usr/bin/env bash
# --autoplay headless: one level to its end as one JSON line, a short roam, and its usage errors.
set -euo pipefail
bin="$1"
py=python3; [ -x /usr/bin/python3 ] && py=/usr/bin/python3
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

line=$("$bin" --headless --autoplay 4 --scene level 1 1 --data-dir "$data/a" 2>/dev/null)
again=$("$bin" --headless --autoplay 4 --scene level 1 1 --data-dir "$data/b" 2>/dev/null)
[ "$line" = "$again" ] || { echo "seed 4 played two ways:"; echo "$line"; echo "$again"; exit 1; }
"$py" - "$line" <<'PY'
import json, sys
r = json.loads(sys.argv[1])
assert r["seed"] == 4 and r["topic"] == 1 and r["level"] == 1, r
assert r["won"] is True and r["cause"] is None and r["ended"] is True, r
assert r["missions"][1]["target"] == 20 and r["missions"][1]["done"], r
assert 0 < r["timeLeft"] <= 100 and r["gold"] >= 20, r
PY

# The stored profile reaches the level: skill 2 at 20 lays the widest board.
"$bin" --headless --autoplay 1 --skills 0,20,0,0 --scene level 2 3 --data-dir "$data/c" >/dev/null 2>&1
"$py" - "$data/c/settings.db" <<'PY'
import sqlite3, sys
keys = dict(sqlite3.connect(sys.argv[1]).execute("SELECT key, value FROM settings"))
assert keys["item1Level_Game1_Topic2_Skill2"] == 20, keys
assert keys["play_level_num"] == 3, keys
PY

# From the launch the bot plays on at the frontier; roaming, it wanders. Both report each minute.
last=$("$bin" --headless --autoplay 2 --hours 0.05 --data-dir "$data/d" 2>/dev/null | tail -1)
"$py" - "$last" "$data/d/settings.db" <<'PY'
import json, sqlite3, sys
r = json.loads(sys.argv[1])
assert r["gameSeconds"] == 180 and r["won"] >= 3, r
keys = dict(sqlite3.connect(sys.argv[2]).execute("SELECT key, value FROM settings"))
assert 2 <= keys["LevelStart_1_1"] <= r["won"] + 1, (keys, r)
PY
lines=$("$bin" --headless --autoplay 2 --roam --hours 0.05 --data-dir "$data/f" 2>/dev/null | wc -l)
[ "$lines" -eq 3 ] || { echo "a 3-minute roam printed $lines progress lines"; exit 1; }

for bad in "--autoplay 1 --script -" "--headless --autoplay 1 --skills 1,2,3" \
           "--headless --autoplay 1 --skills 0,0,0,21" "--headless --autoplay 1 --hours 0"; do
    set +e
    # shellcheck disable=SC2086
    "$bin" $bad --data-dir "$data/e" >/dev/null 2>&1 </dev/null
    status=$?
    set -e
    [ "$status" -eq 2 ] || { echo "'$bad' exited $status, not 2"; exit 1; }
done
echo "autoplay command line: ok"
