# Shared pieces of the store harnesses: running the real binary headless and reading what it says.
import json
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from cpus import usable_cpus  # noqa: E402,F401  (the harnesses' --jobs default)

SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "ERROR: UndefinedBehaviorSanitizer")
MOVED_MARK = "moved it to "


def game_env():
    env = dict(os.environ)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    env.setdefault("SDL_VIDEODRIVER", "dummy")
    # Leaks at a killed or quitting run are not what these harnesses look for.
    env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
    return env


def sanitizer_report(stderr_text):
    return any(mark in stderr_text for mark in SANITIZER_MARKS)


def run_script(binary, data_dir, script, timeout, preexec_fn=None):
    """Runs a whole script; returns (status or None on timeout, stdout, stderr)."""
    try:
        done = subprocess.run([binary, "--headless", "--script", "-", "--data-dir", data_dir],
                              input=script, capture_output=True, text=True, timeout=timeout,
                              env=game_env(), errors="replace", preexec_fn=preexec_fn)
        return done.returncode, done.stdout, done.stderr
    except subprocess.TimeoutExpired as e:
        out = e.stdout.decode(errors="replace") if isinstance(e.stdout, bytes) else (e.stdout or "")
        err = e.stderr.decode(errors="replace") if isinstance(e.stderr, bytes) else (e.stderr or "")
        return None, out, err


def first_dump(stdout_text):
    """The first JSON line of a run's standard output, or None."""
    for line in stdout_text.splitlines():
        if line.startswith("{"):
            try:
                return json.loads(line)
            except ValueError:
                return None
    return None


def integrity_of_copy(db_path):
    """PRAGMA integrity_check on a copy of the file and its WAL, so the original stays as the
    game will find it; "ok", "missing" or the first problem."""
    if not os.path.exists(db_path):
        return "missing"
    with tempfile.TemporaryDirectory() as scratch:
        copy = os.path.join(scratch, "settings.db")
        shutil.copyfile(db_path, copy)
        if os.path.exists(db_path + "-wal"):
            shutil.copyfile(db_path + "-wal", copy + "-wal")
        try:
            con = sqlite3.connect(copy)
            row = con.execute("PRAGMA integrity_check").fetchone()
            con.close()
            return row[0]
        except sqlite3.DatabaseError as e:
            return str(e)


def script_value(value):
    if isinstance(value, bool):
        return "bool " + ("true" if value else "false")
    return "int %d" % value


def print_table(title, header, rows):
    print(title)
    widths = [max(len(str(x)) for x in col) for col in zip(header, *rows)]
    line = lambda cells: "| " + " | ".join(str(c).ljust(w) for c, w in zip(cells, widths)) + " |"
    print(line(header))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print(line(r))
