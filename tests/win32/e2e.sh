#!/usr/bin/env bash
# End-to-end run of cellarion.exe under Wine: the program in a Wine desktop of its own on a
# private Xvfb, in a Japanese locale (so code page 932), driven with real keys and clicks
# through xdotool and judged from screenshots, its texts read back by OCR (tesseract).
# Usage: tests/win32/e2e.sh CELLARION.EXE ARTEFACTS_DIR
# The Wine prefix is CELLARION_WINEPREFIX, as for scripts/wine-run.sh.
set -euo pipefail
exe=$1
ART=$2
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
rm -rf "$ART"
mkdir -p "$ART"
export LANG=ja_JP.UTF-8
WINE_SCRIPTS=$scripts
# shellcheck source-path=SCRIPTDIR source=../e2e/lib.sh
source "$(dirname "$0")/../e2e/lib.sh"
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
trap 'stop_wine; stop_started' EXIT

# Whether every cell given as x,y shows the colour.
cells_are() {
  local colour=$1 cell
  shift
  for cell in "$@"; do
    [ "$(pixel "$SHOT" $((FX + ${cell%,*})) $((FY + ${cell#*,})))" = "$colour" ] || return 1
  done
}

# Whether the text that a reader (with its arguments) reads matches the pattern; TEXT keeps it.
reads() {
  local pattern=$1
  shift
  TEXT=$("$@")
  # shellcheck disable=SC2053 # the pattern is a glob
  [[ $TEXT == $pattern ]]
}

# Takes screenshots (named by the first argument) until the check that follows holds of one.
wait_for() { wait_until shot_then "$@"; }
shot_then() {
  shot "$1"
  shift
  "$@"
}

click_cell() {
  xdotool mousemove $((FX + ${1%,*})) $((FY + ${1#*,})) click 1
}

# Picks an item of the Command menu by its mnemonic.
menu_command() {
  xdotool key alt+c
  sleep 0.3
  xdotool key "$1"
  sleep 0.5
}

# The counter line, read from the screenshot: it stands five pixels below the field. A lone
# digit is read best among the counter's own characters only.
counter() {
  read_text "300x16+$FX+$((FY + FIELD_HEIGHT + 4))" -l eng \
    -c tessedit_char_whitelist=Generation:0123456789
}

# The Wine prefix first, which takes a while when it is new; then the private X server, and the
# program in a Wine desktop that fills it.
"$scripts/wine-run.sh"
start_xvfb 1024x768x24
start_wine_desktop "$exe" 1024x768
PROGRAM=$WINE_PID
STARTED_PIDS+=("$PROGRAM")

# Whether the field's bounding box matches the pattern.
# shellcheck disable=SC2053 # the pattern is a glob
field_shows() { [[ $(field_box) == $1 ]]; }
wait_for start field_shows "480x320+*" || fail "$SHOT" "no 480 x 320 field appeared"
read -r FX FY < <(field_box | awk -F+ '{print $2, $3}')
FIELD_HEIGHT=320
cells_are "$BLACK" 0,0 479,0 0,319 479,319 240,160 || fail "$SHOT" "the first field is not empty"
pass "the empty 480 x 320 field shows at $FX, $FY"

desktop=$(xdotool search --name "$WINE_DESKTOP" | head -n1)
xdotool windowfocus --sync "$desktop"
click_cell 10,10
wait_for click cells_are "$WHITE" 10,10 || fail "$SHOT" "a click made no live cell"
cells_are "$BLACK" 11,10 10,11 || fail "$SHOT" "a click made more than one cell live"
pass "a left click makes the cell under the pointer live"

wait_for caption reads "*CellarionforWindows*" active_caption eng ||
  fail "$SHOT" "the caption reads '$TEXT'"
pass "the caption reads Cellarion for Windows"
reads Generation:0 counter || fail "$SHOT" "the counter reads '$TEXT'"
pass "the counter reads Generation: 0"

# Three clicks this close together would make double clicks, which edit nothing: a drag draws,
# one cell per pointer position reported.
xdotool mousemove $((FX + 200)) $((FY + 150)) mousedown 1 sleep 0.2 \
  mousemove $((FX + 201)) $((FY + 150)) sleep 0.2 mousemove $((FX + 202)) $((FY + 150)) \
  sleep 0.2 mouseup 1
wait_for drag cells_are "$WHITE" 200,150 201,150 202,150 || fail "$SHOT" "the drag drew no row"
cells_are "$BLACK" 201,149 201,151 || fail "$SHOT" "the drag drew more than its row"
menu_command g
wait_for step reads Generation:1 counter || fail "$SHOT" "after a step the counter reads '$TEXT'"
if ! cells_are "$WHITE" 201,149 201,150 201,151 || ! cells_are "$BLACK" 200,150 202,150 10,10; then
  fail "$SHOT" "the step did not turn the blinker"
fi
pass "a drag draws a blinker; Step One Generation turns it and counts 1"

menu_command s
sleep 1
menu_command p
sleep 0.5
wait_for paused reads "Generation:*" counter || fail "$SHOT" "after running the counter reads '$TEXT'"
generation=${TEXT#Generation:}
if ! [[ $generation =~ ^[0-9]+$ ]] || [ "$generation" -le 16 ]; then
  fail "$SHOT" "after running, the counter reads '$TEXT'"
fi
cells_are "$WHITE" 201,150 || fail "$SHOT" "the blinker's middle cell is dead"
pass "Start runs generations ($generation in a second) and Pause stops them"

menu_command f
wait_for dialog reads "*フィールドサイズの入力*" active_caption jpn ||
  fail "$SHOT" "no Field Size dialog: the active caption reads '$TEXT'"
wait_for dialog-label reads "*W)フィールド*" line_below_caption jpn ||
  fail "$SHOT" "the dialog's first label reads '$TEXT'"
pass "the Field Size dialog shows its Japanese caption and label"

xdotool key ctrl+a
xdotool type 0
xdotool key Return
wait_for box reads "*エラー*" active_caption jpn ||
  fail "$SHOT" "no message box for width 0: the active caption reads '$TEXT'"
wait_for box-text reads "*小さすぎます" line_below_caption jpn ||
  fail "$SHOT" "the message box reads '$TEXT'"
pass "width 0 is refused with the Japanese message box エラー / 値が小さすぎます"

xdotool key Return
wait_for dialog-again reads "*フィールドサイズの入力*" active_caption jpn ||
  fail "$SHOT" "the dialog did not come back after the message box"
xdotool key ctrl+a
xdotool type 64
xdotool key Tab ctrl+a
xdotool type 32
xdotool key Return
wait_for resized field_shows "64x32+$FX+$FY" || fail "$SHOT" "the field did not become 64 x 32"
FIELD_HEIGHT=32
wait_for counter-below reads "Generation:$generation" counter ||
  fail "$SHOT" "after the resize the counter reads '$TEXT'"
pass "OK on 64 x 32 empties the field at the new size and keeps the counter below it"

xdotool key alt+f
sleep 0.3
xdotool key q
program_ended() { ! kill -0 "$PROGRAM" 2>/dev/null; }
wait_until program_ended || fail "" "File > Quit did not end the program"
wait "$PROGRAM" || fail "" "the program's Wine desktop ended with status $?"
forget_pid "$PROGRAM"
pass "File > Quit ends the program"
