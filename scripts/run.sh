#!/usr/bin/env bash
# Builds Cellarion (optimised) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCELLARION_TESTS=OFF
cmake --build build-release -j "$(nproc)"
exec build-release/app/cellarion
