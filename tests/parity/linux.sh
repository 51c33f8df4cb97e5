# shellcheck shell=bash
# The parity run's view of the Linux build: the program on Xvfb under openbox, its windows told
# apart by their names and placed by the X server; openbox draws their frames.

start_xvfb_for_build() { start_x "$1"; }

# Starts the program and finds its field and menu bar.
start_build() {
  start_app "$1" parity
  wait_until locate_field 240 || fail "$SHOT" "no black field below the menu bar"
  wait_until locate_menu || fail "$SHOT" "no menu titles above the field"
}

stop_build() {
  if program_ended; then
    reap_ended_app
    return 0
  fi
  kill "$APP_PID" 2>/dev/null || true
  wait "$APP_PID" 2>/dev/null || true
  forget_pid "$APP_PID"
}

program_ended() { [ -z "${APP_PID:-}" ] || app_gone; }

# Sets PROGRAM_STATUS to the exit status of the program, which has ended.
# shellcheck disable=SC2034 # read by run.sh
reap_program() {
  reap_ended_app
  PROGRAM_STATUS=$APP_STATUS
}

# Prints the known fault of the toolkit that ended the program, if one did: none on X.
toolkit_fault() { return 1; }

# Prints frame, dialog, box or none: which of the program's windows is active.
active_kind() {
  local win
  win=$(xdotool getactivewindow 2>/dev/null) || { echo none; return; }
  case $(window_name "$win") in
    "Cellarion for Windows") echo frame ;;
    "フィールドサイズの入力") echo dialog ;;
    "エラー") echo box ;;
    *) echo none ;;
  esac
}

# openbox's title bar stands above the client: 20 rows with its border, the buttons 16 pixels
# wide at its right end.
title_bar() {
  local x y w h
  read -r x y w h < <(window_geometry "$1")
  echo "$((x + w)) $((y - 18)) $((y - 4)) $x"
}


# openbox writes the active caption in white on blue: the text is read from a negative of its
# brightest pixels.
active_caption_text() {
  local right top bottom left shown=$SHOT
  read -r right top bottom left < <(title_bar "$(xdotool getactivewindow)")
  SHOT=$ART/caption-negative.png
  convert "$shown" -colorspace gray -threshold 85% -negate "$SHOT"
  read_text "$((right - left - 80))x$((bottom - top + 4))+$((left + 20))+$((top - 2))" -l jpn
}

# A point of the active title bar, the given number of pixels left of its right end.
active_title_point() {
  local right top
  read -r right top _ < <(title_bar "$(xdotool getactivewindow)")
  echo "$((right - $1)) $((top + 7))"
}
active_close_box() { active_title_point 11; }
active_minimise_point() { active_title_point 43; }
active_maximise_point() { active_title_point 27; }

active_width() { window_geometry "$(xdotool getactivewindow)" | cut -d' ' -f3; }

frame_point() {
  local x y w h
  read -r x y w h < <(window_geometry "$APP_WIN")
  case $1 in
    close) echo "$((x + w - 11)) $((y - 11))" ;;
    minimise) echo "$((x + w - 43)) $((y - 11))" ;;
    corner) echo "$((x + w)) $((y + h + 3))" ;;
  esac
}

frame_iconic() { ! window_viewable "$APP_WIN"; }

# Without a task bar, a restore is the activation request a task bar would send.
restore_frame() { xdotool windowactivate "$APP_WIN" >/dev/null 2>&1 || true; }
