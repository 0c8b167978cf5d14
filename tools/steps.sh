#!/usr/bin/env bash
# The long steps of ./run, ./test and the tools they call, each shown as one line: on a terminal
# the line is redrawn in place with the step's progress and time, and ends as
# "pawpath: STEP: done in T". The step's whole output goes to a log under build/logs/; a step that
# fails shows the log's last lines and its path. With CI=true, or when the output is not a
# terminal, the lines are plain: no redraws, a progress line at each quarter of a long step.
# Sourced, not run.

PAWPATH_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PAWPATH_LOGS="$PAWPATH_ROOT/build/logs"
# Where the user typed the command, so the paths shown are the ones to type from there.
export PAWPATH_CALLER_DIR="${PAWPATH_CALLER_DIR:-$PWD}"

PAWPATH_FANCY=0
case "${CI:-}" in
  "" | false | 0) [ -t 1 ] && [ "${TERM:-dumb}" != dumb ] && PAWPATH_FANCY=1 ;;
esac
# Ctrl-C in the middle of a step: the prompt comes back on a line of its own.
[ "$PAWPATH_FANCY" = 1 ] && trap 'printf "\n"; exit 130' INT

# pawpath_path FILE: FILE as the user would type it from where they started the command.
pawpath_path() {
  case "$1" in
    "$PAWPATH_CALLER_DIR"/*) echo "${1#"$PAWPATH_CALLER_DIR"/}" ;;
    *) echo "$1" ;;
  esac
}

# pawpath_duration SECONDS: "42 s" or "3 min 12 s".
pawpath_duration() {
  if [ "$1" -lt 60 ]; then echo "$1 s"; else echo "$(($1 / 60)) min $(($1 % 60)) s"; fi
}

pawpath_say() { echo "pawpath: $*"; }

# pawpath_show TITLE NOTE_FILE [LAZY]: draws the step's line from what its parser writes on standard
# input, one line each:
#   @ N D LABEL   N of D done (D 0: no figure), LABEL says so ("57%", "12 of 761", "sdl2")
#   ! TEXT        a line that stays (a failed test)
#   = TEXT        the note the step ends with ("761 tests passed"), kept in NOTE_FILE
# LAZY 1: in plain lines, the title waits for the first progress line (a step that may have
# nothing to do).
pawpath_show() {
  local title="$1" note_file="$2" lazy="${3:-0}" started=$SECONDS
  local line="" pending="" n=0 d=0 last_n=0 label="" quarter=0 drawn="" now columns=80 status left
  local phase=$SECONDS  # a figure that starts again (apt's download, then its setting up) starts a phase
  if [ "$PAWPATH_FANCY" = 1 ]; then
    columns=$(stty size </dev/tty 2>/dev/null | cut -d' ' -f2)
    [ -n "$columns" ] && [ "$columns" -gt 20 ] || columns=80
  elif [ "$lazy" = 0 ]; then
    pawpath_say "$title"
  fi
  while :; do
    if IFS= read -r -t 1 line; then
      line="$pending$line"
      pending=""
      case "$line" in
        "@ "*)
          read -r n d label <<<"${line#@ }"
          if [ ! -e "$note_file.busy" ]; then
            : >"$note_file.busy"
            [ "$PAWPATH_FANCY" = 0 ] && [ "$lazy" = 1 ] && pawpath_say "$title"
          fi
          if [ "$n" -lt "$last_n" ]; then phase=$SECONDS; quarter=0; fi
          last_n=$n
          # Plain lines: one at each quarter, once the step has run long enough to want them.
          if [ "$PAWPATH_FANCY" = 0 ] && [ "$d" -gt 0 ] && [ $((n * 4 / d)) -gt "$quarter" ] && [ "$n" -lt "$d" ]; then
            quarter=$((n * 4 / d))
            [ $((SECONDS - started)) -ge 10 ] && pawpath_say "$title: $label"
          fi
          ;;
        "! "*)
          if [ "$PAWPATH_FANCY" = 1 ]; then printf '\r\033[K'; drawn=""; fi
          echo "  ${line#! }"
          ;;
        "= "*) echo "${line#= }" >"$note_file" ;;
      esac
    else
      status=$?
      [ "$status" -le 128 ] && break  # the end of the step's output
      pending="$pending$line"          # a second went by, perhaps inside a line
    fi
    if [ "$PAWPATH_FANCY" = 1 ]; then
      now="pawpath: $title"
      [ -n "$label" ] && now="$now  $label"
      now="$now  ($(pawpath_duration $((SECONDS - started)))"
      if [ "$d" -gt 0 ] && [ "$n" -gt 0 ] && [ "$n" -ge $((d / 10)) ] && [ "$n" -lt "$d" ] && [ $((SECONDS - phase)) -ge 20 ]; then
        left=$(((SECONDS - phase) * (d - n) / n))
        [ "$left" -ge 5 ] && now="$now, about $(pawpath_duration "$left") left"
      fi
      now="$now)"
      if [ "$now" != "$drawn" ]; then
        printf '\r\033[K%s' "${now:0:$((columns - 1))}"
        drawn="$now"
      fi
    fi
  done
  [ "$PAWPATH_FANCY" = 1 ] && printf '\r\033[K'
  return 0
}

# pawpath_tail LOG [LINES]: the last lines of a log, indented, after a line naming it.
pawpath_tail() {
  local log="$1" lines="${2:-20}"
  pawpath_say "the last $lines lines of $(pawpath_path "$log"):"
  tail -n "$lines" "$log" | sed 's/^/    /'
}

# pawpath_step [--own-log] [--quiet-if-idle] TITLE LOG PARSER COMMAND...
# Runs COMMAND with its output in LOG (with --own-log, COMMAND writes LOG itself and only its
# progress reaches the parser). PARSER is a command that reads that output and writes
# pawpath_show's lines; with --quiet-if-idle a step whose parser wrote no progress (it had
# nothing to do) ends without a line. On failure prints the log's last lines, or what
# PAWPATH_STEP_EXPLAIN (a function given LOG) prints, and returns COMMAND's exit code.
pawpath_step() {
  local own=0 quiet=0
  while :; do
    case "$1" in
      --own-log) own=1 ;;
      --quiet-if-idle) quiet=1 ;;
      *) break ;;
    esac
    shift
  done
  local title="$1" log="$2" parser="$3"
  shift 3
  mkdir -p "$(dirname "$log")"
  : >"$log"
  local note_file
  note_file=$(mktemp)
  local started=$SECONDS rc=0
  if [ "$own" = 1 ]; then
    "$@" 2>&1 | $parser | pawpath_show "$title" "$note_file" "$quiet" && rc=${PIPESTATUS[0]} || rc=${PIPESTATUS[0]}
  else
    "$@" 2>&1 | tee -a "$log" | $parser | pawpath_show "$title" "$note_file" "$quiet" && rc=${PIPESTATUS[0]} || rc=${PIPESTATUS[0]}
  fi
  local took note busy=0
  took=$(pawpath_duration $((SECONDS - started)))
  note=$(cat "$note_file")
  [ -e "$note_file.busy" ] && busy=1
  rm -f "$note_file" "$note_file.busy"
  if [ "$rc" = 0 ]; then
    [ "$quiet" = 1 ] && [ "$busy" = 0 ] && return 0
    pawpath_say "$title: done in $took${note:+, $note}"
    return 0
  fi
  {
    pawpath_say "$title: failed after $took${note:+, $note} (exit code $rc)"
    if [ -n "${PAWPATH_STEP_EXPLAIN:-}" ]; then
      "$PAWPATH_STEP_EXPLAIN" "$log"
    else
      pawpath_tail "$log"
    fi
    pawpath_say "the whole output is in $(pawpath_path "$log")"
  } >&2
  return "$rc"
}

# --- parsers: a tool's output in, pawpath_show's lines out ---------------------------------------

# No figure: the step's line shows only its time.
pawpath_no_progress() { cat >/dev/null; }

# make's "[ 57%] Building ..." lines (CMake's Makefiles). Targets built side by side each count
# in their own range, so the figure shown is the highest yet.
pawpath_make_progress() {
  local line most=-1
  while IFS= read -r line; do
    if [[ "$line" =~ ^\[\ *([0-9]+)%\] ]]; then
      [ "${BASH_REMATCH[1]}" -gt "$most" ] || continue
      most="${BASH_REMATCH[1]}"
      echo "@ $most 100 $most%"
    elif [[ "$line" == "-- Configuring"* ]] && [ "$most" = -1 ]; then
      echo "@ 0 0 configuring"
    fi
  done
}

# apt-get's status lines (APT::Status-Fd): the download, then the unpacking and setting up.
# pawpath_show's own lines pass through.
pawpath_apt_progress() {
  local line kind percent now last=""
  while IFS= read -r line; do
    case "$line" in
      "@ "* | "= "* | "! "*) echo "$line"; continue ;;
    esac
    IFS=: read -r kind _ percent _ <<<"$line"
    percent="${percent%%.*}"
    [[ "$percent" =~ ^[0-9]+$ ]] || continue
    case "$kind" in
      dlstatus) now="@ $percent 100 downloading $percent%" ;;
      pmstatus) now="@ $percent 100 setting up $percent%" ;;
      *) continue ;;
    esac
    [ "$now" != "$last" ] && echo "$now"
    last="$now"
  done
}
