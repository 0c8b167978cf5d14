#!/bin/sh
# The real game's figures, as a player's machine would see them: autoplay of the largest level
# (draw and update per frame, heap allocations per frame, peak memory) at phone screen sizes, the
# title and the untouched board left alone, and the headless start to the first frame. Each run
# is repeated and the median printed, since other work on the machine moves single runs.
#
#   bench/game/measure.sh [build/bin] [runs]
set -eu
bin=${1:-build/bin}
runs=${2:-5}
game="$bin/pawpath"
largest=$(python3 -c "
import json
rows = json.load(open('assets/levels.json'))['Data']
print(max(rows, key=lambda r: r['Row'] * r['Col'])['Level'])")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The median of the numbers on stdin.
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
# Medians over --stats lines (stdin) and peak RSS figures (file $1).
summarise() {
  python3 -c '
import re, statistics, sys
lines = [l for l in sys.stdin.read().splitlines() if l.startswith("stats:")]
rss = [int(x) for x in open(sys.argv[1]).read().split()]
def med(values):
    return statistics.median(values)
out = []
for clock in ("wall", "cpu"):
    for part in ("draw", "update"):
        p50, p99 = [], []
        for l in lines:
            wall, _, cpu = l.partition(", cpu ")
            m = re.search(part + r" p50 ([0-9.]+) ms p99 ([0-9.]+) ms", wall if clock == "wall" else cpu)
            if m:
                p50.append(float(m.group(1)))
                p99.append(float(m.group(2)))
        if p50:
            out.append("%s %s p50 %.3f p99 %.3f ms" % (clock, part, med(p50), med(p99)))
allocs = [re.search(r"per frame p50 (\d+) p99 (\d+) max \d+, (\d+) frames allocated", l) for l in lines]
allocs = [a for a in allocs if a]
frames = [int(re.search(r"frames (\d+)", l).group(1)) for l in lines]
if allocs:
    out.append("heap allocations per frame p50 %g p99 %g, %g of %g frames allocated" % (
        med([int(a.group(1)) for a in allocs]), med([int(a.group(2)) for a in allocs]),
        med([int(a.group(3)) for a in allocs]), med(frames)))
out.append("peak RSS %g MB" % (med(rss) / 1024))
print("; ".join(out))
' "$1"
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
echo "autoplay of level $largest, $runs runs each, medians:"
for screen in 1080x2340 1440x3120; do
  : >"$tmp/lines"
  : >"$tmp/rss"
  i=0
  while [ "$i" -lt "$runs" ]; do
    data="$tmp/data-$screen-$i"
    "$bin/pawpath-progress" --data-dir "$data" --level "$largest" >/dev/null
    /usr/bin/time -f 'rss %M' -o "$tmp/time" "$game" --headless --autoplay --levels 1 --fixed-dt 0.0166667 \
      --seed 1 --data-dir "$data" --screen "$screen" --stats 2>/dev/null | grep '^stats:' >>"$tmp/lines"
    sed -n 's/^rss //p' "$tmp/time" >>"$tmp/rss"
    i=$((i + 1))
  done
  echo "$screen: $(summarise "$tmp/rss" <"$tmp/lines")"
done

echo "left alone for 600 frames at 1440x3120 (allocations after the first 60 frames):"
for scene in Title GameOffline; do
  "$game" --headless --scene "$scene" --frames 60 --fixed-dt 0.0166667 --seed 1 --data-dir "$tmp/still-$scene" \
    --screen 1440x3120 --stats 2>/dev/null | grep '^stats:' | sed 's/.*\(, [0-9]* frames allocated\).*/\1/' >"$tmp/first"
  "$game" --headless --scene "$scene" --frames 600 --fixed-dt 0.0166667 --seed 1 --data-dir "$tmp/still-$scene" \
    --screen 1440x3120 --stats 2>/dev/null | grep '^stats:' >"$tmp/all"
  first=$(sed -n 's/, \([0-9]*\) frames allocated/\1/p' "$tmp/first")
  all=$(sed -n 's/.*, \([0-9]*\) frames allocated.*/\1/p' "$tmp/all")
  echo "$scene: $all of 600 frames allocated, $first of them in the first 60"
done

echo "headless start to the first frame (--frames 1), $((runs * 2)) runs:"
"$game" --headless --frames 1 --data-dir "$tmp/start" >/dev/null 2>&1  # the store is made once
i=0
: >"$tmp/start-times"
while [ "$i" -lt $((runs * 2)) ]; do
  /usr/bin/time -f '%e %U %S' -o "$tmp/time" "$game" --headless --frames 1 --data-dir "$tmp/start" >/dev/null 2>&1
  cat "$tmp/time" >>"$tmp/start-times"
  i=$((i + 1))
done
echo "median wall $(cut -d' ' -f1 "$tmp/start-times" | median) s, user $(cut -d' ' -f2 "$tmp/start-times" | median) s, system $(cut -d' ' -f3 "$tmp/start-times" | median) s"
