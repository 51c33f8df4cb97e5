// TWindow's screen object on Qt, and the Win32 services that act on windows.
#include "platform/window.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QWidget>

#include "platform/qt/clientwidget.h"
#include "platform/qt/handles.h"
#include "platform/qt/messagequeue.h"
#include "platform/qt/surface.h"
#include "platform/qt/text.h"

using namespace qtplatform;

namespace {

QRect ClientRect(HWND window) {
  return window->Client ? QRect(QPoint(0, 0), ClientPixelSize(window)) : QRect();
}

QRect ToQRect(const RECT& r) {
  return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

// A modal window's widget lives on the stack of the loop that runs it: the loop is ended instead,
// and the loop's owner deletes the widget once it has returned.
void EndModalLoop(QWidget* widget) {
  if (auto* dialog = qobject_cast<QDialog*>(widget))
    dialog->done(-1);
}

// Deletes the widget now, or once it has finished delivering the event it is inside. A widget
// that is not deleted now leaves its parent, whose deletion would otherwise take it along.
void DeleteWidget(HWND window) {
  QWidget* widget = window->Widget;
  if (!widget)
    return;
  widget->hide();
  if (auto* c = dynamic_cast<TClientWidget*>(window->Client.data()))
    c->Handle = nullptr;
  if (!window->Modal && window->EventDepth == 0) {
    delete widget;
    return;
  }
  if (window->Modal)
    EndModalLoop(widget);
  else
    widget->deleteLater();
  widget->setParent(nullptr, widget->windowFlags());
}

void DestroyChildren(HWND parent) {
  std::vector<HWND> windows = LiveWindows();
  for (HWND h : windows)
    if (IsLive(h) && h->Parent == parent)
      DestroyWindow(h);
}

}  // namespace

bool TWindow::Create() {
  if (HWindow)
    return true;
  QWidget* parentWidget = nullptr;
  if (Parent && Parent->HWindow)
    parentWidget = Parent->HWindow->Client ? Parent->HWindow->Client : Parent->HWindow->Widget;
  auto* widget = new TClientWidget(parentWidget);
  HWindow = NewHandle(this, Parent ? Parent->HWindow : nullptr, widget, widget);
  HWindow->IsChild = (Attr.Style & WS_CHILD) && parentWidget;
  if (Title)
    widget->setWindowTitle(Text(Title));
  widget->setGeometry(Attr.X == CW_USEDEFAULT ? 0 : Attr.X, Attr.Y == CW_USEDEFAULT ? 0 : Attr.Y,
                      Attr.W == CW_USEDEFAULT ? 0 : Attr.W, Attr.H == CW_USEDEFAULT ? 0 : Attr.H);
  ResizeSurface(HWindow);
  SetupWindow();
  if (Attr.Style & WS_VISIBLE)
    widget->show();
  return true;
}

// Qt does for a window what Win32 leaves to default processing, so nothing is left to do here.
LRESULT TWindow::DefaultProcessing(UINT, WPARAM, LPARAM) {
  return 0;
}

BOOL DestroyWindow(HWND window) {
  if (!IsLive(window) || window->Destroying)
    return FALSE;
  window->Destroying = true;
  if (window->IsChild && IsLive(window->Parent) && !window->Parent->Destroying)
    Dispatch(window->Parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, 0), LPARAM(window));
  Dispatch(window, WM_DESTROY);
  DestroyChildren(window);
  DiscardMessagesFor(window);
  if (window->Window)
    window->Window->HWindow = nullptr;
  DeleteWidget(window);
  ForgetHandle(window);
  if (!window->Modal)
    delete window;
  return TRUE;
}

BOOL IsWindow(HWND window) {
  return IsLive(window);
}

BOOL GetClientRect(HWND window, RECT* rect) {
  if (!IsLive(window))
    return FALSE;
  QRect r = ClientRect(window);
  *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  return TRUE;
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  if (!IsLive(window))
    return FALSE;
  QRect area = ClientRect(window);
  if (rect)
    area &= ToQRect(*rect);
  if (area.isEmpty())
    return TRUE;
  window->Update += area;
  window->Erase = window->Erase || erase;
  return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
  if (!IsLive(window))
    return FALSE;
  if (rect)
    window->Update -= ToQRect(*rect);
  else
    window->Update = QRegion();
  if (window->Update.isEmpty())
    window->Erase = false;
  return TRUE;
}

BOOL GetUpdateRect(HWND window, RECT* rect, BOOL) {
  if (!IsLive(window))
    return FALSE;
  QRect r = window->Update.boundingRect();
  if (rect)
    *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  return !window->Update.isEmpty();
}

BOOL UpdateWindow(HWND window) {
  if (!IsLive(window) || window->Update.isEmpty())
    return TRUE;
  Dispatch(window, WM_PAINT);
  return TRUE;
}
