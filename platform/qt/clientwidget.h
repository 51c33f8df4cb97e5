// TClientWidget: the widget of a window's client area. It shows the window's surface and turns
// Qt's mouse and resize events into the window's messages. Internal to platform/qt.
#pragma once

#include <QWidget>

#include "platform/wintypes.h"

class TClientWidget : public QWidget {
 public:
  explicit TClientWidget(QWidget* parent);

  HWND Handle = nullptr;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Press(QMouseEvent* event);
  void Forward(QMouseEvent* event, UINT leftMsg, UINT rightMsg);
};

namespace qtplatform {

// The key-state flags and client point of a Qt mouse event, as a mouse message carries them.
WPARAM MouseKeys(const QMouseEvent* event);
LPARAM MousePoint(const QWidget* client, const QMouseEvent* event);

// A client area's pixels are device pixels: where Qt scales a window (a Wayland output of scale
// 2), one client pixel, and so one cell of the field, is still one pixel of the screen.
QSize ClientPixelSize(const QWidget* client);
// The same for a window's client area, with the ratio looked up only after it may have changed:
// the lookup goes through the widget's top-level window and screen.
QSize ClientPixelSize(HWND window);
// The widget's own (logical) area that covers the given client pixels, rounded outwards.
QRegion WidgetRegion(const QWidget* client, const QRegion& pixels);

}  // namespace qtplatform
