// TApplication on Qt: the message loop runs Qt's event processing one pass at a time, so that the
// idle processing comes between passes as it does in a Win32 message loop.
#include "platform/application.h"

#include <QApplication>
#include <QMenuBar>
#include <QWidget>

#include "platform/framewindow.h"
#include "platform/qt/handles.h"
#include "platform/qt/messagequeue.h"
#include "platform/qt/toolkit.h"

using namespace qtplatform;

struct TApplication::TToolkit {
  bool MadeQt = false;
};

TApplication::TApplication(const char*) : Toolkit(std::make_unique<TToolkit>()) {
  Toolkit->MadeQt = StartQt();
  ClearQuit();
  CurrentApplication = this;
}

TApplication::~TApplication() {
  delete MainWindow;
  DeleteDestroyedWidgets();
  if (CurrentApplication == this)
    CurrentApplication = nullptr;
  if (Toolkit->MadeQt)
    StopQt();
}

namespace {

// Win32's menu loop lasts from the menu's opening until the menu bar is left: a popup closed with
// Esc leaves its title selected and the bar holding the keyboard until a second Esc or a click,
// and Alt alone enters the loop with no popup open. Qt's menu bar holds the focus meanwhile.
bool InMenuLoop() {
  return QApplication::activePopupWidget() || qobject_cast<QMenuBar*>(QApplication::focusWidget());
}

}  // namespace

bool TApplication::IdleAction(long idleCount) {
  if (InMenuLoop() || !MainWindow)
    return false;
  return MainWindow->IdleAction(idleCount);
}

namespace {

// Handles what is waiting (after waiting for it, when asked to), then paints the windows left
// invalid once no posted message waits. Returns whether any message was handled.
bool ProcessPass(QEventLoop::ProcessEventsFlags flags) {
  unsigned long before = DispatchedCount;
  QCoreApplication::processEvents(flags);
  // Qt leaves the events posted while it delivers for its next call, so messages that handlers
  // posted are still waiting: handle them too, as long as each call handles some.
  for (unsigned long seen = before; MessagesWaiting() && DispatchedCount != seen;) {
    seen = DispatchedCount;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  DeleteDestroyedWidgets();
  if (!MessagesWaiting())
    PaintPendingWindows();
  return DispatchedCount != before;
}

}  // namespace

bool TApplication::PumpWaitingMessages() {
  return ProcessPass(QEventLoop::AllEvents);
}

int TApplication::MessageLoop() {
  int exitCode = 0;
  for (long idleCount = 0; !QuitPosted(&exitCode);) {
    bool moreIdle = IdleAction(idleCount++);
    if (QuitPosted(&exitCode))
      break;
    // Waiting is asked for only when nothing is posted: the layer shows what was drawn when Qt
    // is about to wait, and that should mean the loop has fallen idle.
    bool wait = !moreIdle && !MessagesWaiting();
    auto flags = wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents;
    if (ProcessPass(flags))
      idleCount = 0;
  }
  ClearQuit();
  return exitCode;
}
