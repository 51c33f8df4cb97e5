#!/usr/bin/env bash
# Golly's QuickLife (bgolly, Debian's golly) on an RLE file, for scripts/bench-vs-golly.sh:
#   scripts/peer-bgolly.sh rate PATTERN FIRST LAST RUNS
#       generations per second from generation FIRST to LAST on Golly's unbounded plane, its own
#       mode and its fastest, over RUNS runs (all their generations over all their time)
#   scripts/peer-bgolly.sh population PATTERN GENERATION [WIDTH HEIGHT]
#       the population at GENERATION on the unbounded plane, or on the bounded grid of WIDTH x
#       HEIGHT cells with dead edges
# env: CPU=<core the timed runs are pinned to>  ALGO=QuickLife (the algorithm that finds the
#      population; on some fields HashLife runs a bounded grid ten times faster, on others slower)
# A run's time is that between bgolly's timestamps (-b) at FIRST and at LAST, so loading the
# pattern is not counted. Each timestamp costs bgolly about 0.5 us, most of a generation on a
# still or sparse field, so it prints one only every gcd(FIRST, LAST) generations: choose the
# window so that this is large.
set -euo pipefail
command -v bgolly >/dev/null || { echo "bgolly not found: run scripts/deps.sh bench" >&2; exit 1; }

gcd() {
  local a=$1 b=$2 rest
  while [ "$b" -ne 0 ]; do rest=$((a % b)) a=$b b=$rest; done
  echo "$a"
}

rate() {  # pattern first last runs
  local step pin=() total=0 seconds
  step=$(gcd "$2" "$3")
  [ -z "${CPU:-}" ] || pin=(taskset -c "$CPU")
  for ((run = 0; run < $4; run++)); do
    seconds=$("${pin[@]}" bgolly -q -b -a QuickLife -i "$step" -m "$3" "$1" 2>/dev/null |
      awk -v a="$2" -v b="$3" 'NF == 2 { g = $2; gsub(",", "", g); at[g] = $1 }
        END { if (!(a in at) || !(b in at)) exit 1; printf "%.9f", at[b] - at[a] }') ||
      { echo "bgolly printed no timestamps for generations $2 and $3 of $1" >&2; exit 1; }
    total=$(awk -v t="$total" -v s="$seconds" 'BEGIN { printf "%.9f", t + s }')
  done
  awk -v g=$(($3 - $2)) -v n="$4" -v t="$total" 'BEGIN { printf "%.2f\n", n * g / t }'
}

population() {  # pattern generation [width height]
  local rule=B3/S23 step=$2
  if [ $# -eq 4 ]; then rule="B3/S23:P$3,$4" step=1; fi  # a bounded grid steps by one only
  bgolly -a "${ALGO:-QuickLife}" -r "$rule" -i "$step" -m "$2" "$1" 2>/dev/null | tr -d , |
    sed -n "s/^$2: //p"
}

case "${1:-} $#" in
  "rate 5") rate "${@:2}" ;;
  "population 3" | "population 5") population "${@:2}" ;;
  *) sed -n '2,15p' "$0" >&2; exit 2 ;;
esac
