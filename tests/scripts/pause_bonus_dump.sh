#!/usr/bin/env bash
# dump - names the pause and bonus screens by class, with their pictures and texts, in both languages.
set -euo pipefail
BIN="$1"
ROOT="$2"
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT

for lang in true false; do
    printf '%s\n' "set isEng bool $lang" "set Res1_Game1 int 5000" "wait 0.1" "set LevelStart_1_1 int 2" "scene level 1 1" \
        "wait 1" "tap 456 829" "wait 1.2" "dump -" "scene bonus" "wait 1" "dump -" "quit" |
        "$BIN" --headless --script - --data-dir "$T/$lang" >"$T/out_$lang.txt" 2>"$T/log_$lang.txt" || {
        echo "serpent-legion failed:" >&2
        cat "$T/log_$lang.txt" >&2
        exit 1
    }
    python3 - "$T/out_$lang.txt" "$lang" <<'PY'
import json, sys
dumps = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")]
english = sys.argv[2] == "true"
assert len(dumps) == 2, len(dumps)

def walk(node):
    yield node
    for child in node["children"]:
        yield from walk(child)

def layer(d, name):
    found = [n for n in walk(d["scene"]) if n["class"] == name]
    assert found, "no %s in %s" % (name, [n["class"] for n in d["scene"]["children"]])
    return found[0]

pause = layer(dumps[0], "PauseAndLevel")
pics = {n.get("picture") for n in walk(pause)}
for p in ("skillLevel/skill_1.png", "skillLevel/skill_4.png", "levelSelect/stageBg.png",
          "eatSnakeImg/res1.png", "eatSnakeImg/res2.png", "skillLevel/btn_jp_1_0.png",
          "skillLevel/levelUpE.png" if english else "skillLevel/levelUp.png",
          "menuButton/continuelastgameen.png" if english else "menuButton/continuelastgamecn.png"):
    assert p in pics, "pause screen lacks %s" % p
texts = [n.get("text") for n in walk(pause) if n.get("text")]
caption = "Segment size: 10" if english else "每节兵数：10"
assert any(t.startswith(caption) for t in texts), texts
assert texts.count("60") == 4, texts  # every skill's first price
assert "5000" in texts, texts  # the resource bar

bonus = layer(dumps[1], "BonusLevelLoading")
pics = [n.get("picture") for n in walk(bonus) if n.get("picture")]
assert any(p.startswith("Bonus/bonus_") for p in pics), pics
assert [n.get("text") for n in walk(bonus) if n.get("text")], "the bonus screen shows no text"
# The outcome is stored at once, on both resources.
assert "Res2_Game1" in dumps[1]["store"], dumps[1]["store"]
PY
done
echo "pause_bonus_dump: ok"
