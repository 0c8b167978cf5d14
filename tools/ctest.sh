#!/usr/bin/env bash
# ./test's last step: ctest behind one progress line, the failed tests named as they fail and
# again at the end, each with a log of its own output under build/logs/tests/. Sourced, not run
# (after tools/steps.sh).

# pawpath_ctest PRESET: runs the preset's tests; exits with ctest's code when that is not 0.
pawpath_ctest() {
  local preset="$1" suffix=""
  [ "$preset" = default ] || suffix="-$preset"
  local count
  count=$(ctest --preset "$preset" -N 2>/dev/null | awk '/^Total Tests:/ {print $3}')
  PAWPATH_TEST_LOGS="$PAWPATH_LOGS/tests$suffix"
  rm -rf "$PAWPATH_TEST_LOGS"
  local what="running ${count:-the} tests"
  [ "$count" = 1 ] && what="running 1 test"
  local rc=0
  PAWPATH_STEP_EXPLAIN=pawpath_ctest_explain pawpath_step "$what" \
    "$PAWPATH_LOGS/test$suffix.log" pawpath_ctest_progress ctest --preset "$preset" || rc=$?
  [ "$rc" = 0 ] || exit "$rc"
}

# ctest's "  12/761 Test  #12: Name ......   Passed    0.12 sec" lines.
pawpath_ctest_progress() {
  local line done=0 total=0 failed=0 name result extra=""
  while IFS= read -r line; do
    [[ "$line" =~ ^\ *([0-9]+)/([0-9]+)\ Test\ +#[0-9]+:\ (.*)$ ]] || continue
    done="${BASH_REMATCH[1]}"
    total="${BASH_REMATCH[2]}"
    name="${BASH_REMATCH[3]}"
    name="${name%% *}"
    case "$line" in
      *"   Passed "* | *"***Skipped"*) ;;
      *)
        failed=$((failed + 1))
        extra=", $failed failed"
        result="${line##*\*\*\*}"
        echo "! failed: $name (${result%%  *})"
        ;;
    esac
    echo "@ $done $total $done of $total$extra"
  done
  if [ "$failed" -gt 0 ]; then
    echo "= $failed of $total failed"
  elif [ "$total" = 1 ]; then
    echo "= it passed"
  elif [ "$total" -gt 0 ]; then
    echo "= all $total passed"
  fi
}

# A failed run: each failed test with the log of its output, and the end of the first few.
pawpath_ctest_explain() {
  local log="$1" dir failed=() name reason i=0
  dir=$(sed -n 's/^Test project //p' "$log" | head -1)
  while IFS= read -r line; do
    [[ "$line" =~ ^[[:space:]]*[0-9]+\ -\ (.*)\ \(([^\)]*)\)$ ]] || continue
    failed+=("${BASH_REMATCH[1]}|${BASH_REMATCH[2]}")
  done < <(sed -n '/^The following tests FAILED:/,$p' "$log")
  if [ "${#failed[@]}" = 0 ]; then
    pawpath_tail "$log"
    return
  fi
  mkdir -p "$PAWPATH_TEST_LOGS"
  pawpath_say "${#failed[@]} failed:"
  local entry file
  for entry in "${failed[@]}"; do
    name="${entry%|*}"
    reason="${entry##*|}"
    file="$PAWPATH_TEST_LOGS/$(printf '%s' "$name" | tr -c 'A-Za-z0-9._-' '_').log"
    pawpath_test_output "$dir/Testing/Temporary/LastTest.log" "$name" >"$file"
    echo "  $name ($reason): $(pawpath_path "$file")"
  done
  for entry in "${failed[@]}"; do
    i=$((i + 1))
    [ "$i" -le 3 ] || break
    name="${entry%|*}"
    file="$PAWPATH_TEST_LOGS/$(printf '%s' "$name" | tr -c 'A-Za-z0-9._-' '_').log"
    pawpath_say "the end of $name's output ($(pawpath_path "$file")):"
    # GoogleTest's closing summary only repeats the test's name.
    sed '/^\[----------\] Global test environment tear-down/,$d' "$file" | tail -n 20 | sed 's/^/    /'
  done
  [ "${#failed[@]}" -gt 3 ] && pawpath_say "the other failed tests' logs are listed above"
  return 0
}

# pawpath_test_output LAST_TEST_LOG NAME: one test's command and output, from ctest's
# LastTest.log.
pawpath_test_output() {
  awk -v name="$2" '
    /^[0-9]+\/[0-9]+ Test: / { t = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", t); inside = (t == name); output = 0; next }
    !inside { next }
    /^<end of output>$/ { inside = 0; next }
    output { print; next }
    /^Command: |^Directory: / { print; next }
    /^Output:$/ { getline; output = 1; print "Output:" }
  ' "$1"
}
