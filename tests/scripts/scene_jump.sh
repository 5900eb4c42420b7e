#!/usr/bin/env bash
# --scene and the scene command start the real level; a script replays the same every time.
set -euo pipefail
BIN="$1"
ROOT="$2"
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT

# The start screen chosen on the command line, read back through a pipe (it
# goes on stage with the first frame).
printf 'wait 0.1\ndump -\nquit\n' |
    "$BIN" --headless --script - --scene level 2 12 --data-dir "$T/a" >"$T/start.json" 2>"$T/log.txt" || {
    echo "serpent-legion --scene level 2 12 failed:" >&2
    cat "$T/log.txt" >&2
    exit 1
}

cat >"$T/play.txt" <<SCRIPT
scene level 1 1
wait 1.5
tap 240 400
wait 1
shot $T/level.png
dump $T/level.json
quit
SCRIPT
for run in 1 2; do
    "$BIN" --headless --script "$T/play.txt" --data-dir "$T/data$run" 2>"$T/log$run.txt" || {
        echo "serpent-legion failed on run $run:" >&2
        cat "$T/log$run.txt" >&2
        exit 1
    }
    mv "$T/level.json" "$T/level$run.json"
done
cmp -s "$T/level1.json" "$T/level2.json" || { echo "two runs of one script differ" >&2; exit 1; }
python3 "$ROOT/tests/scripts/png_check.py" "$T/level.png" 450 800

python3 - "$T/start.json" "$T/level1.json" <<'PY'
import json, sys
start, level = (json.load(open(p)) for p in sys.argv[1:3])

def classes(node, found):
    found.add(node["class"])
    for child in node["children"]:
        classes(child, found)
    return found

for d, topic, num in ((start, 2, 12), (level, 1, 1)):
    layer = d["scene"]["children"][0]
    assert layer["class"] == "EatSnakeScene", layer["class"]
    assert d["store"]["TopicID"] == topic, d["store"]
    assert d["store"]["play_level_num"] == num, d["store"]
    assert d["store"].get("isFromLevelSel") is False, d["store"]
    assert "SnakeNode" in classes(layer, set()), "no board objects in the level"
assert abs(start["time"] - 0.1) < 1e-6, start["time"]
PY
echo "scene_jump: ok"
