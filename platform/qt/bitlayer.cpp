#include "platform/qt/bitlayer.h"

#include <array>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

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

// An expansion writes far more pixels than the cache holds, and the window system reads them
// next, not this program: non-temporal stores write them without first reading each line in,
// which would double the memory traffic. They need 16-byte aligned pixels, and a fence before
// anyone reads.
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

bool Bit(const uchar* bits, int x) {
  return bits[x >> 3] & (0x80 >> (x & 7));
}

void SetBit(uchar* bits, int x, bool on) {
  const uchar mask = 0x80 >> (x & 7);
  bits[x >> 3] = on ? (bits[x >> 3] | mask) : (bits[x >> 3] & ~mask);
}

void ExpandRow(QRgb* out, const uchar* bits, int sx, int n, const TExpansion& ex) {
  for (; n > 0 && (sx & 7); --n, ++sx)
    *out++ = Bit(bits, sx) ? ex.One : ex.Zero;
  int bytes = n / 8;
  StreamBytes(out, bits + (sx >> 3), bytes, ex);
  out += 8 * bytes;
  sx += 8 * bytes;
  for (n -= 8 * bytes; n > 0; --n, ++sx)
    *out++ = Bit(bits, sx) ? ex.One : ex.Zero;
}

// Copies n bits from bit inX of in to bit outX of out: whole bytes where both fall on the same
// bit of a byte, as they do for a field's strips, bit by bit elsewhere.
void CopyBits(uchar* out, int outX, const uchar* in, int inX, int n) {
  if (((outX - inX) & 7) == 0) {
    for (; n > 0 && (outX & 7); --n)
      SetBit(out, outX++, Bit(in, inX++));
    std::memcpy(out + (outX >> 3), in + (inX >> 3), n / 8);
    outX += n & ~7;
    inX += n & ~7;
    n &= 7;
  }
  for (; n > 0; --n)
    SetBit(out, outX++, Bit(in, inX++));
}

// Turns the bits of mono that land in area of target into pixels, mono's point src landing at
// dst.
void ExpandMono(QImage& target, const QRect& area, const QImage& mono, QPoint src, QPoint dst,
                const TExpansion& ex) {
  const uchar* bits = mono.constBits();
  const qsizetype bitsLine = mono.bytesPerLine(), pixelsLine = target.bytesPerLine();
  const int shift = src.y() - dst.y();
  uchar* pixels = target.bits();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    auto* out = reinterpret_cast<QRgb*>(pixels + y * pixelsLine) + area.left();
    ExpandRow(out, bits + (y + shift) * bitsLine, src.x() + area.left() - dst.x(), area.width(),
              ex);
  }
}

TExpansion& SharedExpansion(QRgb zero, QRgb one) {
  static TExpansion expansion;
  expansion.Prepare(zero, one);
  return expansion;
}

}  // namespace

void ExpandMonoOnto(QImage& target, const QRect& area, const QImage& mono, QPoint src, QPoint dst,
                    QRgb zero, QRgb one) {
  ExpandMono(target, area & target.rect(), mono, src, dst, SharedExpansion(zero, one));
  FenceStreamedPixels();
}

// Where the layer cannot be had (no memory for it), the bits become pixels at once.
void TBitLayer::Keep(QImage& target, const QRect& area, const QImage& mono, QPoint src, QPoint dst,
                     QRgb zero, QRgb one) {
  Fit(target, zero, one);
  QRect inside = area & target.rect();
  if (Bits.isNull()) {
    ExpandMonoOnto(target, inside, mono, src, dst, zero, one);
    return;
  }
  const uchar* from = mono.constBits();
  const qsizetype fromLine = mono.bytesPerLine(), toLine = Bits.bytesPerLine();
  const int shift = src.y() - dst.y();
  uchar* to = Bits.bits();
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    CopyBits(to + y * toLine, inside.left(), from + (y + shift) * fromLine,
             src.x() + inside.left() - dst.x(), inside.width());
  Pending += inside;
}

void TBitLayer::Expand(QImage& target, const QRegion& area) {
  QRegion due = Pending & area & target.rect() & Bits.rect();
  Pending -= area;
  if (due.isEmpty())
    return;
  const TExpansion& ex = SharedExpansion(Zero, One);
  for (const QRect& r : due)
    ExpandMono(target, r, Bits, QPoint(0, 0), QPoint(0, 0), ex);
  FenceStreamedPixels();
}

// The layer has the size of the window's image, and its pending bits all share one pair of
// colours: bits of another size or colours first turn what is pending into pixels.
void TBitLayer::Fit(QImage& target, QRgb zero, QRgb one) {
  if (Bits.size() != target.size()) {
    Expand(target, Pending);
    Bits = QImage(target.size(), QImage::Format_Mono);
  }
  if (zero != Zero || one != One) {
    Expand(target, Pending);
    Zero = zero;
    One = one;
  }
}
