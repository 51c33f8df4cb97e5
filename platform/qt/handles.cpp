/*
 * Keeps the list of live windows that handles are checked against. NewHandle adds a window to it
 * and ForgetHandle takes it out. Dispatch and PaintPendingWindows ask IsLive first, so a handle no
 * longer listed gets no message.
 */
#include "platform/qt/handles.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <algorithm>

#include "platform/qt/clientwidget.h"
#include "platform/window.h"
#include "platform/xgdi.h"

namespace qtplatform {

unsigned long DispatchedCount = 0;

namespace {
std::vector<HWND> Live;
}

LRESULT Dispatch(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!IsLive(window) || !window->Window)
    return 0;
  ++DispatchedCount;
  try {
    return window->Window->HandleMessage(msg, wParam, lParam);
  } catch (const TXGdi&) {
    return 0;
  }
}

HWND NewHandle(TWindow* window, HWND parent, QWidget* widget, QWidget* client) {
  HWND h = new HWND__;
  h->Window = window;
  h->Parent = parent;
  h->Widget = widget;
  h->Client = client;
  Live.push_back(h);
  if (auto* c = dynamic_cast<TClientWidget*>(client)) {
    c->Handle = h;
    h->KeepsPixelRatio = true;
  }
  return h;
}

bool IsLive(HWND window) {
  // Compares the pointer without following it, so a handle already deleted can be asked about.
  return window && std::find(Live.begin(), Live.end(), window) != Live.end();
}

const std::vector<HWND>& LiveWindows() {
  return Live;
}

void ForgetHandle(HWND window) {
  // The window must still be listed, since erasing end() is undefined; the HWND__ itself is not
  // freed here.
  Live.erase(std::find(Live.begin(), Live.end(), window));
}

void PaintPendingWindows() {
  // A copy, because a paint handler may create or destroy windows and so change Live during the
  // loop.
  std::vector<HWND> windows = Live;
  for (HWND h : windows)
    if (IsLive(h) && !h->Update.isEmpty())
      Dispatch(h, WM_PAINT);
}

QColor Color(COLORREF c) {
  // Red is the lowest byte: 0xFF8000 gives red 0, green 128, blue 255.
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QColor WindowBackground() {
  return QApplication::palette().color(QPalette::Base);
}

}  // namespace qtplatform
