#!/usr/bin/env bash
# A malformed script line stops the run with exit status 2 and a message naming the line.
set -uo pipefail
BIN="$1"
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT
# No line may reach the default save of whoever runs the tests.
export XDG_DATA_HOME="$T/xdg"

check() {
    local script="$1" number="$2" text="$3"
    printf '%b' "$script" >"$T/bad.txt"
    "$BIN" --headless --script "$T/bad.txt" --data-dir "$T/data" >"$T/out.txt" 2>"$T/err.txt"
    local status=$?
    [ "$status" -eq 2 ] || { echo "status $status for: $text" >&2; cat "$T/err.txt" >&2; exit 1; }
    grep -q "line $number" "$T/err.txt" || { echo "line $number not named" >&2; cat "$T/err.txt" >&2; exit 1; }
    grep -qF "$text" "$T/err.txt" || { echo "text '$text' not shown" >&2; cat "$T/err.txt" >&2; exit 1; }
}

check "wait 0.1\n# a comment\n\nfly 10 20\nquit\n" 4 "fly 10 20"
check "tap 10\n" 1 "tap 10"
check "wait 0.5\nscene nowhere\n" 2 "scene nowhere"
check "set isEng bool maybe\n" 1 "set isEng bool maybe"

# A command after the bad line never runs.
printf 'set Res1_Game1 int 5\nbogus\nset Res2_Game1 int 9\ndump %s\n' "$T/d.json" >"$T/bad.txt"
"$BIN" --headless --script "$T/bad.txt" --data-dir "$T/data2" >/dev/null 2>&1
[ $? -eq 2 ] && [ ! -e "$T/d.json" ] || { echo "commands ran after the bad line" >&2; exit 1; }

# A bad command line is an error too.
"$BIN" --headless >/dev/null 2>&1
[ $? -eq 2 ] || { echo "--headless without --script was accepted" >&2; exit 1; }
"$BIN" --headless --script - --scene level 9 1 </dev/null >/dev/null 2>&1
[ $? -eq 2 ] || { echo "--scene level 9 1 was accepted" >&2; exit 1; }
for args in "--window 450" "--window 0x0" "--frobnicate" "--scene" "--scene menu extra" "--data-dir" \
    "--window 4294967297x800" "--window 99999999999999999999x1" "--window 450x800x2" "--window -450x800" \
    "--window 450x-800" "--window +450x800" "--window 100000x100000" "--window 450x" "--window x800"; do
    # shellcheck disable=SC2086
    "$BIN" --headless --script - $args </dev/null >/dev/null 2>"$T/err.txt"
    status=$?
    [ "$status" -eq 2 ] || { echo "'$args' gave status $status" >&2; exit 1; }
    grep -q "usage:" "$T/err.txt" || { echo "'$args' printed no usage" >&2; exit 1; }
done
# An empty data folder name is refused rather than read as the current folder.
"$BIN" --headless --script - --data-dir "" </dev/null >/dev/null 2>"$T/err.txt"
[ $? -eq 2 ] && grep -q "usage:" "$T/err.txt" || { echo "--data-dir '' was accepted" >&2; exit 1; }
# A dump or shot that cannot be written stops the run with status 1 and the reason.
ln -s /dev/full "$T/full.json"
for line in "dump $T/full.json|No space left" "dump $T/missing/d.json|No such file" \
    "shot $T/missing/s.png|does not exist"; do
    printf '%s\nwait 1\n' "${line%%|*}" >"$T/w.txt"
    "$BIN" --headless --script "$T/w.txt" --data-dir "$T/data3" >/dev/null 2>"$T/err.txt"
    status=$?
    [ "$status" -eq 1 ] && grep -q "${line#*|}" "$T/err.txt" ||
        { echo "'${line%%|*}' gave status $status" >&2; cat "$T/err.txt" >&2; exit 1; }
done
# A folder or a missing file is no script, and the run stops before the save is
# opened: an empty data folder stays empty, a damaged save stays as it is.
mkdir "$T/empty" "$T/damaged"
printf 'not a store' >"$T/damaged/settings.db"
for case in "$T|is a folder" "$T/no-such-script.txt|cannot read the script"; do
    for dir in empty damaged; do
        "$BIN" --headless --script "${case%%|*}" --data-dir "$T/$dir" >/dev/null 2>"$T/err.txt"
        [ $? -eq 2 ] && grep -q "${case#*|}" "$T/err.txt" ||
            { echo "script '${case%%|*}' was not refused" >&2; cat "$T/err.txt" >&2; exit 1; }
    done
    [ -z "$(ls -A "$T/empty")" ] ||
        { echo "a bad script made $(ls -A "$T/empty") in the data folder" >&2; exit 1; }
    [ "$(ls -A "$T/damaged")" = settings.db ] && [ "$(cat "$T/damaged/settings.db")" = "not a store" ] ||
        { echo "a bad script changed a damaged save: $(ls -A "$T/damaged")" >&2; exit 1; }
done
[ ! -e "$T/xdg" ] || { echo "a usage error made the default data folder" >&2; exit 1; }
echo "bad_line: ok"
