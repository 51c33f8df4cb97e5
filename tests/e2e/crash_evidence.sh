#!/usr/bin/env bash
# Checks that a display run keeps the evidence when the program crashes: it starts the run (a
# script below tests/ with its arguments, the word ART standing for the run's artefacts folder),
# ends its program with SIGSEGV from outside once the program runs, and checks that the run
# fails, that its output names the signal and shows the start of a backtrace, and that its
# artefacts keep the backtraces. Once with cores, where this system keeps them in the program's
# folder, and once with the preloaded handler.
# Usage: crash_evidence.sh APP ARTEFACTS_FOLDER SCRIPT ARG...
set -euo pipefail

APP=$1
ART=$2
SCRIPT=$3
shift 3
TESTS=$(cd "$(dirname "$0")/.." && pwd)
rm -rf "$ART"
mkdir -p "$ART"
# shellcheck source-path=SCRIPTDIR source=evidence.sh
source "$TESTS/e2e/evidence.sh"

descendants() {
  local pid
  for pid in $(pgrep -P "$1"); do
    echo "$pid"
    descendants "$pid"
  done
}

# Prints the process id of the program that the run of the given process started, once the
# toolkit has started a thread in it and a second has passed.
program_of_run() {
  local pid i
  for ((i = 0; i < 600; i++)); do
    for pid in $(descendants "$1"); do
      if [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = cellarion ] &&
        [ "$(find "/proc/$pid/task" -mindepth 1 -maxdepth 1 | wc -l)" -ge 2 ]; then
        sleep 1
        echo "$pid"
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Runs the display run with the given evidence, crashes its program and checks what it kept.
crash_run() {
  local evidence=$1 out=$ART/$1 args=() arg run pid status=0 saved
  shift
  for arg in "$@"; do
    [ "$arg" != ART ] || arg=$out
    args+=("$arg")
  done
  CRASH_EVIDENCE=$evidence bash "$TESTS/$SCRIPT" "${args[@]}" >"$out.log" 2>&1 &
  run=$!
  pid=$(program_of_run "$run") || fail "$evidence: the run started no program (see $out.log)"
  kill -SEGV "$pid"
  wait "$run" || status=$?
  [ "$status" != 77 ] || { cat "$out.log"; exit 77; }
  [ "$status" != 0 ] || fail "$evidence: the run passed although its program crashed (see $out.log)"
  grep -q "^CRASH: the program (process $pid) was ended by SIG" "$out.log" ||
    fail "$evidence: the run's output does not name the signal (see $out.log)"
  grep -Eq '^ +#0 ' "$out.log" || fail "$evidence: the run's output shows no backtrace (see $out.log)"
  saved=$out/backtrace-$pid.txt
  grep -q ' in OwlMain' "$saved" || fail "$evidence: $saved has no frame of OwlMain"
  if [ "$evidence" = core ] || ! sanitizer_build "$APP"; then
    [ "$(grep -c '^Thread [0-9]' "$saved")" -ge 2 ] || fail "$evidence: $saved has not every thread"
  fi
  echo "ok: with $evidence evidence the crashed run fails and shows and keeps the backtrace ($saved)"
  sed -n '/^CRASH/,+6p' "$out.log"
}

if cores_in_working_folder; then
  crash_run core "$@"
else
  echo "this system keeps no core in the program's folder: core_pattern $(cat /proc/sys/kernel/core_pattern)"
fi
crash_run handler "$@"
