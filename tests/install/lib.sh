# shellcheck shell=bash
# Helpers of the install tests: a failed check is reported and counted, and the run goes on to
# the next check; finish then fails the run if any failed. abort ends it at once, where the
# checks that follow cannot run.

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

abort() {
  echo "FAIL: $*" >&2
  exit 1
}

finish() { [ "$failures" -eq 0 ]; }
