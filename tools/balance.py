#!/usr/bin/env python3
"""Balance report: the reference bot plays every level at several seeds and skill profiles.

Each run is one headless process (`serpent-legion --headless --autoplay SEED --skills ...
--scene level T L`) with a fresh store; runs go to every CPU the process may use. Writes a
Markdown report (win rate, median time left and the main cause of loss per level, topic and
profile; the win rates of even and odd start seconds; soldiers offered against the cost of
every boss) and, with matplotlib, a PNG plot of win rate against level.
"""

import argparse
import collections
import concurrent.futures
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

from cpus import usable_cpus

PROFILES = {
    "none": (0, 0, 0, 0),
    "middle": (10, 10, 10, 10),
    "full": (20, 20, 20, 20),
}
CAUSE_WORDS = {
    "time": "time ran out",
    "edge": "left the board",
    "body": "bit itself",
    "army": "army lost",
}


def source_commit(outputs):
    """(commit, date, dirty) of the tree the tool runs from; dirty when a tracked file other
    than the report's own outputs differs from that commit. None when git cannot tell."""
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

    def git(*args):
        return subprocess.run(["git", "-C", root] + list(args), stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, check=True).stdout.decode()

    try:
        head, date = git("log", "-1", "--format=%H %cI").split()
        changed = git("status", "--porcelain", "--untracked-files=no").splitlines()
    except (OSError, subprocess.CalledProcessError, ValueError):
        return None
    mine = {os.path.relpath(os.path.abspath(o), root) for o in outputs if o}
    dirty = any(line[3:].strip() not in mine for line in changed)
    return head[:12], date, dirty


def parse_levels(text):
    """'1:1-12,2:48' -> [(1, 1), ..., (1, 12), (2, 48)]; 'all' -> every level."""
    if text == "all":
        return [(t, l) for t in range(1, 6) for l in range(1, 49)]
    out = []
    for part in text.split(","):
        topic, _, levels = part.partition(":")
        t = int(topic)
        if not 1 <= t <= 5:
            raise ValueError("topic %d is not 1-5" % t)
        ranges = levels.split("-") if levels else ["1", "48"]
        lo, hi = int(ranges[0]), int(ranges[-1])
        if not 1 <= lo <= hi <= 48:
            raise ValueError("levels %s are not within 1-48" % levels)
        out.extend((t, l) for l in range(lo, hi + 1))
    return out


def play(binary, topic, level, seed, skills):
    """One level to its end; the bot's result line as a dict."""
    with tempfile.TemporaryDirectory(prefix="sl-balance-") as store:
        cmd = [binary, "--headless", "--autoplay", str(seed),
               "--skills", ",".join(str(s) for s in skills),
               "--scene", "level", str(topic), str(level), "--data-dir", store]
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
        done = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              env=env, timeout=600, check=False)
    lines = [l for l in done.stdout.decode().splitlines() if l.startswith("{")]
    if done.returncode != 0 or not lines:
        raise RuntimeError("%s exited %d with %r" % (" ".join(cmd), done.returncode,
                                                      done.stdout[-300:]))
    return json.loads(lines[-1])


def summarise(results):
    """Per level: win rate, median time left of the wins, the main cause of loss."""
    # Runs finish in any order; by seed, a tie between causes goes the same way every time.
    results = sorted(results, key=lambda r: r["seed"])
    won = [r for r in results if r["won"]]
    lost = [r for r in results if not r["won"]]
    causes = collections.Counter(r["cause"] for r in lost)
    main = causes.most_common(1)[0] if causes else None
    return {
        "runs": len(results),
        "wins": len(won),
        "rate": len(won) / len(results) if results else 0.0,
        "median_time_left": statistics.median(r["timeLeft"] for r in won) if won else None,
        "main_cause": main[0] if main else None,
        "main_cause_share": main[1] / len(lost) if main else 0.0,
        "boss_target": results[0]["missions"][3]["target"] if results else 0,
        "lost_offered": statistics.median(r.get("soldiersOffered", 0) for r in lost)
        if lost else None,
        "offered": sorted(r.get("soldiersOffered", 0) for r in results),
        "boss_cost": statistics.median(r["bossCost"] for r in results
                                       if r.get("bossCost", -1) >= 0)
        if any(r.get("bossCost", -1) >= 0 for r in results) else None,
        "by_parity": [sum(1 for r in results if r["won"] and start_parity(r) == p)
                      for p in (0, 1)],
        "runs_by_parity": [sum(1 for r in results if start_parity(r) == p) for p in (0, 1)],
    }


def start_parity(result):
    """0 for a level whose clock started on an even second, 1 for an odd one."""
    return result.get("startSecond", result["seed"]) % 2


def rate_text(wins, runs):
    return "%.0f %%" % (100.0 * wins / runs) if runs else "-"


def parity_rows(table, levels, profiles, topics, pick):
    """Per topic, the win rates of even and odd starts over the levels `pick` keeps, and the
    largest gap in points with its two-standard-error bound."""
    rows, widest = [], (0.0, 0.0)
    for t in topics:
        cells = []
        for p in profiles:
            rs = [table[(t, l, p)] for (tt, l) in levels if tt == t and pick(l)]
            wins = [sum(r["by_parity"][k] for r in rs) for k in (0, 1)]
            runs = [sum(r["runs_by_parity"][k] for r in rs) for k in (0, 1)]
            cells.append("%s / %s" % (rate_text(wins[0], runs[0]), rate_text(wins[1], runs[1])))
            if runs[0] and runs[1]:
                a, b = wins[0] / runs[0], wins[1] / runs[1]
                both = (wins[0] + wins[1]) / (runs[0] + runs[1])
                spread = 2 * (both * (1 - both) * (1 / runs[0] + 1 / runs[1])) ** 0.5
                if abs(a - b) > widest[0]:
                    widest = (abs(a - b), spread)
        rows.append("| %d | %s |" % (t, " | ".join(cells)))
    return rows, widest


def write_markdown(path, table, levels, profiles, seeds, boss_seeds, elapsed, jobs, plot_name,
                   commit, runs):
    topics = sorted({t for t, _ in levels})
    bosses = [(t, l) for (t, l) in levels if l % 12 == 0]
    if commit:
        made = "Made at commit `%s` (%s)%s." % (
            commit[0], commit[1],
            " with uncommitted changes to the code" if commit[2] else "")
    else:
        made = "No commit recorded: git could not read the source tree."
    lines = [
        "# Balance report",
        "",
        made,
        "",
        "The reference bot (`serpent-legion --headless --autoplay`) played every level "
        "listed below at %d seeds (start clocks), the boss levels at %d, for each stored "
        "skill profile:" % (seeds, boss_seeds),
        "",
    ]
    for p in profiles:
        lines.append("- **%s**: skill levels %s in every topic" %
                     (p, ", ".join(str(s) for s in PROFILES[p])))
    lines += [
        "",
        "A cell reads: win rate, the median time left on the bar (percent) over the wins, "
        "and the main cause of the losses; on boss levels with losses also the median, over "
        "the lost runs, of the soldiers that soldier pickups offered during the level (eaten "
        "or not), beside the boss's strength. %d runs took %.0f s on %d parallel job%s. "
        "Regenerate with `./dev balance`." % (runs, elapsed, jobs, "" if jobs == 1 else "s"),
        "",
    ]
    if plot_name:
        lines += ["![Win rate against level](%s)" % plot_name, ""]
    lines += ["## Summary", "",
              "The mean of the levels' win rates, and the levels never won.", "",
              "| topic | " + " | ".join(profiles) + " |",
              "|---|" + "---|" * len(profiles)]
    for t in topics:
        cells = []
        for p in profiles:
            rows = [table[(t, l, p)] for (tt, l) in levels if tt == t]
            # Each level counts once, whatever its number of seeds.
            mean = statistics.mean(r["rate"] for r in rows)
            never = sum(1 for r in rows if r["wins"] == 0)
            cells.append("%.0f %% won, %d level%s never" %
                         (100.0 * mean, never, "" if never == 1 else "s"))
        lines.append("| %d | %s |" % (t, " | ".join(cells)))

    lines += ["", "## Even and odd start seconds", "",
              "Every spawning pass reseeds the draws with the clock's whole second, and the "
              "passes of a level are 2 s apart, so all of them share the parity of the "
              "level's start second. A cell reads: win rate of the runs that started on an "
              "even second / on an odd one."]
    for name, pick in (("Ordinary levels", lambda l: l % 12 != 0),
                       ("Boss levels", lambda l: l % 12 == 0)):
        rows, (gap, spread) = parity_rows(table, levels, profiles, topics, pick)
        if not any(l for (_, l) in levels if pick(l)):
            continue
        lines += ["", "%s: the largest gap between even and odd starts is %.0f points, %s "
                  "two standard errors of that difference (%.0f points)." % (
                      name, 100 * gap, "beyond" if gap > spread else "within", 100 * spread),
                  "",
                  "| topic | " + " | ".join(profiles) + " |",
                  "|---|" + "---|" * len(profiles)] + rows

    if bosses:
        lines += ["", "## Boss levels: soldiers offered against the cost", "",
                  "Offered: the soldiers that soldier pickups brought onto the board during "
                  "a run, eaten or not (median, and lowest to highest over the seeds). Cost: "
                  "the soldiers the boss's fight took when the boss appeared, its strength "
                  "(20 % more against race 4) less the attack's refund; outside topic 5 a "
                  "boss of the dark race 5 grows by 1 every 3 s and drains 1 soldier.", "",
                  "| level | boss | " + " | ".join(profiles) + " |",
                  "|---|---|" + "---|" * len(profiles)]
        for (t, l) in bosses:
            cells = []
            for p in profiles:
                r = table[(t, l, p)]
                off = r["offered"]
                cost = "%d" % r["boss_cost"] if r["boss_cost"] is not None else "-"
                cells.append("%d/%d won; offered %d (%d-%d); cost %s" % (
                    r["wins"], r["runs"], statistics.median(off), off[0], off[-1], cost))
            lines.append("| %d:%d | %d | %s |" % (t, l, table[(t, l, profiles[0])]["boss_target"],
                                                  " | ".join(cells)))
    for t in topics:
        lines += ["", "## Topic %d" % t, "",
                  "| level | " + " | ".join(profiles) + " |",
                  "|---|" + "---|" * len(profiles)]
        for (tt, l) in levels:
            if tt != t:
                continue
            cells = []
            for p in profiles:
                r = table[(t, l, p)]
                text = "%d/%d" % (r["wins"], r["runs"])
                if r["median_time_left"] is not None:
                    text += ", %.0f %% left" % r["median_time_left"]
                if r["main_cause"]:
                    text += ", %s" % CAUSE_WORDS.get(r["main_cause"], r["main_cause"])
                if l % 12 == 0 and r["lost_offered"] is not None:
                    text += " (%d soldiers offered, boss %d)" % (r["lost_offered"],
                                                               r["boss_target"])
                cells.append(text)
            name = "%d%s" % (l, " (boss)" if l % 12 == 0 else "")
            lines.append("| %s | %s |" % (name, " | ".join(cells)))
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def write_plot(path, table, levels, profiles):
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print("balance: no matplotlib (Debian: python3-matplotlib); no plot written",
              file=sys.stderr)
        return False
    topics = sorted({t for t, _ in levels})
    fig, axes = plt.subplots(len(topics), 1, figsize=(9, 2.3 * len(topics)), squeeze=False,
                             sharex=True)
    for ax, t in zip(axes[:, 0], topics):
        xs = [l for (tt, l) in levels if tt == t]
        for p in profiles:
            ax.plot(xs, [100 * table[(t, l, p)]["rate"] for l in xs], marker="o",
                    markersize=2.5, linewidth=1.2, label=p)
        for boss in (12, 24, 36, 48):
            ax.axvline(boss, color="0.85", linewidth=0.8, zorder=0)
        ax.set_ylim(-5, 105)
        ax.set_ylabel("won %")
        ax.set_title("Topic %d" % t, fontsize=9, loc="left")
        ax.grid(axis="y", color="0.92")
    axes[0, 0].legend(loc="lower left", fontsize=8, ncol=len(profiles))
    axes[-1, 0].set_xlabel("level (grey lines: boss levels)")
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)
    return True


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--binary", required=True, help="the serpent-legion binary")
    ap.add_argument("--levels", default="all", help="'all' or e.g. 1:1-12,3:48")
    ap.add_argument("--seeds", type=int, default=10)
    ap.add_argument("--boss-seeds", type=int, default=30,
                    help="seeds of the boss levels (levels 12, 24, 36, 48)")
    ap.add_argument("--profiles", default="none,middle,full")
    ap.add_argument("--jobs", type=int, default=usable_cpus(),
                    help="parallel runs (default: the CPUs this process may use)")
    ap.add_argument("--out", default="docs/balance.md")
    ap.add_argument("--plot", default="docs/balance.png", help="PNG path, or '' for none")
    ap.add_argument("--json", default="", help="also write every run's result here")
    args = ap.parse_args()

    try:
        levels = parse_levels(args.levels)
    except ValueError as e:
        ap.error(str(e))
    profiles = [p for p in args.profiles.split(",") if p]
    for p in profiles:
        if p not in PROFILES:
            ap.error("unknown profile %s (%s)" % (p, ", ".join(PROFILES)))
    if args.seeds < 1 or args.boss_seeds < 1 or args.jobs < 1:
        ap.error("--seeds, --boss-seeds and --jobs must be at least 1")

    commit = source_commit([args.out, args.plot, args.json])
    started = time.monotonic()
    runs = [(t, l, p, s) for (t, l) in levels for p in profiles
            for s in range(1, (args.boss_seeds if l % 12 == 0 else args.seeds) + 1)]
    results = collections.defaultdict(list)
    everything = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {pool.submit(play, args.binary, t, l, s, PROFILES[p]): (t, l, p, s)
                   for (t, l, p, s) in runs}
        for i, f in enumerate(concurrent.futures.as_completed(futures), 1):
            t, l, p, s = futures[f]
            r = f.result()
            results[(t, l, p)].append(r)
            everything.append(dict(r, profile=p))
            if i % 500 == 0:
                print("balance: %d of %d runs" % (i, len(runs)), file=sys.stderr)
    elapsed = time.monotonic() - started
    table = {k: summarise(v) for k, v in results.items()}

    if args.json:
        with open(args.json, "w", encoding="utf-8") as f:
            json.dump(everything, f)
    plot_name = ""
    if args.plot and write_plot(args.plot, table, levels, profiles):
        plot_name = os.path.relpath(args.plot, os.path.dirname(os.path.abspath(args.out)))
    write_markdown(args.out, table, levels, profiles, args.seeds, args.boss_seeds, elapsed,
                   args.jobs, plot_name, commit, len(runs))
    print("balance: %d runs in %.0f s -> %s" % (len(runs), elapsed, args.out), file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
