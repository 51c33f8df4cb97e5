// The parts of TApplication that do not depend on the window system.
#include "platform/application.h"

#include "platform/framewindow.h"

TApplication* TApplication::CurrentApplication = nullptr;

TApplication* TApplication::Current() {
  return CurrentApplication;
}

void TApplication::SetMainWindow(TFrameWindow* window) {
  MainWindow = window;
}

int TApplication::Run() {
  InitMainWindow();
  if (!MainWindow || !MainWindow->Create())
    return 1;
  return MessageLoop();
}
