#!/usr/bin/env bash
# Runs a Windows program under Wine, in the prefix CELLARION_WINEPREFIX (made on first use), with
# Wine's own messages off. CMake runs the cross-built tests through it.
# Usage: scripts/wine-run.sh [PROGRAM.exe [ARGS...]]   (with no program it only makes the prefix)
#
# Wine runs in the Japanese locale (CELLARION_WINE_LANG to choose another), so that the ANSI code
# page is 932, that of the program's texts; a prefix made in it also draws captions and menus
# in fonts that have Japanese glyphs. The locale must exist: localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
set -euo pipefail
prefix=${CELLARION_WINEPREFIX:-${WINEPREFIX:-$HOME/.wine-cellarion}}
export WINEPREFIX=$prefix WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=${CELLARION_WINE_LANG:-ja_JP.UTF-8}
unset LC_ALL
# Debian names Wine's commands with the suffix -stable unless an unsuffixed one is installed.
tool() { command -v "$1" || command -v "$1-stable"; }

# The prefix is made once; programs started at the same time wait for it. Its programs run in a
# virtual desktop of Wine's own, which draws their window frames and captions as Windows would,
# and needs no window manager on the X server: without one, Wine waits two seconds for each
# window it hides.
mkdir -p "$prefix"
(
  flock 9
  if [ ! -f "$prefix/.made" ]; then
    "$(tool wineboot)" -i >/dev/null 2>&1
    "$(tool wine)" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    "$(tool wine)" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default \
      /d "${CELLARION_WINE_DESKTOP:-1024x768}" /f >/dev/null 2>&1
    "$(tool wineserver)" -w
    touch "$prefix/.made"
  fi
) 9>"$prefix/.made.lock"
[ $# -eq 0 ] || exec "$(tool wine)" "$@"
