#!/usr/bin/env bash
# Another program plays through a pipe: each "dump -" answers with one JSON line at once.
set -euo pipefail
BIN="$1"
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT

coproc GAME { "$BIN" --headless --script - --data-dir "$T" 2>"$T/log.txt"; }
send() { printf '%s\n' "$1" >&"${GAME[1]}"; }
answer() {
    local line
    # The game is still running: the reply must come before its input ends.
    IFS= read -r -t 30 line <&"${GAME[0]}" || { echo "no reply to dump -" >&2; cat "$T/log.txt" >&2; exit 1; }
    printf '%s' "$line"
}

send "dump -"
first="$(answer)"
send "set isEng bool false"
send "set Res1_Game1 int 250"
send "wait 1"
send "dump -"
second="$(answer)"
send "quit"
wait "$GAME_PID" || { echo "serpent-legion exited with $?" >&2; exit 1; }

python3 - "$first" "$second" <<'PY'
import json, sys
first, second = json.loads(sys.argv[1]), json.loads(sys.argv[2])
assert first["time"] == 0, first["time"]
assert abs(second["time"] - 1.0) < 1e-6, second["time"]
assert second["store"]["isEng"] is False
assert second["store"]["Res1_Game1"] == 250
assert second["scene"] is not None
PY
echo "interactive: ok"
