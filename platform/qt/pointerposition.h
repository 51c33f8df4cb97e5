// The pointer's position in fractions of a pixel. Internal to platform/qt.
//
// Qt widgets get mouse positions rounded to whole logical pixels, but Wayland reports the
// pointer in 1/256ths of one, and on an output of scale 2 a logical pixel is two device pixels
// wide: a rounded position reaches only every second cell. The window's own mouse events,
// before Qt hands them to a widget, still carry the fraction; an application-wide event filter
// keeps the latest one.
#pragma once

#include <QPointF>

class QMouseEvent;
class QWidget;

namespace qtplatform {

// Starts keeping the latest window mouse position, once per QApplication.
void WatchPointerPosition();
// The position of a widget's mouse event in the widget's logical pixels, with the fraction that
// the window's event carried when it is the same event.
QPointF PointerPosition(const QWidget* widget, const QMouseEvent* event);
// The global position of a widget's mouse event, with the fraction that the window's event
// carried when it is the same event. A popup gets presses anywhere on the screen, from the
// window under the pointer, so that window may be another one than the popup's.
QPointF PointerGlobalPosition(const QMouseEvent* event);

}  // namespace qtplatform
