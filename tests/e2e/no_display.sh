#!/usr/bin/env bash
# The built program where no display can be opened: no display named, an X display with no
# server, Wayland with no compositor, and both in turn. Each run must end with status 1 (not
# Qt's abort) and print exactly one line that names what was tried.
# Usage: no_display.sh PATH/TO/cellarion
set -uo pipefail

APP=$1
RUNTIME=$(mktemp -d)
trap 'rm -rf "$RUNTIME"' EXIT
chmod 700 "$RUNTIME"
# An X display number with no server behind it.
FREE=99
while [ -e "/tmp/.X11-unix/X$FREE" ] || [ -e "/tmp/.X$FREE-lock" ]; do FREE=$((FREE + 1)); done

# name | environment | the line expected
CASES=(
  "no display named|-u DISPLAY|tried X11 with DISPLAY unset"
  "X display without a server|DISPLAY=:$FREE|tried X11 display \":$FREE\""
  "Wayland without a compositor|-u DISPLAY QT_QPA_PLATFORM=wayland|tried Wayland with WAYLAND_DISPLAY unset"
  "Wayland session, then X|DISPLAY=:$FREE XDG_SESSION_TYPE=wayland|tried Wayland with WAYLAND_DISPLAY unset, X11 display \":$FREE\""
)

failed=0
for case in "${CASES[@]}"; do
  IFS='|' read -r name settings expected <<<"$case"
  # shellcheck disable=SC2086
  output=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE XDG_RUNTIME_DIR="$RUNTIME" env \
    $settings timeout 20 "$APP" 2>&1)
  status=$?
  want="cellarion: no X11 or Wayland display could be opened ($expected)"
  if [ "$status" -ne 1 ] || [ "$output" != "$want" ]; then
    printf 'FAIL %s: status %s, output:\n%s\nwanted status 1 and:\n%s\n' \
      "$name" "$status" "$output" "$want"
    failed=1
  else
    echo "ok   $name"
  fi
done
exit "$failed"
