// Device contexts and bitmaps on Win32 GDI.
#include "platform/dc.h"

#include <cstring>
#include <map>

#include "platform/bitmap.h"
#include "platform/testing.h"
#include "platform/xgdi.h"

namespace {

int GdiSuccessesLeft = -1;
std::vector<TBlitRecord>* BlitLog = nullptr;
// The bits each live bitmap was made from, for the record of blits.
std::map<HBITMAP, const void*> BitmapBits;
// The bitmap each memory context held before SelectObject, for RestoreBitmap.
std::map<HDC, HGDIOBJ> PreviousBitmaps;

void CheckGdiCreation(const char* what) {
  if (GdiSuccessesLeft < 0)
    return;
  if (GdiSuccessesLeft == 0)
    throw TXGdi(what);
  --GdiSuccessesLeft;
}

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
  if (BlitLog)
    BlitLog->push_back({dstX, dstY, width, height, srcX, srcY, SelectedBits(src.Handle)});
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

// A window that is gone has nothing to paint: the context then draws into a memory context.
TPaintDC::TPaintDC(HWND window) : Ps(), Window(window) {
  Handle = IsWindow(window) ? BeginPaint(window, &Ps) : nullptr;
  if (!Handle)
    Handle = CreateCompatibleDC(nullptr);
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
  CheckGdiCreation("CreateCompatibleDC");
  Handle = CreateCompatibleDC(dc.GetHDC());
  if (!Handle)
    throw TXGdi("CreateCompatibleDC");
}

TMemoryDC::~TMemoryDC() {
  PreviousBitmaps.erase(Handle);
  DeleteDC(Handle);
}

TBitmap::TBitmap(int width, int height, BYTE planes, BYTE bitCount, const void* bits) {
  CheckGdiCreation("CreateBitmap");
  Handle = CreateBitmap(width, height, planes, bitCount, bits);
  if (!Handle)
    throw TXGdi("CreateBitmap");
  BitmapBits[Handle] = bits;
}

TBitmap::~TBitmap() {
  BitmapBits.erase(Handle);
  DeleteObject(Handle);
}

void FailGdiCreationAfter(int successes) {
  GdiSuccessesLeft = successes;
}

void RecordBlits(std::vector<TBlitRecord>* log) {
  BlitLog = log;
}
