#!/bin/sh
# The real game's figures over a whole play-through, as a player's machine would see them, at
# three phone screen sizes, headless, each part repeated and the median printed (other work on
# the machine moves single runs):
#   - the title left alone for 300 frames;
#   - the bot plays three levels from level $first (each long enough for an interstitial at its
#     end), each with its clear screen, and the interstitials between them (remote settings
#     that allow one every 10 s);
#   - a practice battle played to its result;
#   - the same three levels with --no-ads, for its peak RSS.
# It prints the CPU time of draw and update per frame (p50, p99, max over every frame of the
# play-through), one full-screen copy measured in the same runs, the frames of each screen
# (scene, clear screen, result, ad on screen) that allocated after that screen's first frame,
# and peak RSS; then the headless start to the first frame.
#
#   bench/game/measure.sh [build/bin] [runs] [screens...]
set -eu
bin=${1:-build/bin}
runs=${2:-5}
[ $# -ge 2 ] && shift 2 || shift $#
screens=${*:-750x1334 1080x2340 1440x3120}
first=12
here=$(cd "$(dirname "$0")" && pwd)
game="$bin/pawpath"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat >"$tmp/remote.json" <<'JSON'
{"title_ads_type": 2, "time_appear_title": 10, "ending_ads_type": 2, "time_appear_ending": 10,
 "reward_ads_type": 2, "banner_ads_type": 2}
JSON

# The median of the numbers on stdin.
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
# One part of the play-through: its frame log and peak RSS into $out/$name.*.
part() {
  name=$1
  shift
  "$bin/pawpath-progress" --data-dir "$out/data-$name" --level "$first" >/dev/null
  /usr/bin/time -f '%M' -o "$out/$name.rss" "$game" --headless --fixed-dt 0.0166667 --seed 1 \
    --data-dir "$out/data-$name" --screen "$screen" --remote-config "file://$tmp/remote.json" \
    --frame-log "$out/$name.log" "$@" >/dev/null 2>&1
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
echo "play-through (title, levels $first-$((first + 2)) with their clear screens and interstitials, a practice battle), $runs runs, medians:"
for screen in $screens; do
  i=0
  while [ "$i" -lt "$runs" ]; do
    out="$tmp/$screen/run-$i"
    mkdir -p "$out" "$tmp/$screen/noads-$i"
    part title --scene Title --frames 300
    part levels --autoplay --levels 3
    part battle --scene GameScene --autoplay --battles 1
    out="$tmp/$screen/noads-$i"
    part levels --autoplay --levels 3 --no-ads
    i=$((i + 1))
  done
  echo "$screen (load $(cut -d' ' -f1 /proc/loadavg)):"
  python3 "$here/summarise.py" "$tmp/$screen"
  echo "  peak RSS of the levels with --no-ads: $(cat "$tmp/$screen"/noads-*/levels.rss | median | awk '{printf "%.1f", $1 / 1024}') MiB"
done

# The start: the game's whole run to its first frame (--frames 1) beside the least SDL program
# that shows one on the same driver (bench_minimal_start), run in turn.
minimal="$bin/bench_minimal_start"
# Wall milliseconds of a command, added to file $1.
timed() {
  into=$1
  shift
  t0=$(date +%s%N)
  "$@" >/dev/null 2>&1
  t1=$(date +%s%N)
  echo "$(( (t1 - t0) / 1000 ))" | awk '{printf "%.1f\n", $1 / 1000}' >>"$into"
}
echo "headless start to the first frame (--frames 1) beside a minimal SDL start, $((runs * 2)) runs each, median wall:"
for screen in $screens; do
  "$game" --headless --frames 1 --screen "$screen" --data-dir "$tmp/start" >/dev/null 2>&1  # the store is made once
  : >"$tmp/start-game"
  : >"$tmp/start-sdl"
  i=0
  while [ "$i" -lt $((runs * 2)) ]; do
    timed "$tmp/start-game" "$game" --headless --frames 1 --screen "$screen" --data-dir "$tmp/start"
    if [ -x "$minimal" ]; then timed "$tmp/start-sdl" "$minimal" "$screen"; fi
    i=$((i + 1))
  done
  game_s=$(median <"$tmp/start-game")
  if [ -s "$tmp/start-sdl" ]; then
    sdl_s=$(median <"$tmp/start-sdl")
    echo "$screen: game $game_s ms, minimal SDL $sdl_s ms ($(awk -v g="$game_s" -v m="$sdl_s" 'BEGIN {printf (m > 0 ? "%.1fx" : "-"), g / m}')) (load $(cut -d' ' -f1 /proc/loadavg))"
  else
    echo "$screen: game $game_s ms (no $minimal to compare with)"
  fi
done
