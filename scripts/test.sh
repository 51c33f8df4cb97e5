#!/usr/bin/env bash
# Builds Cellarion twice, a normal build and one with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs the whole test suite in both (end-to-end runs on X11 and on
# Wayland among them); then runs each fuzz target for a short time, and cross-builds Cellarion for
# Windows and runs the Windows build's tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

jobs=$(nproc)
run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

export QT_QPA_PLATFORM=offscreen
run_suite build
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DCELLARION_SANITIZE=ON
# Each fuzz target for half a minute.
scripts/fuzz.sh 30

scripts/test-windows.sh
