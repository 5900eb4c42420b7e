#!/usr/bin/env bash
# Recordings: --record headless (the bot and a script), --replay checks them and names the
# first differing value, bad files and options are refused, and a window's flight recorder
# keeps a run that a SIGSEGV ended, which replays up to there.
set -euo pipefail
bin="$1"
t=$(mktemp -d)
game=""
trap '[ -n "$game" ] && kill -9 "$game" 2>/dev/null; rm -rf "$t"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
fail() { echo "replay.sh: $*" >&2; exit 1; }

# Expects exit status $1 and standard error matching $2 from the rest of the line.
expect() {
    local want="$1" pattern="$2" got=0
    shift 2
    "$@" >"$t/out" 2>"$t/err" || got=$?
    [ "$got" = "$want" ] || { cat "$t/err" >&2; fail "$* exited $got, not $want"; }
    grep -Eq -- "$pattern" "$t/err" || { cat "$t/err" >&2; fail "$*: no \"$pattern\""; }
}

# The bot's level, recorded and played back.
"$bin" --headless --autoplay 3 --scene level 1 4 --data-dir "$t/a" --record "$t/bot.replay" \
    >"$t/bot.json" 2>/dev/null
grep -q '"ended":true' "$t/bot.json" || fail "the bot did not finish its level"
head -1 "$t/bot.replay" | grep -qx "serpent-legion replay 1" || fail "no header"
"$bin" --headless --replay "$t/bot.replay" >"$t/out" 2>"$t/err" || { cat "$t/err"; fail "replay"; }
grep -Eq '^\{"frames":[1-9][0-9]*,"checks":[1-9][0-9]*,"end":"quit"' "$t/out" || fail "$(cat "$t/out")"

# A script's own changes (a stored value, the clock, a screen) are recorded with its input.
cat >"$t/play.txt" <<'EOF'
set Res1_Game1 int 500
clock 1767300000
scene level 1 2
wait 3
tap 240 300
key right
wait 2
focus lost
wait 1
focus gained
key back
wait 2
quit
EOF
"$bin" --headless --script "$t/play.txt" --data-dir "$t/b" --record "$t/script.replay" 2>/dev/null
for line in "set int Res1_Game1 500" "clock 1767300000000000" "scene level 1 2" "k right d" \
    "f lost" "end quit"; do
    grep -q " $line" "$t/script.replay" || fail "the recording has no \"$line\""
done
"$bin" --headless --replay "$t/script.replay" >/dev/null 2>"$t/err" || { cat "$t/err"; fail "script replay"; }

# A seeded start (the menu's weather is its first draw) keeps its seed for the replay.
printf 'wait 2\nquit\n' >"$t/menu.txt"
"$bin" --headless --scene menu --seed 3 --script "$t/menu.txt" --data-dir "$t/m" \
    --record "$t/seed.replay" 2>/dev/null
grep -qx "seed 3" "$t/seed.replay" || fail "the recording has no seed"
"$bin" --headless --replay "$t/seed.replay" >/dev/null 2>"$t/err" || { cat "$t/err"; fail "seeded replay"; }
expect 2 "--replay plays the recording alone" "$bin" --replay "$t/seed.replay" --seed 1

# Other input from the first tap on: the game goes another way, and the replay names where.
awk '!done && / t d 1000 / { $5 = $5 + 80; done = 1 } { print }' "$t/bot.replay" >"$t/other.replay"
expect 1 "replay: frame [0-9]+: [a-z.]+ is .*, the recording has " \
    "$bin" --headless --replay "$t/other.replay"
# A check whose values no longer add up to its digest is damage, not a different game.
sed -E '0,/ c [0-9a-f]{16} /s/ c [0-9a-f]{16} / c 0000000000000000 /' "$t/bot.replay" >"$t/bad.replay"
expect 1 "recording is damaged: its check at frame [0-9]+" "$bin" --headless --replay "$t/bad.replay"

# What is not a recording, and options that do not go together.
printf 'hello\n' >"$t/hello.replay"
expect 2 "line 1: not a recording" "$bin" --headless --replay "$t/hello.replay"
expect 2 "cannot read" "$bin" --headless --replay "$t/missing.replay"
expect 2 "is a folder" "$bin" --headless --replay "$t"
expect 2 "--speed goes with --replay" "$bin" --headless --autoplay 1 --speed 2
expect 2 "--replay plays the recording alone" "$bin" --replay "$t/bot.replay" --script -
expect 2 "--speed needs" "$bin" --replay "$t/bot.replay" --speed 0
expect 1 "--record: cannot write" "$bin" --headless --autoplay 1 --scene level 1 1 \
    --data-dir "$t/c" --record "$t/no/such/folder/x.replay"

# A window keeps its run in the data folder; a SIGSEGV closes it, and it replays to there.
"$bin" --data-dir "$t/w" --scene level 1 3 >"$t/window.log" 2>&1 &
game=$!
for _ in $(seq 100); do
    ls "$t/w/replays/"*.replay >/dev/null 2>&1 && break
    sleep 0.1
done
sleep 2
kill -SEGV "$game"
wait "$game" 2>/dev/null && fail "the game outlived its SIGSEGV"
game=""
rec=$(ls "$t/w/replays/"*.replay)
tail -1 "$rec" | grep -Eq '^[0-9]+ end crash SIGSEGV$' || fail "no end line: $(tail -2 "$rec")"
"$bin" --headless --replay "$rec" >"$t/out" 2>"$t/err" || { cat "$t/err"; fail "crash replay"; }
grep -q '"end":"crash SIGSEGV"' "$t/out" || fail "$(cat "$t/out")"
# Played back in a window too, faster than it was played.
"$bin" --replay "$rec" --speed 8 >"$t/out" 2>"$t/err" || { cat "$t/err"; fail "window replay"; }
grep -q '"end":"crash SIGSEGV"' "$t/out" || fail "$(cat "$t/out")"
echo "replay: ok"
