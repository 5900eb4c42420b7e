#!/usr/bin/env python3
# Starts the real game on damaged copies of a valid save and sorts what happens to each.
"""
A valid save is made by the game itself (a few hundred `set`s), then damaged:

  truncate-64   cut at every 64th byte
  truncate-1    cut at each of the first 100 bytes
  flip-1        one bit flipped at a random place (default 2000 files)
  flip-8        one byte inverted at a random place (default 500 files)
  wal-1, wal-8  the same in the WAL of a run killed before any checkpoint
  shape         tables and columns of another shape, another program's file
  special       a -wal or -shm that is a link to /dev/zero, a FIFO or a folder
  view          a crafted settings.db whose recursive view named settings never ends
  empty+wal     an empty settings.db beside the WAL of a killed run
  folder        a data folder that cannot be made or used (a name over 255 bytes,
                a path over PATH_MAX, a parent without search permission, a file
                in the way)

For every file the game must start (no crash, no sanitizer report, no hang over
10 s, its first screen reached) and either load the same values or move the
file aside with a warning and start fresh; a moved WAL must be byte for byte
the one found. Special files and unusable folders are no damage: every file
is left as it was and the game runs in memory ("kept in memory"). A value changed without a warning is
counted as "silently changed": SQLite has no checksum on the main file's pages,
and a WAL frame that fails its checksum ends the log quietly.

usage: damage_matrix.py BINARY [--sample N] [--jobs J] [--seed S]
  (no --sample: the full matrix)
"""
import argparse
import collections
import concurrent.futures
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness_common as hc  # noqa: E402

TIMEOUT = 10
OURS = ("CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
        "value INTEGER NOT NULL)")
SHAPES = {
    "renamed table": OURS.replace("settings", "prefs"),
    "table name case": OURS.replace("settings", "Settings"),
    "renamed column": OURS.replace("key TEXT", "name TEXT"),
    "column name case": OURS.replace("value INTEGER", "Value INTEGER"),
    "extra column": OURS[:-1] + ", note TEXT)",
    "missing column": "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER)",
    "text values": OURS.replace("value INTEGER", "value TEXT"),
    "extra table": OURS + "; CREATE TABLE other (x)",
    "other program": "CREATE TABLE users (id INTEGER PRIMARY KEY, name TEXT); "
                     "INSERT INTO users VALUES (1, 'ann')",
    "view named settings": "CREATE TABLE t (a, b, c); CREATE VIEW settings AS "
                           "SELECT a AS key, b AS type, c AS value FROM t",
    "no rowid table": OURS + " WITHOUT ROWID",
    "empty database": "PRAGMA user_version=1",
}
VIEW = ("CREATE VIEW settings AS WITH RECURSIVE r(key, type, value) AS (SELECT 'k', 'int', 1 "
        "UNION ALL SELECT key, type, value + 1 FROM r) SELECT * FROM r")
# Kinds whose right answer is to leave every file alone and run in memory.
UNTOUCHED_KINDS = ("special", "folder")


def make_special(path, special):
    if special == "/dev/zero":
        os.symlink("/dev/zero", path)
    elif special == "fifo":
        os.mkfifo(path)
    else:
        os.mkdir(path)


def unusable_folder(scratch, name):
    """A data folder path that cannot be made or used, and a function to run the game as
    (a user without root's bypass for the permission case)."""
    if name == "long name":
        return os.path.join(scratch, "n" * 300), None
    if name == "long path":
        path = scratch
        while len(path) <= 4096:
            path = os.path.join(path, "d" * 200)
        return path, None
    if name == "no search permission":
        locked = os.path.join(scratch, "locked")
        os.makedirs(locked)
        os.chmod(scratch, 0o755)
        os.chmod(locked, 0o600)
        drop = None
        if os.geteuid() == 0:
            def drop():
                os.setgid(65534)
                os.setuid(65534)
        return os.path.join(locked, "data"), drop
    path = os.path.join(scratch, "in-the-way")
    open(path, "w").close()
    return path, None


def make_values(rng, n):
    values = {}
    for i in range(n):
        key = "dm_%03d_%s" % (i, "x" * rng.randint(0, 20))
        values[key] = rng.random() < 0.5 if rng.random() < 0.3 else rng.randint(-2**31, 2**31 - 1)
    return values


def make_save(binary, folder, values, kill_before_checkpoint):
    """The game's own save of `values`: checkpointed into the main file, or with the last
    writes still in the WAL of a killed run."""
    data = os.path.join(folder, "data")
    items = list(values.items())
    half = len(items) // 2 if kill_before_checkpoint else len(items)
    first = "".join("set %s %s\n" % (k, hc.script_value(v)) for k, v in items[:half])
    status, _, err = hc.run_script(binary, data, first + "quit\n", 60)
    assert status == 0, err
    db = os.path.join(data, "settings.db")
    # Closing the last connection checkpoints and removes the WAL.
    sqlite3.connect(db).close()
    if kill_before_checkpoint:
        rest = "".join("set %s %s\n" % (k, hc.script_value(v)) for k, v in items[half:])
        proc = subprocess.Popen([binary, "--headless", "--script", "-", "--data-dir", data],
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, text=True, env=hc.game_env())
        proc.stdin.write(rest + "echo done\n")
        proc.stdin.flush()
        assert proc.stdout.readline().strip() == "done"
        proc.send_signal(signal.SIGKILL)
        proc.wait()
        assert os.path.getsize(db + "-wal") > 0
    with open(db, "rb") as f:
        main = f.read()
    wal = None
    if kill_before_checkpoint:
        with open(db + "-wal", "rb") as f:
            wal = f.read()
    return main, wal


def cases(rng, main, wal, sample):
    """(kind, description, main bytes or shape sql, wal bytes or None)."""
    out = []
    for cut in range(0, len(main), 64):
        out.append(("truncate-64", "cut at %d" % cut, main[:cut], None))
    for cut in range(1, 101):
        out.append(("truncate-1", "cut at %d" % cut, main[:cut], None))

    def flipped(data, bits):
        pos = rng.randrange(len(data))
        b = bytearray(data)
        if bits == 1:
            bit = rng.randrange(8)
            b[pos] ^= 1 << bit
            return bytes(b), "byte %d bit %d" % (pos, bit)
        b[pos] ^= 0xFF
        return bytes(b), "byte %d inverted" % pos

    for kind, count, bits in (("flip-1", 2000, 1), ("flip-8", 500, 8)):
        for _ in range(count):
            damaged, where = flipped(main, bits)
            out.append((kind, where, damaged, None))
    for kind, count, bits in (("wal-1", 400, 1), ("wal-8", 200, 8)):
        for _ in range(count):
            damaged, where = flipped(wal[1], bits)
            out.append((kind, where, wal[0], damaged))
    for name, sql in SHAPES.items():
        out.append(("shape", name, sql, None))
    for which in ("-wal", "-shm"):
        for special in ("/dev/zero", "fifo", "folder"):
            out.append(("special", which + " " + special, main, (which, special)))
    out.append(("view", "recursive view", VIEW, None))
    for cut in (0,):
        out.append(("empty+wal", "empty beside a killed run's WAL", b"", wal[1]))
    for name in ("long name", "long path", "no search permission", "file in the way"):
        out.append(("folder", name, main, name))
    if sample:
        by_kind = collections.defaultdict(list)
        for c in out:
            by_kind[c[0]].append(c)
        total = len(out)
        out = []
        for kind, items in by_kind.items():
            whole = ("shape",) + UNTOUCHED_KINDS + ("view", "empty+wal")
            take = len(items) if kind in whole else max(3, round(sample * len(items) / total))
            out.extend(rng.sample(items, min(take, len(items))))
    return out


def shape_file(path, sql, values):
    """Makes the file; returns the values put in a table named like ours."""
    inserted = {}
    con = sqlite3.connect(path)
    con.executescript(sql)
    names = [r[0] for r in con.execute("SELECT name FROM sqlite_master WHERE type='table'")]
    table = next((n for n in names if n.lower() == "settings"), None)
    if table:
        cols = [r[1] for r in con.execute("PRAGMA table_info(%s)" % table)]
        for k, v in list(values.items())[:20]:
            row = [k, "bool" if isinstance(v, bool) else "int", int(v)][:len(cols)]
            row += [None] * (len(cols) - len(row))
            if len(cols) == 2:
                row = [k, int(v)]
            con.execute("INSERT INTO %s VALUES (%s)" % (table, ",".join("?" * len(cols))), row)
            inserted[k] = v
    con.commit()
    con.close()
    return inserted


def run_case(binary, case, values, wal_values):
    kind, where, main, wal = case
    with tempfile.TemporaryDirectory(prefix="sl-damage-") as scratch:
        data = os.path.join(scratch, "data")
        os.makedirs(data)
        db = os.path.join(data, "settings.db")
        expected = values
        as_user = None
        if kind == "shape" or kind == "view":
            expected = shape_file(db, main, values) if kind == "shape" else {}
            if kind == "view":
                con = sqlite3.connect(db)
                con.executescript(main)
                con.close()
        elif kind == "folder":
            data, as_user = unusable_folder(scratch, wal)
            db = os.path.join(data, "settings.db")
            expected = {}
        else:
            with open(db, "wb") as f:
                f.write(main)
            if kind == "special":
                make_special(db + wal[0], wal[1])
                expected = {}
            elif wal is not None:
                with open(db + "-wal", "wb") as f:
                    f.write(wal)
                expected = wal_values
        before = {}
        if kind != "folder":
            for suffix in ("", "-wal"):
                p = db + suffix
                if os.path.isfile(p):
                    with open(p, "rb") as f:
                        before[suffix] = f.read()
        started = time.monotonic()
        status, out, err = hc.run_script(binary, data, "wait 0.2\ndump -\nquit\n", TIMEOUT,
                                         preexec_fn=as_user)
        seconds = time.monotonic() - started
        dump = hc.first_dump(out)
        moved = hc.MOVED_MARK in err and os.path.exists(db + ".corrupt-1")
        if status is None:
            verdict = "hang"
        elif status != 0 or hc.sanitizer_report(err) or dump is None or dump["scene"] is None:
            verdict = "crash"
        elif moved:
            store = dump["store"]
            wrong = [k for k, v in store.items() if k in expected and expected[k] != v]
            kept = all(open(db + ".corrupt-1" + suffix, "rb").read() == bytes_
                       for suffix, bytes_ in before.items()
                       if os.path.exists(db + ".corrupt-1" + suffix))
            wal_gone = "-wal" in before and not os.path.exists(db + ".corrupt-1-wal")
            if wal_gone or not kept:
                verdict = "moved aside, file changed"
            else:
                verdict = "moved aside, salvage changed" if wrong else "moved aside"
        elif "warning" in err and "settings" in err:
            untouched = all(open(db + suffix, "rb").read() == bytes_
                            for suffix, bytes_ in before.items())
            verdict = "kept in memory" if untouched else "kept in memory, file changed"
        elif all(k in dump["store"] and dump["store"][k] == v for k, v in expected.items()):
            # Keys the game writes on its own at start (the first-run language)
            # are not the save's values.
            verdict = "same values"
        else:
            verdict = "silently changed"
        return kind, where, verdict, seconds, err if verdict in ("crash", "hang") else ""


def is_bad(kind, verdict):
    if verdict in ("crash", "hang", "moved aside, file changed", "kept in memory, file changed"):
        return True
    if kind in UNTOUCHED_KINDS:
        return verdict != "kept in memory"
    return verdict == "kept in memory"


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binary")
    parser.add_argument("--sample", type=int, default=0,
                        help="run about N damaged files, spread over the kinds")
    parser.add_argument("--jobs", type=int, default=hc.usable_cpus())
    parser.add_argument("--seed", type=int, default=int(time.time()))
    parser.add_argument("--keys", type=int, default=300, help="values in the valid save")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    values = make_values(rng, args.keys)
    with tempfile.TemporaryDirectory(prefix="sl-damage-base-") as base:
        main_bytes, _ = make_save(args.binary, os.path.join(base, "a"), values, False)
        wal_main, wal_bytes = make_save(args.binary, os.path.join(base, "b"), values, True)
    print("damage matrix: seed %d, save of %d values, %d bytes; WAL of %d bytes" %
          (args.seed, len(values), len(main_bytes), len(wal_bytes)))
    todo = cases(rng, main_bytes, (wal_main, wal_bytes), args.sample)
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        results = list(pool.map(lambda c: run_case(args.binary, c, values, values), todo))

    kinds = ["truncate-64", "truncate-1", "flip-1", "flip-8", "wal-1", "wal-8", "shape",
             "special", "view", "empty+wal", "folder"]
    verdicts = ["crash", "hang", "kept in memory", "moved aside", "moved aside, salvage changed",
                "same values", "silently changed", "moved aside, file changed",
                "kept in memory, file changed"]
    table = collections.defaultdict(collections.Counter)
    slowest = 0.0
    for kind, where, verdict, seconds, err in results:
        table[kind][verdict] += 1
        slowest = max(slowest, seconds)
        if is_bad(kind, verdict):
            print("  %s %s: %s\n%s" % (kind, where, verdict, err[-2000:]))
    rows = []
    for kind in kinds:
        c = table[kind]
        rows.append([kind, sum(c.values())] + [c[v] for v in verdicts])
    rows.append(["all", len(results)] + [sum(table[k][v] for k in kinds) for v in verdicts])
    hc.print_table("", ["kind", "tried", "crashes", "hangs", "kept in memory", "moved aside",
                        "moved aside, salvage changed", "same values", "silently changed",
                        "moved aside, file changed", "kept in memory, file changed"], rows)
    print("slowest start: %.2f s" % slowest)
    bad = sum(table[k][v] for k in kinds for v in verdicts if is_bad(k, v))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
