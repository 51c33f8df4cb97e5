#!/usr/bin/env bash
# Cross-builds Cellarion for 32-bit Windows with mingw-w64: build-win32/app/cellarion.exe, a
# PE32 GUI program linked statically, so that it needs no DLL beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh windows
cmake -S . -B build-win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/i686-w64-mingw32.cmake \
  -DCMAKE_BUILD_TYPE=Release -DCELLARION_TESTS=OFF
cmake --build build-win32 -j "$(nproc)" --target cellarion
file build-win32/app/cellarion.exe
