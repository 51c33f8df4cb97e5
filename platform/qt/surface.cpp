#include "platform/qt/surface.h"

#include <QAbstractEventDispatcher>
#include <QBackingStore>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <chrono>

#include "platform/qt/clientwidget.h"
#include "platform/qt/handles.h"
#include "platform/winapi.h"

namespace qtplatform {

TShowingTimes Showing;

std::chrono::steady_clock::time_point TShowingTimes::Now() const {
  return Clock ? Clock() : std::chrono::steady_clock::now();
}

namespace {

// Wayland's backing store draws into one of several shared buffers, a new one for each paint,
// and has no paint device at all outside a paint: no image of it can be kept.
bool StoreKeepsItsImage() {
  return QGuiApplication::platformName() != QLatin1String("wayland");
}

QBackingStore* StoreOf(HWND window) {
  if (!dynamic_cast<TClientWidget*>(window->Client.data()) || !StoreKeepsItsImage())
    return nullptr;
  return window->Client->window()->backingStore();
}

// The backing store's image when it holds 32-bit pixels, and where the client area lies in it.
QImage* StoreImage(HWND window, QPoint* offset) {
  QBackingStore* store = StoreOf(window);
  QPaintDevice* device = store ? store->paintDevice() : nullptr;
  if (!device || device->devType() != QInternal::Image)
    return nullptr;
  auto* image = static_cast<QImage*>(device);
  if (image->depth() != 32)
    return nullptr;
  // The store's image is in device pixels, like the client area.
  QPoint logical = window->Client->mapTo(window->Client->window(), QPoint(0, 0));
  qreal ratio = image->devicePixelRatio();
  *offset = QPoint(qRound(logical.x() * ratio), qRound(logical.y() * ratio));
  return image;
}

bool Covers(const QImage& store, QPoint offset, QSize size) {
  QRect area(offset, size);
  return !area.isEmpty() && store.rect().contains(area);
}

TStoreView ViewOf(const QImage& image, QPoint offset) {
  return TStoreView{image.constBits(), image.size(), image.bytesPerLine(), offset};
}

// An image over the store's pixels under the client area: writing to it writes the store.
QImage ImageOver(const QImage& store, QPoint offset, QSize size) {
  auto* first = const_cast<uchar*>(store.constScanLine(offset.y())) + 4 * offset.x();
  return QImage(first, size.width(), size.height(), store.bytesPerLine(), QImage::Format_RGB32);
}

// Gives the window the new image, keeping the pixels the old one showed where it still can:
// old is null when those pixels are gone.
void Replace(HWND window, QImage image, QImage* old) {
  image.fill(WindowBackground());
  if (old) {
    window->Bits.ExpandAll(*old);
    QPainter(&image).drawImage(0, 0, *old);
  } else {
    window->Bits.ForgetAll();
    InvalidateRect(window, nullptr, TRUE);
  }
  window->Surface = std::move(image);
}

void UseOwnImage(HWND window, bool oldPixelsLive) {
  QSize size = ClientPixelSize(window).expandedTo(QSize(1, 1));
  if (!window->SurfaceIsView && window->Surface.size() == size)
    return;
  QImage old = std::move(window->Surface);
  Replace(window, QImage(size, QImage::Format_RGB32), oldPixelsLive ? &old : nullptr);
  window->SurfaceIsView = false;
}

bool SameMemory(const TStoreView& a, const TStoreView& b) {
  return a.Bits == b.Bits && a.Size == b.Size && a.BytesPerLine == b.BytesPerLine &&
         a.Offset == b.Offset;
}

std::chrono::nanoseconds RefreshInterval(HWND window) {
  if (Showing.Interval.count() > 0)
    return Showing.Interval;
  QScreen* screen = window->Client ? window->Client->screen() : nullptr;
  double rate = screen ? screen->refreshRate() : 0;
  if (rate < 1 || rate > 1000)
    rate = 60;
  return std::chrono::nanoseconds(static_cast<long long>(1e9 / rate));
}

// The backing store's own bracket around the area tells the window system which pixels are new
// and waits until the server has read what it was last given, so that the server never falls
// more than one showing behind.
void Show(HWND window) {
  QRegion area = window->Unshown;
  window->Unshown = QRegion();
  ExpandBits(window);
  QWidget* client = window->Client;
  if (!client || !client->isVisible())
    return;
  QRegion shown = WidgetRegion(client, area);
  if (!window->SurfaceIsView) {
    client->repaint(shown);
    return;
  }
  QWidget* top = client->window();
  if (!top->windowHandle() || !top->windowHandle()->isExposed())
    return;
  QRegion inStore = shown.translated(client->mapTo(top, QPoint(0, 0)));
  top->backingStore()->beginPaint(inStore);
  top->backingStore()->endPaint();
  top->backingStore()->flush(inStore, top->windowHandle());
}

// An exposed window goes to the screen from the backing store as it stands, without a paint of
// its widgets, so the bits waiting in every window become pixels first.
class TExposeWatch : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Expose)
      for (HWND h : LiveWindows())
        ExpandBits(h);
    return false;
  }
};

// Shows what was drawn whenever the event loop, the program's or a modal one, is about to wait.
void ShowWhenIdle() {
  static QPointer<QAbstractEventDispatcher> watched;
  static QPointer<TExposeWatch> exposeWatch;
  if (!exposeWatch && qApp) {
    exposeWatch = new TExposeWatch;
    exposeWatch->setParent(qApp);
    qApp->installEventFilter(exposeWatch);
  }
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (!dispatcher || watched == dispatcher)
    return;
  QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &ShowDrawnWindows);
  watched = dispatcher;
}

}  // namespace

void PrepareSurface(HWND window) {
  QPoint offset;
  QImage* store = StoreImage(window, &offset);
  QSize size = ClientPixelSize(window);
  bool sameStore = store && SameMemory(ViewOf(*store, offset), window->StoreView);
  bool oldLive = !window->SurfaceIsView || sameStore;
  if (!store || !Covers(*store, offset, size)) {
    UseOwnImage(window, oldLive);
    return;
  }
  if (window->SurfaceIsView && sameStore) {
    if (window->Surface.size() != size)
      window->Surface = ImageOver(*store, offset, size);
    return;
  }
  QImage old = std::move(window->Surface);
  Replace(window, ImageOver(*store, offset, size), oldLive ? &old : nullptr);
  window->SurfaceIsView = true;
  window->StoreView = ViewOf(*store, offset);
}

void ResizeSurface(HWND window) {
  QSize size = ClientPixelSize(window);
  QSize old = window->Surface.size();
  if (size == old)
    return;
  PrepareSurface(window);
  QRegion exposed = QRegion(QRect(QPoint(0, 0), size)) - QRegion(QRect(QPoint(0, 0), old));
  if (!exposed.isEmpty()) {
    window->Update += exposed;
    window->Erase = true;
  }
  window->Update &= QRect(QPoint(0, 0), size);
}

void ExpandBits(HWND window) {
  if (!window->Bits.HasPending())
    return;
  PrepareSurface(window);
  window->Bits.ExpandAll(window->Surface);
}

bool SurfaceIsBackingStore(HWND window) {
  return window->SurfaceIsView;
}

void DrawingDone(HWND window, const QRegion& area) {
  ShowWhenIdle();
  window->Unshown += area;
  if (Showing.Now() >= Showing.Last + std::max(RefreshInterval(window), Showing.Took))
    ShowDrawnWindows();
}

void ShowDrawnWindows() {
  std::vector<HWND> windows = LiveWindows();
  const auto start = Showing.Now();
  bool shown = false;
  for (HWND h : windows) {
    if (IsLive(h) && !h->Unshown.isEmpty()) {
      Show(h);
      shown = true;
    }
  }
  if (shown) {
    Showing.Last = Showing.Now();
    Showing.Took = Showing.Last - start;
    ++Showing.Count;
  }
}

}  // namespace qtplatform
