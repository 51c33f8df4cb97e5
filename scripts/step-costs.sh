#!/usr/bin/env bash
# Where a step's instructions go, for the fields of scripts/bench-vs-golly.sh: callgrind counts the
# engine benchmark's instructions over the case's window twice, for two numbers of steps, and
# scripts/step-costs.py divides the difference by the difference of the steps, for each kind of
# work (computing cells, each table, the private records, the driver), which it tells from the
# inline chain of each instruction. Usage: scripts/step-costs.sh [CASE...] (default: the sparse
# fields). valgrind runs the Avx2 path, since it cannot run AVX-512.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v valgrind >/dev/null || { echo "valgrind not found: run scripts/deps.sh bench" >&2; exit 1; }
FIELDS=${FIELDS:-${XDG_CACHE_HOME:-$HOME/.cache}/cellarion-bench}
BUILD=${BUILD:-build-prof}
source scripts/bench-cases.sh

# -O2 with line tables: the code as released, with the inline chain of every instruction.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCELLARION_BENCH=ON \
  -DCELLARION_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target engine_bench >/dev/null
bench=$BUILD/bench/engine_bench
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cases=("$@")
[ $# -gt 0 ] || cases=(gliders lwss rpentomino methuselahs ash)
for name in "${cases[@]}"; do
  read -r W H KIND FIRST LAST _ <<<"${CASES[$name]:?unknown case $name}"
  pattern=$(case_field "$W" "$H" "$KIND")
  # Both counts of steps stay inside the window, which the benchmark would otherwise restart.
  few=$(((LAST - FIRST) / 4)) many=$(((LAST - FIRST) / 2))
  [ "$few" -le 200 ] || few=200 many=400
  for steps in "$few" "$many"; do
    CELLARION_RLE=$pattern CELLARION_RLE_WINDOW="$FIRST $LAST" CELLARION_BENCH_ITERATIONS=$steps \
      valgrind --tool=callgrind --dump-instr=yes --callgrind-out-file="$out/$steps" \
      "$bench" --benchmark_filter=BM_Rle >/dev/null 2>&1
  done
  echo "$name: ${W}x$H $KIND, steps $FIRST + $few .. $FIRST + $many"
  scripts/step-costs.py "$bench" "$out/$few" "$out/$many" $((many - few))
done
