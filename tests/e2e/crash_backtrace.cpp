// Preloaded into the program by the display tests where the system keeps no core file for them:
// at a signal that ends the program with a core, gdb attaches and writes the backtraces of all
// threads into the program's working folder as backtrace.PID.txt; then the signal ends the
// program as it would have without the handler.
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <initializer_list>

namespace {

// Run by a child of the crashing program, which is its shell's parent.
const char WriteBacktraceScript[] =
    "unset LD_PRELOAD; exec gdb -q -nx -batch -p \"$PPID\" -ex bt -ex 'thread apply all bt full' "
    ">\"backtrace.$PPID.txt\" 2>&1";

// The child waits for a byte on the pipe, which comes once it may trace its parent (under
// Yama's ptrace_scope 1 only a process the traced one names may attach to it).
void WriteBacktrace() {
  int allowed[2];
  if (pipe(allowed) != 0)
    return;
  pid_t child = fork();
  if (child == 0) {
    char byte;
    close(allowed[1]);
    if (read(allowed[0], &byte, 1) == 1)
      execl("/bin/sh", "sh", "-c", WriteBacktraceScript, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(allowed[0]);
  if (child > 0) {
    prctl(PR_SET_PTRACER, child);
    if (write(allowed[1], "x", 1) == 1)
      waitpid(child, nullptr, 0);
  }
  close(allowed[1]);
}

void OnFatalSignal(int signal) {
  WriteBacktrace();
  raise(signal);
}

__attribute__((constructor)) void InstallHandler() {
  struct sigaction action = {};
  action.sa_handler = OnFatalSignal;
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
    sigaction(signal, &action, nullptr);
}

}  // namespace
