// The parts of TWindow that do not depend on the window system: message dispatch through the
// response tables, painting, closing and destruction.
#include "platform/window.h"

#include "platform/application.h"
#include "platform/dc.h"
#include "platform/framewindow.h"

const TResponseTableEntry TWindow::ResponseTable[] = {
    {WM_PAINT, 0, 0, &dispatch::Void<TWindow, &TWindow::EvPaint>},
    {WM_CLOSE, 0, 0, &dispatch::Void<TWindow, &TWindow::EvClose>},
    {WM_DESTROY, 0, 0, &dispatch::Void<TWindow, &TWindow::EvDestroy>},
    {0, 0, 0, nullptr},
};

TWindow::TWindow(TWindow* parent, const char* title)
    : Attr{WS_CHILD | WS_VISIBLE, 0, 0, 0, 0}, Parent(parent), Title(title) {}

TWindow::~TWindow() {
  Destroy();
}

void TWindow::Destroy() {
  if (HWindow)
    DestroyWindow(HWindow);
}

bool TWindow::IdleAction(long) {
  return false;
}

void TWindow::Paint(TDC&, bool, TRect&) {}

bool TWindow::Find(TEventInfo& info) {
  return SearchEntries(ResponseTable, info);
}

LRESULT TWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  TEventInfo info(msg, wParam);
  if (Find(info))
    return info.Entry->Dispatch(*this, wParam, lParam);
  return DefaultProcessing(msg, wParam, lParam);
}

int TWindow::MessageBox(const char* text, const char* caption, UINT type) {
  return ::MessageBox(HWindow, text, caption, type);
}

void TWindow::EvPaint() {
  TPaintDC dc(HWindow);
  TRect rect(dc.Ps.rcPaint);
  Paint(dc, dc.Ps.fErase, rect);
}

void TWindow::EvClose() {
  if (CanClose())
    Destroy();
}

// The main window's destruction ends the application's message loop.
void TWindow::EvDestroy() {
  TApplication* app = TApplication::Current();
  if (app && static_cast<TWindow*>(app->GetMainWindow()) == this)
    PostQuitMessage(0);
}
