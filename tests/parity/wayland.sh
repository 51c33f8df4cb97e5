# shellcheck shell=bash
# The parity run's view of the Linux build on Wayland: the program with Qt's Wayland platform on
# headless sway, driven and seen through the display helpers of tests/e2e/wayland.sh. Windows
# are sway's containers; which one is active is sway's focus. The virtual pointer is the
# program named by VIRTUAL_POINTER. As root, the whole run is handed to an ordinary user.
# shellcheck source-path=SCRIPTDIR source=linux.sh
source "$HERE/linux.sh"
# shellcheck source-path=SCRIPTDIR source=../e2e/wayland.sh
source "$HERE/../e2e/wayland.sh"
: "${VIRTUAL_POINTER:?names the virtual_pointer program that gives sway its pointer}"
run_unprivileged "$APP" "$VIRTUAL_POINTER" parity/run.sh wayland APP ART "${ONLY[@]}"

start_xvfb_for_build() {
  local size=${1%x*}
  start_sway "$size" "$VIRTUAL_POINTER"
}

focused_container() { swaymsg -t get_tree | jq -c '[.. | objects | select(.focused? == true)][0]'; }

active_kind() {
  case $(focused_container | jq -r .name) in
    "Cellarion for Windows") echo frame ;;
    "フィールドサイズの入力") echo dialog ;;
    "エラー") echo box ;;
    *) echo none ;;
  esac
}

# sway draws no caption: the caption is the title the window gives it.
active_caption_text() { focused_container | jq -r .name; }

active_width() { focused_container | jq --argjson s "$WL_SCALE" '.window_rect.width * $s'; }

# Debian's Qt 6.4 Wayland plugin now and then aborts in libwayland on a proxy it has already
# released, from two threads at once (fixed in later Qt releases): the scenario is run again.
toolkit_fault() { grep -m1 "wl_proxy_unref: Assertion \`proxy->refcount > 0' failed" "$APP_LOG"; }

# sway draws no close box: a click on one is the close request that its title bar's button sends.
click_close_box() {
  if [ "$1" = active ]; then
    request_close "$(focused_container | jq .id)"
  else
    request_close "$APP_WIN"
  fi
}
request_frame_close() { request_close "$APP_WIN"; }
