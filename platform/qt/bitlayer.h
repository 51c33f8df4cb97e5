// TBitLayer: monochrome bits a window was given, kept as they came until its pixels are read.
// Internal to platform/qt.
//
// A BitBlt of a monochrome bitmap onto a window copies the bitmap's bits, one bit per pixel, into
// the layer, and notes the area as pending: there the window shows the layer's bits in its two
// colours, whatever its 32-bit image holds. Turning bits into 32-bit pixels costs eight times the
// memory traffic of the bits, so it waits until someone reads the pixels (a showing on the screen,
// a grab, other drawing over them), and happens once for however many blits came in between.
//
// What is pending is kept per row as a bit mask of pieces of 32 pixels (a piece at the right edge
// may be narrower), so that noting a blit costs a few word operations per row whatever came
// before. A piece is pending whole: a blit that covers only part of a piece that is not pending
// turns that part into pixels at once, and leaves the piece as it was.
#pragma once

#include <QImage>
#include <QRegion>
#include <cstdint>
#include <vector>

class TBitLayer {
 public:
  // Keeps the bits of mono that land in area of the window, mono's point src landing at dst; a
  // 1 bit is colour one, a 0 bit colour zero.
  void Keep(QImage& target, const QRect& area, const QImage& mono, QPoint src, QPoint dst,
            QRgb zero, QRgb one);
  // Turns the pending pieces that area touches into target's pixels; they are no longer pending.
  void Expand(QImage& target, const QRegion& area);
  void ExpandAll(QImage& target);
  // Drops the pending bits inside area, which other drawing covers; the rest of a piece that area
  // covers in part becomes pixels first.
  void Forget(QImage& target, const QRegion& area);
  void ForgetAll();
  bool HasPending() const { return FirstRow <= LastRow; }

 private:
  void Fit(QImage& target, QRgb zero, QRgb one);
  void Mark(QImage& target, const QRect& area);
  void ExpandUnmarked(QImage& target, int top, int bottom, int left, int right);
  std::uint64_t* MarksOf(int y) { return Marks.data() + y * MarkWords; }
  void ExpandPieces(QImage& target, int y, int first, int last);
  void ExpandRect(QImage& target, const QRect& r);

  QImage Bits;                       // Format_Mono, the size of the window's image
  std::vector<std::uint64_t> Marks;  // MarkWords words per row, bit p of a row for its piece p
  int MarkWords = 0;
  int FirstRow = 0, LastRow = -1;  // the rows that may hold pending pieces
  QRgb Zero = 0, One = 0;
};

// Turns the bits of mono that land in area of target into pixels at once, as Keep and then Expand
// would.
void ExpandMonoOnto(QImage& target, const QRect& area, const QImage& mono, QPoint src, QPoint dst,
                    QRgb zero, QRgb one);
