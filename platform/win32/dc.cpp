// Device contexts and bitmaps on Win32 GDI.
#include "platform/dc.h"

#include <cstring>
#include <map>
#include <vector>

#include "platform/bitmap.h"
#include "platform/gdihooks.h"
#include "platform/win32/win32.h"
#include "platform/xgdi.h"

namespace {

// The bits each live bitmap was made from, for the record of blits.
std::map<HBITMAP, const void*> BitmapBits;
// The bitmap each memory context held before SelectObject, for RestoreBitmap.
std::map<HDC, HGDIOBJ> PreviousBitmaps;

const void* SelectedBits(HDC dc) {
  auto it = BitmapBits.find(HBITMAP(GetCurrentObject(dc, OBJ_BITMAP)));
  return it == BitmapBits.end() ? nullptr : it->second;
}

}  // namespace

TDC::~TDC() = default;

bool TDC::TextOut(int x, int y, const char* text, int len) {
  return ::TextOutA(Handle, x, y, text, len < 0 ? int(std::strlen(text)) : len);
}

TSize TDC::GetTextExtent(const char* text, int len) const {
  SIZE size = {0, 0};
  GetTextExtentPointA(Handle, text, len, &size);
  return TSize(size.cx, size.cy);
}

bool TDC::BitBlt(int dstX, int dstY, int width, int height, const TDC& src, int srcX, int srcY,
                 DWORD rop) {
  if (BlitHook)
    BlitHook({dstX, dstY, width, height, srcX, srcY, SelectedBits(src.Handle)});
  return ::BitBlt(Handle, dstX, dstY, width, height, src.Handle, srcX, srcY, rop);
}

void TDC::SelectObject(const TBitmap& bitmap) {
  HGDIOBJ previous = ::SelectObject(Handle, bitmap.GetHandle());
  PreviousBitmaps.emplace(Handle, previous);
}

void TDC::RestoreBitmap() {
  auto it = PreviousBitmaps.find(Handle);
  if (it == PreviousBitmaps.end())
    return;
  ::SelectObject(Handle, it->second);
  PreviousBitmaps.erase(it);
}

COLORREF TDC::GetPixel(int x, int y) const {
  return ::GetPixel(Handle, x, y);
}

// Ps.fErase tells whether the paint was asked to erase, as on the layer's other platform: Win32
// itself sets it only when the background is still to be erased, after BeginPaint has erased it.
// A window that is gone has nothing to paint: the context then draws into a memory context.
TPaintDC::TPaintDC(HWND window) : Ps(), Window(window) {
  bool erased = false;
  if (IsWindow(window)) {
    win32platform::TEraseWatch watch(window, &erased);
    Handle = BeginPaint(window, &Ps);
  }
  if (!Handle)
    Handle = CreateCompatibleDC(nullptr);
  Ps.fErase = Ps.fErase || erased;
}

TPaintDC::~TPaintDC() {
  if (Ps.hdc)
    EndPaint(Window, &Ps);
  else
    DeleteDC(Handle);
}

TWindowDC::TWindowDC(HWND window) : Window(window) {
  Handle = GetWindowDC(window);
}

TWindowDC::~TWindowDC() {
  ReleaseDC(Window, Handle);
}

TMemoryDC::TMemoryDC(const TDC& dc) {
  if (GdiCreationHook)
    GdiCreationHook("CreateCompatibleDC");
  Handle = CreateCompatibleDC(dc.GetHDC());
  if (!Handle)
    throw TXGdi("CreateCompatibleDC");
}

TMemoryDC::~TMemoryDC() {
  PreviousBitmaps.erase(Handle);
  DeleteDC(Handle);
}

// CreateBitmap reads scan lines of whole 16-bit words; lines of an odd number of bytes are
// copied into such lines first.
TBitmap::TBitmap(int width, int height, BYTE planes, BYTE bitCount, const void* bits) {
  if (GdiCreationHook)
    GdiCreationHook("CreateBitmap");
  const int lineBytes = (width * bitCount + 7) / 8;
  std::vector<BYTE> aligned;
  if (bits && lineBytes % 2 != 0 && height > 0) {
    aligned.resize(std::size_t(lineBytes + 1) * height * planes);
    for (int y = 0; y < height * planes; ++y)
      std::memcpy(&aligned[std::size_t(y) * (lineBytes + 1)],
                  static_cast<const BYTE*>(bits) + std::size_t(y) * lineBytes, lineBytes);
  }
  Handle = CreateBitmap(width, height, planes, bitCount, aligned.empty() ? bits : aligned.data());
  if (!Handle)
    throw TXGdi("CreateBitmap");
  BitmapBits[Handle] = bits;
}

TBitmap::~TBitmap() {
  BitmapBits.erase(Handle);
  DeleteObject(Handle);
}
