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
LANG=ja_JP.UTF-8 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
