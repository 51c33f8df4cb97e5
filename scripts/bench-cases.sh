# shellcheck shell=bash
# The fields that scripts/bench-vs-golly.sh times and scripts/step-costs.sh profiles, sourced by
# both.
# shellcheck disable=SC2034
# name: width height field first-generation last-generation, the plane that Golly's population
# is found on and the algorithm that finds it there fastest
declare -A CASES=(
  [blocks]="4096 4096 blocks 100000 10100000 unbounded QuickLife"
  [soup-4096]="4096 4096 soup-0.5 100 300 bounded QuickLife"
  [soup-480]="480 320 soup-0.5 100 300 bounded QuickLife"
  [settling]="1024 1024 soup-0.5 1000 2000 bounded QuickLife"
  [soup-10]="1024 1024 soup-0.1 2000 4000 bounded QuickLife"
  [gliders]="4096 4096 gliders 100 4100 unbounded QuickLife"
  [lwss]="4096 4096 lwss 100 2100 unbounded QuickLife"
  [rpentomino]="480 320 rpentomino 0 1100 bounded QuickLife"
  [methuselahs]="2048 2048 methuselahs 100 2100 unbounded QuickLife"
  [ash]="1024 1024 ash-30000 1000 21000 bounded HashLife"
  [blinkers]="4096 4096 blinkers 10000 260000 unbounded QuickLife"
)
ORDER=(blocks soup-4096 soup-480 settling soup-10 gliders lwss rpentomino methuselahs ash blinkers)

# Prints the path of a case's field, writing it first where FIELDS does not hold it yet.
case_field() {  # width height field
  local pattern=$FIELDS/${3}_${1}x$(($2 - 2)).rle
  mkdir -p "$FIELDS"
  [ -s "$pattern" ] || scripts/bench-fields.py "$3" "$1" $(($2 - 2)) "$pattern" >&2
  echo "$pattern"
}
