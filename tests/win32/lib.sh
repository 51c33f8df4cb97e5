# shellcheck shell=bash
# Helpers for running cellarion.exe in a Wine desktop of its own and reading that desktop from
# screenshots. Sourced by tests/win32/e2e.sh and by the parity run of the Windows build; the
# caller sources tests/e2e/lib.sh first and sets ART.

# Wine's colour of the active window's caption bar, by which that window is found.
ACTIVE_CAPTION="rgb(50,150,250)"
WINE_DESKTOP=CellarionE2E

# Starts the program in a Wine desktop that fills the X screen (DISPLAY) and sets WINE_PID to
# the desktop's process. The Wine prefix is CELLARION_WINEPREFIX, as for scripts/wine-run.sh.
start_wine_desktop() {
  local exe=$1 geometry=$2
  WINEDEBUG=err+all "$WINE_SCRIPTS/wine-run.sh" explorer "/desktop=$WINE_DESKTOP,$geometry" "$exe" \
    >"$ART/wine.log" 2>&1 &
  # shellcheck disable=SC2034 # the caller watches and ends it
  WINE_PID=$!
}

# Ends every Wine program of the prefix, and keeps its server for the programs that come next
# (scripts/wine-session.sh).
stop_wine() { "$WINE_SCRIPTS/wine-run.sh" wineboot -k >/dev/null 2>&1 || true; }

# The bounding box (WxH+X+Y) of the large black area of the screenshot, the field: thin black
# strokes of text are opened away.
field_box() {
  convert "$SHOT" -fill white +opaque black -negate -morphology Open Square:3 -format "%@" info: \
    2>/dev/null
}

# The bounding box of the active window's caption bar.
caption_box() {
  convert "$SHOT" -fill black +opaque "$ACTIVE_CAPTION" -fill white -opaque "$ACTIVE_CAPTION" \
    -format "%@" info: 2>/dev/null
}

# Reads the text of a strip of the active window's caption bar: WIDTH_LESS pixels short of the
# caption's width, HEIGHT high, DOWN pixels below its top, in the OCR language LANG.
read_caption_strip() {
  local width_less=$1 height=$2 down=$3 lang=$4 box w x y
  box=$(caption_box)
  w=${box%%x*}
  x=$(echo "$box" | cut -d+ -f2)
  y=$(echo "$box" | cut -d+ -f3)
  read_text "$((w - width_less))x${height}+$x+$((y + down))" -l "$lang"
}
# The text of the active window's caption, up to its buttons (its icon may read as a letter),
# and of the line just below the caption.
active_caption() { read_caption_strip 60 18 0 "$1"; }
line_below_caption() { read_caption_strip 0 22 22 "$1"; }
