#!/usr/bin/env bash
# cmake --install into a fresh prefix puts every file in its XDG place; the installed binary,
# started from another folder, finds its own assets and reaches the menu.
set -euo pipefail
BIN="$1"
ROOT="$2"
BUILD="$(dirname "$BIN")"
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT
fail() { echo "install: $*" >&2; exit 1; }

cmake --install "$BUILD" --prefix "$T/prefix" >"$T/install.txt" || fail "cmake --install failed: $(cat "$T/install.txt")"
P="$T/prefix"
APP_ID=io.github.serpent_legion.SerpentLegion
for f in bin/serpent-legion share/serpent-legion/ChineseWords.xml share/serpent-legion/desktop/backdrop.png \
    share/applications/serpent-legion.desktop share/metainfo/$APP_ID.metainfo.xml; do
    [ -e "$P/$f" ] || fail "$f is not installed"
done
for px in 16 24 32 48 64 128 256 512; do
    icon="$P/share/icons/hicolor/${px}x${px}/apps/serpent-legion.png"
    [ -s "$icon" ] || fail "no ${px}px icon"
    python3 "$ROOT/tests/scripts/png_check.py" "$icon" "$px" "$px" >/dev/null || fail "the ${px}px icon is not a ${px}px picture"
done
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$P/share/applications/serpent-legion.desktop" || fail "desktop-file-validate"
fi
grep -qx 'Name\[zh_CN\]=蛇之军团' "$P/share/applications/serpent-legion.desktop" || fail "no Chinese menu name"
grep -q '^Comment\[zh_CN\]=' "$P/share/applications/serpent-legion.desktop" || fail "no Chinese comment"
python3 - "$P/share/metainfo/$APP_ID.metainfo.xml" <<'PY' || fail "the AppStream file lacks a translation or lists screenshots at a guessed address"
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
lang = "{http://www.w3.org/XML/1998/namespace}lang"
assert [n.text for n in root.findall("name") if n.get(lang) == "zh_CN"] == ["蛇之军团"]
assert any(n.get(lang) == "zh_CN" for n in root.findall("summary"))
# Built without SL_SCREENSHOT_BASE: no address made up for the pictures.
assert root.find("screenshots") is None, [i.text for i in root.iter("image")]
assert root.find("releases/release").get("date") != "2026-01-01"
PY
# Told where the tree is published, the file lists the shipped pictures under that address.
BASE=https://example.org/serpent-legion/tree/
cmake -DSOURCE="$ROOT" -DOUT="$T/shots.xml" -DVERSION=1.0 -DBASE="$BASE" -P "$ROOT/cmake/metainfo.cmake" ||
    fail "the AppStream file could not be written with screenshots"
python3 - "$T/shots.xml" "$ROOT" "$BASE" <<'PY' || fail "the AppStream screenshots are not the shipped pictures"
import os, sys, xml.etree.ElementTree as ET
images = [i.text for i in ET.parse(sys.argv[1]).getroot().iter("image")]
assert images, "no screenshots"
for url in images:
    assert url.startswith(sys.argv[3]), url
    assert os.path.isfile(os.path.join(sys.argv[2], url[len(sys.argv[3]):])), url
PY
if cmake -DSOURCE="$ROOT" -DOUT="$T/bad.xml" -DVERSION=1.0 -DBASE=docs/ -P "$ROOT/cmake/metainfo.cmake" \
    >/dev/null 2>&1; then
    fail "a screenshot base that is no web address was taken"
fi
for f in "$P/share/metainfo/$APP_ID.metainfo.xml" "$T/shots.xml"; do
    if command -v appstreamcli >/dev/null; then
        appstreamcli validate --no-net "$f" >"$T/as.txt" || fail "appstreamcli validate $f: $(cat "$T/as.txt")"
    fi
done

# Away from the sources and the build, with no asset variable: its own share/ folder.
mkdir "$T/elsewhere"
cd "$T/elsewhere"
printf 'wait 6\ndump -\nquit\n' |
    env -u SL_ASSETS "$P/bin/serpent-legion" --headless --verbose --script - --data-dir "$T/data" \
        >"$T/menu.json" 2>"$T/log.txt" || fail "the installed binary failed: $(tail -5 "$T/log.txt")"
grep -qxF "assets: $P/share/serpent-legion" "$T/log.txt" || fail "it did not use its own assets: $(grep assets: "$T/log.txt")"
if grep -E "cannot (find|load|read|open)" "$T/log.txt"; then fail "assets were missing"; fi
python3 - "$T/menu.json" <<'PY'
import json, sys
state = json.load(open(sys.argv[1]))
def walk(n):
    yield n
    for c in n["children"]:
        yield from walk(c)
nodes = list(walk(state["scene"]))
menu = any(n["class"] == "GameMenu" or n.get("text") == "GameMenu" for n in nodes)
assert menu, "the installed game did not reach the menu: %s" % sorted({n["class"] for n in nodes})
PY
echo "install: ok"
