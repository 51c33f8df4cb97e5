#include "platform/qt/bitlayer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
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

#if defined(__x86_64__)
// Each byte with its bits in the opposite order: bit i of a reversed byte is pixel i of the byte.
constexpr std::array<std::uint8_t, 256> ReversedBytes() {
  std::array<std::uint8_t, 256> reversed{};
  for (int b = 0; b < 256; ++b)
    for (int i = 0; i < 8; ++i)
      if (b & (0x80 >> i))
        reversed[b] |= static_cast<std::uint8_t>(1 << i);
  return reversed;
}

constexpr std::array<std::uint8_t, 256> kReversed = ReversedBytes();

bool WideStores() {
  static const bool wide = __builtin_cpu_supports("avx512f");
  return wide;
}

// Sixteen pixels, two bytes of bits, in one 64-byte store: the bits, in pixel order, choose each
// pixel's colour. out is 64-byte aligned; returns how many bytes of bits it expanded.
[[gnu::target("avx512f")]] int StreamBytePairs(QRgb* out, const uchar* bits, int bytes, QRgb zero,
                                               QRgb one) {
  const __m512i zeros = _mm512_set1_epi32(static_cast<int>(zero));
  const __m512i ones = _mm512_set1_epi32(static_cast<int>(one));
  int i = 0;
  for (; i + 2 <= bytes; i += 2, out += 16) {
    const auto mask = static_cast<__mmask16>(kReversed[bits[i]] | kReversed[bits[i + 1]] << 8);
    _mm512_stream_si512(reinterpret_cast<__m512i*>(out),
                        _mm512_mask_blend_epi32(mask, zeros, ones));
  }
  return i;
}
#endif

#if defined(__SSE2__)
void StreamByte(QRgb* out, uchar bits, const TExpansion& ex) {
  auto* to = reinterpret_cast<__m128i*>(out);
  auto* from = reinterpret_cast<const __m128i*>(ex.Pixels[bits].data());
  _mm_stream_si128(to, _mm_load_si128(from));
  _mm_stream_si128(to + 1, _mm_load_si128(from + 1));
}
#endif

// An expansion writes far more pixels than the cache holds, and the window system reads them
// next, not this program: non-temporal stores write them without first reading each line in,
// which would double the memory traffic. They need 16-byte aligned pixels (64 for the widest
// stores), and a fence before anyone reads.
void StreamBytes(QRgb* out, const uchar* bits, int bytes, const TExpansion& ex) {
#if defined(__SSE2__)
  if ((reinterpret_cast<std::uintptr_t>(out) & 15) == 0) {
    int i = 0;
#if defined(__x86_64__)
    if (WideStores()) {
      for (; i < bytes && (reinterpret_cast<std::uintptr_t>(out + 8 * i) & 63) != 0; ++i)
        StreamByte(out + 8 * i, bits[i], ex);
      i += StreamBytePairs(out + 8 * i, bits + i, bytes - i, ex.Zero, ex.One);
    }
#endif
    for (; i < bytes; ++i)
      StreamByte(out + 8 * i, bits[i], ex);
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

constexpr int kPiece = 32;

int PiecesIn(int width) {
  return (width + kPiece - 1) / kPiece;
}

// Bits a to b - 1 of a word, 0 <= a < b <= 64.
std::uint64_t RangeMask(int a, int b) {
  const std::uint64_t below = b == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << b) - 1;
  return below & ~((std::uint64_t{1} << a) - 1);
}

void ClearRange(std::uint64_t* marks, int first, int last) {
  for (int w = first / 64; first < last; ++w) {
    const int end = std::min(last, 64 * (w + 1));
    marks[w] &= ~RangeMask(first - 64 * w, end - 64 * w);
    first = end;
  }
}

bool Marked(const std::uint64_t* marks, int piece) {
  return (marks[piece / 64] >> (piece % 64)) & 1;
}

QRgb* PixelRow(QImage& target, int y) {
  return reinterpret_cast<QRgb*>(target.bits() + y * target.bytesPerLine());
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
  const int shift = src.y() - dst.y(), fromX = src.x() + inside.left() - dst.x();
  uchar* to = Bits.bits();
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    CopyBits(to + y * toLine, inside.left(), from + (y + shift) * fromLine, fromX, inside.width());
  Mark(target, inside);
  FenceStreamedPixels();
}

// The bits of area are new. The pieces they cover whole become pending; the part of a piece they
// cover in part becomes pixels at once, unless the piece is pending.
void TBitLayer::Mark(QImage& target, const QRect& area) {
  const int left = area.left(), right = left + area.width(), width = Bits.width();
  const int leftEnd = left % kPiece != 0 ? std::min(right, kPiece * (left / kPiece + 1)) : left;
  const int rightStart = right % kPiece != 0 && right < width
                             ? std::max(leftEnd, kPiece * ((right - 1) / kPiece))
                             : right;
  ExpandUnmarked(target, area.top(), area.bottom(), left, leftEnd);
  ExpandUnmarked(target, area.top(), area.bottom(), rightStart, right);
  const int first = (left + kPiece - 1) / kPiece;
  const int past = right == width ? PiecesIn(width) : right / kPiece;
  if (first >= past)
    return;
  for (int w = first / 64; 64 * w < past; ++w) {
    const std::uint64_t mask = RangeMask(std::max(first - 64 * w, 0), std::min(past - 64 * w, 64));
    for (int y = area.top(); y <= area.bottom(); ++y)
      MarksOf(y)[w] |= mask;
  }
  FirstRow = std::min(FirstRow, area.top());
  LastRow = std::max(LastRow, area.bottom());
}

// Turns columns left to right - 1 of rows top to bottom, all within one piece, into pixels where
// the piece is not pending.
void TBitLayer::ExpandUnmarked(QImage& target, int top, int bottom, int left, int right) {
  if (left >= right)
    return;
  const TExpansion& ex = SharedExpansion(Zero, One);
  const int piece = left / kPiece;
  for (int y = top; y <= bottom; ++y)
    if (!Marked(MarksOf(y), piece))
      ExpandRow(PixelRow(target, y) + left, Bits.constScanLine(y), left, right - left, ex);
}

// Turns the pending pieces first to last - 1 of row y into pixels.
void TBitLayer::ExpandPieces(QImage& target, int y, int first, int last) {
  std::uint64_t* marks = MarksOf(y);
  const int width = std::min(Bits.width(), target.width());
  const TExpansion& ex = SharedExpansion(Zero, One);
  const uchar* bits = Bits.constScanLine(y);
  for (int w = first / 64; 64 * w < last; ++w) {
    std::uint64_t due =
        marks[w] & RangeMask(std::max(first - 64 * w, 0), std::min(last - 64 * w, 64));
    marks[w] &= ~due;
    while (due != 0) {
      const int start = std::countr_zero(due);
      const int length = std::countr_one(due >> start);
      const int x = kPiece * (64 * w + start);
      const int end = std::min(x + kPiece * length, width);
      if (x < end)
        ExpandRow(PixelRow(target, y) + x, bits, x, end - x, ex);
      due &= ~RangeMask(start, start + length);
    }
  }
}

void TBitLayer::ExpandRect(QImage& target, const QRect& r) {
  const QRect due =
      r & Bits.rect() & target.rect() & QRect(0, FirstRow, Bits.width(), LastRow - FirstRow + 1);
  for (int y = due.top(); y <= due.bottom(); ++y)
    ExpandPieces(target, y, due.left() / kPiece, due.right() / kPiece + 1);
}

void TBitLayer::Expand(QImage& target, const QRegion& area) {
  if (!HasPending())
    return;
  for (const QRect& r : area)
    ExpandRect(target, r);
  FenceStreamedPixels();
}

void TBitLayer::ExpandAll(QImage& target) {
  if (!HasPending())
    return;
  ExpandRect(target, Bits.rect());
  FenceStreamedPixels();
  ForgetAll();
}

void TBitLayer::Forget(QImage& target, const QRegion& area) {
  if (!HasPending())
    return;
  for (const QRect& whole : area) {
    const QRect r = whole & Bits.rect() & target.rect();
    if (r.isEmpty())
      continue;
    const int right = r.left() + r.width();
    const int firstWhole = (r.left() + kPiece - 1) / kPiece;
    const int pastWhole = right == Bits.width() ? PiecesIn(right) : right / kPiece;
    for (int y = std::max(r.top(), FirstRow); y <= std::min(r.bottom(), LastRow); ++y) {
      ExpandPieces(target, y, r.left() / kPiece, firstWhole);
      ExpandPieces(target, y, pastWhole, PiecesIn(right));
      if (firstWhole < pastWhole)
        ClearRange(MarksOf(y), firstWhole, pastWhole);
    }
  }
  FenceStreamedPixels();
}

void TBitLayer::ForgetAll() {
  std::fill(Marks.begin(), Marks.end(), 0);
  FirstRow = 0;
  LastRow = -1;
}

// The layer has the size of the window's image, and its pending bits all share one pair of
// colours: bits of another size or colours first turn what is pending into pixels.
void TBitLayer::Fit(QImage& target, QRgb zero, QRgb one) {
  if (Bits.size() != target.size()) {
    ExpandAll(target);
    Bits = QImage(target.size(), QImage::Format_Mono);
    MarkWords = Bits.isNull() ? 0 : (PiecesIn(Bits.width()) + 63) / 64;
    Marks.assign(static_cast<std::size_t>(MarkWords) * std::max(Bits.height(), 0), 0);
  }
  if (zero != Zero || one != One) {
    ExpandAll(target);
    Zero = zero;
    One = one;
  }
}
