// TApplication on Qt: the message loop runs Qt's event processing one pass at a time, so that the
// idle processing comes between passes as it does in a Win32 message loop.
#include "platform/application.h"

#include <QApplication>
#include <QMenuBar>
#include <QWidget>
#include <chrono>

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

// While the layer's own messages keep coming (a running field posts a step each pass), Qt is
// asked for its events at least this often rather than every pass: its pass (its poll, its locks)
// costs about as much as a generation, and input still lands between two generations long before
// anyone could tell the wait.
constexpr std::chrono::microseconds kQtEventsInterval{250};
std::chrono::steady_clock::time_point QtAskedAt;

bool QtEventsDue() {
  return std::chrono::steady_clock::now() - QtAskedAt >= kQtEventsInterval;
}

void HandleQtEvents(QEventLoop::ProcessEventsFlags flags) {
  QCoreApplication::processEvents(flags);
  DeleteDestroyedWidgets();
  QtAskedAt = std::chrono::steady_clock::now();
}

// Handles what is waiting: Qt's events (after waiting for one, when asked to) when none of the
// layer's own messages waits or Qt's turn has come, then the posted messages straight from the
// queue, then paints the windows left invalid. Returns whether any message was handled.
bool ProcessPass(bool wait) {
  unsigned long before = DispatchedCount;
  if (wait || !MessagesWaiting() || QtEventsDue())
    HandleQtEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
  DispatchWaitingMessages();
  PaintPendingWindows();
  return DispatchedCount != before;
}

}  // namespace

bool TApplication::PumpWaitingMessages() {
  return ProcessPass(false);
}

int TApplication::MessageLoop() {
  int exitCode = 0;
  for (long idleCount = 0; !QuitPosted(&exitCode);) {
    bool moreIdle = IdleAction(idleCount++);
    if (QuitPosted(&exitCode))
      break;
    // Waiting is asked for only when nothing is posted: the layer shows what was drawn when Qt
    // is about to wait, and that should mean the loop has fallen idle.
    if (ProcessPass(!moreIdle && !MessagesWaiting()))
      idleCount = 0;
  }
  ClearQuit();
  return exitCode;
}
