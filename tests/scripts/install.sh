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
python3 - "$P/share/metainfo/$APP_ID.metainfo.xml" "$ROOT" <<'PY' || fail "the AppStream file lacks a translation or a screenshot"
import os, sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
lang = "{http://www.w3.org/XML/1998/namespace}lang"
assert [n.text for n in root.findall("name") if n.get(lang) == "zh_CN"] == ["蛇之军团"]
assert any(n.get(lang) == "zh_CN" for n in root.findall("summary"))
images = [i.text for i in root.iter("image")]
assert images, "no screenshots"
for url in images:  # each one a picture shipped in the tree
    assert os.path.isfile(os.path.join(sys.argv[2], url.split("/main/", 1)[1])), url
assert root.find("releases/release").get("date") != "2026-01-01"
PY
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$P/share/metainfo/$APP_ID.metainfo.xml" >"$T/as.txt" ||
        fail "appstreamcli validate: $(cat "$T/as.txt")"
fi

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
