#!/usr/bin/env bash
# The menu and help screens in a dump: their classes, pictures and texts, in both languages.
set -euo pipefail
BIN="$1"
ROOT="$2"
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT

cat >"$T/play.txt" <<SCRIPT
scene menu
wait 3
dump $T/menu.json
shot $T/menu.png
scene help
wait 1
dump $T/help.json
set isEng bool false
scene help
wait 1
dump $T/help_chn.json
quit
SCRIPT
SL_MAKER_WEB_PAGE=https://example.org/about "$BIN" --headless --script "$T/play.txt" \
    --data-dir "$T/data" 2>"$T/log.txt" || {
    echo "serpent-legion failed:" >&2
    cat "$T/log.txt" >&2
    exit 1
}
python3 "$ROOT/tests/scripts/png_check.py" "$T/menu.png" 450 800

python3 - "$T/menu.json" "$T/help.json" "$T/help_chn.json" <<'PY'
import json, sys
menu, help_eng, help_chn = (json.load(open(p)) for p in sys.argv[1:4])

def walk(node, out):
    out.append(node)
    for child in node["children"]:
        walk(child, out)
    return out

def nodes(d):
    return walk(d["scene"], [])

def pictures(d):
    return {n["picture"] for n in nodes(d) if "picture" in n}

def texts(d):
    return {n["text"] for n in nodes(d) if "text" in n}

def classes(d):
    return {n["class"] for n in nodes(d)}

assert menu["scene"]["children"][0]["class"] == "GameMenu", menu["scene"]["children"][0]["class"]
assert {"TorvinFunc", "MenuItemToggle", "MenuItemImage"} <= classes(menu), classes(menu)
for p in ("gameTitle/titleIMG_Eng.png", "menuButton/fightbegin.png", "menuButton/volumeon.png",
          "menuButton/aboutA.png", "levelSelect/box2/box_1_1.png", "levelSelect/boxlight.png",
          "menuButton/lan_Eng.png", "eatSnakeImg/hero.png"):
    assert p in pictures(menu), p
assert "v1.0" in texts(menu), texts(menu)

for d in (help_eng, help_chn):
    assert d["scene"]["children"][0]["class"] == "GameHelp"
    assert "CardFanzhuan" in classes(d)
    card = next(n for n in nodes(d) if n["class"] == "CardFanzhuan")
    assert {c["picture"] for c in card["children"]} == {"GameHelp/myInfo1.png",
                                                          "GameHelp/myInfo2.png"}
    assert "eatSnakeImg/snakeNodeFiles18.png" in pictures(d)
    assert "https://example.org/about" in texts(d)
assert "Soldier: +10 to your army" in texts(help_eng)
assert "士兵：军队+10" in texts(help_chn)
PY
