#!/usr/bin/env bash
# The real binary where a demanding machine hurts it: a data folder it cannot use, a second copy
# on one save, a disk that refuses writes, endless script lines, a shot on a full disk, and
# numbers out of range on the command line, in a script and in the store.
set -uo pipefail
BIN="$1"
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT
fail() { echo "store_faults: $*" >&2; exit 1; }

# expect STATUS TEXT [args...] < script: the run ends with STATUS within 60 s and says TEXT.
expect() {
    local want="$1" text="$2"
    shift 2
    timeout 60 "$BIN" "$@" >"$T/out.txt" 2>"$T/err.txt"
    local status=$?
    [ "$status" -eq "$want" ] || fail "'$*' exited with $status, not $want: $(tail -5 "$T/err.txt")"
    [ -z "$text" ] || grep -qF -- "$text" "$T/err.txt" || fail "'$*' did not say '$text': $(tail -5 "$T/err.txt")"
}

# A folder that cannot be made: the game runs with its settings in memory.
long="$T/$(printf 'n%.0s' $(seq 300))"
expect 0 "cannot use the folder" --headless --script - --data-dir "$long" <<<$'wait 0.1\nquit'

# Endless or huge script lines stop at the limit, naming the line.
expect 2 "script line 1: longer than 65536 bytes" --headless --script /dev/zero --data-dir "$T/z"
{ printf 'wait 0.1\necho '; head -c 70000 /dev/zero | tr '\0' x; printf '\n'; } >"$T/long.txt"
expect 2 "script line 2: longer than 65536 bytes" --headless --script "$T/long.txt" --data-dir "$T/z"

# Numbers out of range: a usage error, or read without harm.
expect 2 "--autoplay takes a whole-number SEED" --headless --autoplay 2600000000 --scene level 1 1
expect 2 "--skills needs four levels" --headless --script - --skills 1,2,3,4, </dev/null
expect 0 "" --headless --script - --data-dir "$T/pad" <<<$'pad attach\npad axis leftx 1e-40\nwait 0.1\nquit'
expect 0 "outside 0 to 100" --headless --script - --data-dir "$T/range" \
    <<<$'set levelTime1_1_1_1 int -2147483648\nscene level 1 1\nwait 1\nquit'

# A shot on a full disk fails with the reason.
ln -s /dev/full "$T/full.png"
expect 1 "cannot write the picture" --headless --script - --data-dir "$T/shot" \
    <<<"$(printf 'wait 0.1\nshot %s\nquit' "$T/full.png")"

# A second copy on the same save stops at once, headless, and writes nothing.
mkfifo "$T/feed"
"$BIN" --headless --script - --data-dir "$T/two" <"$T/feed" >"$T/first.txt" 2>/dev/null &
first=$!
exec 3>"$T/feed"
echo $'set Res1_Game1 int 2976\necho ready' >&3
for _ in $(seq 100); do grep -q ready "$T/first.txt" 2>/dev/null && break; sleep 0.1; done
grep -q ready "$T/first.txt" || fail "the first copy did not start"
expect 1 "another copy of the game is using" --headless --script - --data-dir "$T/two" \
    <<<$'set Res1_Game1 int 1\nquit'
echo quit >&3
exec 3>&-
wait $first
stored="$("$BIN" --headless --script - --data-dir "$T/two" <<<$'dump -\nquit' 2>/dev/null |
    python3 -c 'import json,sys; print(json.loads(sys.stdin.readline())["store"].get("Res1_Game1"))')"
[ "$stored" = 2976 ] || fail "the second copy changed the save: Res1_Game1 is $stored"

# A disk that refuses to grow the files (a file size limit): an acknowledgement means stored.
for i in $(seq 400); do
    printf 'set key%03d_%s int %d\necho ack %d\n' "$i" "$(printf 'k%.0s' $(seq 200))" "$i" "$i"
done >"$T/sets.txt"
(
    trap '' XFSZ
    ulimit -f 64
    exec "$BIN" --headless --script "$T/sets.txt" --data-dir "$T/full"
) >"$T/acks.txt" 2>"$T/err.txt"
status=$?
[ "$status" -eq 1 ] || fail "sets on a full disk exited with $status, not 1"
grep -q "not stored" "$T/err.txt" || fail "the refused set was not named: $(tail -3 "$T/err.txt")"
acked="$(grep -c '^ack' "$T/acks.txt")"
[ "$acked" -gt 0 ] && [ "$acked" -lt 400 ] || fail "$acked of 400 sets acknowledged"
"$BIN" --headless --script - --data-dir "$T/full" <<<$'dump -\nquit' 2>/dev/null | python3 -c '
import json, sys
store = json.loads(sys.stdin.readline())["store"]
acked = int(sys.argv[1])
lost = [i for i in range(1, acked + 1) if not any(k.startswith("key%03d_" % i) for k in store)]
sys.exit("acknowledged but lost: %r" % lost[:10] if lost else 0)' "$acked" || fail "acknowledged sets were lost"
echo "store_faults: ok"
