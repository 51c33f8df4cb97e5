// The message queue on Qt. Posted messages wait in a queue of their own, in order, and each post
// also posts a Qt event that, when the event loop delivers it, hands the oldest waiting message
// to its window. So posted messages are handled by the Qt event loop among the input events,
// and the queue can be looked at as Win32's can.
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

const QEvent::Type PostedMessageEvent = QEvent::Type(QEvent::registerEventType());

class TQueueDispatcher : public QObject {
 public:
  bool event(QEvent* event) override {
    if (event->type() != PostedMessageEvent)
      return QObject::event(event);
    if (Queue.empty())
      return true;
    MSG msg = Queue.front();
    Queue.pop_front();
    Dispatch(msg.hwnd, msg.message, msg.wParam, msg.lParam);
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
  QCoreApplication::postEvent(&Dispatcher(), new QEvent(PostedMessageEvent));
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
