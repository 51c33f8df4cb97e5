// TBitLayer: monochrome bits a window was given, kept as they came until its pixels are read.
// Internal to platform/qt.
//
// A BitBlt of a monochrome bitmap onto a window copies the bitmap's bits, one bit per pixel, into
// the layer, and notes the area as pending: there the window shows the layer's bits in its two
// colours, whatever its 32-bit image holds. Turning bits into 32-bit pixels costs eight times the
// memory traffic of the bits, so it waits until someone reads the pixels (a showing on the screen,
// a grab, other drawing over them), and happens once for however many blits came in between.
#pragma once

#include <QImage>
#include <QRegion>

class TBitLayer {
 public:
  // Keeps the bits of mono that land in area of the window, mono's point src landing at dst; a
  // 1 bit is colour one, a 0 bit colour zero.
  void Keep(QImage& target, const QRect& area, const QImage& mono, QPoint src, QPoint dst,
            QRgb zero, QRgb one);
  // Turns the pending bits inside area into target's pixels; they are no longer pending.
  void Expand(QImage& target, const QRegion& area);
  // Drops the pending bits inside area: other drawing has covered them.
  void Forget(const QRegion& area) { Pending -= area; }
  const QRegion& PendingArea() const { return Pending; }

 private:
  void Fit(QImage& target, QRgb zero, QRgb one);

  QImage Bits;  // Format_Mono, the size of the window's image
  QRegion Pending;
  QRgb Zero = 0, One = 0;
};

// Turns the bits of mono that land in area of target into pixels at once, as Keep and then Expand
// would.
void ExpandMonoOnto(QImage& target, const QRect& area, const QImage& mono, QPoint src, QPoint dst,
                    QRgb zero, QRgb one);
