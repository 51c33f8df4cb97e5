#!/usr/bin/env bash
# Instructions a step of the engine of this checkout and of earlier commits, side by side, on the
# fields of scripts/bench-vs-golly.sh and the benchmark's own soups: scripts/bench-instructions.sh
# [COMMIT...]. callgrind counts a benchmark's instructions twice, for two numbers of steps inside
# the case's window, and the difference divided by the difference of the steps is a step's count,
# which does not depend on the machine's load. valgrind runs the Avx2 path, since it cannot run
# AVX-512. Each engine is built as bench-vs-golly.sh builds it (-O2 Release, this checkout's
# bench/); the counts run in parallel, JOBS at a time (default: the cores there are).
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
command -v valgrind >/dev/null || { echo "valgrind not found: run scripts/deps.sh bench" >&2; exit 1; }
BUILD=${BUILD:-build-bench} JOBS=${JOBS:-$(nproc)}
FIELDS=${FIELDS:-${XDG_CACHE_HOME:-$HOME/.cache}/cellarion-bench}
source scripts/bench-cases.sh
source scripts/bench-engines.sh

declare -A BENCH
LABELS=("$@" "this checkout")
for commit in "$@"; do BENCH[$commit]=$(engine_at "$commit"); done
build . "$BUILD"
BENCH["this checkout"]=$BUILD/bench/engine_bench

# A job: label|benchmark|case|steps|field|window|filter, the field and window empty for a soup.
jobs=()
add_case() {  # name
  local W H KIND FIRST LAST pattern label
  read -r W H KIND FIRST LAST _ <<<"${CASES[$1]}"
  pattern=$(case_field "$W" "$H" "$KIND")
  for label in "${LABELS[@]}"; do
    for steps in 200 400; do
      jobs+=("$label|${BENCH[$label]}|$1|$steps|$pattern|$FIRST $LAST|BM_Rle")
    done
  done
}
add_soup() {  # width height few many: the benchmark's own soup on the Avx2 path
  local label
  for label in "${LABELS[@]}"; do
    for steps in "$3" "$4"; do
      jobs+=("$label|${BENCH[$label]}|BM_Soup $1 × $2|$steps|||BM_Soup/$1/$2/2(/.*)?\$")
    done
  done
}
for name in "${ORDER[@]}"; do [ "$name" = soup-4096 ] || add_case "$name"; done
add_soup 480 320 20 80
add_soup 4096 4096 20 40

count() {  # job: prints "case|label|steps|instructions"
  local label bench name steps rle window filter vars=()
  IFS='|' read -r label bench name steps rle window filter <<<"$1"
  [ -z "$rle" ] || vars=(CELLARION_RLE="$rle" CELLARION_RLE_WINDOW="$window")
  env "${vars[@]}" CELLARION_BENCH_ITERATIONS="$steps" valgrind --tool=callgrind --callgrind-out-file=/dev/null "$bench" \
    --benchmark_filter="$filter" 2>&1 >/dev/null |
    awk -v key="$name|$label|$steps" '/Collected :/ { print key "|" $NF }'
}
export -f count
# shellcheck disable=SC2016  # $1 is the job, expanded by the inner shell
counts=$(printf '%s\n' "${jobs[@]}" | xargs -d '\n' -P "$JOBS" -I{} bash -c 'count "$1"' _ {})

# The table: a row for each case, a column for each engine, and the last beside the first.
awk -F'|' -v labels="$(IFS='|'; echo "${LABELS[*]}")" '
  { key = $1 "|" $2; if (!(key in few) || $3 < few_steps[key]) { few[key] = $4; few_steps[key] = $3 }
    if (!(key in many) || $3 > many_steps[key]) { many[key] = $4; many_steps[key] = $3 }
    if (!($1 in seen)) { seen[$1] = 1; order[++rows] = $1 } }
  END {
    n = split(labels, label, "|")
    head = "| case"; rule = "|---"
    for (i = 1; i <= n; i++) { head = head " | " label[i]; rule = rule "|---" }
    print head " | " label[n] " / " label[1] " |"; print rule "|---|"
    for (r = 1; r <= rows; r++) {
      line = "| " order[r]
      for (i = 1; i <= n; i++) {
        key = order[r] "|" label[i]
        v[i] = (many[key] - few[key]) / (many_steps[key] - few_steps[key])
        line = line sprintf(" | %.0f", v[i])
      }
      print line sprintf(" | %.3g |", v[n] / v[1])
    }
  }' <<<"$counts"
