#!/usr/bin/env bash
# Runs a Windows program under Wine, in the prefix CELLARION_WINEPREFIX (made on first use), with
# Wine's own messages off. CMake runs the cross-built tests through it.
# Usage: scripts/wine-run.sh PROGRAM.exe [ARGS...]
set -euo pipefail
prefix=${CELLARION_WINEPREFIX:-${WINEPREFIX:-$HOME/.wine-cellarion}}
export WINEPREFIX=$prefix WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
# Debian names Wine's commands with the suffix -stable unless an unsuffixed one is installed.
tool() { command -v "$1" || command -v "$1-stable"; }

# The prefix is made once; programs started at the same time wait for it.
mkdir -p "$prefix"
(
  flock 9
  if [ ! -f "$prefix/system.reg" ]; then
    "$(tool wineboot)" -i >/dev/null 2>&1
    "$(tool wineserver)" -w
  fi
) 9>"$prefix/.made.lock"
exec "$(tool wine)" "$@"
