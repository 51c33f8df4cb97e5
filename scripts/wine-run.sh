#!/usr/bin/env bash
# Runs a Windows program under Wine, in the prefix of scripts/wine-env.sh (made on first use).
# CMake runs the cross-built tests through it.
# Usage: scripts/wine-run.sh [PROGRAM.exe [ARGS...]]   (with no program it only makes the prefix)
#
# A prefix made in the Japanese locale also draws captions and menus in fonts that have Japanese
# glyphs. The locale must exist: localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=wine-env.sh
source "$(dirname "$0")/wine-env.sh"

# The prefix is made once; programs started at the same time wait for it. Its programs run in a
# virtual desktop of Wine's own, which draws their window frames and captions as Windows would,
# and needs no window manager on the X server: without one, Wine waits two seconds for each
# window it hides.
mkdir -p "$WINEPREFIX"
(
  flock 9
  if [ ! -f "$WINEPREFIX/.made" ]; then
    "$(wine_tool wineboot)" -i >/dev/null 2>&1
    "$(wine_tool wine)" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    "$(wine_tool wine)" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default \
      /d "${CELLARION_WINE_DESKTOP:-1024x768}" /f >/dev/null 2>&1
    "$(wine_tool wineserver)" -w
    touch "$WINEPREFIX/.made"
  fi
) 9>"$WINEPREFIX/.made.lock"
[ $# -gt 0 ] || exit 0

# The program's output reaches the caller through a file: the services that Wine starts for the
# prefix on the way outlive the program while scripts/wine-session.sh keeps the server, and would
# hold the caller's output open, so that a caller waiting for its end (CTest) would wait for them.
out=$(mktemp)
trap 'cat "$out"; rm -f "$out"' EXIT
"$(wine_tool wine)" "$@" >"$out" 2>&1
