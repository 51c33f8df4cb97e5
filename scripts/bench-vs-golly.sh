#!/usr/bin/env bash
# The engine beside Golly's QuickLife and beside the engine of an earlier commit, on the same
# cells, in interleaved rounds on one core: scripts/bench-vs-golly.sh [CASE...]
#   CASE  blocks soup-4096 soup-480 settling soup-10 gliders lwss rpentomino methuselahs ash
#         blinkers (default: all of them, in this order)
# env: ROUNDS=9  CPU=<core every side is pinned to> (default the last one)  SECONDS_PER_SIDE=0.2
#      BEFORE=60d0a90  the commit whose engine is the "before" side (empty: no before side)
#      AFTER=<commit>  the "after" side's engine from that commit, not from this checkout
#      FIELDS=~/.cache/cellarion-bench (the fields' RLE files)  BUILD=build-bench
# Each case is a field of WIDTH x HEIGHT - 2 cells (scripts/bench-fields.py), which an engine
# runs in rows 1 to HEIGHT - 2 of a WIDTH x HEIGHT field (BM_Rle), between the frozen top and
# bottom rows, and Golly on its unbounded plane (scripts/peer-bgolly.sh), its own mode, both over
# the same window of generations. The engine of a commit is built from that commit's files with
# this checkout's bench/, so that one driver times every engine. Before the rounds, the
# populations at the window's end are compared: Golly's on its unbounded plane for the fields
# whose objects never come near an edge, on its bounded grid of the field's size for the others,
# which the engine's dead edges shape as they shape that grid. In each round every side runs its
# window again until it has been timed for SECONDS_PER_SIDE, the sides in turn, a different one
# first in each round. Prints per case each side's rates and the per-round ratios (min / median /
# max), and at the end a table of them.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
ROUNDS=${ROUNDS:-9} CPU=${CPU:-$(($(nproc) - 1))} SIDE=${SECONDS_PER_SIDE:-0.2}
BEFORE=${BEFORE-60d0a90} AFTER=${AFTER:-} BUILD=${BUILD:-build-bench}
FIELDS=${FIELDS:-${XDG_CACHE_HOME:-$HOME/.cache}/cellarion-bench}
command -v bgolly >/dev/null || { echo "bgolly not found: run scripts/deps.sh bench" >&2; exit 1; }

source scripts/bench-cases.sh
source scripts/bench-engines.sh


declare -A BENCH LABEL
SIDES=(golly)
LABEL[golly]="Golly QuickLife"
if [ -n "$BEFORE" ]; then
  SIDES+=(before) BENCH[before]=$(engine_at "$BEFORE") LABEL[before]="before ($BEFORE)"
fi
SIDES+=(after)
if [ -n "$AFTER" ]; then
  BENCH[after]=$(engine_at "$AFTER") LABEL[after]="after ($AFTER)"
else
  build . "$BUILD"
  BENCH[after]=$BUILD/bench/engine_bench LABEL[after]="after (this checkout)"
fi

engine() {  # side benchmark-arguments...: runs the benchmark on the case's pattern and window
  CELLARION_RLE=$pattern CELLARION_RLE_WINDOW="$FIRST $LAST" taskset -c "$CPU" "${BENCH[$1]}" \
    --benchmark_filter=BM_Rle --benchmark_format=json "${@:2}" 2>/dev/null
}
population() {  # side
  if [ "$1" = golly ]; then
    local grid=()
    [ "$PLANE" = unbounded ] || grid=("$W" $((H - 2)))
    ALGO=$ALGO scripts/peer-bgolly.sh population "$pattern" "$LAST" "${grid[@]}"
  else
    CELLARION_RLE_POPULATION=1 CELLARION_BENCH_ITERATIONS=1 engine "$1" |
      jq -r '.benchmarks[0].population'
  fi
}
rate() {  # side
  if [ "$1" = golly ]; then
    CPU=$CPU scripts/peer-bgolly.sh rate "$pattern" "$FIRST" "$LAST" "$repeats"
  else
    engine "$1" --benchmark_min_time="$SIDE" | jq -r '.benchmarks[0]["gens/s"]'
  fi
}

stats() {  # values...: "min / median / max"
  printf '%s\n' "$@" | sort -g |
    awk '{ v[NR] = $1 } END { printf "%s / %s / %s", v[1], v[int((NR + 1) / 2)], v[NR] }'
}
median() { stats "$@" | cut -d' ' -f3; }
grouped() {  # number: rounded, with thousands separated by commas
  awk -v n="$1" 'BEGIN { s = sprintf("%.0f", n)
    for (; length(s) > 3; s = substr(s, 1, length(s) - 3)) tail = "," substr(s, length(s) - 2) tail
    print s tail }'
}
per_round() {  # side side: the ratio of their rates in each round
  for ((r = 0; r < ROUNDS; r++)); do
    awk -v a="${RATE[$1.$r]}" -v b="${RATE[$2.$r]}" \
      'BEGIN { r = a / b; f = r >= 100 ? "%.0f\n" : "%.3g\n"; printf f, r }'
  done
}
rates() { for ((r = 0; r < ROUNDS; r++)); do printf '%.0f\n' "${RATE[$1.$r]}"; done; }

# Fills RATE[side.round] for the case, the sides of a round in turn.
run_rounds() {
  local r k side n=${#SIDES[@]}
  for ((r = 0; r < ROUNDS; r++)); do
    for ((k = 0; k < n; k++)); do
      side=${SIDES[(r + k) % n]}
      RATE[$side.$r]=$(rate "$side")
    done
  done
}

# Prints the sides' populations at the window's end, and fails unless they are the same.
check_populations() {
  local side p line="  population at $LAST:" all=()
  for side in "${SIDES[@]}"; do
    p=$(population "$side")
    all+=("${p:-none}")
    line+=" ${side/golly/Golly ($PLANE plane)} ${p:-none},"
  done
  if [ "$(printf '%s\n' "${all[@]}" | sort -u)" = "${all[0]}" ] && [ "${all[0]}" != none ]; then
    echo "${line%,}: same"
  else
    echo "${line%,}: DIFFERENT"
    return 1
  fi
}

# rates and per_round print one figure a word, and stats and median take them as arguments.
# shellcheck disable=SC2046
report_case() {  # name
  local side label row
  for side in "${SIDES[@]}"; do
    label=${LABEL[$side]}
    [ "$side" != golly ] || label+=" ($repeats a round)"
    printf '  %-34s %s gens/s\n' "$label" "$(stats $(rates "$side"))"
  done
  printf '  %-34s %s\n' "after / Golly per round" "$(stats $(per_round after golly))"
  row="| $1 | $W × $H | $(grouped "$FIRST")–$(grouped "$LAST")"
  row+=" | $(grouped "$(median $(rates golly))")"
  if [ -n "$BEFORE" ]; then
    printf '  %-34s %s\n' "before / Golly per round" "$(stats $(per_round before golly))"
    printf '  %-34s %s\n' "after / before per round" "$(stats $(per_round after before))"
    row+=" | $(grouped "$(median $(rates before))")"
  fi
  row+=" | $(grouped "$(median $(rates after))") | $(stats $(per_round after golly))"
  if [ -n "$BEFORE" ]; then
    row+=" | $(median $(per_round before golly)) | $(stats $(per_round after before))"
  fi
  TABLE+=("$row |")
}

TABLE=() status=0
for name in "${@:-${ORDER[@]}}"; do
  read -r W H KIND FIRST LAST PLANE ALGO <<<"${CASES[$name]:?unknown case $name}"
  pattern=$(case_field "$W" "$H" "$KIND")
  start=$SECONDS load=$(cut -d' ' -f1-3 /proc/loadavg)
  echo "$name: ${W}x$H $KIND, generations $FIRST..$LAST, core $CPU, $ROUNDS rounds"
  # A side that computes other cells is not timed: its rate would mean nothing.
  if ! check_populations; then
    status=1
    continue
  fi
  one=$(CPU=$CPU scripts/peer-bgolly.sh rate "$pattern" "$FIRST" "$LAST" 1)
  repeats=$(awk -v r="$one" -v g=$((LAST - FIRST)) -v s="$SIDE" \
    'BEGIN { print int(s * r / g) + 1 }')
  declare -A RATE=()
  run_rounds
  report_case "$name"
  echo "  $((SECONDS - start)) s, load $load -> $(cut -d' ' -f1-3 /proc/loadavg)"
done
heading="| case | field | generations | Golly QuickLife, gens/s"
[ -z "$BEFORE" ] || heading+=" | ${LABEL[before]}, gens/s"
heading+=" | ${LABEL[after]}, gens/s | after / Golly per round: min / median / max"
[ -z "$BEFORE" ] ||
  heading+=" | before / Golly, median | after / before per round: min / median / max"
printf '\n%s |\n' "$heading"
awk -F'|' '{ s = "|"; for (i = 2; i <= NF; i++) s = s "---|"; print s }' <<<"$heading"
printf '%s\n' "${TABLE[@]}"
exit $status
