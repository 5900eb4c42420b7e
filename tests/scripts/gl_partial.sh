#!/usr/bin/env bash
# On a GL window drawn by a rasteriser on the CPU (Xvfb's), a frame redrawn only
# where it changed shows what the whole frame shows: the window test that needs it,
# on an Xvfb screen of its own. Exits 77 (skipped) without Xvfb or such a driver.
set -uo pipefail
BIN="$1"
TESTS="$(dirname "$BIN")/sl_tests"
[ -x "$TESTS" ] || { echo "skipped: no test binary beside $BIN"; exit 77; }
source "$(dirname "$0")/lib/own_xvfb.sh"
own_xvfb
# The X11 and GL driver libraries leave a few allocations at exit.
DISPLAY="$XDISPLAY" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    "$TESTS" --gtest_filter='SdlWindowTest.AFrameRedrawnOnlyWhereItChanged*:SdlWindowTest.AStillScreenResizedIsDrawnAgainAtItsNewSize' >"$T/out.txt" 2>&1
status=$?
tail -n 30 "$T/out.txt"
[ $status -ne 0 ] && exit $status
grep -q "\[  SKIPPED \]" "$T/out.txt" && exit 77
exit 0
