// The parts of TFrameWindow that do not depend on the window system.
#include "platform/framewindow.h"

DEFINE_RESPONSE_TABLE1(TFrameWindow, TWindow)
EV_MESSAGE(WM_PARENTNOTIFY, EvParentNotify), END_RESPONSE_TABLE;

TFrameWindow::TFrameWindow(TWindow* parent, const char* title, TWindow* clientWnd, bool)
    : TWindow(parent, title), ClientWnd(clientWnd) {
  Attr = TWindowAttr{WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, CW_USEDEFAULT,
                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};
  if (ClientWnd)
    ClientWnd->SetParent(this);
}

TFrameWindow::~TFrameWindow() {
  Destroy();
  delete ClientWnd;
}

bool TFrameWindow::AssignMenu(const char* menuName) {
  MenuName = menuName;
  return true;
}

bool TFrameWindow::IdleAction(long idleCount) {
  if (idleCount == 0 && ClientWnd && ClientWnd->HWindow)
    ClientWnd->IdleAction(0);
  return false;
}

// The client has the focus whenever the frame has it, and a command goes to the focus window
// first, so the client's handler comes before the frame's own.
LRESULT TFrameWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND && ClientWnd && ClientWnd->HWindow) {
    TEventInfo info(msg, wParam);
    if (ClientWnd->Find(info))
      return info.Entry->Dispatch(*ClientWnd, wParam, lParam);
  }
  return TWindow::HandleMessage(msg, wParam, lParam);
}

bool TFrameWindow::HandlesCommand(UINT id) {
  TEventInfo info(WM_COMMAND, id);
  return Find(info) || (ClientWnd && ClientWnd->Find(info));
}

// When the client's screen object is destroyed, the frame closes as if the user had closed it.
LRESULT TFrameWindow::EvParentNotify(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == WM_DESTROY && ClientWnd && HWND(lParam) == ClientWnd->HWindow)
    PostMessage(HWindow, WM_CLOSE, 0, 0);
  return 0;
}
