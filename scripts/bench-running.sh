#!/usr/bin/env bash
# Generations per second of the real program, running and painted under Xvfb, read from its
# counter line: a soup sprayed over the default 480 x 320 field with Shift-drags, Command > Start,
# SECONDS of running (default 10), Command > Pause, and the count read from the screen as the
# soak reads it. The engine alone (engine_pace) then runs as many generations from the cells the
# screen showed at Start, for the ratio of the two. Given another build of the program (OTHER=path), runs the
# two in turn, ROUNDS times (default 3), so that both see the same machine load.
# Usage: [OTHER=path/to/cellarion] [ROUNDS=n] scripts/bench-running.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

RUN_SECONDS=${1:-10}
cmake -S . -B build-soak -G Ninja -DCMAKE_BUILD_TYPE=Release -DCELLARION_TESTS=OFF \
  -DCELLARION_BENCH=ON >/dev/null
cmake --build build-soak -j "$(nproc)" --target cellarion engine_pace >/dev/null
ENGINE=$PWD/build-soak/bench/engine_pace
programs=("$PWD/build-soak/app/cellarion")
[ -n "${OTHER:-}" ] && programs+=("$(realpath "$OTHER")")

ART=$PWD/build-soak/bench-running
rm -rf "$ART"
mkdir -p "$ART"
WAIT_SECONDS=60
# shellcheck source=tests/e2e/lib.sh
source tests/e2e/lib.sh
trap stop_started EXIT

calc() { awk "BEGIN { printf \"$1\", $2 }"; }

live_percent() {
  convert "$SHOT" -crop "480x320+$CX+$FY" +repage -colorspace Gray -format '%[fx:mean*100]' info:
}

# The field on the screen as a plain PBM, 1 where a cell is live (white).
save_field() {
  convert "$SHOT" -crop "480x320+$CX+$FY" +repage -colorspace Gray -threshold 50% -negate \
    -compress none "$1"
}

# Sprays, runs and reads the count of one program; prints its line of figures.
measure() {
  local program=$1 run=$2 t0 t1 generations
  start_app "$program" "$run"
  wait_until locate_field 240 || fail "$SHOT" "no field"
  learn_digits 320 >/dev/null
  spray_soup 480 320
  wait_until counter_stable 320 || fail "$SHOT" "the screen does not settle after spraying"
  local live
  live=$(live_percent)
  save_field "$ART/field-$run.pbm"
  command_key c s
  t0=$(date +%s.%N)
  sleep "$RUN_SECONDS"
  command_key c p
  t1=$(date +%s.%N)
  wait_until counter_stable 320 || fail "$SHOT" "the counter keeps changing after Pause"
  generations=$(read_counter "$SHOT" 320) || fail "$SHOT" "the counter cannot be read after Pause"
  # learn_digits stepped the empty field 12 times.
  generations=$((generations - 12))
  echo "$program: soup of $(calc %.1f "$live")% live cells, $generations generations in" \
    "$(calc %.2f "$t1 - $t0") s: $(calc %.0f "$generations / ($t1 - $t0)") per second"
  command_key f q
  wait_app_exit || fail "" "File > Quit did not end the program"
  local engine rate
  engine=$("$ENGINE" "$ART/field-$run.pbm" "$generations")
  rate=$(awk '{ print $(NF - 2) }' <<<"$engine")
  echo "  the engine alone on the same cells: $engine; painted / engine" \
    "$(calc %.2f "$generations / ($t1 - $t0) / $rate")"
}

start_x 1024x768x24
for round in $(seq "${ROUNDS:-3}"); do
  for i in "${!programs[@]}"; do
    measure "${programs[$i]}" "r$round-$i"
  done
done
