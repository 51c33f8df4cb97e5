#include "platform/qt/clientwidget.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <cmath>

#include "platform/qt/doubleclick.h"
#include "platform/qt/handles.h"
#include "platform/qt/pointerposition.h"
#include "platform/qt/surface.h"
#include "platform/winapi.h"

using namespace qtplatform;

namespace {

// Counts the widget's own events in flight, so that a window destroyed from inside one of them
// leaves its widget to be deleted once the event is over.
struct TEventScope {
  explicit TEventScope(HWND h) : Handle(h) {
    if (Handle)
      ++Handle->EventDepth;
  }
  ~TEventScope() {
    if (Handle && IsLive(Handle))
      --Handle->EventDepth;
  }
  HWND Handle;
};

}  // namespace

namespace qtplatform {

WPARAM MouseKeys(const QMouseEvent* event) {
  WPARAM keys = 0;
  if (event->buttons() & Qt::LeftButton)
    keys |= MK_LBUTTON;
  if (event->buttons() & Qt::RightButton)
    keys |= MK_RBUTTON;
  if (event->modifiers() & Qt::ShiftModifier)
    keys |= MK_SHIFT;
  if (event->modifiers() & Qt::ControlModifier)
    keys |= MK_CONTROL;
  return keys;
}

// A pointer is over the client pixel it lies in, and on a scaled screen a logical pixel covers
// several client pixels.
LPARAM MousePoint(const QWidget* client, const QMouseEvent* event) {
  QPointF p = PointerPosition(client, event) * client->devicePixelRatioF();
  int x = int(std::floor(p.x()));
  int y = int(std::floor(p.y()));
  return MAKELPARAM(WORD(x & 0xFFFF), WORD(y & 0xFFFF));
}

namespace {

QSize PixelSize(const QWidget* client, qreal ratio) {
  return QSize(qRound(client->width() * ratio), qRound(client->height() * ratio));
}

}  // namespace

QSize ClientPixelSize(const QWidget* client) {
  return PixelSize(client, client->devicePixelRatioF());
}

QSize ClientPixelSize(HWND window) {
  QWidget* client = window->Client;
  if (!client)
    return QSize();
  if (!window->KeepsPixelRatio)
    return ClientPixelSize(client);
  if (window->PixelRatio == 0)
    window->PixelRatio = client->devicePixelRatioF();
  return PixelSize(client, window->PixelRatio);
}

QRegion WidgetRegion(const QWidget* client, const QRegion& pixels) {
  qreal ratio = client->devicePixelRatioF();
  if (ratio == 1)
    return pixels;
  QRegion area;
  for (const QRect& r : pixels)
    area +=
        QRectF(r.x() / ratio, r.y() / ratio, r.width() / ratio, r.height() / ratio).toAlignedRect();
  return area;
}

}  // namespace qtplatform

TClientWidget::TClientWidget(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  WatchPointerPosition();
}

// The ratio can change with the screen the window is on, or with that screen's scale.
bool TClientWidget::event(QEvent* event) {
  if (Handle && (event->type() == QEvent::ScreenChangeInternal
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
                 || event->type() == QEvent::DevicePixelRatioChange
#endif
                 ))
    Handle->PixelRatio = 0;
  return QWidget::event(event);
}

// When Qt paints the backing store, the window's image is already there, once its waiting bits
// are pixels, unless the store has just been made anew; any other device (a grab) gets a copy of
// the image.
void TClientWidget::paintEvent(QPaintEvent* event) {
  if (!Handle)
    return;
  QPainter painter(this);
  QBackingStore* store = backingStore();
  if (store && painter.isActive() && painter.paintEngine()->paintDevice() == store->paintDevice()) {
    PrepareSurface(Handle);
    if (SurfaceIsBackingStore(Handle)) {
      ExpandBits(Handle);
      return;
    }
  }
  ExpandBits(Handle);
  qreal ratio = devicePixelRatioF();
  for (const QRect& r : event->region())
    painter.drawImage(QRectF(r), Handle->Surface,
                      QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio));
}

void TClientWidget::resizeEvent(QResizeEvent*) {
  if (!Handle)
    return;
  Handle->PixelRatio = 0;
  ResizeSurface(Handle);
}

void TClientWidget::Forward(QMouseEvent* event, UINT leftMsg, UINT rightMsg) {
  UINT msg = event->button() == Qt::LeftButton    ? leftMsg
             : event->button() == Qt::RightButton ? rightMsg
                                                  : 0;
  if (!Handle || !msg)
    return;
  TEventScope scope(Handle);
  Dispatch(Handle, msg, MouseKeys(event), MousePoint(this, event));
}

// Qt gives each press as a press or as a double click by its own rule; the window system's rule
// decides instead.
void TClientWidget::Press(QMouseEvent* event) {
  if (IsDoubleClick(Handle, event->button(), event->globalPosition().toPoint(), event->timestamp()))
    Forward(event, WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK);
  else
    Forward(event, WM_LBUTTONDOWN, WM_RBUTTONDOWN);
}

void TClientWidget::mousePressEvent(QMouseEvent* event) {
  Press(event);
}

void TClientWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  Press(event);
}

void TClientWidget::mouseReleaseEvent(QMouseEvent* event) {
  Forward(event, WM_LBUTTONUP, WM_RBUTTONUP);
}

void TClientWidget::mouseMoveEvent(QMouseEvent* event) {
  if (!Handle)
    return;
  TEventScope scope(Handle);
  Dispatch(Handle, WM_MOUSEMOVE, MouseKeys(event), MousePoint(this, event));
}

// A plain top-level window closes as Win32 closes it: WM_CLOSE, whose handler decides.
void TClientWidget::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (Handle && Handle->Widget == this)
    PostMessage(Handle, WM_CLOSE, 0, 0);
}
