# Sourced by the window tests: an Xvfb screen of the test's own, numbered by the
# server itself (-displayfd), so runs side by side never share one. Sets T (a
# temporary folder, removed at exit with the server) and XDISPLAY (":N").
# Exits 77 (skipped) where Xvfb is not installed.
own_xvfb() {
    command -v Xvfb >/dev/null || { echo "skipped: Xvfb is not installed (./dev test installs it)"; exit 77; }
    T="$(mktemp -d)"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$T/display" >/dev/null 2>&1 &
    XVFB_PID=$!
    trap 'kill $XVFB_PID 2>/dev/null; wait $XVFB_PID 2>/dev/null; rm -rf "$T"' EXIT
    for _ in $(seq 200); do [ -s "$T/display" ] && break; sleep 0.05; done
    [ -s "$T/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
    XDISPLAY=":$(head -n1 "$T/display")"
}
