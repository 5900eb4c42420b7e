#!/usr/bin/env bash
# On a GL window drawn by a rasteriser on the CPU (Xvfb's), a frame redrawn only
# where it changed shows what the whole frame shows: the window test that needs it,
# on an Xvfb screen of its own. Exits 77 (skipped) without Xvfb or such a driver.
set -uo pipefail
BIN="$1"
TESTS="$(dirname "$BIN")/sl_tests"
command -v Xvfb >/dev/null || { echo "skipped: Xvfb is not installed (./dev test installs it)"; exit 77; }
[ -x "$TESTS" ] || { echo "skipped: no test binary beside $BIN"; exit 77; }
T="$(mktemp -d)"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$T/display" >/dev/null 2>&1 &
X=$!
trap 'kill $X 2>/dev/null; wait $X 2>/dev/null; rm -rf "$T"' EXIT
for _ in $(seq 200); do [ -s "$T/display" ] && break; sleep 0.05; done
[ -s "$T/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
# The X11 and GL driver libraries leave a few allocations at exit.
DISPLAY=":$(head -n1 "$T/display")" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    "$TESTS" --gtest_filter='SdlWindowTest.AFrameRedrawnOnlyWhereItChanged*:SdlWindowTest.AStillScreenResizedIsDrawnAgainAtItsNewSize' >"$T/out.txt" 2>&1
status=$?
tail -n 30 "$T/out.txt"
[ $status -ne 0 ] && exit $status
grep -q "\[  SKIPPED \]" "$T/out.txt" && exit 77
exit 0
