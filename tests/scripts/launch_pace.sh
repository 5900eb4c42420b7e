#!/usr/bin/env bash
# The launch's first frames are the same whenever the script's lines arrive: read
# from a file at once, or through a pipe whose first line comes a second late
# (the loaders have long finished by then). Each frame's dump and the loading
# screen's shot must match byte for byte.
set -euo pipefail
BIN="$1"
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT

# Frame by frame over the loading screen's end and into the menu's fade.
{
    echo "set Res1_Game1 int 500"
    for _ in 1 2 3 4 5 6; do
        echo "wait 0.0167"
        echo "dump -"
    done
    echo "wait 0.4"
    echo "dump -"
    echo "shot SHOT"
    echo "quit"
} >"$T/play.txt"

play() {  # name, then how the lines are fed
    local name="$1"
    shift
    sed "s#SHOT#$T/$name.png#" "$T/play.txt" >"$T/$name.txt"
    "$@" "$T/$name.txt" "$T/$name" >"$T/$name.out" 2>"$T/$name.err" || {
        cat "$T/$name.err" >&2
        echo "launch_pace: the $name run failed" >&2
        exit 1
    }
    grep '^{' "$T/$name.out" >"$T/$name.json"
}
from_file() { "$BIN" --headless --script "$1" --data-dir "$2"; }
late_pipe() { (sleep 1; cat "$1") | "$BIN" --headless --script - --data-dir "$2"; }

# A file is read before the loaders get far; several runs, as the race was not always lost.
for n in 1 2 3; do play "file$n" from_file; done
play late late_pipe

[ "$(wc -l <"$T/late.json")" = 7 ] || { echo "launch_pace: not every dump answered" >&2; exit 1; }
for n in 1 2 3; do
    cmp -s "$T/file$n.json" "$T/late.json" || {
        diff <(tr ',' '\n' <"$T/file$n.json") <(tr ',' '\n' <"$T/late.json") | head -20 >&2 || true
        echo "launch_pace: the dumps of file run $n differ from the late one" >&2
        exit 1
    }
    cmp "$T/file$n.png" "$T/late.png" >&2 || {
        echo "launch_pace: the loading shot of file run $n differs from the late one" >&2
        exit 1
    }
done
echo "launch_pace: ok"
