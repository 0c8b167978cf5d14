#!/usr/bin/env bash
# Kills battle autoplay runs with SIGKILL at random moments, many times into one data folder, and
# checks afterwards that the battle records still agree: wins + losses = battles finished, and
# today's counts never exceed the all-time ones. A torn record (a kill between the writes of
# one result) shows as a folder that does not agree.
#
#   tools/battle_kill_loop.sh [--loops L] [--kills N] [--bin PAWPATH] [--seed S]
#
# L data folders (3), N kills each (300), each kill 0.05 to 1 s after the start of its run.
# Prints one line per folder and exits 1 when any folder does not agree.
set -u
root="$(cd "$(dirname "$0")/.." && pwd)"
loops=3
kills=300
bin="$root/build/bin/pawpath"
seed=$$
while [ $# -gt 0 ]; do
  case "$1" in
    --loops) loops="${2:?--loops needs a number}"; shift 2 ;;
    --kills) kills="${2:?--kills needs a number}"; shift 2 ;;
    --bin) bin="${2:?--bin needs the game}"; shift 2 ;;
    --seed) seed="${2:?--seed needs a number}"; shift 2 ;;
    -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
    *) echo "battle_kill_loop.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
done
for n in "$loops" "$kills" "$seed"; do
  case "$n" in ''|*[!0-9]*) echo "battle_kill_loop.sh: --loops, --kills and --seed take whole numbers" >&2; exit 2 ;; esac
done
[ -x "$bin" ] || { echo "battle_kill_loop.sh: no game at $bin (build it first)" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "battle_kill_loop.sh: sqlite3 is needed to read the records" >&2; exit 2; }

RANDOM=$seed
status=0
scratch="$(mktemp -d "${TMPDIR:-/tmp}/pawpath-kill-XXXXXX")" || exit 1
trap 'rm -rf "$scratch"' EXIT
key() { sqlite3 "$1/pawpath.db" "SELECT coalesce((SELECT value FROM entries WHERE key = '$2'), 0)"; }
for loop in $(seq 1 "$loops"); do
  data="$scratch/data-$loop"
  mkdir -p "$data"
  for kill in $(seq 1 "$kills"); do
    "$bin" --headless --scene GameScene --autoplay --battles 100000 --fixed-dt 0.0166667 \
        --data-dir "$data" --seed "$RANDOM" >/dev/null 2>&1 &
    pid=$!
    sleep "$(printf '0.%03d' $((50 + RANDOM % 950)))"
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  wins=$(key "$data" Key_win_times); losses=$(key "$data" Key_lose_times)
  ends=$(key "$data" Game_end_times)
  winsToday=$(key "$data" Key_win_today_times); lossesToday=$(key "$data" Key_lose_today_times)
  verdict=ok
  if [ $((wins + losses)) -ne "$ends" ] || [ "$winsToday" -gt "$wins" ] || [ "$lossesToday" -gt "$losses" ]; then
    verdict=TORN
    status=1
  fi
  echo "folder $loop: $kills kills, $wins wins + $losses losses = $((wins + losses)), $ends battles finished" \
       "(today $winsToday W $lossesToday L): $verdict"
done
exit $status
