#!/usr/bin/env bash
# Soak run: Cellarion runs continuously on a 4096 x 4096 soup under Xvfb for a fixed time, while
# its resident memory is sampled; at the end it reports the memory at the start and at the end
# of the run, their difference, and the generations per second.
# Usage: scripts/soak.sh [SECONDS]   (default 300; the set-up before the run takes about 3 minutes)
#
# The program is driven only with real input, as the end-to-end test drives it, and the figures
# come from what it shows:
# - The X screen is 4224 x 4224, and the frame is resized through the window manager so that
#   its client area holds the whole field and the counter line below it.
# - Command > Field Size is given 4096 and 4096; Shift-drags along every 16th row, with a pointer
#   move every 16 cells, then spray random walks of cells over the whole field.
# - Command > Start, and VmRSS of the process is read from /proc/PID/status every 15 seconds;
#   after the given time, Command > Pause.
# - The program has no way to tell its generation count but its counter line, so the count is
#   read from the screen: Pause redraws the counter exactly, and its digits are matched against
#   the glyphs that the same program drew for 0 to 9 when it started (tests/e2e/lib.sh). One Step
#   after the reading must read one more. The generations per second are the generations
#   counted divided by the time from Start to Pause.
# The run fails when VmRSS grows by more than 1 MiB over its second half, once the program has
# settled: memory that keeps growing while the same field runs on is a leak.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

SOAK_SECONDS=${1:-300}
SAMPLE_SECONDS=15
SIZE=4096
# Allowed growth of resident memory over the second half of the run.
FLAT_KIB=1024

cmake -S . -B build-soak -G Ninja -DCMAKE_BUILD_TYPE=Release -DCELLARION_TESTS=OFF >/dev/null
cmake --build build-soak -j "$(nproc)" --target cellarion

ART=$PWD/build-soak/soak
rm -rf "$ART"
mkdir -p "$ART"
REPORT=$ART/report.txt
# Large screenshots take over a second each: conditions get longer to appear.
WAIT_SECONDS=120
# shellcheck source=tests/e2e/lib.sh
source tests/e2e/lib.sh
trap stop_started EXIT

rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$APP_PID/status"; }

report() { echo "$*" | tee -a "$REPORT"; }

# Prints the value of an arithmetic expression in floating point, with the given format.
calc() { awk "BEGIN { printf \"$1\", $2 }"; }

sleep_until() { sleep "$(awk "BEGIN { d = $1 - $(date +%s.%N); printf \"%.3f\", (d > 0 ? d : 0) }")"; }

frame_width_is() { [ "$(window_geometry "$APP_WIN" | cut -d' ' -f3)" = "$1" ]; }

# Makes the frame's client area large enough for the whole field and its counter line.
enlarge_frame() {
  wmctrl -i -r "$APP_WIN" -e 0,0,0,$((SIZE + 16)),$((SIZE + 60))
  wait_until frame_width_is $((SIZE + 16)) ||
    fail "" "the window manager did not resize the frame"
  read -r CX CY _ < <(window_geometry "$APP_WIN")
  wait_until locate_field 240 || fail "$SHOT" "no field after resizing the frame"
}

resize_field() {
  command_key c f
  wait_until find_app_window "フィールドサイズの入力" || fail "$SHOT" "no Field Size dialog"
  wait_until active_is "$FOUND_WIN" || fail "$SHOT" "the Field Size dialog does not have the focus"
  replace_text "$SIZE"
  xdotool key Tab
  replace_text "$SIZE"
  xdotool key Return
  wait_until cell_is $((SIZE - 1)) $((SIZE - 1)) "0 0 0" || fail "$SHOT" "the field did not grow to $SIZE x $SIZE"
}

live_fraction() {
  convert "$SHOT" -crop "${SIZE}x${SIZE}+$CX+$FY" +repage -colorspace Gray -format '%[fx:mean]' info:
}

# Runs for SOAK_SECONDS with RSS samples; sets START_RSS, MID_RSS (the first sample from half
# time on), END_RSS and ELAPSED.
run_and_sample() {
  local t0 t1 next=0 rss
  MID_RSS=
  command_key c s
  t0=$(date +%s.%N)
  START_RSS=$(rss_kib)
  report "  0 s: VmRSS $START_RSS KiB"
  while :; do
    next=$((next + SAMPLE_SECONDS))
    [ "$next" -lt "$SOAK_SECONDS" ] || break
    sleep_until "$t0 + $next"
    rss=$(rss_kib)
    [ -n "$MID_RSS" ] || [ "$next" -lt $((SOAK_SECONDS / 2)) ] || MID_RSS=$rss
    report "$(printf '%3d s: VmRSS %s KiB' "$next" "$rss")"
  done
  sleep_until "$t0 + $SOAK_SECONDS"
  END_RSS=$(rss_kib)
  t1=$(date +%s.%N)
  command_key c p
  ELAPSED=$(calc %.2f "$t1 - $t0")
  MID_RSS=${MID_RSS:-$END_RSS}
  report "$(printf '%3d s: VmRSS %s KiB' "$SOAK_SECONDS" "$END_RSS")"
}

start_x 4224x4224x24
start_app build-soak/app/cellarion soak
wait_until locate_field 240 || fail "$SHOT" "no field"
shot start
learn_digits 320
enlarge_frame
resize_field
shot resized
expect_counter 12 "$SIZE" "below the $SIZE x $SIZE field"
echo "spraying the soup ..."
spray_soup "$SIZE" "$SIZE"
wait_until counter_stable "$SIZE" || fail "$SHOT" "the screen does not settle after spraying"
report "Soak: $SIZE x $SIZE field, soup of $(calc %.1f "$(live_fraction) * 100")% live cells, $SOAK_SECONDS s of continuous running"
run_and_sample
wait_until counter_stable "$SIZE" || fail "$SHOT" "the counter keeps changing after Pause"
generations=$(read_counter "$SHOT" "$SIZE") || fail "$SHOT" "the counter cannot be read after Pause"
step_once "$SIZE"
expect_counter $((generations + 1)) "$SIZE" "Step after the soak"
generations=$((generations - 12))
report "Generations: $generations in $ELAPSED s: $(calc %.1f "$generations / $ELAPSED") per second"
report "VmRSS at the start $START_RSS KiB, at the end $END_RSS KiB, difference $((END_RSS - START_RSS)) KiB"
report "VmRSS over the second half of the run: $MID_RSS KiB to $END_RSS KiB, difference $((END_RSS - MID_RSS)) KiB"
command_key f q
wait_app_exit || fail "" "File > Quit did not end the program"
[ "$APP_STATUS" = 0 ] || fail "" "exit status $APP_STATUS (see $APP_LOG)"
report "File > Quit: exit status 0"
rm -rf "$SHOTS"
# Memory that still grows once the run has settled is a leak, however small the steps.
[ $((END_RSS - MID_RSS)) -le $FLAT_KIB ] || fail "" "VmRSS grew by $((END_RSS - MID_RSS)) KiB over the second half of the run"
