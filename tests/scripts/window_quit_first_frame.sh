#!/usr/bin/env bash
# A window closed before its first frame still stores what it wrote: a new
# save's language and, at exit, the window's size. Exits 77 (skipped) without Xvfb.
set -uo pipefail
BIN="$1"
command -v Xvfb >/dev/null || { echo "skipped: Xvfb is not installed (./dev test installs it)"; exit 77; }
T="$(mktemp -d)"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$T/display" >/dev/null 2>&1 &
X=$!
trap 'kill $X 2>/dev/null; wait $X 2>/dev/null; rm -rf "$T"' EXIT
for _ in $(seq 200); do [ -s "$T/display" ] && break; sleep 0.05; done
[ -s "$T/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
printf 'quit\n' >"$T/quit.txt"
printf 'dump %s\n' "$T/d.json" >"$T/dump.txt"
for size in 450x800 500x700; do
    # The X11 libraries leave a few allocations at exit.
    # A Chinese desktop's language, which the dump's own start would not choose.
    DISPLAY=":$(head -n1 "$T/display")" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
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
