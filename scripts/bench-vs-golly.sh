#!/usr/bin/env bash
# The engine beside Golly's QuickLife on its unbounded plane, on the same starting cells, as one
# ratio: scripts/bench-vs-golly.sh WIDTH HEIGHT PATTERN [ROUNDS]
#   PATTERN  a soup density (0.5) or a pattern name of peer-bgolly.sh (blocks, gliders, gun)
#   ROUNDS   how many times each runs, the two in turn (default 5); the medians are compared
# env: CPU=<core both are pinned to> (default the last one)  PEER=<peer-bgolly.sh>
#      PATDIR (where peer-bgolly.sh keeps its patterns)  SEED=1  BUILD=build-bench
# Golly gets the pattern WIDTH x HEIGHT - 2 (peer-bgolly.sh with EXACT=1); the engine runs it in
# rows 1 to HEIGHT - 2 of a WIDTH x HEIGHT field (BM_Rle). Both time generations 100 to 300.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 3 ] || { sed -n '2,9p' "$0"; exit 2; }
W=$1 H=$2 P=$3 ROUNDS=${4:-5}
CPU=${CPU:-$(($(nproc) - 1))} SEED=${SEED:-1} BUILD=${BUILD:-build-bench}
PEER=${PEER:-../shared/bench/peer-bgolly.sh}
PATDIR=${PATDIR:-${XDG_CACHE_HOME:-$HOME/.cache}/peer-bgolly}
export PATDIR SEED

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCELLARION_BENCH=ON \
  -DCELLARION_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target engine_bench >/dev/null

golly() {
  EXACT=1 BOUNDED=0 REPS=1 CPU=$CPU "$PEER" "$W" "$H" "$P" 200 QuickLife |
    sed -n 's/.*: \([0-9.]*\) gens\/s.*/\1/p'
}
engine() {
  CELLARION_RLE="$PATDIR/${P}_${W}x$((H - 2))_s$SEED.rle" taskset -c "$CPU" \
    "$BUILD"/bench/engine_bench --benchmark_filter=BM_Rle \
    --benchmark_format=json 2>/dev/null |
    python3 -c 'import json, sys; print("%.2f" % json.load(sys.stdin)["benchmarks"][0]["gens/s"])'
}
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

g=() e=()
for ((r = 0; r < ROUNDS; r++)); do
  g+=("$(golly)")  # first, so that it writes the pattern the engine then reads
  e+=("$(engine)")
done
gm=$(median "${g[@]}") em=$(median "${e[@]}")
echo "${W}x${H} $P on core $CPU, gens 100..300, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "  Golly QuickLife (unbounded): $gm gens/s  runs: ${g[*]}"
echo "  Cellarion engine:            $em gens/s  runs: ${e[*]}"
awk -v e="$em" -v g="$gm" 'BEGIN { printf "  ratio: %.2f x\n", e / g }'
