#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for the given number of seconds (default 30),
# starting from the seed corpus in fuzz/corpus. What a run finds is written to
# build-fuzz/artifacts and fails the script; the inputs it learns are kept in build-fuzz/corpus.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh fuzz
seconds=${1:-30}

dir=build-fuzz
CXX=clang++-14 cmake -S . -B "$dir" -G Ninja -DCELLARION_FUZZ=ON -DCELLARION_TESTS=OFF
cmake --build "$dir" -j "$(nproc)" --target lifegame_fuzz dlgitemint_fuzz

mkdir -p "$dir/artifacts"
for target in lifegame dlgitemint; do
  mkdir -p "$dir/corpus/$target"
  echo "== ${target}_fuzz for $seconds s"
  QT_QPA_PLATFORM=offscreen "$dir/fuzz/${target}_fuzz" -max_total_time="$seconds" \
    -artifact_prefix="$dir/artifacts/${target}-" -print_final_stats=1 \
    "$dir/corpus/$target" "fuzz/corpus/$target"
done
