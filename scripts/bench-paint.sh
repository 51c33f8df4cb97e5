#!/usr/bin/env bash
# Builds the painting benchmark as released (-O2) into build-bench/ and runs it offscreen and
# under Xvfb (xcb, on a 4224 x 4224 screen, so that a 4096 x 4096 field is shown
# whole). Given another build of paint_bench (OTHER=path, for example one of an older commit),
# runs the two in turn, ROUNDS times (default 3), so that both see the same machine load.
# Arguments go to the benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCELLARION_BENCH=ON \
  -DCELLARION_TESTS=OFF >/dev/null
cmake --build build-bench --target paint_bench >/dev/null

benches=("$PWD/build-bench/bench/paint_bench")
[ -n "${OTHER:-}" ] && benches+=("$(realpath "$OTHER")")

ART=$PWD/build-bench/xvfb
mkdir -p "$ART"
# shellcheck source=tests/e2e/lib.sh
source tests/e2e/lib.sh
trap stop_started EXIT
start_xvfb 4224x4224x24

run() {
  local platform=$1 bench=$2
  shift 2
  echo "# $platform: $bench"
  QT_QPA_PLATFORM=$platform "$bench" --benchmark_min_time=2 "$@" 2>/dev/null |
    grep '^BM_'
}

for round in $(seq "${ROUNDS:-3}"); do
  echo "## round $round"
  for platform in offscreen xcb; do
    for bench in "${benches[@]}"; do
      run "$platform" "$bench" "$@"
    done
  done
done
