#!/usr/bin/env bash
# Runs a command with one Wine server kept for the prefix (that of scripts/wine-env.sh) from its
# start to its end, then ends that server and every Wine program of the prefix, also when the
# command fails or is interrupted.
# Usage: scripts/wine-session.sh COMMAND [ARGS...]
#
# Left to itself, the server exits as soon as the prefix's last program ends (Debian starts it
# with -p0), and a program that connects at that moment loses it: "wine client error:0: recvmsg:
# connection reset by peer". Tests started one after another meet that moment at random.
set -euo pipefail
here=$(dirname "$0")
# shellcheck source-path=SCRIPTDIR source=wine-env.sh
source "$here/wine-env.sh"

# Starts a server that stays until it is ended. One that another program started first exits by
# itself once that program has ended (wineserver -p reports 2 while it runs).
keep_server() {
  for _ in 1 2 3 4 5; do
    "$(wine_tool wineserver)" -p >/dev/null 2>&1 && return 0
    "$(wine_tool wineserver)" -w || true
  done
  echo "no Wine server could be kept for $WINEPREFIX" >&2
  return 1
}

end_server() { "$(wine_tool wineserver)" -k 2>/dev/null || true; }

"$here/wine-run.sh"
keep_server
trap end_server EXIT
"$@"
