#!/usr/bin/env bash
# Runs the parity scenarios of scenarios.txt on one build of the program: each is driven with
# real input and judged from screenshots, so that the Linux build and the Windows
# build under Wine are held to the same expected outcome.
# Usage: run.sh linux|wine|wayland PROGRAM ARTEFACTS_FOLDER [SCENARIO...]   (no scenario: all of them)
set -euo pipefail

BUILD=$1
APP=$2
ART=$3
shift 3
ONLY=("$@")
HERE=$(cd "$(dirname "$0")" && pwd)
rm -rf "$ART"
mkdir -p "$ART"
WAIT_SECONDS=${WAIT_SECONDS:-10}
# shellcheck source-path=SCRIPTDIR source=../e2e/lib.sh
source "$HERE/../e2e/lib.sh"
# shellcheck source-path=SCRIPTDIR source=linux.sh
source "$HERE/$BUILD.sh"
trap 'stop_build; stop_started' EXIT

SCREEN=1024x768
# Where the pointer waits, off the main window, while the program is watched.
PARK_X=1000
PARK_Y=740
# The gap between two fast clicks: well inside the platform's double-click time of 500 ms.
CLICK_GAP=0.04

park_pointer() { pointer_to "$PARK_X" "$PARK_Y"; }

field_sum() { crop_sum "$SHOT" "$CX" "$FY" 480 320; }
watched_sum() { crop_sum "$SHOT" "$CX" "$FY" 480 $((320 + COUNTER_H)); }

# Whether the field rectangle shows only black and white pixels, so that nothing covers it.
field_clear() {
  shot clear
  field_cells "$SHOT" 480 320 >/dev/null 2>&1
}
field_covered() { ! field_clear; }

# Whether the counter changes twice while watched.
counter_moves() {
  local before
  shot moving
  before=$(counter_sum "$SHOT" 320)
  wait_until counter_changed_from "$before" 320 moved || return 1
  before=$(counter_sum "$SHOT" 320)
  wait_until counter_changed_from "$before" 320 moved-again
}

# Whether two screenshots half a second apart show the same field and counter: running shows a
# new counter every 16 generations, far more often than that.
stands_still() {
  local before
  shot still-a
  before=$(watched_sum)
  sleep 0.5
  shot still-b
  [ "$(watched_sum)" = "$before" ]
}

# The live cells of the field, as sorted "x,y" words on one line.
live_cells() { field_cells "$SHOT" 480 320 | sort -n -k2 -k1 | tr ' ' , | xargs; }

# The text columns of a strip of the menu bar, as "left right" pairs of its words.
menu_words() {
  gray_rows "$SHOT" "$CX" "$((FY - 14))" 250 10 | awk '
    { for (i = 1; i <= NF; i++) if ($i < 100) ink[i] = 1; n = NF }
    END {
      for (i = 1; i <= n + 6; i++) {
        if (i in ink) { if (!start) start = i; last = i }
        else if (start && i - last > 5) { print start - 1, last - 1; start = 0 }
      }
    }'
}

# The digest of the strip of the menu bar that holds its titles.
menu_bar_sum() { crop_sum "$SHOT" "$CX" "$((FY - 14))" 250 10; }

# Finds the menu bar's titles on the screen: sets COMMAND_X, COMMAND_LEFT and MENU_Y.
locate_menu() {
  local words l r
  shot menu-bar
  words=$(menu_words)
  [ "$(wc -l <<<"$words")" -ge 2 ] || return 1
  read -r l r < <(sed -n 2p <<<"$words")
  COMMAND_LEFT=$((CX + l))
  COMMAND_X=$((CX + (l + r) / 2))
  MENU_Y=$((FY - 9))
}

# The screen rows of the Command popup's items, one per line: rows of a band of the popup where
# text stands out from the row's background (that of a highlighted item too), apart from its
# borders and the black field below it, which are even. A mnemonic's underline, a few rows below
# its letters, belongs to the same item.
popup_item_rows() {
  gray_rows "$SHOT" "$COMMAND_LEFT" "$FY" 60 160 | awk -v top="$FY" '
    function item() { if (start) print top + int((start + last) / 2) - 1; start = 0 }
    { ink = 0; for (i = 2; i <= NF; i++) if ($i - $1 > 60 || $1 - $i > 60) ink++ }
    ink > 0 { if (start && NR - last > 4) item(); if (!start) start = NR; last = NR; next }
    start && NR - last > 4 { item() }
    END { item() }'
}

popup_shown() { field_covered && [ "$(popup_item_rows | wc -l)" -ge 4 ]; }

click_at() {
  pointer_to "$1" "$2"
  click "${3:-1}"
}
click_point() { click_at "${1% *}" "${1#* }"; }
click_command_title() { click_at "$COMMAND_X" "$MENU_Y"; }

# Clicks the Command popup's item of the given position (1 is Field Size).
click_popup_item() {
  wait_until popup_shown || fail "$SHOT" "the Command popup did not open"
  click_at $((COMMAND_LEFT + 30)) "$(popup_item_rows | sed -n "$1p")"
}

open_menu_by_key() {
  press_keys alt+c
  wait_until popup_shown || fail "$SHOT" "Alt+C did not open the Command popup"
}

open_field_size() {
  press_keys alt+c f
  wait_until active_is_kind dialog || fail "$SHOT" "Alt+C, F did not open the Field Size dialog"
  DIALOG_WIDTH=$(active_width)
}

open_error_box() {
  open_field_size
  replace_text 0
  press_keys Return
  wait_until active_is_kind box || fail "$SHOT" "a width of 0 did not show the message box"
}

# A click on the close box of the active window or of the main window; an adapter whose desktop
# draws no close box gives the desktop's close request instead.
declare -F click_close_box >/dev/null || click_close_box() {
  if [ "$1" = active ]; then
    click_point "$(active_close_box)"
  else
    click_point "$(frame_point close)"
  fi
}

active_is_kind() { [ "$(active_kind)" = "$1" ]; }
dialog_left() { ! active_is_kind dialog; }

# Draws a row of live cells with a drag (y, from, to), then parks the pointer.
drag_cells() {
  drag_row 1 "$@"
  park_pointer
}

# Ten clicks along row 100, from x 100, the given number of pixels apart.
fast_clicks() {
  local step=$1 i
  for ((i = 0; i < 10; i++)); do
    click_at "$(cell_x $((100 + i * step)))" "$(cell_y 100)"
    sleep "$CLICK_GAP"
  done
  park_pointer
}

input_start_by_mouse() {
  click_command_title
  click_popup_item 2
  park_pointer
}
input_menu_open() { open_menu_by_key; }
input_menu_esc_once() {
  open_menu_by_key
  press_keys Escape
}
input_menu_esc_twice() {
  input_menu_esc_once
  wait_until field_clear || fail "$SHOT" "Esc did not close the popup"
  press_keys Escape
}
input_menu_title_again() {
  click_command_title
  wait_until popup_shown || fail "$SHOT" "a click on Command did not open its popup"
  click_command_title
  park_pointer
}
input_menu_click_outside() {
  click_command_title
  wait_until popup_shown || fail "$SHOT" "a click on Command did not open its popup"
  click_at "$PARK_X" "$PARK_Y"
}
input_menu_key_outside() {
  open_menu_by_key
  click_at "$PARK_X" "$PARK_Y"
}
input_menu_alt_selected() { press_keys Alt_L; }
input_menu_esc_selected() { input_menu_esc_once; }
input_menu_f10_selected() { press_keys F10; }
input_menu_click_field() {
  open_menu_by_key
  click_at "$(cell_x 100)" "$(cell_y 100)"
  park_pointer
}
input_menu_item_chosen() {
  open_menu_by_key
  press_keys s
}
input_menu_keyboard() {
  drag_cells 100 200 202
  press_keys Alt_L
  press_keys Right Down Down Down Down Return
}
input_menu_f10_keyboard() {
  drag_cells 100 200 202
  press_keys F10
  press_keys Right Down Down Down Down Return
}
input_menu_mouse() {
  drag_cells 100 200 202
  click_command_title
  click_popup_item 4
  park_pointer
}
input_clicks_1px() { fast_clicks 1; }
input_clicks_2px() { fast_clicks 2; }
input_clicks_3px() { fast_clicks 3; }
input_clicks_6px() { fast_clicks 6; }
input_double_click() {
  click_at "$(cell_x 100)" "$(cell_y 100)"
  sleep "$CLICK_GAP"
  click 1
  park_pointer
}
input_right_double_click() {
  drag_cells 150 200 201
  click_at "$(cell_x 200)" "$(cell_y 150)" 3
  sleep "$CLICK_GAP"
  click_at "$(cell_x 201)" "$(cell_y 150)" 3
  park_pointer
}
# Wine's dialog has no minimise or maximise button: the click meets its caption. openbox gives
# every dialog both, whatever the window asks for.
input_dialog_minimise() {
  open_field_size
  click_point "$(active_minimise_point)"
  park_pointer
}
input_dialog_maximise() {
  open_field_size
  click_point "$(active_maximise_point)"
  park_pointer
}
input_dialog_esc() {
  open_field_size
  press_keys Escape
}
input_dialog_enter() {
  open_field_size
  press_keys Return
}
input_dialog_close_box() {
  open_field_size
  click_close_box active
  park_pointer
}
input_dialog_alt_f4() {
  open_field_size
  press_keys alt+F4
}
input_frame_close_box_under_dialog() {
  open_field_size
  click_close_box frame
  park_pointer
}
input_close_request_under_dialog() {
  open_field_size
  request_frame_close
}
input_close_request_under_box() {
  open_error_box
  request_frame_close
}
input_dialog_click_main() {
  open_field_size
  click_at "$(cell_x 100)" "$(cell_y 100)"
  park_pointer
  press_keys Escape
}
input_dialog_twice() {
  press_keys alt+c f alt+c f
  wait_until active_is_kind dialog || fail "$SHOT" "Alt+C, F did not open the Field Size dialog"
  press_keys Escape
}
input_dialog_alt_letters() {
  open_field_size
  press_keys ctrl+a BackSpace alt+c alt+x alt+z
  type_text 480
  press_keys Return
}
input_box_shown() { open_error_box; }
input_box_esc() {
  open_error_box
  press_keys Escape
}
input_box_enter() {
  open_error_box
  press_keys Return
}
input_box_close_box() {
  open_error_box
  click_close_box active
  park_pointer
}
input_box_alt_f4() {
  open_error_box
  press_keys alt+F4
}
# The text comes through the clipboard, as a person would bring in a long text: typed, it would
# take minutes.
input_long_entry() {
  local server
  open_field_size
  printf '%9998s40' '' >"$ART/long-entry.txt"
  serve_clipboard "$ART/long-entry.txt" &
  server=$!
  # The clipboard offers the text only once the server has started.
  wait_until clipboard_is "$(cat "$ART/long-entry.txt")" || fail "" "the clipboard never offered the text"
  press_keys ctrl+a ctrl+v Return
  wait_until dialog_left
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
}
input_minimise_restore() {
  click_point "$(frame_point minimise)"
  wait_until frame_iconic || fail "$SHOT" "the minimise button did not make the main window iconic"
  restore_frame
  wait_until field_clear || fail "$SHOT" "the field did not come back"
  park_pointer
}
input_resize() {
  local x y
  read -r x y < <(frame_point corner)
  pointer_to "$x" "$y"
  button_down 1
  pointer_to $((x + 50)) $((y + 50))
  pointer_to $((x + 100)) $((y + 100))
  button_up 1
  park_pointer
}
input_frame_alt_f4() { press_keys alt+F4; }
input_frame_close_box() { click_close_box frame; }

# The checks of the expected outcomes. Each prints what it saw when it fails.
expect_running() {
  counter_moves || { echo "the counter stands still"; return 1; }
  field_clear || echo "something covers the field"
}
expect_still() {
  wait_until field_clear || { echo "something covers the field"; return 1; }
  stands_still || echo "the field or the counter keeps changing"
}
expect_menu() {
  popup_shown || { echo "the Command popup is not open"; return 1; }
  stands_still || echo "the counter changes while the popup is open"
}
expect_selected() {
  wait_until field_clear || { echo "something covers the field"; return 1; }
  stands_still || { echo "the field or the counter keeps changing"; return 1; }
  [ "$(menu_bar_sum)" != "$MENU_AT_REST" ] || echo "the menu bar looks as at rest"
}
expect_dialog() {
  wait_until active_is_kind dialog || { echo "the active window is the $(active_kind)"; return 1; }
  [ "$(active_width)" = "$DIALOG_WIDTH" ] || echo "the dialog is $(active_width) pixels wide"
  ! frame_iconic || echo "the main window is iconic"
}
expect_box() {
  local caption
  wait_until active_is_kind box || { echo "the active window is the $(active_kind)"; return 1; }
  shot caption
  caption=$(active_caption_text)
  # The caption ends before the buttons; a stroke of them may read as a further sign.
  [[ $caption == *エラー* ]] || echo "the caption reads '$caption', not エラー"
}
expect_ended() { wait_until program_ended || echo "the program still runs"; }
expect_cells() {
  local want=$*
  wait_until field_clear || { echo "something covers the field"; return 1; }
  stands_still || { echo "the field keeps changing"; return 1; }
  [ "$(live_cells)" = "$want" ] || echo "the field shows $(live_cells), not $want"
}

# Closes whatever the scenario left open, then empties the field, 480 x 320 again, and pauses the
# program with OK in the Field Size dialog. A menu bar left selected shows nothing over the
# field: one more Esc leaves it, and does nothing otherwise.
clean_state() {
  for _ in 1 2 3 4; do
    active_is_kind frame && field_clear && break
    press_keys Escape
    WAIT_SECONDS=2 wait_until active_is_kind frame || true
  done
  press_keys Escape
  open_field_size
  replace_text 480
  press_keys Tab ctrl+a
  type_text 320
  press_keys Return
  wait_until active_is_kind frame || return 1
  wait_until field_clear && stands_still && [ -z "$(live_cells)" ]
}

start_running() {
  press_keys alt+c s
  counter_moves || fail "$SHOT" "Start did not run the program"
}

# The clean state is reached in a subshell, so that a program that ended on the way fails it
# rather than the whole run.
ready() {
  if program_ended; then
    start_build "$APP" || return 1
  fi
  (clean_state)
}

# A second try at the clean state, on the same program or, where a known fault of the toolkit
# ended it, on a new one; a program that ended otherwise fails the run.
ready_again() {
  if program_ended; then
    toolkit_fault >/dev/null || return 1
    echo "restarted the program, which ended on a known fault of the toolkit: $(toolkit_fault)"
  fi
  stop_build && ready
}

# Runs one scenario and prints its result line; returns whether it gave the expected outcome.
run_scenario() {
  local name=$1 from=$2 expected=$3 kind args
  read -r kind args <<<"$expected"
  ready || ready_again || fail "$SHOT" "$name: the program cannot be brought to an empty paused field"
  park_pointer
  (
    shot rest
    MENU_AT_REST=$(menu_bar_sum)
    [ "$from" = paused ] || start_running
    "input_${name//-/_}"
    # The check runs in this shell, not in a command substitution, so that SHOT is the
    # screenshot it looked at when it fails.
    # shellcheck disable=SC2086 # the cells are separate words
    "expect_$kind" $args >"$ART/seen" || true
    [ ! -s "$ART/seen" ] || fail "$SHOT" "$name: $(cat "$ART/seen")"
  ) || return 1
  ended_cleanly "$name" || return 1
  pass "$name: $expected"
}

# A program that ended in a scenario must have ended as Quit ends it, with status 0, and a
# sanitizer build must have reported nothing.
ended_cleanly() {
  if program_ended; then
    reap_program
    if [ "$PROGRAM_STATUS" != 0 ]; then
      echo "FAIL: $1: the program ended with status $PROGRAM_STATUS (see ${APP_LOG:-$ART})" >&2
      return 1
    fi
  fi
  if [ -n "${APP_LOG:-}" ] && sanitizer_reports "$APP_LOG" >/dev/null; then
    echo "FAIL: $1: sanitizer reports in $APP_LOG" >&2
    return 1
  fi
}

# A scenario during which the program was ended by a known fault of the toolkit (the adapter's
# toolkit_fault) is run once more on a new program, and the run says so.
rerun_after_toolkit_fault() {
  program_ended && toolkit_fault >/dev/null || return 1
  echo "rerun: $1, after the program ended on a known fault of the toolkit: $(toolkit_fault)"
  stop_build
  run_scenario "$@"
}

wanted() {
  [ ${#ONLY[@]} -eq 0 ] && return 0
  [[ " ${ONLY[*]} " == *" $1 "* ]]
}

trim() {
  local s=$1
  s=${s#"${s%%[! ]*}"}
  echo "${s%"${s##*[! ]}"}"
}

failed=()
start_xvfb_for_build "${SCREEN}x24"
start_build "$APP"
while IFS='|' read -r name from _ expected wine wayland x11; do
  name=$(trim "$name")
  if [ -z "$name" ] || [ "${name:0:1}" = "#" ] || ! wanted "$name"; then
    continue
  fi
  expected=$(trim "$expected")
  wine=$(trim "$wine")
  if [ "$BUILD" = wine ] && [ "$wine" != - ]; then
    echo "skipped under Wine: $name ($wine)"
    continue
  fi
  wayland=$(trim "$wayland")
  if [ "$BUILD" = wayland ] && [ "$wayland" != - ]; then
    echo "skipped on Wayland: $name ($wayland)"
    continue
  fi
  x11=$(trim "$x11")
  if [ "$BUILD" = linux ] && [ "$x11" != - ]; then
    echo "skipped on X: $name ($x11)"
    continue
  fi
  run_scenario "$name" "$(trim "$from")" "$expected" ||
    rerun_after_toolkit_fault "$name" "$(trim "$from")" "$expected" || failed+=("$name")
done <"$HERE/scenarios.txt"
rm -rf "$SHOTS"
[ ${#failed[@]} -eq 0 ] || { echo "scenarios that differ: ${failed[*]}" >&2; exit 1; }
echo "every scenario gives the expected outcome"
