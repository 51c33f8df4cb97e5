#!/usr/bin/env bash
# Builds the engine benchmark as released (-O2) into build-bench/ and runs it. Arguments go to
# the benchmark, e.g. scripts/bench.sh --benchmark_filter=Soup --benchmark_repetitions=5.
# When the 50 % soup of the Golly comparison (scripts/bench-vs-golly.sh) is in its folder of
# fields, the 4096 x 4096 soup benchmark runs that same soup; CELLARION_SOUP_RLE names another
# RLE file.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCELLARION_BENCH=ON \
  -DCELLARION_TESTS=OFF
cmake --build build-bench --target engine_bench
soup=${FIELDS:-${XDG_CACHE_HOME:-$HOME/.cache}/cellarion-bench}/soup-0.5_4096x4094.rle
if [ -z "${CELLARION_SOUP_RLE:-}" ] && [ -s "$soup" ]; then
  export CELLARION_SOUP_RLE=$soup
fi
exec build-bench/bench/engine_bench "$@"
