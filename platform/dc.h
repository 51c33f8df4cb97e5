// Device contexts: where drawing goes. A TPaintDC paints a window's update area, a TWindowDC
// measures and draws on a whole window (the screen when the window is null), a TMemoryDC holds a
// bitmap to copy from.
//
// Each context starts with the platform's defaults: the default font, black text, an opaque
// white background. BitBlt copies a monochrome bitmap to a colour context by the GDI rule: a 1 bit
// takes the destination's background colour and a 0 bit its text colour.
#pragma once

#include "platform/geometry.h"
#include "platform/wintypes.h"

class TBitmap;

class TDC {
 public:
  virtual ~TDC();
  TDC(const TDC&) = delete;
  TDC& operator=(const TDC&) = delete;

  HDC GetHDC() const { return Handle; }

  // Draws the text (up to its terminating zero when len is -1) with its origin, the top left of
  // the first character cell, at x, y.
  bool TextOut(int x, int y, const char* text, int len = -1);
  TSize GetTextExtent(const char* text, int len) const;
  bool BitBlt(int dstX, int dstY, int width, int height, const TDC& src, int srcX, int srcY,
              DWORD rop = SRCCOPY);
  // Selects the bitmap into a memory context; RestoreBitmap selects the previous one back.
  void SelectObject(const TBitmap& bitmap);
  void RestoreBitmap();
  COLORREF GetPixel(int x, int y) const;

 protected:
  TDC() = default;
  HDC Handle = nullptr;
};

class TPaintDC : public TDC {
 public:
  // Begins painting: the background of the update area is erased where that was asked, the
  // context is clipped to the update area, and the update area becomes empty.
  explicit TPaintDC(HWND window);
  ~TPaintDC() override;

  PAINTSTRUCT Ps;

 private:
  HWND Window;
};

class TWindowDC : public TDC {
 public:
  explicit TWindowDC(HWND window);
  ~TWindowDC() override;

 private:
  HWND Window;
};

class TMemoryDC : public TDC {
 public:
  // A memory context compatible with dc. Raises TXGdi when it cannot be made.
  explicit TMemoryDC(const TDC& dc);
  ~TMemoryDC() override;
};
