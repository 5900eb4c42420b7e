#!/usr/bin/env bash
# --help, --version, bad options and --window sizes give their texts and exit codes; the first
# run takes its language from the system's locale and a stored choice wins afterwards.
set -uo pipefail
BIN="$1"
ROOT="$2"
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT
fail() { echo "command_line: $*" >&2; exit 1; }

"$BIN" --help >"$T/help.txt" 2>&1 || fail "--help exited with $?"
for option in --window --fullscreen --headless --script --data-dir --scene --verbose --version --help; do
    [ "$(grep -c -- "^  $option" "$T/help.txt")" -eq 1 ] || fail "--help does not list $option on a line of its own"
done

version="$(python3 -c 'import plistlib,sys; print(plistlib.load(open(sys.argv[1],"rb"))[0]["ver"])' "$ROOT/assets/ChineseWords.xml")"
out="$("$BIN" --version)" || fail "--version exited with $?"
[ "$(printf '%s\n' "$out" | head -n 1)" = "$version" ] || fail "--version printed '$out', the menu shows '$version'"
grep -Eq '^commit [0-9a-f]{7,}|^commit unknown$' <<<"$out" || fail "--version names no commit: '$out'"
grep -Eq '^build .+' <<<"$out" || fail "--version names no build type: '$out'"
grep -Eq '^SDL [0-9]+\.[0-9]+\.[0-9]+ \(built with [0-9.]+\)$' <<<"$out" || fail "--version names no SDL: '$out'"
# A size past the largest surface says it is too large and gives the limit.
err="$("$BIN" --headless --window 99999x99999 2>&1 >/dev/null)" && fail "--window 99999x99999 was taken"
grep -q "is larger than the largest surface" <<<"$err" || fail "--window 99999x99999 said: $err"
# Every option's text starts in one column (a long option has it on the next line).
"$BIN" --help | python3 -c '
import sys
for line in sys.stdin:
    line = line.rstrip("\n")
    alone = "  " not in line[4:]  # a long option, its text on the next line
    if line.startswith("  --") and not alone and (line[18] != " " or line[19] == " "):
        sys.exit("--help row out of column: " + line)
' || fail "--help rows are out of column"

expect_usage_error() {
    local mention="$1"
    shift
    "$BIN" "$@" >"$T/out.txt" 2>"$T/err.txt"
    local status=$?
    [ $status -eq 2 ] || fail "'$*' exited with $status, not 2"
    grep -qF -- "$mention" "$T/err.txt" || fail "'$*' did not name $mention: $(cat "$T/err.txt")"
    grep -q "^usage:" "$T/err.txt" || fail "'$*' printed no usage"
    [ ! -s "$T/out.txt" ] || fail "'$*' wrote to standard output"
}
expect_usage_error --frobnicate --frobnicate
expect_usage_error --window --window
expect_usage_error --window --window big
expect_usage_error 240x320 --window 200x300
expect_usage_error --window --window 450x100000
expect_usage_error --script --headless --script

# First run: the system's language; later the stored choice stays.
lang_run() {
    env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG="$1" \
        "$BIN" --headless --script - --data-dir "$2" <<<$'dump -\nquit' 2>/dev/null |
        python3 -c 'import json,sys; print(json.loads(sys.stdin.readline())["store"].get("isEng"))'
}
[ "$(lang_run zh_CN.UTF-8 "$T/zh")" = "False" ] || fail "a Chinese system did not start in Chinese"
[ "$(lang_run en_US.UTF-8 "$T/en")" = "True" ] || fail "an English system did not start in English"
[ "$(lang_run C "$T/c")" = "True" ] || fail "the C locale did not start in English"
"$BIN" --headless --script - --data-dir "$T/en" <<<$'set isEng bool false\nquit' 2>/dev/null
[ "$(lang_run en_US.UTF-8 "$T/en")" = "False" ] || fail "the stored language was overwritten"
echo "command_line: ok"
