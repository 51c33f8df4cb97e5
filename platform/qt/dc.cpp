// Device contexts and bitmaps on Qt. A window's context draws on the image behind its client
// area (surface.h), which then goes to the screen. Monochrome bitmaps are expanded to pixels here
// rather than by QPainter, which is several times slower at it.
#include "platform/dc.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <array>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/bitmap.h"
#include "platform/gditesting.h"
#include "platform/qt/handles.h"
#include "platform/qt/surface.h"
#include "platform/testing.h"
#include "platform/xgdi.h"

using namespace qtplatform;

namespace {

HDC NewContext(QImage* target, HWND window) {
  HDC dc = new HDC__;
  dc->Target = target;
  dc->Window = window;
  dc->Font = QApplication::font();
  return dc;
}

QImage* ScreenImage() {
  static QImage screen(1, 1, QImage::Format_RGB32);
  return &screen;
}

QRgb Pixel(COLORREF c) {
  return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Eight pixels for each value of a byte of a monochrome bitmap: 1 bits in colour one, 0 bits in
// colour zero, the most significant bit first.
struct TExpansion {
  bool Ready = false;
  QRgb Zero = 0, One = 0;
  alignas(16) std::array<std::array<QRgb, 8>, 256> Pixels;

  void Prepare(QRgb zero, QRgb one) {
    if (Ready && zero == Zero && one == One)
      return;
    Ready = true;
    Zero = zero;
    One = one;
    for (int b = 0; b < 256; ++b)
      for (int i = 0; i < 8; ++i)
        Pixels[b][i] = (b & (0x80 >> i)) ? one : zero;
  }
};

void CopyBytes(QRgb* out, const uchar* bits, int bytes, const TExpansion& ex) {
  for (int i = 0; i < bytes; ++i)
    std::memcpy(out + 8 * i, ex.Pixels[bits[i]].data(), 8 * sizeof(QRgb));
}

// A paint writes far more pixels than the cache holds, and the window system reads them next, not
// this program: non-temporal stores write them without first reading each line in, which would
// double the memory traffic. They need 16-byte aligned pixels, and a fence before anyone reads.
void StreamBytes(QRgb* out, const uchar* bits, int bytes, const TExpansion& ex) {
#if defined(__SSE2__)
  if ((reinterpret_cast<std::uintptr_t>(out) & 15) == 0) {
    auto* to = reinterpret_cast<__m128i*>(out);
    for (int i = 0; i < bytes; ++i, to += 2) {
      auto* from = reinterpret_cast<const __m128i*>(ex.Pixels[bits[i]].data());
      _mm_stream_si128(to, _mm_load_si128(from));
      _mm_stream_si128(to + 1, _mm_load_si128(from + 1));
    }
    return;
  }
#endif
  CopyBytes(out, bits, bytes, ex);
}

void FenceStreamedPixels() {
#if defined(__SSE2__)
  _mm_sfence();
#endif
}

void ExpandRow(QRgb* out, const uchar* bits, int sx, int n, const TExpansion& ex) {
  auto bit = [bits](int x) { return bits[x >> 3] & (0x80 >> (x & 7)); };
  for (; n > 0 && (sx & 7); --n, ++sx)
    *out++ = bit(sx) ? ex.One : ex.Zero;
  int bytes = n / 8;
  StreamBytes(out, bits + (sx >> 3), bytes, ex);
  out += 8 * bytes;
  sx += 8 * bytes;
  for (n -= 8 * bytes; n > 0; --n, ++sx)
    *out++ = bit(sx) ? ex.One : ex.Zero;
}

// Copies the part of the monochrome image that lands in area of the target, the image's point
// (srcX, srcY) landing at (dstX, dstY).
void ExpandMono(QImage& target, const QRect& area, const QImage& mono, QPoint src, QPoint dst,
                const TExpansion& ex) {
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const uchar* bits = mono.constScanLine(src.y() + y - dst.y());
    auto* out = reinterpret_cast<QRgb*>(target.scanLine(y)) + area.left();
    ExpandRow(out, bits, src.x() + area.left() - dst.x(), area.width(), ex);
  }
}

}  // namespace

TDC::~TDC() {
  delete Handle;
}

bool TDC::TextOut(int x, int y, const char* text, int len) {
  QString s = len < 0 ? Text(text) : Text(std::string(text, len).c_str());
  QPainter painter(Handle->Target);
  if (Handle->Clipped)
    painter.setClipRegion(Handle->Clip);
  painter.setFont(Handle->Font);
  painter.setPen(Color(Handle->TextColor));
  painter.setBackgroundMode(Qt::OpaqueMode);
  painter.setBackground(Color(Handle->BkColor));
  painter.drawText(QPoint(x, y + QFontMetrics(Handle->Font).ascent()), s);
  return true;
}

TSize TDC::GetTextExtent(const char* text, int len) const {
  QFontMetrics metrics(Handle->Font);
  return TSize(metrics.horizontalAdvance(Text(std::string(text, len).c_str())), metrics.height());
}

bool TDC::BitBlt(int dstX, int dstY, int width, int height, const TDC& src, int srcX, int srcY,
                 DWORD rop) {
  const HBITMAP__* bitmap = src.Handle->Selected;
  gditesting::RecordBlit({dstX, dstY, width, height, srcX, srcY, bitmap ? bitmap->Bits : nullptr});
  if (!bitmap || !Handle->Target || rop != SRCCOPY)
    return false;
  QRect area = QRect(dstX, dstY, width, height) & Handle->Target->rect() &
               bitmap->Image.rect().translated(dstX - srcX, dstY - srcY);
  static TExpansion expansion;
  expansion.Prepare(Pixel(Handle->TextColor), Pixel(Handle->BkColor));
  QRegion region = Handle->Clipped ? Handle->Clip & area : QRegion(area);
  for (const QRect& r : region)
    ExpandMono(*Handle->Target, r, bitmap->Image, QPoint(srcX, srcY), QPoint(dstX, dstY),
               expansion);
  FenceStreamedPixels();
  return true;
}

void TDC::SelectObject(const TBitmap& bitmap) {
  Handle->Selected = bitmap.GetHandle();
}

void TDC::RestoreBitmap() {
  Handle->Selected = nullptr;
}

COLORREF TDC::GetPixel(int x, int y) const {
  if (!Handle->Target || !Handle->Target->rect().contains(x, y))
    return 0xFFFFFFFF;
  QRgb p = Handle->Target->pixel(x, y);
  return RGB(qRed(p), qGreen(p), qBlue(p));
}

TPaintDC::TPaintDC(HWND window) : Window(window) {
  bool live = IsLive(window);
  if (live)
    PrepareSurface(window);
  Handle = NewContext(live ? &window->Surface : ScreenImage(), live ? window : nullptr);
  QRect bounds = live ? window->Update.boundingRect() : QRect();
  Ps = PAINTSTRUCT{Handle, live && window->Erase,
                   RECT{bounds.left(), bounds.top(), bounds.left() + bounds.width(),
                        bounds.top() + bounds.height()}};
  if (!live)
    return;
  Handle->Clip = window->Update;
  Handle->Clipped = true;
  if (window->Erase) {
    QPainter painter(&window->Surface);
    painter.setClipRegion(window->Update);
    painter.fillRect(window->Surface.rect(), WindowBackground());
  }
  window->Update = QRegion();
  window->Erase = false;
}

TPaintDC::~TPaintDC() {
  if (IsLive(Window))
    DrawingDone(Window, Handle->Clip);
}

TWindowDC::TWindowDC(HWND window) : Window(window) {
  bool live = IsLive(window);
  if (live)
    PrepareSurface(window);
  Handle = NewContext(live ? &window->Surface : ScreenImage(), live ? window : nullptr);
}

TWindowDC::~TWindowDC() {
  if (IsLive(Window))
    DrawingDone(Window, QRegion(Window->Surface.rect()));
}

TMemoryDC::TMemoryDC(const TDC&) {
  gditesting::CheckCreation("CreateCompatibleDC");
  Handle = NewContext(nullptr, nullptr);
}

TMemoryDC::~TMemoryDC() = default;

TBitmap::TBitmap(int width, int height, BYTE planes, BYTE bitCount, const void* bits) {
  if (planes != 1 || bitCount != 1 || width <= 0 || height <= 0)
    throw TXGdi("CreateBitmap");
  gditesting::CheckCreation("CreateBitmap");
  Handle = new HBITMAP__;
  Handle->Image = QImage(width, height, QImage::Format_Mono);
  Handle->Bits = bits;
  int lineBytes = (width + 7) / 8;
  for (int y = 0; y < height; ++y)
    std::memcpy(Handle->Image.scanLine(y), static_cast<const uchar*>(bits) + y * lineBytes,
                lineBytes);
}

TBitmap::~TBitmap() {
  delete Handle;
}
