// TApplication on Win32: the class library's message loop, with the idle processing at the
// start of each pass.
#include "platform/application.h"

#include "platform/framewindow.h"
#include "platform/win32/dpiawareness.h"
#include "platform/win32/win32.h"

namespace {

bool QuitSeen = false;
int QuitCode = 0;

// A quit message left from an earlier application would end this one's loop, and every modal
// loop, at once.
void DiscardQuit() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  QuitSeen = false;
}

}  // namespace

struct TApplication::TToolkit {};

// The program's start-up: the process declares itself DPI-aware before it makes any window.
TApplication::TApplication(const char*) : Toolkit(std::make_unique<TToolkit>()) {
  win32platform::DeclareDpiAware();
  win32platform::RegisterClasses();
  DiscardQuit();
  CurrentApplication = this;
}

TApplication::~TApplication() {
  delete MainWindow;
  DiscardQuit();
  if (CurrentApplication == this)
    CurrentApplication = nullptr;
}

// A pulled-down menu runs a modal loop of its own, so no idle processing runs meanwhile.
bool TApplication::IdleAction(long idleCount) {
  return MainWindow && MainWindow->IdleAction(idleCount);
}

// The quit message ends the pumping; the loop then ends with its status.
bool TApplication::PumpWaitingMessages() {
  bool handled = false;
  MSG msg;
  while (win32platform::PeekQueued(msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      QuitSeen = true;
      QuitCode = int(msg.wParam);
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    handled = true;
  }
  return handled;
}

int TApplication::MessageLoop() {
  for (long idleCount = 0; !QuitSeen;) {
    if (!IdleAction(idleCount++))
      WaitMessage();
    if (PumpWaitingMessages())
      idleCount = 0;
  }
  QuitSeen = false;
  return QuitCode;
}
