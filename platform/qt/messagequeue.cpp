// The message queue on Qt. Posted messages wait in a queue of their own, in order. The
// application's loop hands them to their windows straight from the queue; for any other event
// loop (a modal dialog's, a test's), a post also posts one Qt event, unless one is already on its
// way, that hands the waiting messages to their windows when the event loop delivers it. So a
// burst of posts costs Qt one event and one wake-up, and the queue can be looked at as Win32's
// can.
#include "platform/qt/messagequeue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <deque>

#include "platform/qt/handles.h"
#include "platform/winapi.h"

using namespace qtplatform;

namespace {

std::deque<MSG> Queue;
bool Quit = false;
int QuitCode = 0;
bool WakePosted = false;  // a PostedMessageEvent is on its way

void DispatchOldest() {
  MSG msg = Queue.front();
  Queue.pop_front();
  Dispatch(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

const QEvent::Type PostedMessageEvent = QEvent::Type(QEvent::registerEventType());

class TQueueDispatcher : public QObject {
 public:
  bool event(QEvent* event) override {
    if (event->type() != PostedMessageEvent)
      return QObject::event(event);
    // What handlers post meanwhile waits for the next event, so that input keeps its turn.
    WakePosted = false;
    for (std::size_t waiting = Queue.size(); waiting > 0 && !Queue.empty(); --waiting)
      DispatchOldest();
    return true;
  }
};

TQueueDispatcher& Dispatcher() {
  static TQueueDispatcher* dispatcher = nullptr;
  if (!dispatcher) {
    dispatcher = new TQueueDispatcher;
    dispatcher->moveToThread(QCoreApplication::instance()->thread());
    QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] {
      delete dispatcher;
      dispatcher = nullptr;
      Queue.clear();
      WakePosted = false;
    });
  }
  return *dispatcher;
}

bool Matches(const MSG& msg, HWND window, UINT first, UINT last) {
  if (window && msg.hwnd != window)
    return false;
  return (first == 0 && last == 0) || (msg.message >= first && msg.message <= last);
}

}  // namespace

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsLive(window))
    return FALSE;
  Queue.push_back(MSG{window, message, wParam, lParam});
  if (!WakePosted) {
    QCoreApplication::postEvent(&Dispatcher(), new QEvent(PostedMessageEvent));
    WakePosted = true;
  }
  return TRUE;
}

BOOL PeekMessage(MSG* msg, HWND window, UINT first, UINT last, UINT remove) {
  for (auto it = Queue.begin(); it != Queue.end(); ++it) {
    if (!Matches(*it, window, first, last))
      continue;
    if (msg)
      *msg = *it;
    if (remove & PM_REMOVE)
      Queue.erase(it);
    return TRUE;
  }
  return FALSE;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Dispatch(window, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
  Quit = true;
  QuitCode = exitCode;
}

namespace qtplatform {

bool MessagesWaiting() {
  return !Queue.empty();
}

void DispatchWaitingMessages() {
  while (!Queue.empty())
    DispatchOldest();
}

void DiscardMessagesFor(HWND window) {
  std::erase_if(Queue, [window](const MSG& m) { return m.hwnd == window; });
}

bool QuitPosted(int* exitCode) {
  if (Quit && exitCode)
    *exitCode = QuitCode;
  return Quit;
}

void ClearQuit() {
  Quit = false;
}

}  // namespace qtplatform
