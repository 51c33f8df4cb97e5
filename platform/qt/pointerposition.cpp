/*
 * An event filter on the application records in Latest where the last mouse event reached a
 * QWindow. The two position functions prefer that record to the widget event's own position, but
 * only if both agree to within half a pixel. Without a usable record they return the event's own
 * position.
 */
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
  // Becomes null when the window is destroyed, which also retires the stored positions.
  QPointer<QWindow> Window;
  QPointF Position;  // in the window's logical pixels
  QPointF Global;
};

TWindowPointer Latest;

bool IsMouseEvent(QEvent::Type type) {
  return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
         type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
}

class TPointerFilter : public QObject {
 protected:
  // Widgets' events pass here too, but the cast lets only a window's update the record. Returning
  // false lets every event travel on.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (IsMouseEvent(event->type()))
      if (auto* window = qobject_cast<QWindow*>(watched))
        Latest = {window, static_cast<QMouseEvent*>(event)->position(),
                  static_cast<QMouseEvent*>(event)->globalPosition()};
    return false;
  }
};

// The window's event is the widget's one when it rounds to the same whole pixel.
QPointF Precise(QPointF precise, QPointF rounded) {
  if (std::abs(precise.x() - rounded.x()) > 0.5 || std::abs(precise.y() - rounded.y()) > 0.5)
    return rounded;
  return precise;
}

}  // namespace

void WatchPointerPosition() {
  // Cleared when the application is destroyed, so a later one gets its own filter.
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
  // A window position of 110.4 with the widget at 100 gives 10.4; an event at 10 accepts it, one
  // at 12 keeps its 12.
  return Precise(Latest.Position - QPointF(widget->mapTo(top, QPoint(0, 0))), rounded);
}

QPointF PointerGlobalPosition(const QMouseEvent* event) {
  if (!Latest.Window)
    return event->globalPosition();
  return Precise(Latest.Global, event->globalPosition());
}

}  // namespace qtplatform
