"""Summarises --frame-log files of bench/game/measure.sh: per run, every frame's CPU draw and
update (p50, p99, max), the screen copy it is compared with, and per screen the frames that
allocated after that screen's first frame; then the median of each figure over the runs.

    python3 summarise.py RUNS_DIR
RUNS_DIR holds run-N/ folders of frame logs (*.log) and peak RSS figures (*.rss, KiB)."""
import glob
import math
import os
import statistics
import sys


def rank(values, p):
    """Nearest-rank percentile, as the game's --stats reports it."""
    s = sorted(values)
    return s[max(0, math.ceil(p * len(s)) - 1)] if s else 0.0


def read_log(path):
    copy = None
    frames = []
    for line in open(path):
        if line.startswith("# screen-copy-cpu-ms "):
            copy = float(line.split()[-1])
            continue
        n, screen, _u, _d, cu, cd, allocs = line.split()
        frames.append((int(n), screen, float(cu), float(cd), int(float(allocs))))
    return copy, frames


def run_figures(folder):
    draw, update, copies = [], [], []
    screens = {}  # screen: [frames after a first, of them allocating, most allocations in one]
    rss = 0
    for path in sorted(glob.glob(os.path.join(folder, "*.log"))):
        copy, frames = read_log(path)
        if copy is not None:
            copies.append(copy)
        last = None
        for n, screen, cu, cd, allocs in frames:
            draw.append(cd)
            update.append(cu)
            first = screen != last
            last = screen
            if first:
                continue
            s = screens.setdefault(screen, [0, 0, 0])
            s[0] += 1
            if allocs > 0:
                s[1] += 1
                s[2] = max(s[2], allocs)
    for path in glob.glob(os.path.join(folder, "*.rss")):
        rss = max(rss, int(open(path).read().split()[0]))
    return {
        "draw": (rank(draw, 0.5), rank(draw, 0.99), max(draw)),
        "update": (rank(update, 0.5), rank(update, 0.99), max(update)),
        "copy": statistics.median(copies) if copies else float("nan"),
        "frames": len(draw),
        "screens": screens,
        "rss": rss,
    }


def main():
    runs = [run_figures(f) for f in sorted(glob.glob(os.path.join(sys.argv[1], "run-*")))]
    med = statistics.median
    d = [med(r["draw"][i] for r in runs) for i in range(3)]
    u = [med(r["update"][i] for r in runs) for i in range(3)]
    copy = med(r["copy"] for r in runs)
    print("  frames %d; cpu draw p50 %.3f p99 %.3f max %.3f ms; cpu update p50 %.3f p99 %.3f max %.3f ms"
          % (med(r["frames"] for r in runs), *d, *u))
    print("  one full-screen copy %.3f ms: draw p99 is %.2fx of it; peak RSS %.1f MiB"
          % (copy, d[1] / copy if copy else float("nan"), med(r["rss"] for r in runs) / 1024))
    names = sorted({s for r in runs for s in r["screens"]})
    print("  frames that allocate after each screen's first frame (median over runs):")
    for name in names:
        got = [r["screens"].get(name, [0, 0, 0]) for r in runs]
        print("    %-24s %5d of %5d frames, at most %d allocations in one"
              % (name, med(g[1] for g in got), med(g[0] for g in got), med(g[2] for g in got)))


if __name__ == "__main__":
    main()
