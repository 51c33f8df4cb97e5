#include "platform/qt/pointerposition.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <cmath>

namespace qtplatform {

namespace {

struct TWindowPointer {
  QPointer<QWindow> Window;
  QPointF Position;  // in the window's logical pixels
};

TWindowPointer Latest;

bool IsMouseEvent(QEvent::Type type) {
  return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
         type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
}

class TPointerFilter : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (IsMouseEvent(event->type()))
      if (auto* window = qobject_cast<QWindow*>(watched))
        Latest = {window, static_cast<QMouseEvent*>(event)->position()};
    return false;
  }
};

}  // namespace

void WatchPointerPosition() {
  static QPointer<QCoreApplication> watched;
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || watched == app)
    return;
  auto* filter = new TPointerFilter;
  filter->setParent(app);  // goes with the application
  app->installEventFilter(filter);
  watched = app;
}

QPointF PointerPosition(const QWidget* widget, const QMouseEvent* event) {
  QPointF rounded = event->position();
  const QWidget* top = widget->window();
  if (!Latest.Window || Latest.Window != top->windowHandle())
    return rounded;
  QPointF precise = Latest.Position - QPointF(widget->mapTo(top, QPoint(0, 0)));
  // The window's event is this one when it rounds to the same whole pixel.
  if (std::abs(precise.x() - rounded.x()) > 0.5 || std::abs(precise.y() - rounded.y()) > 0.5)
    return rounded;
  return precise;
}

}  // namespace qtplatform
