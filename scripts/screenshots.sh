#!/usr/bin/env bash
# Takes the README's screenshots from a real run of the program under Xvfb and openbox, driven
# as the end-to-end test drives it (tests/e2e/lib.sh): a Gosper glider gun and a sprayed soup
# running, the Command menu open, and the Field Size dialog. Writes docs/running.png,
# docs/menu.png and docs/fieldsize.png; run it again whenever the program's look changes and
# commit what it writes.
# Usage: scripts/screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCELLARION_TESTS=OFF >/dev/null
cmake --build build-release -j "$(nproc)" --target cellarion

ART=$PWD/build-release/screenshots
OUT=$PWD/docs
rm -rf "$ART"
mkdir -p "$ART" "$OUT"
# shellcheck source=tests/e2e/lib.sh
source tests/e2e/lib.sh
trap stop_started EXIT

# The gun's live cells, "x y" lines; it fires a glider every 30 generations.
gun_cells() {
  printf '%s\n' "24" "22 24" "12 13 20 21 34 35" "11 15 20 21 34 35" "0 1 10 16 20 21" \
    "0 1 10 14 16 17 22 24" "10 16 24" "11 15" "12 13" |
    awk '{ for (i = 1; i <= NF; i++) print $i, NR - 1 }'
}

# Orders cells so that each stands at least 6 cells from the one before, where it can: two
# clicks closer than that in quick succession are a double click, which draws nothing. A cell
# that must come close to the one before is marked to wait out the double-click time first.
far_apart_order() {
  awk '{ x[NR] = $1; y[NR] = $2 } END {
    px = -100; py = -100
    for (n = 1; n <= NR; n++) {
      pick = 0
      for (i = 1; i <= NR && !pick; i++)
        if (!(i in done) && (x[i] - px >= 6 || px - x[i] >= 6 || y[i] - py >= 6 || py - y[i] >= 6)) pick = i
      wait = !pick
      for (i = 1; i <= NR && !pick; i++) if (!(i in done)) pick = i
      done[pick] = 1; px = x[pick]; py = y[pick]
      print x[pick], y[pick], wait
    }
  }'
}

draw_gun() {
  local left=$1 top=$2 x y wait
  while read -r x y wait; do
    [ "$wait" = 0 ] || sleep 0.6
    xdotool mousemove "$(cell_x $((left + x)))" "$(cell_y $((top + y)))" click 1
    wait_until cell_is $((left + x)) $((top + y)) "255 255 255" ||
      fail "$SHOT" "a click did not make cell $((left + x)) $((top + y)) of the gun live"
  done < <(gun_cells | far_apart_order)
}

# Sprays random walks with Shift held along a short diagonal drag.
spray_diagonal() {
  local x cmd=(keydown shift mousemove "$(cell_x 300)" "$(cell_y 170)" mousedown 1)
  for ((x = 310; x <= 420; x += 10)); do
    cmd+=(sleep 0.02 mousemove "$(cell_x "$x")" "$(cell_y $((170 + (x - 300) / 2)))")
  done
  xdotool "${cmd[@]}" mouseup 1 keyup shift
}

# Saves the screen without the black around the windows, as a small palette PNG.
save_png() {
  shot "$1"
  convert "$SHOT" -trim +repage -strip "PNG8:$OUT/$1.png"
  echo "wrote docs/$1.png ($(identify -format '%wx%h' "$OUT/$1.png"), $(stat -c %s "$OUT/$1.png") bytes)"
}

# Waits for nothing on the screen to change for 0.3 s, so that a window or menu just opened has
# been drawn in full.
screen_still() {
  local a
  shot still-a
  a=$(md5sum <"$SHOT")
  sleep 0.3
  shot still-b
  [ "$(md5sum <"$SHOT")" = "$a" ]
}

popup_open() {
  shot menu-probe
  [ "$(crop_sum "$SHOT" "$CX" "$FY" 480 80)" != "$1" ]
}

start_x 800x600x24
start_app build-release/app/cellarion 1
wait_until locate_field 240 || fail "$SHOT" "no black field below the menu bar"
draw_gun 16 16
spray_diagonal
shot before-start
counter=$(counter_sum "$SHOT" 320)
command_key c s
wait_until counter_changed_from "$counter" 320 running || fail "$SHOT" "Start: the counter does not move"
save_png running

command_key c p
wait_until screen_still || fail "$SHOT" "Pause: the screen keeps changing"
shot paused
field=$(crop_sum "$SHOT" "$CX" "$FY" 480 80)
xdotool key alt+c
wait_until popup_open "$field" || fail "$SHOT" "Alt+C did not open the Command menu"
wait_until screen_still || fail "$SHOT" "the menu keeps changing"
save_png menu
xdotool key Escape Escape

command_key c f
wait_until find_app_window "フィールドサイズの入力" || fail "$SHOT" "no Field Size dialog"
wait_until screen_still || fail "$SHOT" "the dialog keeps changing"
save_png fieldsize
xdotool key Escape
command_key f q
wait_app_exit || fail "" "File > Quit did not end the program"
rm -rf "$SHOTS"
