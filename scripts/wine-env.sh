# shellcheck shell=bash
# The environment of every Wine command here: the prefix CELLARION_WINEPREFIX (else WINEPREFIX,
# else ~/.wine-cellarion), Wine's own messages off, and the Japanese locale (CELLARION_WINE_LANG
# to choose another), so that the ANSI code page is 932, that of the program's texts. Sourced by
# scripts/wine-run.sh and scripts/wine-session.sh.
export WINEPREFIX=${CELLARION_WINEPREFIX:-${WINEPREFIX:-$HOME/.wine-cellarion}}
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=${CELLARION_WINE_LANG:-ja_JP.UTF-8}
unset LC_ALL

# Debian names Wine's commands with the suffix -stable unless an unsuffixed one is installed.
wine_tool() { command -v "$1" || command -v "$1-stable"; }
