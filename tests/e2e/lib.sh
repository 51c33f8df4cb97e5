# shellcheck shell=bash
# Helpers for driving the real Cellarion program in a private X server with real input events
# and judging it from screenshots of that server. Sourced by every script that runs the program
# or a benchmark on a display: the end-to-end runs (tests/e2e/, tests/win32/e2e.sh), the parity
# runs (tests/parity/) and those of scripts/; the caller sets ART (the artefacts folder) before
# sourcing.
#
# The checks reach the display only through the helpers under "Input and windows" below and
# shot; tests/e2e/wayland.sh gives the same helpers for a Wayland compositor. Their
# coordinates are pixels of the screenshots, which are device pixels.
#
# Coordinates passed to the field helpers are field cells, which are client pixels of the
# field window; CX, CY (the frame's client origin on the screen) and FY (the screen row of
# field row 0, below the menu bar) turn them into screen pixels.

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WAIT_SECONDS=${WAIT_SECONDS:-20}
# shellcheck source-path=SCRIPTDIR source=evidence.sh
source "$E2E_DIR/evidence.sh"
SHOTS=$ART/shots
mkdir -p "$SHOTS"
STARTED_PIDS=()

# A failed check keeps the screenshot it looked at as a PNG and names it, then ends the run.
fail() {
  local shot=$1
  shift
  echo "FAIL: $*" >&2
  if [ -n "$shot" ] && [ -f "$shot" ]; then
    local kept
    kept="$ART/failed-$(basename "${shot%.*}").png"
    convert "$shot" "$kept"
    echo "      screenshot: $kept" >&2
  fi
  exit 1
}

pass() { echo "ok: $*"; }

# Ends every process this script started, newest first, and waits for each.
stop_started() {
  local i pid
  reap_ended_app
  if declare -F stop_idle_keyboard >/dev/null; then stop_idle_keyboard; fi
  for ((i = ${#STARTED_PIDS[@]} - 1; i >= 0; i--)); do
    pid=${STARTED_PIDS[i]}
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  STARTED_PIDS=()
}

# Runs a command until it succeeds or WAIT_SECONDS pass.
wait_until() {
  local deadline=$((SECONDS + WAIT_SECONDS))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# Starts Xvfb on a free display number with one screen of the given geometry (WxHxD).
start_xvfb() {
  local geometry=$1 dpyfile=$ART/display
  : >"$dpyfile"
  Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp 3>"$dpyfile" >"$ART/xvfb.log" 2>&1 &
  STARTED_PIDS+=($!)
  WAIT_SECONDS=30 wait_until grep -q '^[0-9]' "$dpyfile" || fail "" "Xvfb did not start (see $ART/xvfb.log)"
  DISPLAY=":$(head -n1 "$dpyfile")"
  export DISPLAY
}

# Starts Xvfb, then openbox, so that focus, activation and close requests behave as on a
# desktop.
start_x() {
  start_xvfb "$1"
  # The window manager and Qt get folders of their own, so that no desktop settings leak in.
  export XDG_CONFIG_HOME=$ART/xdg/config XDG_CACHE_HOME=$ART/xdg/cache XDG_DATA_HOME=$ART/xdg/data
  export XDG_RUNTIME_DIR=$ART/xdg/runtime
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  pin_font_hinting
  openbox --sm-disable >"$ART/openbox.log" 2>&1 &
  STARTED_PIDS+=($!)
  wait_until wmctrl -m >/dev/null 2>&1 || fail "" "openbox did not start (see $ART/openbox.log)"
}

# Text drawn with full hinting stands at whole pixels, so a digit of the counter is the same
# pixels wherever it stands and can be matched exactly (see read_counter). Everything else of
# the system font set-up stays as it is.
pin_font_hinting() {
  export FONTCONFIG_FILE=$ART/xdg/fonts.conf
  cat >"$FONTCONFIG_FILE" <<'EOF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <match target="font">
    <edit name="hintstyle" mode="assign"><const>hintfull</const></edit>
  </match>
</fontconfig>
EOF
}

# The Qt platform plugin the program is started with, whatever the caller's environment names.
APP_PLATFORM=xcb

# Starts the program on the display and waits for its frame window. The program runs in a
# working folder of its own (APP_DIR), where it leaves the evidence of a crash (see
# keep_crash_evidence). Sets APP_PID, APP_BIN, APP_DIR, APP_LOG, APP_WIN, CX, CY.
start_app() {
  local app=$1 run=$2 evidence
  reap_ended_app
  # The program starts in its own folder, so a path to it must not be relative.
  [[ $app != */* ]] || app=$(realpath "$app")
  APP_BIN=$app
  APP_LOG=$ART/app-$run.log
  APP_DIR=$ART/app-$run
  rm -rf "$APP_DIR"
  mkdir -p "$APP_DIR"
  mapfile -t evidence < <(crash_evidence_settings "$app")
  (
    cd "$APP_DIR" || exit 1
    allow_cores
    exec env -u QT_QPA_PLATFORMTHEME -u QT_SCALE_FACTOR QT_QPA_PLATFORM=$APP_PLATFORM \
      LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$E2E_DIR/lsan.supp:print_suppressions=0" \
      "${evidence[@]}" "$app"
  ) >"$APP_LOG" 2>&1 &
  APP_PID=$!
  STARTED_PIDS+=("$APP_PID")
  wait_until find_app_window "Cellarion for Windows" || fail "" "no frame window appeared (see $APP_LOG)"
  APP_WIN=$FOUND_WIN
  wait_until window_viewable "$APP_WIN" || fail "" "the frame window was never shown"
  activate_window "$APP_WIN"
  read -r CX CY _ < <(window_geometry "$APP_WIN")
}

# Finds a window of the program whose UTF-8 name (_NET_WM_NAME) is exactly the given text.
find_app_window() {
  local name=$1 w
  for w in $(xdotool search --pid "$APP_PID" 2>/dev/null); do
    if [ "$(window_name "$w")" = "$name" ] && window_viewable "$w"; then
      FOUND_WIN=$w
      return 0
    fi
  done
  return 1
}

no_app_window() { ! find_app_window "$1"; }

window_name() {
  xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}

window_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# Input and windows, on the X server.

# Presses keys, each named as xdotool names them: "alt+c", "Return", "shift+Tab".
press_keys() { xdotool key "$@"; }
type_text() { xdotool type "$1"; }
# Holds a key down until release_key, for the pointer input in between.
hold_key() { xdotool keydown "$1"; }
release_key() { xdotool keyup "$1"; }
pointer_to() { xdotool mousemove "$1" "$2"; }
# Buttons are numbered as on X: 1 the left, 3 the right.
button_down() { xdotool mousedown "$1"; }
button_up() { xdotool mouseup "$1"; }
click() { xdotool click "$1"; }
activate_window() { xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true; }
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
# Prints "x y width height" of a window's inside on the screen.
window_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x, y, w, h}'
}
# Asks a window to close, as its close box does.
request_close() { wmctrl -i -c "$1"; }
clipboard_text() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }
clipboard_is() { [ "$(clipboard_text)" = "$1" ]; }
# Offers a file's text on the clipboard until ended, as a program that copied it would.
serve_clipboard() { xclip -quiet -selection clipboard -i "$1" >/dev/null 2>&1; }

# Waits for the program to end by itself; sets APP_STATUS to its exit status.
# shellcheck disable=SC2034 # APP_STATUS is read by the caller.
wait_app_exit() {
  if ! wait_until app_gone; then
    APP_STATUS=timeout
    return 1
  fi
  reap_app
}

# Reaps the program and sets APP_STATUS to its exit status, keeping the evidence of a crash.
reap_app() {
  APP_STATUS=0
  wait "$APP_PID" || APP_STATUS=$?
  forget_pid "$APP_PID"
  keep_crash_evidence
}

# Reaps the program started last if it has ended and nothing has reaped it yet.
reap_ended_app() {
  [ -n "${APP_DIR:-}" ] && [[ " ${STARTED_PIDS[*]} " == *" $APP_PID "* ]] && app_gone || return 0
  reap_app
}

forget_pid() {
  local kept=() pid
  for pid in "${STARTED_PIDS[@]}"; do
    [ "$pid" = "$1" ] || kept+=("$pid")
  done
  STARTED_PIDS=("${kept[@]}")
}

app_gone() {
  local state
  state=$(ps -o stat= -p "$APP_PID" 2>/dev/null) || return 0
  case $state in Z*) return 0 ;; *) return 1 ;; esac
}

# Reports sanitizer output in the program's log.
sanitizer_reports() { grep -E 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: ' "$1"; }

# Takes a screenshot of the whole X screen into SHOTS/NAME.ppm and sets SHOT to its path.
shot() {
  SHOT=$SHOTS/$1.ppm
  import -silent -window root -depth 8 "$SHOT"
}

# Prints the red, green and blue values of one screen pixel.
pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 rgb:- | od -An -tu1 | awk '{print $1, $2, $3}'; }

# Reads one line of dark text in an area (WxH+X+Y) of the screenshot, without blanks, with
# tesseract's further options.
read_text() {
  local area=$1
  shift
  convert "$SHOT" -crop "$area" +repage -colorspace gray -resize 400% -bordercolor white \
    -border 10 "$ART/ocr.png"
  tesseract "$ART/ocr.png" - --psm 7 "$@" 2>/dev/null | tr -d ' \n'
}

# Prints a screen rectangle as rows of 8-bit grey values.
gray_rows() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -colorspace Gray -depth 8 gray:- | od -An -v -tu1 -w"$4"
}

# A digest of a screen rectangle, to tell whether two screenshots show the same there.
crop_sum() { convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1; }

# Prints the live cells ("x y", white pixels) of the field rectangle of W x H cells. Fails, and
# names the first such pixel on stderr, when a pixel is neither black nor white: something
# that is not the field covers it.
field_cells() {
  local shot=$1 w=$2 h=$3
  convert "$shot" -crop "${w}x${h}+$CX+$FY" +repage -depth 8 rgb:- | od -An -v -tu1 -w$((3 * w)) |
    awk '{
      for (i = 1; i <= NF; i += 3) {
        if ($i == 255 && $(i + 1) == 255 && $(i + 2) == 255) print (i - 1) / 3, NR - 1
        else if ($i != 0 || $(i + 1) != 0 || $(i + 2) != 0) {
          printf "cell %d %d shows %d %d %d, neither black nor white\n", (i - 1) / 3, NR - 1, $i, $(i + 1), $(i + 2) > "/dev/stderr"
          exit 1
        }
      }
    }'
}

# Screen position of a field cell.
cell_x() { echo $((CX + $1)); }
cell_y() { echo $((FY + $1)); }

# The colours of a live and of a dead cell, as pixel prints them.
WHITE="255 255 255"
BLACK="0 0 0"

# True when the pixel of field cell (x, y) shows the given colour.
cell_is() {
  shot probe
  [ "$(pixel "$SHOT" "$(cell_x "$1")" "$(cell_y "$2")")" = "$3" ]
}

# Drags with a button (1 makes cells live, 3 dead) along field row y from cell `from` to cell
# `to` (arguments: button y from to), waiting for each cell to show the button's colour.
drag_row() {
  local button=$1 y=$2 from=$3 to=$4 colour=$WHITE x
  [ "$button" = 3 ] && colour=$BLACK
  pointer_to "$(cell_x "$from")" "$(cell_y "$y")"
  button_down "$button"
  wait_until cell_is "$from" "$y" "$colour" || fail "$SHOT" "the drag's first cell $from $y"
  for ((x = from + 1; x <= to; x++)); do
    pointer_to "$(cell_x "$x")" "$(cell_y "$y")"
    wait_until cell_is "$x" "$y" "$colour" || fail "$SHOT" "the drag did not reach cell $x $y"
  done
  button_up "$button"
}

# Finds the top of the field: the first black row of the client area at the given column.
# Sets FY.
locate_field() {
  local rows
  shot located
  rows=$(gray_rows "$SHOT" "$((CX + $1))" "$CY" 1 64 | awk '$1 == 0 {print NR - 1; exit}')
  [ -n "$rows" ] || return 1
  FY=$((CY + rows))
}

# The counter line lies 5 pixels below the field; this is the rectangle read for it, from the
# field's bottom edge, so that the 5 blank rows are part of what is compared.
COUNTER_W=260
COUNTER_H=28
counter_rows() { gray_rows "$1" "$CX" "$((FY + $2))" "$COUNTER_W" "$COUNTER_H"; }
counter_sum() { crop_sum "$1" "$CX" "$((FY + $2))" "$COUNTER_W" "$COUNTER_H"; }

# Waits until the counter below a field of the given height differs from the digest given.
# Sets SHOT to the screenshot that shows the change.
counter_changed_from() {
  shot "$3"
  [ "$(counter_sum "$SHOT" "$2")" != "$1" ]
}

# The counter is text, so it is read by matching its digits against glyphs that the program
# itself drew: a capture while the counter shows the single digit d keeps the columns of its
# last glyph as the template of d. Templates live in ART/glyphs as grey rows.
GLYPHS=$ART/glyphs

capture_glyph() {
  local digit=$1 shot=$2 height=$3
  mkdir -p "$GLYPHS"
  counter_rows "$shot" "$height" | awk -v out="$GLYPHS/$digit" -v lead="$GLYPHS/lead" '
    { rows[NR] = $0; for (i = 1; i <= NF; i++) if ($i < 224) ink[i] = 1; n = NF }
    END {
      for (i = n; i >= 1 && !(i in ink); i--) {}
      last = i
      for (; i >= 1 && (i in ink); i--) {}
      first = i + 1
      if (last < 1) exit 1
      # The text before the number ("Generation:") ends at the previous inked column.
      for (; i >= 1 && !(i in ink); i--) {}
      print i > lead
      for (r = 1; r <= NR; r++) {
        split(rows[r], v, " ")
        line = ""
        for (c = first; c <= last; c++) line = line v[c] " "
        print line > out
      }
    }'
}

# Prints the number that the counter shows, or fails when a glyph matches no template.
read_counter() {
  local shot=$1 height=$2
  counter_rows "$shot" "$height" | awk -v dir="$GLYPHS" '
    function load(d,   f, line, r, v, c) {
      f = dir "/" d
      r = 0
      while ((getline line < f) > 0) {
        r++
        tw[d] = split(line, v, " ")
        for (c = 1; c <= tw[d]; c++) { t[d, r, c] = v[c]; if (v[c] < 224) mass[d] += 255 - v[c] }
      }
      close(f)
    }
    function sad(d, x,   r, c, s, diff) {
      s = 0
      for (r = 1; r <= h; r++)
        for (c = 1; c <= tw[d]; c++) {
          diff = g[r, x + c - 1] - t[d, r, c]
          s += diff < 0 ? -diff : diff
        }
      return s
    }
    function best(x,   d, s) {
      bestd = -1; bests = 1e18
      for (d = 0; d <= 9; d++) {
        if (x + tw[d] - 1 > w) continue
        s = sad(d, x) / mass[d]
        if (s < bests) { bests = s; bestd = d }
      }
    }
    { h = NR; w = NF; for (i = 1; i <= NF; i++) g[NR, i] = $i }
    END {
      for (d = 0; d <= 9; d++) load(d)
      getline lead < (dir "/lead")
      number = ""
      for (x = lead + 2; x <= w; x++) {
        ink = 0
        for (r = 1; r <= h; r++) if (g[r, x] < 224) ink = 1
        if (!ink) continue
        # The glyph starts within two columns of its first inked one; the best of them counts.
        pick = -1; picks = 1e18; pickx = x
        for (dx = -1; dx <= 1; dx++) {
          best(x + dx)
          if (bests < picks) { picks = bests; pick = bestd; pickx = x + dx }
        }
        if (pick < 0 || picks > 0.15) { printf "unreadable glyph at column %d (best %d, %.3f)\n", x, pick, picks > "/dev/stderr"; exit 1 }
        number = number pick
        x = pickx + tw[pick] - 1
      }
      if (number == "") { print "no digits in the counter" > "/dev/stderr"; exit 1 }
      print number + 0
    }'
}

# Presses a menu mnemonic and an item's letter: command_key c g is Command > Step One Generation.
command_key() { press_keys "alt+$1" "$2"; }

# Types text into the focused edit field in place of what it holds.
replace_text() {
  press_keys ctrl+a
  type_text "$1"
}

# Runs Step One Generation and waits for the counter below a field of the given height to
# change; sets SHOT.
step_once() {
  local height=$1 before
  before=$(counter_sum "$SHOT" "$height")
  command_key c g
  wait_until counter_changed_from "$before" "$height" stepped ||
    fail "$SHOT" "Step One Generation did not change the counter"
}

expect_counter() {
  local want=$1 height=$2 what=$3 seen
  seen=$(read_counter "$SHOT" "$height") || fail "$SHOT" "$what: the counter cannot be read"
  [ "$seen" = "$want" ] || fail "$SHOT" "$what: the counter shows $seen, not $want"
  pass "$what: the counter shows $want"
}

# Sprays a soup over a field of the given size: one Shift-drag a row, every 16th row, with a move
# every 16 cells. The short pause between moves keeps the toolkit from merging them, so that every
# move sprays.
spray_soup() {
  local width=$1 height=$2 x y cmd
  for ((y = 8; y < height; y += 16)); do
    cmd=(keydown shift mousemove "$(cell_x 0)" "$(cell_y "$y")" mousedown 1)
    for ((x = 8; x < width; x += 16)); do
      cmd+=(sleep 0.001 mousemove "$(cell_x "$x")" "$(cell_y "$y")")
    done
    xdotool "${cmd[@]}" mouseup 1 keyup shift
  done
}

# Whether the counter below a field of the given height shows the same in two screenshots.
counter_stable() {
  local a
  shot counter-a
  a=$(counter_sum "$SHOT" "$1")
  shot counter-b
  [ "$(counter_sum "$SHOT" "$1")" = "$a" ]
}

# Captures the glyphs 0 to 9 from the counter of a new program while stepping it, then checks
# that the counter reads 10, 11 and 12 after three more steps.
learn_digits() {
  local height=$1 d
  capture_glyph 0 "$SHOT" "$height" || fail "$SHOT" "no digit in the counter at start"
  for d in 1 2 3 4 5 6 7 8 9; do
    step_once "$height"
    capture_glyph "$d" "$SHOT" "$height" || fail "$SHOT" "no digit in the counter after $d steps"
  done
  for d in 10 11 12; do
    step_once "$height"
    expect_counter "$d" "$height" "after $d steps"
  done
}
