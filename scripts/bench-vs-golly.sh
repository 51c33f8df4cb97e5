#!/usr/bin/env bash
# The engine beside Golly's QuickLife on its unbounded plane, on the same starting cells, in
# interleaved rounds on one core: scripts/bench-vs-golly.sh [CASE...]
#   CASE     soup-4096 soup-480 settling blocks gliders methuselahs (default: all of them)
# env: ROUNDS=5  CPU=<core both are pinned to> (default the last one)  SECONDS_PER_SIDE=0.2
#      PEER=<peer-bgolly.sh>  PATDIR (where peer-bgolly.sh keeps its patterns)  BUILD=build-bench
# Each case is a pattern of WIDTH x HEIGHT - 2 cells (peer-bgolly.sh with EXACT=1), which the
# engine runs in rows 1 to HEIGHT - 2 of a WIDTH x HEIGHT field (BM_Rle), both over the same
# window of generations. Golly prints a timestamp only every INC generations (peer-bgolly.sh's
# default, a large power of ten), and each side of a round runs its window again until it has
# been timed for SECONDS_PER_SIDE, so one preemption cannot swing a round. Before the rounds,
# Golly's population at the window's end is compared with the engine's: on the unbounded plane
# that Golly is timed on, for the patterns that never come near the field's edges, and on
# Golly's bounded grid of the field's size for the soups, which the engine's dead edges shape
# as they shape that grid. Prints, per case, both rates and the per-round ratios' min / median /
# max.
set -euo pipefail
cd "$(dirname "$0")/.."
ROUNDS=${ROUNDS:-5} CPU=${CPU:-$(($(nproc) - 1))} SIDE=${SECONDS_PER_SIDE:-0.2}
BUILD=${BUILD:-build-bench} PEER=${PEER:-../shared/bench/peer-bgolly.sh}
PATDIR=${PATDIR:-${XDG_CACHE_HOME:-$HOME/.cache}/peer-bgolly}
export PATDIR SEED=1

# name: width height pattern first-generation last-generation, Golly's plane for the population
declare -A CASES=(
  [soup-4096]="4096 4096 0.5 100 300 bounded"
  [soup-480]="480 320 0.5 100 300 bounded"
  [settling]="1024 1024 0.5 1000 2000 bounded"
  [blocks]="4096 4096 blocks 100000 10100000 unbounded"
  [gliders]="4096 4096 gliders 100 4100 unbounded"
  [methuselahs]="2048 2048 methuselahs 100 2100 unbounded"
)
ORDER=(soup-4096 soup-480 settling blocks gliders methuselahs)

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCELLARION_BENCH=ON \
  -DCELLARION_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target engine_bench >/dev/null

# An R-pentomino, an acorn and a pi-heptomino around the middle of the field, far enough apart
# and from the edges that nothing they send out reaches an edge by generation 2,100.
write_methuselahs() {
  python3 - "$1" "$2" "$3" <<'EOF'
import sys
W, H, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
shapes = [('.oo\noo.\n.o.', -300, -150), ('.o.....\n...o...\noo..ooo', 250, -100),
          ('ooo\no.o\no.o', -50, 250)]
cells = {(W // 2 + dx + x, H // 2 + dy + y) for art, dx, dy in shapes
         for y, line in enumerate(art.split('\n')) for x, c in enumerate(line) if c == 'o'}
rows = []
for y in range(H):
    xs = sorted(x for (x, cy) in cells if cy == y)
    row, at = '', 0
    for x in xs:
        row += ('%db' % (x - at) if x - at > 1 else 'b' * (x - at)) + 'o'
        at = x + 1
    rows.append(row)
with open(out, 'w') as f:
    f.write('#CXRLE Pos=%d,%d\nx = %d, y = %d, rule = B3/S23\n' % (-(W // 2), -(H // 2), W, H))
    f.write('$'.join(rows) + '!\n')
EOF
}

# Rates of one side: "<generations per second> <population at the window's end>".
golly() {  # width height pattern first last repeats
  EXACT=1 BOUNDED=0 REPS=$6 CPU=$CPU "$PEER" "$1" "$2" "$3" $(($5 - $4)) QuickLife "$4" |
    sed -n 's/.*runs: //p' |
    awk -v g=$(($5 - $4)) '{ for (i = 1; i <= NF; i++) t += g / $i; printf "%.2f\n", NF * g / t }'
}
engine() {  # pattern-file first last
  CELLARION_RLE=$1 CELLARION_RLE_WINDOW="$2 $3" taskset -c "$CPU" \
    "$BUILD"/bench/engine_bench --benchmark_filter=BM_Rle --benchmark_min_time="$SIDE" \
    --benchmark_format=json 2>/dev/null |
    python3 -c 'import json, sys
b = json.load(sys.stdin)["benchmarks"][0]
print("%.2f %d" % (b["gens/s"], b["population"]))'
}
golly_population() {  # width height pattern-file last plane
  local rule=B3/S23
  [ "$5" = bounded ] && rule="B3/S23:P$1,$(($2 - 2))"
  bgolly -a QuickLife -r "$rule" -i "$4" -m "$4" "$3" 2>/dev/null | tr -d , |
    sed -n "s/^$4: //p"
}
stats() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%s / %s / %s", v[1], v[int((NR + 1) / 2)], v[NR] }'; }

for name in "${@:-${ORDER[@]}}"; do
  read -r W H P FIRST LAST PLANE <<<"${CASES[$name]:?unknown case $name}"
  pattern=$PATDIR/${P}_${W}x$((H - 2))_s$SEED.rle
  mkdir -p "$PATDIR"
  if [ "$P" = methuselahs ] && [ ! -s "$pattern" ]; then write_methuselahs "$W" $((H - 2)) "$pattern"; fi
  one=$(golly "$W" "$H" "$P" "$FIRST" "$LAST" 1)  # also writes the pattern file
  repeats=$(awk -v r="$one" -v g=$((LAST - FIRST)) -v s="$SIDE" 'BEGIN { n = int(s * r / g) + 1; print n }')
  read -r _ population <<<"$(engine "$pattern" "$FIRST" "$LAST")"
  golly_population=$(golly_population "$W" "$H" "$pattern" "$LAST" "$PLANE")
  load_before=$(cut -d' ' -f1-3 /proc/loadavg)
  g=() e=() ratio=()
  for ((r = 0; r < ROUNDS; r++)); do
    g+=("$(golly "$W" "$H" "$P" "$FIRST" "$LAST" "$repeats")")
    read -r rate _ <<<"$(engine "$pattern" "$FIRST" "$LAST")"
    e+=("$rate")
    ratio+=("$(awk -v e="$rate" -v g="${g[-1]}" 'BEGIN { printf "%.2f", e / g }')")
  done
  echo "$name: ${W}x${H} $P, generations $FIRST..$LAST, core $CPU, $ROUNDS rounds," \
    "load $load_before -> $(cut -d' ' -f1-3 /proc/loadavg)"
  echo "  population at $LAST: Golly ($PLANE) $golly_population, engine $population" \
    "$([ "$golly_population" = "$population" ] && echo "(same)" || echo "(DIFFERENT)")"
  echo "  Golly QuickLife (unbounded), $repeats runs a round: $(stats "${g[@]}") gens/s"
  echo "  Cellarion engine:                          $(stats "${e[@]}") gens/s"
  echo "  ratio per round, min / median / max:       $(stats "${ratio[@]}")"
done
