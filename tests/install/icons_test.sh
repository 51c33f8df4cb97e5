#!/usr/bin/env bash
# Checks that the committed icon files are what scripts/make-icon.py draws now, so that a change
# to the drawing cannot ship with stale icons.
# Usage: icons_test.sh SOURCE_DIR PYTHON3
set -uo pipefail
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
source=$1 python=$2

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$python" "$source/scripts/make-icon.py" "$out" || abort make-icon.py

mapfile -t drawn < <(cd "$out" && find cellarion.ico icons -type f | sort)
committed=$(cd "$source/app" && find cellarion.ico icons -type f | sort)
diff <(echo "$committed") <(printf '%s\n' "${drawn[@]}") ||
  fail "app/icons/ holds other files than make-icon.py draws"
for f in "${drawn[@]}"; do
  cmp -s "$source/app/$f" "$out/$f" || fail "app/$f is not what make-icon.py draws now; run it"
done
finish
