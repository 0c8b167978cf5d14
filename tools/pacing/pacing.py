#!/usr/bin/env python3
"""The level table's pacing, measured with the autoplay bot on the real game.

    tools/pacing/pacing.py measure [--levels N] [--seeds 1,2,3]   run the bot, write docs/pacing.csv
    tools/pacing/pacing.py from-logs RUN1.txt RUN2.txt ...        the same from saved bot output
    tools/pacing/pacing.py author                                 retime assets/levels.json from it
    tools/pacing/pacing.py plot                                   draw docs/pacing.png from it

`measure` runs build/bin/pawpath headless with a fixed step, one bot per seed in parallel, each
from level 1 in a scratch data folder, and keeps every report line: the time the bot took, the time
left on the clock at the clear and the automatic shuffles of the level. `author` keeps each row's
size and scale and sets its countdown from the bot's time, so that the first levels leave a new
player plenty and the later ones less and less. `plot` needs python3-matplotlib (Debian); the
game and its tests do not.
"""
import argparse
import csv
import json
import math
import os
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GAME = os.path.join(REPO, "build", "bin", "pawpath")
TABLE = os.path.join(REPO, "assets", "levels.json")
CSV = os.path.join(REPO, "docs", "pacing.csv")
PNG = os.path.join(REPO, "docs", "pacing.png")

CLEARED = re.compile(r"level (\d+) cleared in ([\d.]+) s, score (\d+), (-?[\d.]+) s left, (\d+) shuffles?")
# What a bot without the time and shuffle figures reports: the time left is worked out then.
CLEARED_SHORT = re.compile(r"level (\d+) cleared in ([\d.]+) s, score (\d+)")
OVER = re.compile(r"level (\d+) over, score (\d+)")

# How many times the bot's own time a level gives: a human plays slower than a bot that touches
# three times a second and never misses. Generous while the game teaches, then tighter level by
# level, down to FACTOR_LAST from LEVEL_TIGHT on.
FACTOR_FIRST = 9.0
FACTOR_LAST = 5.5
LEVEL_TIGHT = 70


def load_table():
    with open(TABLE, encoding="utf-8") as f:
        return json.load(f)


def run_bot(seed, levels):
    with tempfile.TemporaryDirectory(prefix="pawpath-pacing-") as data:
        command = [GAME, "--headless", "--fixed-dt", "0.0166667", "--seed", str(seed), "--autoplay",
                   "--levels", str(levels), "--no-ads", "--data-dir", data]
        done = subprocess.run(command, capture_output=True, text=True, timeout=3600)
        if done.returncode != 0:
            sys.exit(f"pacing: the game stopped with code {done.returncode} for seed {seed}:\n{done.stderr}")
        return done.stdout.splitlines()


def read_lines(lines, seed, table):
    rows = []
    for line in lines:
        m = CLEARED.fullmatch(line) or CLEARED_SHORT.fullmatch(line)
        if m:
            level = int(m[1])
            row = table.get(level) or table[max(table)]
            pairs = row["Row"] * row["Col"] // 2
            seconds = float(m[2])
            full = m.re is CLEARED
            rows.append({"seed": seed, "level": level, "rows": row["Row"], "cols": row["Col"],
                         "countdown": row["TimeCountdown"], "cleared": 1, "seconds": seconds,
                         "seconds_per_pair": round(seconds / pairs, 3),
                         "left": float(m[4]) if full else round(row["TimeCountdown"] - seconds, 1),
                         "shuffles": int(m[5]) if full else "", "game_overs": 0})
        elif m := OVER.fullmatch(line):
            rows.append({"seed": seed, "level": int(m[1]), "cleared": 0, "game_overs": 1})
    return rows


def measure(args):
    table = {row["Level"]: row for row in load_table()["Data"]}
    seeds = [int(s) for s in args.seeds.split(",")]
    with ThreadPoolExecutor(max_workers=len(seeds)) as pool:
        runs = list(pool.map(lambda s: (s, run_bot(s, args.levels)), seeds))
    rows = [row for seed, lines in runs for row in read_lines(lines, seed, table)]
    write_csv(rows)
    cleared = sum(r["cleared"] for r in rows)
    overs = sum(r["game_overs"] for r in rows)
    print(f"pacing: {cleared} clears and {overs} game overs over seeds {args.seeds}; wrote {CSV}")


def from_logs(args):
    """The same CSV from saved bot output, one file per seed (seed taken from the file's order)."""
    table = {row["Level"]: row for row in load_table()["Data"]}
    rows = []
    for seed, path in enumerate(args.files, start=1):
        with open(path, encoding="utf-8") as f:
            rows += read_lines(f.read().splitlines(), seed, table)
    write_csv(rows)
    print(f"pacing: {len(rows)} levels from {len(args.files)} runs; wrote {CSV}")


def write_csv(rows):
    os.makedirs(os.path.dirname(CSV), exist_ok=True)
    fields = ["seed", "level", "rows", "cols", "countdown", "cleared", "seconds", "seconds_per_pair", "left",
              "shuffles", "game_overs"]
    with open(CSV, "w", newline="", encoding="utf-8") as f:
        out = csv.DictWriter(f, fieldnames=fields)
        out.writeheader()
        for row in sorted(rows, key=lambda r: (r["level"], r["seed"])):
            out.writerow(row)


def read_csv():
    with open(CSV, encoding="utf-8") as f:
        return list(csv.DictReader(f))


def per_level(rows):
    """The mean bot time and the shuffles of each level, over the seeds that cleared it."""
    levels = {}
    for r in rows:
        if r["cleared"] != "1":
            continue
        entry = levels.setdefault(int(r["level"]), {"seconds": [], "left": [], "shuffles": 0, "per_pair": []})
        entry["seconds"].append(float(r["seconds"]))
        entry["left"].append(float(r["left"]))
        entry["per_pair"].append(float(r["seconds_per_pair"]))
        entry["shuffles"] += int(r["shuffles"] or 0)
    return levels


def rows_cleared(rows):
    return [r for r in rows if r["cleared"] == "1"]


def factor(level):
    t = min(1.0, (level - 1) / (LEVEL_TIGHT - 1))
    return FACTOR_FIRST + (FACTOR_LAST - FACTOR_FIRST) * t


def author(_args):
    table = load_table()
    # The bot's pace on each board size, from every level of that size it played (the slowest
    # seed, whose boards were the hardest); a size it never played takes the nearest one's.
    pace = {}
    for r in rows_cleared(read_csv()):
        size = (int(r["rows"]), int(r["cols"]))
        pace[size] = max(pace.get(size, 0.0), float(r["seconds_per_pair"]))
    for row in table["Data"]:
        level = row["Level"]
        cells = row["Row"] * row["Col"]
        size = (row["Row"], row["Col"])
        if size not in pace:
            size = min(pace, key=lambda s: abs(s[0] * s[1] - cells))
        bot = pace[size] * cells / 2
        seconds = int(math.ceil(bot * factor(level) / 5.0) * 5)
        row["TimeCountdown"] = max(cells, min(60 + 5 * cells, seconds))
    with open(TABLE, "w", encoding="utf-8") as f:
        f.write('{\n  "Data": [\n')
        f.write(",\n".join("    " + json.dumps(r) for r in table["Data"]))
        f.write("\n  ]\n}\n")
    print(f"pacing: retimed {len(table['Data'])} rows of {TABLE} from the bot's pace on {len(pace)} board sizes")


def plot(_args):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    rows = read_csv()
    measured = per_level(rows)
    table = {row["Level"]: row for row in load_table()["Data"]}
    levels = sorted(measured)
    budget = [table[l]["TimeCountdown"] if l in table else None for l in levels]
    bot = [sum(measured[l]["seconds"]) / len(measured[l]["seconds"]) for l in levels]
    left = [min(measured[l]["left"]) for l in levels]
    per_pair = [sum(measured[l]["per_pair"]) / len(measured[l]["per_pair"]) for l in levels]
    pairs = [table[l]["Row"] * table[l]["Col"] // 2 for l in levels]
    shuffled = [l for l in levels if measured[l]["shuffles"] > 0]

    fig, (top, middle, bottom) = plt.subplots(3, 1, figsize=(11, 10), sharex=True)
    top.plot(levels, budget, label="countdown (s)", color="#7b3fa0")
    top.plot(levels, bot, label="bot's time to clear (s, mean of seeds)", color="#ff8c1a")
    top.plot(levels, left, label="least time left at the clear (s)", color="#3a9d5d")
    top.set_ylabel("seconds")
    top.legend(loc="upper left")
    top.grid(alpha=0.3)
    middle.bar(levels, pairs, color="#9ecae1",
               label="pairs on the board (figure: the stuck check's shuffles over the seeds, the deal's own included)")
    middle.set_ylabel("pairs")
    for l in shuffled:
        middle.annotate(str(measured[l]["shuffles"]), (l, pairs[levels.index(l)]), textcoords="offset points",
                        xytext=(0, 3), ha="center", fontsize=7)
    middle.legend(loc="upper left")
    middle.grid(alpha=0.3)
    ratio = [b / t for b, t in zip(budget, bot)]
    bottom.plot(levels, ratio, label="countdown / bot's time", color="#d62f3a")
    bottom.plot(levels, per_pair, label="bot's seconds per pair", color="#555555")
    bottom.set_xlabel("level")
    bottom.legend(loc="upper right")
    bottom.grid(alpha=0.3)
    seeds = sorted({r["seed"] for r in rows})
    fig.suptitle(f"Pawpath pacing: the autoplay bot on the real game, seeds {', '.join(seeds)}")
    fig.tight_layout()
    fig.savefig(PNG, dpi=90)
    print(f"pacing: wrote {PNG}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    steps = parser.add_subparsers(dest="step", required=True)
    m = steps.add_parser("measure")
    m.add_argument("--levels", type=int, default=110)
    m.add_argument("--seeds", default="1,2,3")
    m.set_defaults(run=measure)
    logs = steps.add_parser("from-logs")
    logs.add_argument("files", nargs="+")
    logs.set_defaults(run=from_logs)
    steps.add_parser("author").set_defaults(run=author)
    steps.add_parser("plot").set_defaults(run=plot)
    args = parser.parse_args()
    args.run(args)


if __name__ == "__main__":
    main()
