# shellcheck shell=bash
# The evidence of a crash of the program on a display, sourced by lib.sh. The program runs in a
# working folder of its own with core files allowed. Where the kernel writes a core into the
# dumping process's folder (a core_pattern without a path), gdb reads the backtraces of all its
# threads from that core. Where it writes them elsewhere or hands them to a program (a path or
# a pipe in the pattern, as in many containers), or allows none, a handler preloaded into the
# program (CRASH_BACKTRACE names it) lets gdb attach at the fatal signal and write the same
# backtraces into the working folder; a sanitizer build, whose runtime handles the signal
# itself and refuses a library loaded before it, leaves its report in the program's log instead.
# CRASH_EVIDENCE=handler chooses the handler where cores could be had.

# The signals whose default action dumps a core.
CORE_SIGNALS=" QUIT ILL TRAP ABRT BUS FPE SEGV SYS XCPU XFSZ "

cores_in_working_folder() {
  [ "${CRASH_EVIDENCE:-}" != handler ] || return 1
  case $(cat /proc/sys/kernel/core_pattern) in */* | '|'*) return 1 ;; esac
  (ulimit -c unlimited) 2>/dev/null
}

# Allows core files of any size in this shell and the program it starts, where they are kept.
allow_cores() {
  if cores_in_working_folder; then ulimit -c unlimited; fi
}

sanitizer_build() { readelf -d "$1" | grep -q 'NEEDED.*libasan'; }

# Prints the settings, one a line, that the program is started with for the evidence of a crash.
# A sanitizer build ends in abort() after its report, so that a core keeps every thread.
crash_evidence_settings() {
  local app=$1
  if sanitizer_build "$app"; then
    local options=abort_on_error=1
    if cores_in_working_folder; then options+=:disable_coredump=0; fi
    echo "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}$options"
  elif ! cores_in_working_folder && [ -n "${CRASH_BACKTRACE:-}" ]; then
    echo "LD_PRELOAD=$CRASH_BACKTRACE"
  fi
}

# After the program has been reaped with APP_STATUS: when a signal that dumps a core ended it,
# saves the backtraces of all its threads as ART/backtrace-PID.txt and shows their first lines,
# so that the log of a failed run shows where the program crashed.
keep_crash_evidence() {
  local signal saved=$ART/backtrace-$APP_PID.txt
  [ "$APP_STATUS" -gt 128 ] 2>/dev/null || return 0
  signal=$(kill -l $((APP_STATUS - 128)))
  [[ $CORE_SIGNALS == *" $signal "* ]] || return 0
  write_backtrace "$saved"
  echo "CRASH: the program (process $APP_PID) was ended by SIG$signal; its backtraces: $saved" >&2
  grep -v -E '^(\[New LWP|\[Thread debugging|Using host libthread_db|warning: |$)' "$saved" |
    head -n 40 | sed 's/^/      /' >&2 || true
}

write_backtrace() {
  local saved=$1 core
  core=$(find "$APP_DIR" -maxdepth 1 -type f -name 'core*' -print -quit)
  if [ -n "$core" ]; then
    mv "$core" "$ART/core-$APP_PID"
    gdb -q -nx -batch -ex bt -ex 'thread apply all bt full' "$APP_BIN" "$ART/core-$APP_PID" \
      >"$saved" 2>&1 || true
  elif [ -f "$APP_DIR/backtrace.$APP_PID.txt" ]; then
    mv "$APP_DIR/backtrace.$APP_PID.txt" "$saved"
  else
    {
      echo "no core and no backtrace (core_pattern $(cat /proc/sys/kernel/core_pattern)," \
        "core limit $(ulimit -c)); the end of the program's log:"
      tail -n 40 "$APP_LOG"
    } >"$saved"
  fi
}
