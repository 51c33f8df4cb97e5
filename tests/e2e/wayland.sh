# shellcheck shell=bash disable=SC2153 # SHOTS and the other settings come from lib.sh
# The display helpers of lib.sh for a headless Wayland compositor: Debian's sway on wlroots'
# headless backend with the pixman renderer, no GPU and no input devices. Sourced after lib.sh.
#
# - A seat without devices offers its clients no keyboard and no pointer, so two stand-ins
#   are kept for the whole run: a virtual keyboard (an idle wtype), so that the seat keeps a
#   keyboard between the wtype commands that give the keys, and a virtual pointer
#   (tests/e2e/virtual_pointer.cpp) that moves and presses as a real one does. (sway's own
#   `seat seat0 cursor` commands move the cursor but give a client no motion while a button is
#   down, so they cannot drag.)
# - The cursor theme is one transparent image, so that the cursor never hides a cell in the
#   screenshots (grim's, which include the cursor on this backend).
# - Windows are sway's containers, found in its tree by the program's process id and title.
# - The output's scale (WL_SCALE) makes the screenshots' device pixels differ from the layout's
#   pixels, which sway's positions are given in: the helpers convert between them.

WL_OUTPUT=HEADLESS-1
WL_SCALE=1
# The output's size in device pixels.
WL_WIDTH=0
WL_HEIGHT=0
# shellcheck disable=SC2034 # read by lib.sh's start_app
APP_PLATFORM=wayland
# In a sanitizer build, LeakSanitizer stays off for the program here: Qt's Wayland plugin leaves
# its protocol objects and the clipboard's data behind at exit, reported with stacks of one or
# two frames that no suppression can tell from the program's own. The X11 run checks for leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Writes a 32-bit number as four bytes, least significant first.
le32() { printf '%b' "$(printf '\\%03o' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)))"; }

# Writes a cursor theme whose every cursor the program uses is one transparent pixel: an
# Xcursor file of one 1 x 1 image (file header, one table entry, the image's header and pixel).
write_blank_cursor_theme() {
  local dir=$1/blank/cursors name word
  mkdir -p "$dir"
  {
    printf Xcur
    for word in 16 65536 1 4294770690 1 28 36 4294770690 1 1 1 1 0 0 0 0; do le32 "$word"; done
  } >"$dir/left_ptr"
  for name in default arrow top_left_arrow left_arrow xterm text ibeam pointer hand2 watch wait \
    progress left_ptr_watch; do
    ln -sf left_ptr "$dir/$name"
  done
}

# Starts sway with one output of the given size (WxH), the virtual keyboard and the virtual
# pointer, and waits until the seat has both.
start_sway() {
  local size=$1 pointer=$2
  WL_WIDTH=${size%x*} WL_HEIGHT=${size#*x}
  export XDG_CONFIG_HOME=$ART/xdg/config XDG_CACHE_HOME=$ART/xdg/cache XDG_DATA_HOME=$ART/xdg/data
  export XDG_RUNTIME_DIR=$ART/xdg/runtime HOME=$ART/home
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" "$HOME"
  chmod 700 "$XDG_RUNTIME_DIR"
  unset DISPLAY WAYLAND_DISPLAY SWAYSOCK
  pin_font_hinting
  write_blank_cursor_theme "$ART/icons"
  export XCURSOR_PATH=$ART/icons XCURSOR_THEME=blank XCURSOR_SIZE=24
  cat >"$ART/sway.conf" <<EOF
output $WL_OUTPUT resolution $size position 0 0 scale 1
seat seat0 xcursor_theme blank 24
default_border none
default_floating_border none
# Alt+F4 closes the focused window, as on a desktop.
bindsym Mod1+F4 kill
# A window that asks for the focus with a token of the focused program gets it, as on GNOME or
# KDE (sway's own default only marks it urgent).
focus_on_window_activation focus
EOF
  WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    sway -c "$ART/sway.conf" >"$ART/sway.log" 2>&1 &
  STARTED_PIDS+=($!)
  WAIT_SECONDS=30 wait_until sway_listening || fail "" "sway did not start (see $ART/sway.log)"
  start_idle_keyboard
  coproc PTR { "$pointer"; }
  STARTED_PIDS+=("$PTR_PID")
  # Bash closes a coprocess's own descriptors in subshells; copies of them stay open there.
  exec {PTR_REPLIES}<&"${PTR[0]}" {PTR_COMMANDS}>&"${PTR[1]}"
  pointer_answered "the virtual pointer did not start (see $ART/sway.log)"
  wait_until seat_has_keyboard_and_pointer || fail "" "the seat has no keyboard or no pointer"
}

# The idle keyboard's process id is kept in a file, since a subshell may have to start it again.
start_idle_keyboard() {
  wtype -s 86400000 &
  echo $! >"$ART/idle-keyboard.pid"
}

stop_idle_keyboard() {
  kill "$(cat "$ART/idle-keyboard.pid" 2>/dev/null)" 2>/dev/null || true
}

# The idle keyboard can end by itself, and then keys given between two wtype commands are lost:
# it is started again, and the seat waited for, before keys are given.
keep_idle_keyboard() {
  kill -0 "$(cat "$ART/idle-keyboard.pid")" 2>/dev/null && return 0
  echo "the idle virtual keyboard had ended; it is started again" >&2
  start_idle_keyboard
  wait_until seat_has_keyboard_and_pointer || fail "" "the seat has no keyboard again"
}

pointer_answered() {
  local reply=
  read -r -t 10 reply <&"$PTR_REPLIES" || true
  [ "$reply" = ok ] || fail "" "$1: ${reply:-no answer}"
}

# Gives the virtual pointer one command and waits until the compositor has handled it.
pointer_command() {
  echo "$*" >&"$PTR_COMMANDS"
  pointer_answered "the virtual pointer's '$*'"
}

sway_listening() {
  local socket
  socket=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'sway-ipc.*.sock' | head -n 1)
  [ -n "$socket" ] && [ -S "$XDG_RUNTIME_DIR/wayland-1" ] || return 1
  export SWAYSOCK=$socket WAYLAND_DISPLAY=wayland-1
  swaymsg -t get_version >/dev/null 2>&1
}

# Capabilities are wl_seat's bits: 1 pointer, 2 keyboard.
seat_has_keyboard_and_pointer() {
  [ "$(swaymsg -t get_seats | jq '.[] | select(.name == "seat0") | .capabilities')" = 3 ]
}

keyboard_count() { swaymsg -t get_inputs | jq '[.[] | select(.type == "keyboard")] | length'; }

# Sets the output's scale; the program's windows follow it.
set_scale() {
  WL_SCALE=$1
  swaymsg -q "output $WL_OUTPUT scale $1"
}

shot() {
  SHOT=$SHOTS/$1.ppm
  grim -t ppm "$SHOT"
}

# The program's container of the given id, as JSON.
container() { swaymsg -t get_tree | jq -c --argjson id "$1" '.. | objects | select(.id? == $id)'; }

find_app_window() {
  local id
  id=$(swaymsg -t get_tree | jq --arg name "$1" --argjson pid "$APP_PID" \
    '[.. | objects | select(.pid? == $pid and .name? == $name and .visible? == true) | .id][0]')
  [ "$id" != null ] || return 1
  # shellcheck disable=SC2034 # read by the callers
  FOUND_WIN=$id
}

window_name() { container "$1" | jq -r .name; }
window_app_id() { container "$1" | jq -r .app_id; }
window_viewable() { [ "$(container "$1" | jq .visible)" = true ]; }

# The inside of a container, in device pixels.
window_geometry() {
  container "$1" | jq -r --argjson s "$WL_SCALE" \
    '[(.rect.x + .window_rect.x), (.rect.y + .window_rect.y), .window_rect.width, .window_rect.height] |
      map(. * $s) | @sh'
}

# sway gives every new window the focus; a window already shown gets it back on request.
activate_window() { swaymsg -q "[con_id=$1] focus"; }
active_is() {
  [ "$(swaymsg -t get_tree | jq '[.. | objects | select(.focused? == true) | .id][0]')" = "$1" ]
}
request_close() { swaymsg -q "[con_id=$1] kill"; }
clipboard_text() { timeout 5 wl-paste -n 2>/dev/null; }
serve_clipboard() { wl-copy --foreground <"$1" >/dev/null 2>&1; }

# Turns xdotool's key names ("alt+c", "shift+Tab") into one wtype command line: modifiers are
# pressed with -M and released with -m around the key.
press_keys() {
  local args=() combo parts key mods m
  for combo in "$@"; do
    IFS=+ read -r -a parts <<<"$combo"
    key=${parts[-1]}
    mods=("${parts[@]:0:${#parts[@]}-1}")
    for m in "${mods[@]}"; do args+=(-M "$m"); done
    args+=(-k "$key")
    for m in "${mods[@]}"; do args+=(-m "$m"); done
  done
  keep_idle_keyboard
  wtype "${args[@]}"
}

type_text() {
  keep_idle_keyboard
  wtype -- "$1"
}

# A held modifier is a keyboard of its own that presses it and waits; it is there once sway
# lists one more keyboard, and gone again once it lists one less.
hold_key() {
  local before
  before=$(keyboard_count)
  wtype -M "$1" -s 86400000 &
  HELD_KEY_PID=$!
  STARTED_PIDS+=("$HELD_KEY_PID")
  wait_until keyboards_are $((before + 1)) || fail "" "holding $1: no keyboard for it appeared"
}

release_key() {
  local before
  before=$(keyboard_count)
  kill "$HELD_KEY_PID"
  wait "$HELD_KEY_PID" 2>/dev/null || true
  forget_pid "$HELD_KEY_PID"
  wait_until keyboards_are $((before - 1)) || fail "" "releasing $1: its keyboard stays"
}

keyboards_are() { [ "$(keyboard_count)" = "$1" ]; }

# The pointer goes to the centre of a device pixel, in the layout's pixels, which are larger
# than device pixels on a scaled output.
pointer_to() {
  pointer_command move "$(awk -v x="$1" -v y="$2" -v s="$WL_SCALE" -v w="$WL_WIDTH" -v h="$WL_HEIGHT" \
    'BEGIN { printf "%.4f %.4f %.4f %.4f", (x + 0.5) / s, (y + 0.5) / s, w / s, h / s }')"
}
button_down() { pointer_command down "$1"; }
button_up() { pointer_command up "$1"; }
click() {
  button_down "$1"
  button_up "$1"
}

# sway refuses to run as root: as root, the run is handed to an ordinary user of its own, with
# copies of the program, the virtual pointer, the crash handler and the test scripts in a folder
# of /tmp that the user owns (the build folder may lie where that user cannot reach); what the
# run leaves is copied back into ART afterwards. The script (a path below tests/) is given its
# arguments with the words APP, ART and POINTER standing for the copies. Returns when already
# unprivileged; otherwise ends with the handed run's status, or skips (77) where no such user can
# be made.
E2E_USER=cellarion-e2e
run_unprivileged() {
  local app=$1 pointer=$2 script=$3 home status=0 args=() arg
  shift 3
  [ "$(id -u)" -eq 0 ] || return 0
  # Another run may make the user at the same moment: it is there either way.
  if ! id -u "$E2E_USER" >/dev/null 2>&1 &&
    ! useradd --system --no-create-home --shell /usr/sbin/nologin "$E2E_USER" 2>"$ART/useradd.log" &&
    ! id -u "$E2E_USER" >/dev/null 2>&1; then
    echo "SKIP: running as root, and no ordinary user to run sway could be made:" \
      "$(cat "$ART/useradd.log")" >&2
    exit 77
  fi
  home=$(mktemp -d /tmp/cellarion-e2e.XXXXXX)
  chmod 755 "$home"
  mkdir -p "$home/bin" "$home/tests"
  cp "$app" "$home/bin/cellarion"
  cp "$pointer" "$home/bin/virtual_pointer"
  if [ -n "${CRASH_BACKTRACE:-}" ]; then cp "$CRASH_BACKTRACE" "$home/bin/crash_backtrace.so"; fi
  cp -r "$E2E_DIR" "$E2E_DIR/../parity" "$home/tests/"
  chown -R "$E2E_USER:" "$home"
  for arg in "$@"; do
    case $arg in
      APP) args+=("$home/bin/cellarion") ;;
      ART) args+=("$home/run") ;;
      POINTER) args+=("$home/bin/virtual_pointer") ;;
      *) args+=("$arg") ;;
    esac
  done
  echo "running as root: the compositor and the program run as the user $E2E_USER"
  runuser -u "$E2E_USER" -- env VIRTUAL_POINTER="$home/bin/virtual_pointer" \
    CRASH_BACKTRACE="${CRASH_BACKTRACE:+$home/bin/crash_backtrace.so}" \
    CRASH_EVIDENCE="${CRASH_EVIDENCE:-}" bash "$home/tests/$script" "${args[@]}" || status=$?
  cp -r "$home/run/." "$ART/" 2>/dev/null || true
  rm -rf "$home"
  [ "$status" -eq 0 ] || echo "the run's screenshots and logs are copied to $ART" >&2
  exit "$status"
}
