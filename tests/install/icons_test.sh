#!/usr/bin/env bash
# Checks that the committed icon files are what scripts/make-icon.py draws now, so that a change
# to the drawing cannot ship with stale icons.
# Usage: icons_test.sh SOURCE_DIR PYTHON3
set -uo pipefail
source=$1 python=$2

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$python" "$source/scripts/make-icon.py" "$out" || { echo "FAIL: make-icon.py" >&2; exit 1; }

failures=0
diff <(cd "$source/app/icons" && ls) <(cd "$out/icons" && ls) ||
  { echo "FAIL: app/icons/ holds other files than make-icon.py draws" >&2; failures=1; }
for f in cellarion.ico $(cd "$out/icons" && ls | sed 's|^|icons/|'); do
  cmp -s "$source/app/$f" "$out/$f" ||
    { echo "FAIL: app/$f differs from what make-icon.py draws; run scripts/make-icon.py" >&2; failures=1; }
done
[ "$failures" -eq 0 ]
