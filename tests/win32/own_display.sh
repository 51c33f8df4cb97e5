#!/usr/bin/env bash
# Runs a Windows test program under Wine on a private X server, in the Wine prefix
# CELLARION_WINEPREFIX and a Wine session of its own. Real input goes to whatever window lies
# under the pointer of the X server and Wine desktop that the input is given on. There, no other
# test's window, activation or modal loop can take a press.
# Usage: tests/win32/own_display.sh ARTEFACTS_DIR PROGRAM.exe [ARGS...]
set -euo pipefail
ART=$1
shift
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
rm -rf "$ART"
mkdir -p "$ART"
# shellcheck source-path=SCRIPTDIR source=../e2e/lib.sh
source "$(dirname "$0")/../e2e/lib.sh"
trap stop_started EXIT
start_xvfb 1024x768x24
"$scripts/wine-session.sh" "$scripts/wine-run.sh" "$@"
