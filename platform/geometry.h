// Points, sizes and rectangles in client pixels, as the class library names them. A rectangle's
// right and bottom edges are exclusive.
#pragma once

#include "platform/wintypes.h"

struct TPoint : POINT {
  TPoint() : POINT{0, 0} {}
  TPoint(int x, int y) : POINT{x, y} {}
};

struct TSize : SIZE {
  TSize() : SIZE{0, 0} {}
  TSize(int cx, int cy) : SIZE{cx, cy} {}
};

struct TRect : RECT {
  TRect() : RECT{0, 0, 0, 0} {}
  TRect(int left, int top, int right, int bottom) : RECT{left, top, right, bottom} {}
  TRect(const RECT& r) : RECT(r) {}

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  // True when the two rectangles share at least one pixel.
  bool Touches(const TRect& other) const {
    return left < other.right && right > other.left && top < other.bottom && bottom > other.top;
  }
  bool Contains(const TPoint& p) const {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }
  bool operator==(const TRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};
