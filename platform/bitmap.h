// TBitmap: a device-dependent bitmap. A monochrome bitmap (1 plane, 1 bit per pixel) takes its
// bits as scan lines of width / 8 bytes (rounded up), top line first, the most significant bit of
// each byte its leftmost pixel; the bitmap keeps a copy of height such lines.
#pragma once

#include "platform/wintypes.h"

class TBitmap {
 public:
  // Raises TXGdi when the bitmap cannot be made.
  TBitmap(int width, int height, BYTE planes, BYTE bitCount, const void* bits);
  ~TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  HBITMAP GetHandle() const { return Handle; }

 private:
  HBITMAP Handle;
};
