// The services for tests, on Qt.
#include "platform/testing.h"

#include <QWidget>

#include "platform/qt/handles.h"
#include "platform/qt/surface.h"
#include "platform/qt/toolkit.h"

using namespace qtplatform;

std::vector<RECT> GetUpdateRects(HWND window) {
  std::vector<RECT> rects;
  if (!IsLive(window))
    return rects;
  for (const QRect& r : window->Update)
    rects.push_back(RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
  return rects;
}

bool GetUpdateErase(HWND window) {
  return IsLive(window) && window->Erase;
}

// What was drawn reaches the screen at the next showing (surface.h); a test looks once it has.
std::vector<DWORD> GrabClientPixels(HWND window, int* width, int* height) {
  ShowDrawnWindows();
  std::vector<DWORD> pixels;
  QWidget* client = IsLive(window) ? window->Client.data() : nullptr;
  QImage image = client ? client->grab().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
  *width = image.width();
  *height = image.height();
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      pixels.push_back(line[x] & 0xFFFFFF);
  }
  return pixels;
}

void StartToolkit() {
  StartQt();
}

void StopToolkit() {
  StopQt();
}
