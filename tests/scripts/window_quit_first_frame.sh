#!/usr/bin/env bash
# A window closed before its first frame still stores what it wrote: a new
# save's language and, at exit, the window's size. Exits 77 (skipped) without Xvfb.
set -uo pipefail
BIN="$1"
source "$(dirname "$0")/lib/own_xvfb.sh"
own_xvfb
printf 'quit\n' >"$T/quit.txt"
printf 'dump %s\n' "$T/d.json" >"$T/dump.txt"
for size in 450x800 500x700; do
    # The X11 libraries leave a few allocations at exit.
    # A Chinese desktop's language, which the dump's own start would not choose.
    DISPLAY="$XDISPLAY" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
        LC_ALL=zh_CN.UTF-8 LANG=zh_CN.UTF-8 ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        "$BIN" --window "$size" --data-dir "$T/data" --script "$T/quit.txt" >"$T/out.txt" 2>&1 ||
        { echo "the window run failed" >&2; cat "$T/out.txt" >&2; exit 1; }
    LC_ALL=C LANG=C "$BIN" --headless --data-dir "$T/data" --script "$T/dump.txt" >/dev/null 2>"$T/err.txt" ||
        { echo "the dump failed" >&2; cat "$T/err.txt" >&2; exit 1; }
    # A new save first (the language waits for the first frame there), then a kept one.
    for key in "\"isEng\":false" "\"windowWidth\":${size%x*}" "\"windowHeight\":${size#*x}"; do
        grep -qF "$key" "$T/d.json" || { echo "$size: $key was not stored" >&2; cat "$T/d.json" >&2; exit 1; }
    done
done
echo "window_quit_first_frame: ok"
