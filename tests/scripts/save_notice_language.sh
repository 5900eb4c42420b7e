#!/usr/bin/env bash
# The real game on a damaged save tells the player in the stored language:
# Chinese when the player chose it, the English text otherwise.
set -euo pipefail
BIN="$1"
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT
fail() { echo "save_notice_language: $*" >&2; exit 1; }

# notice ENG SHOT: a save in that language, damaged by a table of another program,
# then started; prints the loading screen's notice (and takes a shot when SHOT is given).
notice() {
    local dir="$T/$1"
    "$BIN" --headless --script - --data-dir "$dir" <<<"set isEng bool $1"$'\nquit' 2>/dev/null
    python3 -c 'import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); c.execute("CREATE TABLE other(x)"); c.commit()' \
        "$dir/settings.db"
    local shot=""
    [ -z "${2:-}" ] || shot="shot $2"
    "$BIN" --headless --script - --data-dir "$dir" 2>"$T/err.txt" <<<"wait 0.25
$shot
dump $T/$1.json
quit" || fail "the run on a damaged save failed: $(tail -5 "$T/err.txt")"
    [ -e "$dir/settings.db.corrupt-1" ] || fail "the damaged save was not moved aside"
    python3 - "$T/$1.json" <<'PY'
import json, sys
def walk(node):
    if node.get("tag") == 20401:  # LoadingScene::kUnkeptNoticeTag
        print(node["text"])
    for child in node["children"]:
        walk(child)
walk(json.load(open(sys.argv[1]))["scene"])
PY
}

chinese="$(notice false "${SL_NOTICE_SHOT:-}")"
english="$(notice true)"
python3 - "$chinese" "$english" <<'PY' || fail "wrong notices: [$chinese] [$english]"
import re, sys
chinese, english = sys.argv[1], sys.argv[2]
assert re.fullmatch(r"存档已损坏：(\d+)个数值中恢复了(\d+)个；\n旧文件保留为 settings\.db\.corrupt-1", chinese), chinese
assert re.fullmatch(r"Your save was damaged: (\d+) of (\d+) values recovered;\nthe old file is kept as settings\.db\.corrupt-1", english), english
PY
