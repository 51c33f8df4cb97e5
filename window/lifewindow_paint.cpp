// Painting of the field window: the cells straight from the Cells plane, and the counter line.
//
// A run of plane rows is handed to the platform in place as the scan lines of a monochrome
// bitmap Width + 64 pixels wide, so a strip costs one bitmap, one memory context and one BitBlt.
// Strips are cut so that the bytes of a strip never lie in two 64 KiB segments of memory.
#include <algorithm>
#include <cstdint>

#include "platform/bitmap.h"
#include "platform/dc.h"
#include "window/counterline.h"
#include "window/lifewindow.h"

namespace {

constexpr std::uintptr_t kSegmentSize = 0x10000;

std::uintptr_t SegmentOf(const std::uint8_t* byte) {
  return reinterpret_cast<std::uintptr_t>(byte) & ~(kSegmentSize - 1);
}

std::uintptr_t AddressOf(const std::uint8_t* byte) {
  return reinterpret_cast<std::uintptr_t>(byte);
}

}  // namespace

void TLifeWindow::Paint(TDC& dc, bool, TRect& rect) {
  if (rect.top < Game.Height && rect.left < Game.Width) {
    PaintField(dc, TRect(rect.left, rect.top, std::min<int>(rect.right, Game.Width),
                         std::min<int>(rect.bottom, Game.Height)));
  }
  if (rect.Touches(GenerationRect)) {
    const TCounterLine line(long{Game.Generation});
    dc.TextOut(GenerationRect.left, GenerationRect.top, line.Text);
  }
}

// Draws the rows wholly before the next segment boundary as one strip (none when the boundary lies
// in the first row), the row that holds the boundary as one or two single-row strips, and the
// rows after it by recursion, so each further boundary adds one level.
void TLifeWindow::PaintField(TDC& dc, const TRect& strip) {
  if (strip.IsEmpty()) {
    return;
  }
  const int l = strip.left, t = strip.top, r = strip.right, b = strip.bottom;
  const std::uint8_t* const first = Game.Cells + t * Game.Stride;
  const std::uint8_t* const last = Game.Cells + b * Game.Stride - 1;
  if (SegmentOf(first) == SegmentOf(last)) {
    BlitStrip(dc, strip);
    return;
  }
  const std::uintptr_t boundary = SegmentOf(first) + kSegmentSize;
  const int s = t + static_cast<int>((boundary - AddressOf(first)) / Game.Stride);
  BlitStrip(dc, TRect(l, t, r, s));
  // Row s holds the boundary. When its bytes, from that of cell (l, s) to just past that of cell
  // (r - 1, s), lie in two segments, it is split at its first column whose byte lies past the
  // boundary.
  const std::uint8_t* const row = Game.Cells + s * Game.Stride;
  const std::uint8_t* const firstByte = row + (l + 32) / 8;
  const std::uint8_t* const pastLastByte = row + (r + 39) / 8;
  if (SegmentOf(firstByte) == SegmentOf(pastLastByte)) {
    BlitStrip(dc, TRect(l, s, r, s + 1));
  } else {
    const std::uintptr_t before = SegmentOf(firstByte) + kSegmentSize - AddressOf(firstByte);
    const int x = (l + 8 * static_cast<int>(before)) & ~7;
    BlitStrip(dc, TRect(l, s, x, s + 1));
    BlitStrip(dc, TRect(x, s, r, s + 1));
  }
  if (s + 1 < b) {
    PaintField(dc, TRect(l, s + 1, r, b));
  }
}

// The image's scan lines are whole plane rows starting at the byte of the strip's top-left cell,
// so the strip's cells sit at image column L mod 8 onwards. Its last scan line runs a few bytes
// into the row below, which for the last field row is the spare row behind the plane. A piece
// with no columns (the right half of a row split just past its last byte) draws nothing.
void TLifeWindow::BlitStrip(TDC& dc, const TRect& strip) {
  if (strip.IsEmpty()) {
    return;
  }
  const std::uint8_t* bits = Game.Cells + strip.top * Game.Stride + (strip.left + 32) / 8;
  const TBitmap image(Game.Width + 64, strip.Height(), 1, 1, bits);
  TMemoryDC memory(dc);
  memory.SelectObject(image);
  dc.BitBlt(strip.left, strip.top, strip.Width(), strip.Height(), memory, strip.left % 8, 0,
            SRCCOPY);
  memory.RestoreBitmap();
}
