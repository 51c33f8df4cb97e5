// The services for tests, on Qt.
#include "platform/testing/testing.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <chrono>
#include <functional>
#include <utility>

#include "platform/qt/handles.h"
#include "platform/qt/surface.h"
#include "platform/qt/text.h"
#include "platform/qt/toolkit.h"
#include "platform/testing/qtwindow.h"

using namespace qtplatform;

std::vector<RECT> GetUpdateRects(HWND window) {
  std::vector<RECT> rects;
  if (!IsLive(window))
    return rects;
  // QRect::right() is the last column inside, while RECT's right is the first one outside, hence
  // left plus width: left 10 and width 5 give 15, not 14.
  for (const QRect& r : window->Update)
    rects.push_back(RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
  return rects;
}

QWidget* qtplatform::WidgetOf(HWND window) {
  return IsLive(window) ? window->Client.data() : nullptr;
}

// A window that is gone counts as not shown.
bool qtplatform::DrawingShown(HWND window) {
  return IsLive(window) && window->Unshown.isEmpty();
}

void qtplatform::SetShowingInterval(std::chrono::nanoseconds interval) {
  Showing.Interval = interval;
  // Counting restarts here, so a showing made before the change does not shorten the first wait.
  Showing.Last = Showing.Now();
  Showing.Took = {};
}

void qtplatform::SetShowingClock(std::function<std::chrono::steady_clock::time_point()> clock) {
  Showing.Clock = std::move(clock);
  // Read after the new clock is in place: a time from the old clock could not be compared with its
  // times.
  Showing.Last = Showing.Now();
  Showing.Took = {};
}

unsigned long qtplatform::ShowingCount() {
  return Showing.Count;
}

std::string DecodeText(const char* text) {
  return Text(text).toStdString();
}

bool GetUpdateErase(HWND window) {
  return IsLive(window) && window->Erase;
}

// What was drawn reaches the screen at the next showing (surface.h); a test looks once it has.
std::vector<DWORD> GrabClientPixels(HWND window, int* width, int* height) {
  ShowDrawnWindows();
  std::vector<DWORD> pixels;
  QWidget* client = IsLive(window) ? window->Client.data() : nullptr;
  // A window that is gone gives a null image of size 0 by 0, and so an empty result. Format_RGB32
  // makes each pixel one QRgb, as the loop below needs.
  QImage image = client ? client->grab().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
  *width = image.width();
  *height = image.height();
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    // The format keeps 0xFF in the top byte; the mask turns 0xFF102030 into 0x102030.
    for (int x = 0; x < image.width(); ++x)
      pixels.push_back(line[x] & 0xFFFFFF);
  }
  return pixels;
}

// The events carry the time as the window system's own do, in milliseconds, so that the layer
// tells a double click by it.
void ClickLeft(HWND window, POINT at, int clicks) {
  QWidget* client = IsLive(window) ? window->Client.data() : nullptr;
  if (!client)
    return;
  const QPointF point(at.x, at.y);
  // One time serves every event, so a second press comes 0 ms after the first, however long the
  // handlers take.
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  const auto time = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
  for (int i = 0; i < clicks; ++i) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      // Qt reports the buttons held after the event, so the release carries none.
      const Qt::MouseButtons held =
          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
      QMouseEvent event(type, point, client->mapToGlobal(point), Qt::LeftButton, held,
                        Qt::NoModifier);
      event.setTimestamp(quint64(time));
      QApplication::sendEvent(client, &event);
    }
  }
  // sendEvent has already run the handlers; this delivers what they posted.
  QApplication::processEvents();
}

void ResizeByUser(HWND window, int dx, int dy) {
  QWidget* widget = IsLive(window) ? window->Widget.data() : nullptr;
  if (!widget)
    return;
  widget->resize(widget->size() + QSize(dx, dy));
  QApplication::processEvents();
}

void StartToolkit() {
  StartQt();
}

void StopToolkit() {
  StopQt();
}
