# shellcheck shell=bash
# The parity run's view of the Windows build: cellarion.exe in a Wine desktop on Xvfb, which
# draws every window as Windows would, inside one X window. The program's windows are told apart
# by the caption of the active one, read with OCR, and placed from the screenshot.
WINE_SCRIPTS=$(cd "$HERE/../../scripts" && pwd)
# shellcheck source-path=SCRIPTDIR source=../win32/lib.sh
source "$HERE/../win32/lib.sh"
export LANG=ja_JP.UTF-8

start_xvfb_for_build() {
  "$WINE_SCRIPTS/wine-run.sh"
  start_xvfb "$1"
}

# Starts the program and finds its field, menu bar and frame; gives the desktop the focus and
# clicks the window's background beside the field, so that keys reach the program.
start_build() {
  local box
  start_wine_desktop "$1" "$SCREEN"
  wait_until wine_field_shown || fail "$SHOT" "no 480 x 320 field appeared"
  read -r CX FY < <(field_box | awk -F+ '{print $2, $3}')
  xdotool windowfocus --sync "$(xdotool search --name "$WINE_DESKTOP" | head -n1)"
  click_at $((CX + 600)) $((FY + 100))
  wait_until locate_menu || fail "$SHOT" "no menu titles above the field"
  DESKTOP_COLOUR=$(convert "$SHOT" -format "%[pixel:p{$PARK_X,$PARK_Y}]" info:)
}

# shellcheck disable=SC2053 # the pattern is a glob
wine_field_shown() { shot start && [[ $(field_box) == 480x320+* ]]; }

stop_build() {
  program_ended && return 0
  stop_wine
  wait "$WINE_PID" 2>/dev/null || true
}

program_ended() { [ -z "${WINE_PID:-}" ] || ! kill -0 "$WINE_PID" 2>/dev/null; }
toolkit_fault() { return 1; }

# The status of the Wine desktop is not the program's: the Windows build's own tests check that
# a close request under a dialog or a box ends it with status 0 (ModalLoops).
# shellcheck disable=SC2034 # read by run.sh
reap_program() { PROGRAM_STATUS=0; }

# The active caption bar as "x y width height".
active_caption_box() { caption_box | awk -F'[x+]' '{print $3, $4, $1, $2}'; }

# Prints frame, dialog, box or none: which of the program's windows is active. The frame's
# caption is far wider than the others'.
active_kind() {
  local x y w h
  shot active
  read -r x y w h < <(active_caption_box)
  if [ -z "$w" ] || [ "$w" -eq 0 ]; then
    echo none
  elif [ "$w" -gt 500 ]; then
    echo frame
  else
    case $(active_caption jpn) in
      *フィールド*) echo dialog ;;
      *エラー*) echo box ;;
      *) echo none ;;
    esac
  fi
}


active_caption_text() {
  active_caption jpn
}

# A point of the active caption bar, the given number of pixels left of its right end. Wine's
# caption buttons are 16 pixels wide, the close box apart from the other two.
active_caption_point() {
  local x y w h
  shot caption
  read -r x y w h < <(active_caption_box)
  echo $((x + w - $1)) $((y + h / 2))
}
active_close_box() { active_caption_point 11; }
active_minimise_point() { active_caption_point 44; }
active_maximise_point() { active_caption_point 28; }

active_width() {
  shot caption
  active_caption_box | cut -d' ' -f3
}

# The frame's outer rectangle: what is not the desktop's colour, with no other window shown.
frame_box() {
  convert "$SHOT" -fill white +opaque "$DESKTOP_COLOUR" -fill black -opaque "$DESKTOP_COLOUR" \
    -format "%@" info: | awk -F'[x+]' '{print $3, $4, $1, $2}'
}

frame_point() {
  local x y w h
  shot frame
  read -r x y w h < <(frame_box)
  case $1 in
    close) echo $((x + w - 15)) $((y + 13)) ;;
    minimise) echo $((x + w - 48)) $((y + 13)) ;;
    corner) echo $((x + w - 2)) $((y + h - 2)) ;;
  esac
}

frame_iconic() { shot iconic && [[ $(field_box) != 480x320+* ]]; }

# An iconic window of the Wine desktop is a short caption bar whose first button restores it.
restore_frame() { click_point "$(active_minimise_point)"; }

# A task bar's Close posts WM_CLOSE to the window: CLOSE_REQUEST names a program that does so, run
# in the program's Wine desktop.
request_frame_close() {
  : "${CLOSE_REQUEST:?names close_request.exe, which posts the close request}"
  WINEDEBUG=-all "$WINE_SCRIPTS/wine-run.sh" explorer "/desktop=$WINE_DESKTOP,$SCREEN" \
    "$CLOSE_REQUEST" "Cellarion for Windows" >>"$ART/close-request.log" 2>&1 || true
}
