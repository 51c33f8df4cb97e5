// Device contexts and bitmaps on Qt. A window's context draws on the image behind its client
// area (surface.h), which then goes to the screen. Monochrome bitmaps blitted onto a window wait
// as bits in its bit layer (bitlayer.h) until its pixels are read; other drawing first turns the
// bits it covers into pixels, or drops those it paints over.
#include "platform/dc.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/bitmap.h"
#include "platform/gdihooks.h"
#include "platform/qt/bitlayer.h"
#include "platform/qt/handles.h"
#include "platform/qt/surface.h"
#include "platform/qt/text.h"
#include "platform/xgdi.h"

using namespace qtplatform;

namespace {

HDC NewContext(QImage* target, HWND window) {
  HDC dc = new HDC__;
  dc->Target = target;
  dc->Window = window;
  return dc;
}

// Most contexts (a paint's that blits only, a bitmap's) never draw text: they do without a copy
// of the font.
const QFont& FontOf(HDC dc) {
  if (!dc->Font)
    dc->Font = QApplication::font();
  return *dc->Font;
}

QImage* ScreenImage() {
  static QImage screen(1, 1, QImage::Format_RGB32);
  return &screen;
}

QRgb Pixel(COLORREF c) {
  return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The pixels a text drawn with its top left at x, y may touch: its cells, and its ink where a
// glyph reaches past them.
QRect TextArea(const QFont& font, int x, int y, const QString& text) {
  QFontMetrics metrics(font);
  QRect cells(x, y, metrics.horizontalAdvance(text), metrics.height());
  return cells | metrics.boundingRect(text).translated(x, y + metrics.ascent());
}

// Before other drawing reads or covers the area, the window's bits waiting there become pixels.
void ExpandBitsUnder(HDC dc, const QRegion& area) {
  if (dc->Window)
    dc->Window->Bits.Expand(*dc->Target, dc->Clipped ? area & dc->Clip : area);
}

// Copies the part of a monochrome bitmap that lands in area, its point src landing at dst: onto a
// window into its bit layer, elsewhere as pixels.
void BlitPart(HDC dc, const QRect& area, const QImage& mono, QPoint src, QPoint dst) {
  const QRgb zero = Pixel(dc->TextColor), one = Pixel(dc->BkColor);
  if (dc->Window)
    dc->Window->Bits.Keep(*dc->Target, area, mono, src, dst, zero, one);
  else
    ExpandMonoOnto(*dc->Target, area, mono, src, dst, zero, one);
}

}  // namespace

TDC::~TDC() {
  delete Handle;
}

bool TDC::TextOut(int x, int y, const char* text, int len) {
  QString s = len < 0 ? Text(text) : Text(std::string(text, len).c_str());
  const QFont& font = FontOf(Handle);
  ExpandBitsUnder(Handle, TextArea(font, x, y, s));
  QPainter painter(Handle->Target);
  if (Handle->Clipped)
    painter.setClipRegion(Handle->Clip);
  painter.setFont(font);
  painter.setPen(Color(Handle->TextColor));
  painter.setBackgroundMode(Qt::OpaqueMode);
  painter.setBackground(Color(Handle->BkColor));
  painter.drawText(QPoint(x, y + QFontMetrics(font).ascent()), s);
  return true;
}

TSize TDC::GetTextExtent(const char* text, int len) const {
  QFontMetrics metrics(FontOf(Handle));
  return TSize(metrics.horizontalAdvance(Text(std::string(text, len).c_str())), metrics.height());
}

bool TDC::BitBlt(int dstX, int dstY, int width, int height, const TDC& src, int srcX, int srcY,
                 DWORD rop) {
  const HBITMAP__* bitmap = src.Handle->Selected;
  if (BlitHook)
    BlitHook({dstX, dstY, width, height, srcX, srcY, bitmap ? bitmap->Bits : nullptr});
  if (!bitmap || !Handle->Target || rop != SRCCOPY)
    return false;
  QRect area = QRect(dstX, dstY, width, height) & Handle->Target->rect() &
               bitmap->Image.rect().translated(dstX - srcX, dstY - srcY);
  if (!Handle->Clipped) {
    BlitPart(Handle, area, bitmap->Image, QPoint(srcX, srcY), QPoint(dstX, dstY));
    return true;
  }
  // The clip's rectangles come in bands of rows, top to bottom, that do not overlap: only the
  // bands that meet the area's rows can touch it.
  const QRegion& clip = Handle->Clip;
  auto r = std::partition_point(clip.begin(), clip.end(),
                                [&](const QRect& c) { return c.bottom() < area.top(); });
  for (; r != clip.end() && r->top() <= area.bottom(); ++r) {
    const QRect part = *r & area;
    if (!part.isEmpty())
      BlitPart(Handle, part, bitmap->Image, QPoint(srcX, srcY), QPoint(dstX, dstY));
  }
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
  if (Handle->Window)
    Handle->Window->Bits.Expand(*Handle->Target, QRect(x, y, 1, 1));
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
    window->Bits.Forget(window->Surface, window->Update);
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
  if (GdiCreationHook)
    GdiCreationHook("CreateCompatibleDC");
  Handle = NewContext(nullptr, nullptr);
}

TMemoryDC::~TMemoryDC() = default;

TBitmap::TBitmap(int width, int height, BYTE planes, BYTE bitCount, const void* bits) {
  if (planes != 1 || bitCount != 1 || width <= 0 || height <= 0)
    throw TXGdi("CreateBitmap");
  if (GdiCreationHook)
    GdiCreationHook("CreateBitmap");
  // Out of memory, or beyond what the toolkit's images can hold, Qt gives a null image.
  QImage image(width, height, QImage::Format_Mono);
  if (image.isNull())
    throw TXGdi("CreateBitmap");
  Handle = new HBITMAP__;
  Handle->Image = std::move(image);
  Handle->Bits = bits;
  const qsizetype lineBytes = (width + 7) / 8;
  uchar* lines = Handle->Image.bits();
  const qsizetype stride = Handle->Image.bytesPerLine();
  // Scan lines of a whole number of 32-bit words lie in the image as they come, one after another.
  if (stride == lineBytes) {
    std::memcpy(lines, bits, lineBytes * height);
    return;
  }
  for (int y = 0; y < height; ++y)
    std::memcpy(lines + y * stride, static_cast<const uchar*>(bits) + y * lineBytes, lineBytes);
}

TBitmap::~TBitmap() {
  delete Handle;
}
