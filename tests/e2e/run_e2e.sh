#!/usr/bin/env bash
# End-to-end test of the built program: it runs on a private Xvfb screen under openbox, or on a
# headless Wayland compositor (sway) with Qt's native Wayland platform, and is driven only with
# real input (key presses, clicks and drags, typing), while the checks read what a person would
# see from screenshots of that screen. On Wayland a last run checks the field on an output
# scaled to 2.
# Usage: run_e2e.sh PATH/TO/cellarion ARTEFACTS_FOLDER [x11 | wayland PATH/TO/virtual_pointer]
set -euo pipefail

APP=$1
ART=$2
DISPLAY_KIND=${3:-x11}
POINTER=${4:-}
rm -rf "$ART"
mkdir -p "$ART"
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
if [ "$DISPLAY_KIND" = wayland ]; then
  # shellcheck source-path=SCRIPTDIR source=wayland.sh
  source "$E2E_DIR/wayland.sh"
  run_unprivileged "$APP" "$POINTER" e2e/run_e2e.sh APP ART wayland POINTER
fi
trap stop_started EXIT

# Prints the generation after the given live cells ("x y" lines) on a W x H field: the Life rule
# on rows 1 to H - 2, rows 0 and H - 1 kept as they are, nothing beyond the side edges.
life_step() {
  awk -v W="$1" -v H="$2" '
    { live[$1 "," $2] = 1
      for (dx = -1; dx <= 1; dx++) for (dy = -1; dy <= 1; dy++) if (dx || dy) n[($1 + dx) "," ($2 + dy)]++ }
    END {
      for (k in live) { split(k, p, ","); if (p[2] == 0 || p[2] == H - 1) print p[1], p[2] }
      for (k in n) {
        split(k, p, ",")
        if (p[1] < 0 || p[1] >= W || p[2] <= 0 || p[2] >= H - 1) continue
        if (n[k] == 3 || (n[k] == 2 && (k in live))) print p[1], p[2]
      }
    }' | sort -n -k2 -k1
}

sorted_cells() { sort -n -k2 -k1; }

# Checks that the field of W x H cells shows exactly the expected live cells.
field_shows() {
  local expected=$1 w=$2 h=$3 seen
  seen=$(field_cells "$SHOT" "$w" "$h" | sorted_cells) || return 1
  [ "$seen" = "$expected" ]
}

field_now_shows() {
  shot field
  field_shows "$1" 480 320
}

# Waits until the field shows the expected cells; on failure names the differences.
expect_field() {
  local expected=$1 what=$2
  if ! wait_until field_now_shows "$expected"; then
    echo "expected (<) and seen (>) live cells:" >&2
    diff <(echo "$expected") <(field_cells "$SHOT" 480 320 | sorted_cells) | head -20 >&2 || true
    fail "$SHOT" "$what"
  fi
  pass "$what"
}

# Checks the gray rows of a band from the field's top-left corner: cells inside the field are
# black, everything else shows the window background, except the counter's rectangle.
check_layout() {
  local w=$1 h=$2 band_w=$3 band_h=$4
  gray_rows "$SHOT" "$CX" "$FY" "$band_w" "$band_h" |
    awk -v w="$w" -v h="$h" -v cw="$COUNTER_W" -v ct=$((h + 5)) '
      NR == 1 { bg = $(w + 1); if (bg == 0) { print "the background right of the field is black"; exit 1 } }
      {
        y = NR - 1
        for (x = 0; x < NF; x++) {
          v = $(x + 1)
          if (x < w && y < h) { if (v != 0) { printf "field pixel %d %d is %d, not black\n", x, y, v; exit 1 } }
          else if (y >= ct && x < cw) continue
          else if (v != bg) { printf "pixel %d %d is %d, not the background %d\n", x, y, v, bg; exit 1 }
        }
      }'
}

# Checks that the counter line stands just below a field of the given height: its text box
# starts 5 rows below the field, so those rows stay blank, and its letters begin within a few
# rows more (the font's space above its capitals).
check_counter_placement() {
  counter_rows "$SHOT" "$1" | awk '
    { for (i = 1; i <= NF; i++) if ($i < 224) { if (NR <= 5) { print "ink in the 5 rows below the field"; exit 1 } if (!top) top = NR; ink++ } }
    END {
      if (ink < 20) { print "the counter line is blank"; exit 1 }
      if (top > 12) { printf "the counter line starts %d rows below the field\n", top - 1; exit 1 }
    }'
}

check_frame() {
  [ "$(window_name "$APP_WIN")" = "Cellarion for Windows" ] || fail "" "the frame's caption is '$(window_name "$APP_WIN")'"
  pass "the frame's caption is \"Cellarion for Windows\""
  check_app_id
  check_icon_sizes
  wait_until locate_field 240 || fail "$SHOT" "no black field below the menu bar"
  if [ $((FY - CY)) -lt 10 ] || [ $((FY - CY)) -gt 40 ]; then
    fail "$SHOT" "the field starts $((FY - CY)) rows below the client area's top"
  fi
  shot layout
  check_layout 480 320 600 340 || fail "$SHOT" "the 480 x 320 field and the background around it"
  pass "a black 480 x 320 field at the client area's top-left (below a $((FY - CY))-pixel menu bar), background around it"
  check_counter_placement 320 || fail "$SHOT" "the counter line below the field"
  pass "the counter line stands below the field, its first 5 rows blank"
}

# A Wayland desktop finds a window's desktop entry, and with it the program's name and icon, by
# the window's application id.
check_app_id() {
  [ "$DISPLAY_KIND" = wayland ] || return 0
  local id
  id=$(window_app_id "$APP_WIN")
  [ "$id" = io.github.cellarion.Cellarion ] || fail "" "the frame's application id is '$id'"
  pass "the frame's application id names the desktop entry io.github.cellarion.Cellarion"
}

# An X window's icon is in _NET_WM_ICON, one image per size, for task bars and switchers to pick
# from. Qt's X11 platform sends the sizes up to 128 pixels; the 256-pixel image stays behind.
check_icon_sizes() {
  [ "$DISPLAY_KIND" = x11 ] || return 0
  local sizes
  sizes=$(xprop -id "$APP_WIN" _NET_WM_ICON | sed -n 's/^.*Icon (\([0-9]*\) x \([0-9]*\)):.*$/\1x\2/p' |
    sort -n | tr '\n' ' ')
  [ "$sizes" = "32x32 48x48 64x64 128x128 " ] || fail "" "the frame's _NET_WM_ICON holds sizes '$sizes'"
  pass "the frame's icon is on the window at 32, 48, 64 and 128 pixels"
}

click_cell() {
  local button=$1 x=$2 y=$3
  pointer_to "$(cell_x "$x")" "$(cell_y "$y")"
  click "$button"
}

draw_cells() {
  local cell x y
  for cell in "5 0" "470 319" "0 160" "479 100" "50 50" "300 250"; do
    read -r x y <<<"$cell"
    click_cell 1 "$x" "$y"
    wait_until cell_is "$x" "$y" "$WHITE" || fail "$SHOT" "a left click did not make cell $x $y live"
  done
  click_cell 3 300 250
  wait_until cell_is 300 250 "$BLACK" || fail "$SHOT" "a right click did not make cell 300 250 dead"
  drag_row 1 100 200 202
  drag_row 1 200 100 104
  # Clicks right of the field and on the counter line change nothing; the drag after them
  # shows that they have been handled when the field is checked.
  click_cell 1 600 100
  click_cell 1 10 330
  drag_row 3 200 101 103
}

check_drawing() {
  DRAWN=$(printf '%s\n' "5 0" "470 319" "0 160" "479 100" "50 50" "200 100" "201 100" "202 100" \
    "100 200" "104 200" | sorted_cells)
  expect_field "$DRAWN" "clicks and drags made exactly the cells they passed live or dead"
}

check_steps() {
  local expected=$DRAWN n
  for n in 13 14; do
    step_once 320
    expected=$(life_step 480 320 <<<"$expected")
    expect_field "$expected" "Step One Generation computed the next generation (blinker turned)"
    expect_counter "$n" 320 "after step $n"
  done
}

live_cells_at_least() {
  shot sprayed
  [ "$(field_cells "$SHOT" 480 320 | wc -l)" -ge "$1" ]
}

# Sprays with Shift held while dragging across the middle of the field.
spray() {
  local old before x
  old=$(field_cells "$SHOT" 480 320 | sort)
  before=$(wc -l <<<"$old")
  hold_key shift
  pointer_to "$(cell_x 150)" "$(cell_y 150)"
  button_down 1
  for ((x = 162; x <= 330; x += 12)); do
    sleep 0.02
    pointer_to "$(cell_x "$x")" "$(cell_y $((150 + (x - 150) / 9)))"
  done
  button_up 1
  release_key shift
  wait_until live_cells_at_least $((before + 100)) ||
    fail "$SHOT" "a Shift-drag sprayed fewer than 100 cells"
  comm -13 <(echo "$old") <(field_cells "$SHOT" 480 320 | sort) |
    awk '{ x += $1; y += $2; n++ } END { exit !(n > 0 && x / n > 110 && x / n < 370 && y / n > 110 && y / n < 210) }' ||
    fail "$SHOT" "the sprayed cells do not lie around the path of the drag"
  pass "a Shift-drag sprayed random walks of cells along its path"
}

# Waits until two screenshots 0.3 s apart show the same field and counter; sets SHOT.
screen_settled() {
  local a
  shot settle-a
  a=$(crop_sum "$SHOT" "$CX" "$FY" 480 $((320 + COUNTER_H)))
  sleep 0.3
  shot settle-b
  [ "$(crop_sum "$SHOT" "$CX" "$FY" 480 $((320 + COUNTER_H)))" = "$a" ]
}

check_running_and_pause() {
  local start_field start_counter running_counter paused n
  shot before-start
  start_field=$(crop_sum "$SHOT" "$CX" "$FY" 480 320)
  start_counter=$(counter_sum "$SHOT" 320)
  command_key c s
  wait_until counter_changed_from "$start_counter" 320 running-1 || fail "$SHOT" "Start: the counter does not move"
  running_counter=$(counter_sum "$SHOT" 320)
  [ "$(crop_sum "$SHOT" "$CX" "$FY" 480 320)" != "$start_field" ] || fail "$SHOT" "Start: the field does not change"
  wait_until counter_changed_from "$running_counter" 320 running-2 || fail "$SHOT" "the counter stopped while running"
  pass "after Start the field changes and the counter keeps changing"
  command_key c p
  wait_until screen_settled || fail "$SHOT" "Pause: the field or the counter keeps changing"
  paused=$(crop_sum "$SHOT" "$CX" "$FY" 480 $((320 + COUNTER_H)))
  sleep 1
  shot paused
  [ "$(crop_sum "$SHOT" "$CX" "$FY" 480 $((320 + COUNTER_H)))" = "$paused" ] || fail "$SHOT" "the field changed after Pause"
  field_cells "$SHOT" 480 320 >/dev/null || fail "$SHOT" "something covers the field after Pause"
  n=$(read_counter "$SHOT" 320) || fail "$SHOT" "the counter cannot be read after Pause"
  [ "$n" -gt 14 ] || fail "$SHOT" "the counter shows $n after running"
  pass "after Pause two screenshots a second apart are identical; the counter shows $n"
  step_once 320
  expect_counter $((n + 1)) 320 "Step after Pause"
  GENERATION=$((n + 1))
}

# Copies the focused edit field's text and checks it.
edit_shows() {
  local want=$1 what=$2
  press_keys ctrl+a ctrl+c
  wait_until clipboard_is "$want" || fail "$SHOT" "$what shows '$(clipboard_text)', not $want"
  pass "$what shows $want"
}

open_field_size() {
  command_key c f
  wait_until find_app_window "フィールドサイズの入力" || fail "$SHOT" "no window \"フィールドサイズの入力\" after Command > Field Size"
  DIALOG=$FOUND_WIN
  wait_until active_is "$DIALOG" || fail "$SHOT" "the Field Size dialog does not have the focus"
  pass "Command > Field Size opens \"フィールドサイズの入力\""
  edit_shows 480 "the width field"
  press_keys Tab
  edit_shows 320 "the height field"
  press_keys shift+Tab
}

# Takes a screenshot and tells whether the rectangle differs from the digest given.
region_changed() {
  shot "$1"
  [ "$(crop_sum "$SHOT" "$2" "$3" "$4" "$5")" != "$6" ]
}

check_too_small() {
  local before box clean bx by bw bh
  replace_text 0
  shot before-error
  clean=$SHOT
  press_keys Return
  wait_until find_app_window "エラー" || fail "$SHOT" "no message box \"エラー\" for a width of 0"
  box=$FOUND_WIN
  wait_until active_is "$box" || fail "$SHOT" "the message box does not have the focus"
  read -r bx by bw bh < <(window_geometry "$box")
  before=$(crop_sum "$clean" "$bx" "$by" "$bw" "$bh")
  wait_until region_changed error-box "$bx" "$by" "$bw" "$bh" "$before" ||
    fail "$SHOT" "the message box does not show on the screen"
  convert "$SHOT" "$ART/error-box.png"
  pass "a width of 0 shows the message box \"エラー\" ($ART/error-box.png)"
  press_keys Return
  wait_until no_app_window "エラー" || fail "$SHOT" "the message box stays after OK"
  find_app_window "フィールドサイズの入力" || fail "$SHOT" "the dialog closed after the refusal"
  wait_until active_is "$DIALOG" || fail "$SHOT" "the dialog does not get the focus back"
}

layout_now_is() {
  shot resized
  check_layout "$1" "$2" 600 340 >/dev/null
}

check_new_size() {
  replace_text 64
  press_keys Tab
  replace_text 48
  press_keys Return
  wait_until no_app_window "フィールドサイズの入力" || fail "$SHOT" "the dialog stays after OK with 64 x 48"
  wait_until layout_now_is 64 48 ||
    fail "$SHOT" "after 64 x 48: $(check_layout 64 48 600 340)"
  pass "OK with 64 x 48 redraws a black 64 x 48 field; the old area shows the background"
  check_counter_placement 48 || fail "$SHOT" "the counter line below the 64 x 48 field"
  expect_counter "$GENERATION" 48 "below the new field"
}

# Waits for the program to end after the given action and checks that it ended cleanly.
expect_clean_exit() {
  wait_app_exit || fail "" "$1 did not end the program"
  [ "$APP_STATUS" = 0 ] || fail "" "$1: exit status $APP_STATUS (see $APP_LOG)"
  ! sanitizer_reports "$APP_LOG" || fail "" "$1: sanitizer reports in $APP_LOG"
  pass "$1 ends the program with exit status 0"
}

first_run() {
  start_app "$APP" 1
  check_frame
  learn_digits 320
  draw_cells
  check_drawing
  check_steps
  spray
  check_running_and_pause
  open_field_size
  check_too_small
  check_new_size
  command_key f q
  expect_clean_exit "File > Quit"
}

# A close request from the window manager (as from the close box), while generations run.
second_run() {
  local counter
  start_app "$APP" 2
  wait_until locate_field 240 || fail "$SHOT" "no black field in the second run"
  shot second
  counter=$(counter_sum "$SHOT" 320)
  command_key c s
  wait_until counter_changed_from "$counter" 320 second-running || fail "$SHOT" "Start in the second run"
  request_close "$APP_WIN"
  expect_clean_exit "a close request while running"
}

# On an output scaled to 2 the field still shows one cell per device pixel, and a click reaches
# the cell under the pointer at odd device pixels as well as at even ones.
scaled_run() {
  local cell x y cells=("7 3" "101 51" "250 200" "0 318" "479 319")
  set_scale 2
  start_app "$APP" 3
  wait_until locate_field 240 || fail "$SHOT" "no black field on the scaled output"
  shot scaled
  check_layout 480 320 600 340 || fail "$SHOT" "on the scaled output, the 480 x 320 field"
  pass "on an output scaled to 2, the field is 480 x 320 device pixels"
  for cell in "${cells[@]}"; do
    read -r x y <<<"$cell"
    click_cell 1 "$x" "$y"
    wait_until cell_is "$x" "$y" "$WHITE" || fail "$SHOT" "a click did not make cell $x $y live"
  done
  expect_field "$(printf '%s\n' "${cells[@]}" | sorted_cells)" \
    "on the scaled output, each click made exactly one device pixel live"
  command_key f q
  expect_clean_exit "File > Quit on the scaled output"
}

case $DISPLAY_KIND in
  x11)
    start_x 1280x1024x24
    first_run
    second_run
    ;;
  wayland)
    start_sway 1280x1024 "$POINTER"
    first_run
    second_run
    scaled_run
    ;;
esac
rm -rf "$SHOTS"
echo "all end-to-end checks passed"
