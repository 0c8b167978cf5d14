#!/usr/bin/env bash
# Runs the libFuzzer targets of tests/fuzz/ (all, or those named) for a while each.
#
#   tools/fuzz.sh [--seconds N] [--bin-dir DIR] [TARGET...]
#
# Without --bin-dir the targets are built first with clang into build-fuzz/. Each target starts
# from its seed corpus (tests/fuzz/corpus/NAME/) and from what earlier long runs found
# (build-fuzz/corpus/NAME/, kept between runs); a short run (--bin-dir, as ctest does) works in a
# scratch folder that is removed afterwards. A crash, a leak, a hang of one input (over 10 s) or
# a failed check stops the target; the input that did it is kept and its path printed, and the
# script exits 1.
set -u
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds=60
bin_dir=""
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="${2:?--seconds needs a number}"; shift 2 ;;
    --bin-dir) bin_dir="${2:?--bin-dir needs a folder}"; shift 2 ;;
    -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
    -*) echo "fuzz.sh: unknown option '$1'" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
case "$seconds" in ''|*[!0-9]*) echo "fuzz.sh: --seconds needs a whole number" >&2; exit 2 ;; esac

scratch=""
if [ -z "$bin_dir" ]; then
  bin_dir="$root/build-fuzz"
  cmake -S "$root/tests/fuzz" -B "$bin_dir" -DCMAKE_CXX_COMPILER=clang++ >/dev/null || exit 1
  cmake --build "$bin_dir" -j "$(nproc)" || exit 1
  work="$bin_dir/corpus"
else
  scratch="$(mktemp -d "${TMPDIR:-/tmp}/pawpath-fuzz-XXXXXX")" || exit 1
  trap 'rm -rf "$scratch"' EXIT
  work="$scratch"
fi

if [ ${#targets[@]} -eq 0 ]; then
  for seeds in "$root"/tests/fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi

status=0
for name in "${targets[@]}"; do
  binary="$bin_dir/fuzz_$name"
  seeds="$root/tests/fuzz/corpus/$name"
  if [ ! -x "$binary" ] || [ ! -d "$seeds" ]; then
    echo "fuzz.sh: no target '$name' (looked for $binary and $seeds)" >&2
    status=2
    continue
  fi
  mkdir -p "$work/$name" "$work/artifacts"
  log="$work/$name.log"
  # New inputs go to the first folder; the seeds are only read.
  if "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$work/artifacts/$name-" "$work/$name" "$seeds" >"$log" 2>&1; then
    echo "fuzz $name: ok, $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') inputs in ${seconds} s"
  else
    echo "fuzz $name: FAILED" >&2
    tail -n 40 "$log" >&2
    if [ -n "$scratch" ]; then
      keep="$root/build-fuzz/artifacts"
      mkdir -p "$keep" && cp "$work"/artifacts/"$name"-* "$keep"/ 2>/dev/null
      echo "fuzz $name: the failing input is kept in $keep/" >&2
    else
      echo "fuzz $name: the failing input is in $work/artifacts/" >&2
    fi
    status=1
  fi
done
exit $status
