#!/usr/bin/env bash
# Cross-builds Cellarion and its tests for 32-bit Windows and runs them under Wine: the engine
# tests, the window tests that do not depend on the toolkit, and the program end to end. They run
# on a private X server in a Japanese locale, so that Wine's ANSI code page is 932, the code page
# of the program's texts.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh wine
if ! locale -a | grep -qix 'ja_JP.utf8'; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "The Windows tests need the Japanese locale. Make it with:" >&2
    echo "  sudo localedef -i ja_JP -f UTF-8 ja_JP.UTF-8" >&2
    exit 1
  fi
  localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
fi

dir=build-win32-tests
cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/i686-w64-mingw32.cmake
cmake --build "$dir" -j "$(nproc)"

# The X server and the Wine server are kept for the whole run and ended after it, whatever its
# outcome. The X server's display number is one that it found free itself.
ART=$dir/xvfb
# shellcheck source-path=SCRIPTDIR source=../tests/e2e/lib.sh
source tests/e2e/lib.sh
trap stop_started EXIT
start_xvfb 1280x1024x24
CELLARION_WINEPREFIX=$PWD/$dir/wineprefix scripts/wine-session.sh \
  ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
