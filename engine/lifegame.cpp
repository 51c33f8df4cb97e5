#include "engine/lifegame.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

void* AllocateWithNew(std::size_t bytes) {
  return new std::uint8_t[bytes];
}
void ReleaseWithDelete(void* block) {
  delete[] static_cast<std::uint8_t*>(block);
}

// Cell bits that the step combines with one operation each: Bytes bytes of a plane row, that is
// Words 32-bit words. Load and Store keep the bytes in plane order. The shifts move the bits of
// every lane of 32 or 64 bits, and Differs(a, b) has bit k set where word k of a and b differ.
// The step reads plane words in the machine's byte order: the adder works on matching bit
// positions only, so the order of the bits within a word does not matter to it.
template <typename T>
struct TScalarBits {
  static constexpr int Bytes = sizeof(T);
  static constexpr int Words = sizeof(T) / 4;
  T Bits;

  static TScalarBits Load(const std::uint8_t* p) {
    TScalarBits v;
    std::memcpy(&v.Bits, p, Bytes);
    return v;
  }
  void Store(std::uint8_t* p) const { std::memcpy(p, &Bits, Bytes); }
  static TScalarBits Repeat(std::uint8_t byte) { return {static_cast<T>(T(~T{0}) / 0xFF * byte)}; }
};

template <typename T>
TScalarBits<T> operator&(TScalarBits<T> a, TScalarBits<T> b) {
  return {static_cast<T>(a.Bits & b.Bits)};
}
template <typename T>
TScalarBits<T> operator|(TScalarBits<T> a, TScalarBits<T> b) {
  return {static_cast<T>(a.Bits | b.Bits)};
}
template <typename T>
TScalarBits<T> operator^(TScalarBits<T> a, TScalarBits<T> b) {
  return {static_cast<T>(a.Bits ^ b.Bits)};
}
template <typename T>
TScalarBits<T> AndNot(TScalarBits<T> a, TScalarBits<T> b) {
  return {static_cast<T>(a.Bits & ~b.Bits)};
}
template <typename T>
TScalarBits<T> ShiftLeft(TScalarBits<T> a, int n) {
  return {static_cast<T>(a.Bits << n)};
}
template <typename T>
TScalarBits<T> ShiftRight(TScalarBits<T> a, int n) {
  return {static_cast<T>(a.Bits >> n)};
}
inline unsigned Differs(TScalarBits<std::uint32_t> a, TScalarBits<std::uint32_t> b) {
  return a.Bits != b.Bits;
}
// Lane k is the word k places after the first in plane order, whatever the machine's byte order.
inline unsigned Differs(TScalarBits<std::uint64_t> a, TScalarBits<std::uint64_t> b) {
  std::uint32_t x[2];
  std::uint32_t y[2];
  std::memcpy(x, &a.Bits, sizeof x);
  std::memcpy(y, &b.Bits, sizeof y);
  return static_cast<unsigned>(x[0] != y[0]) | static_cast<unsigned>(x[1] != y[1]) << 1;
}

using TWord = TScalarBits<std::uint32_t>;
using TDoubleWord = TScalarBits<std::uint64_t>;

#if defined(__x86_64__) || defined(__i386__)

// The same operations on SSE2 and AVX2 registers. Each function carries its instruction set, so
// the program needs no compiler flags for them and runs them only where the processor has them.
struct TSse2Bits {
  static constexpr int Bytes = 16;
  static constexpr int Words = 4;
  __m128i Bits;

  [[gnu::target("sse2")]] static TSse2Bits Load(const std::uint8_t* p) {
    return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))};
  }
  [[gnu::target("sse2")]] void Store(std::uint8_t* p) const {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), Bits);
  }
  [[gnu::target("sse2")]] static TSse2Bits Repeat(std::uint8_t byte) {
    return {_mm_set1_epi8(static_cast<char>(byte))};
  }
};

[[gnu::target("sse2")]] inline TSse2Bits operator&(TSse2Bits a, TSse2Bits b) {
  return {_mm_and_si128(a.Bits, b.Bits)};
}
[[gnu::target("sse2")]] inline TSse2Bits operator|(TSse2Bits a, TSse2Bits b) {
  return {_mm_or_si128(a.Bits, b.Bits)};
}
[[gnu::target("sse2")]] inline TSse2Bits operator^(TSse2Bits a, TSse2Bits b) {
  return {_mm_xor_si128(a.Bits, b.Bits)};
}
[[gnu::target("sse2")]] inline TSse2Bits AndNot(TSse2Bits a, TSse2Bits b) {
  return {_mm_andnot_si128(b.Bits, a.Bits)};
}
[[gnu::target("sse2")]] inline TSse2Bits ShiftLeft(TSse2Bits a, int n) {
  return {_mm_slli_epi64(a.Bits, n)};
}
[[gnu::target("sse2")]] inline TSse2Bits ShiftRight(TSse2Bits a, int n) {
  return {_mm_srli_epi64(a.Bits, n)};
}
[[gnu::target("sse2")]] inline unsigned Differs(TSse2Bits a, TSse2Bits b) {
  const __m128i same = _mm_cmpeq_epi32(a.Bits, b.Bits);
  return ~static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(same))) & 0xF;
}

struct TAvx2Bits {
  static constexpr int Bytes = 32;
  static constexpr int Words = 8;
  __m256i Bits;

  [[gnu::target("avx2")]] static TAvx2Bits Load(const std::uint8_t* p) {
    return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))};
  }
  [[gnu::target("avx2")]] void Store(std::uint8_t* p) const {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), Bits);
  }
  [[gnu::target("avx2")]] static TAvx2Bits Repeat(std::uint8_t byte) {
    return {_mm256_set1_epi8(static_cast<char>(byte))};
  }
};

[[gnu::target("avx2")]] inline TAvx2Bits operator&(TAvx2Bits a, TAvx2Bits b) {
  return {_mm256_and_si256(a.Bits, b.Bits)};
}
[[gnu::target("avx2")]] inline TAvx2Bits operator|(TAvx2Bits a, TAvx2Bits b) {
  return {_mm256_or_si256(a.Bits, b.Bits)};
}
[[gnu::target("avx2")]] inline TAvx2Bits operator^(TAvx2Bits a, TAvx2Bits b) {
  return {_mm256_xor_si256(a.Bits, b.Bits)};
}
[[gnu::target("avx2")]] inline TAvx2Bits AndNot(TAvx2Bits a, TAvx2Bits b) {
  return {_mm256_andnot_si256(b.Bits, a.Bits)};
}
[[gnu::target("avx2")]] inline TAvx2Bits ShiftLeft(TAvx2Bits a, int n) {
  return {_mm256_slli_epi64(a.Bits, n)};
}
[[gnu::target("avx2")]] inline TAvx2Bits ShiftRight(TAvx2Bits a, int n) {
  return {_mm256_srli_epi64(a.Bits, n)};
}
[[gnu::target("avx2")]] inline unsigned Differs(TAvx2Bits a, TAvx2Bits b) {
  const __m256i same = _mm256_cmpeq_epi32(a.Bits, b.Bits);
  return ~static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(same))) & 0xFF;
}

// AVX-512 adds vpternlog, which computes any function of three inputs in one operation; the
// three-input functions below use it, so the adder needs about half the operations of AVX2.
#define CELLARION_AVX512 gnu::target("avx512f")
// The step's entry functions also take the bit-manipulation instructions (tzcnt, shlx and the
// like) that every processor with AVX2 has, for the row and block bookkeeping around the adder;
// the AVX-512 one takes AVX-512VL as well, which gives its narrower blocks 32 registers and
// three-input operations too.
#define CELLARION_AVX2_ENTRY gnu::target("avx2,bmi,bmi2")
#define CELLARION_AVX512_ENTRY gnu::target("avx512f,avx512vl,bmi,bmi2")

struct TAvx512Bits {
  static constexpr int Bytes = 64;
  static constexpr int Words = 16;
  __m512i Bits;

  [[CELLARION_AVX512]] static TAvx512Bits Load(const std::uint8_t* p) {
    return {_mm512_loadu_si512(p)};
  }
  [[CELLARION_AVX512]] void Store(std::uint8_t* p) const { _mm512_storeu_si512(p, Bits); }
  [[CELLARION_AVX512]] static TAvx512Bits Repeat(std::uint8_t byte) {
    return {_mm512_set1_epi32(static_cast<int>(0x01010101u * byte))};
  }
};

[[CELLARION_AVX512]] inline TAvx512Bits operator^(TAvx512Bits a, TAvx512Bits b) {
  return {_mm512_xor_si512(a.Bits, b.Bits)};
}
[[CELLARION_AVX512]] inline TAvx512Bits operator&(TAvx512Bits a, TAvx512Bits b) {
  return {_mm512_and_si512(a.Bits, b.Bits)};
}
// The shifts name all eight lanes in a mask: GCC 12 warns of an uninitialised value inside the
// unmasked form's header.
[[CELLARION_AVX512]] inline TAvx512Bits ShiftLeft(TAvx512Bits a, int n) {
  return {_mm512_maskz_slli_epi64(0xFF, a.Bits, static_cast<unsigned>(n))};
}
[[CELLARION_AVX512]] inline TAvx512Bits ShiftRight(TAvx512Bits a, int n) {
  return {_mm512_maskz_srli_epi64(0xFF, a.Bits, static_cast<unsigned>(n))};
}
[[CELLARION_AVX512]] inline unsigned Differs(TAvx512Bits a, TAvx512Bits b) {
  return _mm512_cmpneq_epi32_mask(a.Bits, b.Bits);
}

// The truth table of vpternlog's operands a, b, c, one bit for each of their eight combinations.
constexpr int kA = 0xF0;
constexpr int kB = 0xCC;
constexpr int kC = 0xAA;

template <int Table>
[[CELLARION_AVX512]] inline TAvx512Bits Ternary(TAvx512Bits a, TAvx512Bits b, TAvx512Bits c) {
  return {_mm512_ternarylogic_epi64(a.Bits, b.Bits, c.Bits, Table)};
}
[[CELLARION_AVX512]] inline TAvx512Bits Xor3(TAvx512Bits a, TAvx512Bits b, TAvx512Bits c) {
  return Ternary<kA ^ kB ^ kC>(a, b, c);
}
[[CELLARION_AVX512]] inline TAvx512Bits Majority(TAvx512Bits a, TAvx512Bits b, TAvx512Bits c) {
  return Ternary<(kA & kB) | (kA & kC) | (kB & kC)>(a, b, c);
}
[[CELLARION_AVX512]] inline TAvx512Bits XorAndNot(TAvx512Bits a, TAvx512Bits b, TAvx512Bits c) {
  return Ternary<(kA ^ kB) & ~kC & 0xFF>(a, b, c);
}
[[CELLARION_AVX512]] inline TAvx512Bits OrAnd(TAvx512Bits a, TAvx512Bits b, TAvx512Bits c) {
  return Ternary<(kA | kB) & kC>(a, b, c);
}
[[CELLARION_AVX512]] inline TAvx512Bits Select(TAvx512Bits mask, TAvx512Bits a, TAvx512Bits b) {
  return Ternary<(kA & kB) | (~kA & kC & 0xFF)>(mask, a, b);
}

#endif

// The functions of three inputs that the adder and the shifts are built from, bit by bit, in
// plain operations; a bits type with an instruction for them (AVX-512) has its own.
template <typename V>
[[gnu::always_inline]] inline V Xor3(V a, V b, V c) {
  return a ^ b ^ c;
}
// Set where at least two of the three are.
template <typename V>
[[gnu::always_inline]] inline V Majority(V a, V b, V c) {
  return (a & b) | ((a ^ b) & c);
}
template <typename V>
[[gnu::always_inline]] inline V XorAndNot(V a, V b, V c) {
  return AndNot(a ^ b, c);
}
template <typename V>
[[gnu::always_inline]] inline V OrAnd(V a, V b, V c) {
  return (a | b) & c;
}
// a where mask is set, b elsewhere.
template <typename V>
[[gnu::always_inline]] inline V Select(V mask, V a, V b) {
  return (a & mask) | AndNot(b, mask);
}

// The step's kernels below are templates over the bits type and always inlined, so that each
// path's entry function, compiled for its instruction set, holds the whole loop.

// The cells at byte `at` of a plane row and their two neighbours in the row:
//   west[b] = row[b] >> 1 | row[b - 1] << 7      (each cell's left neighbour)
//   east[b] = row[b] << 1 | row[b + 1] >> 7      (each cell's right neighbour)
// The masks keep each shifted bit in its own byte and take the bit that crosses a byte edge from
// the neighbouring byte, loaded one byte off. So the bytes keep plane order, most significant
// bit leftmost, however wide V is and whatever the machine's byte order.
template <typename V>
struct TNeighbours {
  V West;
  V Here;
  V East;
};

template <typename V>
[[gnu::always_inline]] inline V WestAt(const std::uint8_t* row, std::size_t at, V here) {
  return Select(V::Repeat(0x7F), ShiftRight(here, 1), ShiftLeft(V::Load(row + at - 1), 7));
}
template <typename V>
[[gnu::always_inline]] inline V EastAt(const std::uint8_t* row, std::size_t at, V here) {
  return Select(V::Repeat(0xFE), ShiftLeft(here, 1), ShiftRight(V::Load(row + at + 1), 7));
}
template <typename V>
[[gnu::always_inline]] inline TNeighbours<V> NeighboursAt(const std::uint8_t* row, std::size_t at) {
  const V here = V::Load(row + at);
  return {WestAt(row, at, here), here, EastAt(row, at, here)};
}

// One row of each plane, as the step settles it.
struct TSettleRow {
  const std::uint8_t* Cells;
  std::uint8_t* Shadow;
  std::uint8_t* East;
  std::uint8_t* West;
};

// Copies bytes b .. b + V::Bytes - 1 of a row of Cells to ShadowCells and, where Shift, writes
// the same bytes of the shifted planes from them.
template <bool Shift, typename V>
[[gnu::always_inline]] inline void SettleBlock(const TSettleRow& row, int b) {
  const V here = V::Load(row.Cells + b);
  here.Store(row.Shadow + b);
  if constexpr (Shift) {
    WestAt(row.Cells, b, here).Store(row.West + b);
    EastAt(row.Cells, b, here).Store(row.East + b);
  }
}

// Settles bytes begin .. end - 1 of a row with blocks of the widest of V, Narrower... that the
// span fills, the last block ending at end and overlapping the one before: settling a byte twice
// writes the same values. The caller keeps 1 <= begin, end <= Stride - 1 and end - begin >= 4,
// the narrowest block.
template <bool Shift, typename V, typename... Narrower>
[[gnu::always_inline]] inline void SettleBytes(const TSettleRow& row, int begin, int end) {
  if constexpr (sizeof...(Narrower) > 0) {
    if (end - begin < V::Bytes) {
      SettleBytes<Shift, Narrower...>(row, begin, end);
      return;
    }
  }
  const int last = end - V::Bytes;
  for (int b = begin;; b += V::Bytes) {
    b = std::min(b, last);
    SettleBlock<Shift, V>(row, b);
    if (b == last) {
      return;
    }
  }
}

// Brings the shifted planes of words first .. last of a row of `stride` bytes up to date. Those
// words move bits into the byte before them (EastCells) and the byte after them (WestCells), so
// the bytes refreshed reach one beyond each end, at least four bytes after the clamping to the
// row. The bytes are copied to ShadowCells as well, which changes nothing where Cells and
// ShadowCells agree.
template <typename... V>
[[gnu::always_inline]] inline void RefreshWords(const TSettleRow& row, int first, int last,
                                                int stride) {
  const int begin = std::max(4 * first - 1, 1);
  const int end = std::min(4 * last + 4, stride - 2) + 1;
  SettleBytes<true, V...>(row, begin, end);
}

// How a path reads the neighbours of the cells at byte offset `at` of ShadowCells, in whatever
// row. TShiftedRows loads them from the shifted planes; TCellRows shifts them out of ShadowCells
// as it goes, which costs more operations and less memory, and leaves the shifted planes free to
// lag within the Changed ranges. Each holds its own copy of the plane pointers, which the stores
// into Cells cannot change, so that they stay in registers.
struct TShiftedRows {
  const std::uint8_t* Cells;
  const std::uint8_t* East;
  const std::uint8_t* West;

  template <typename V>
  [[gnu::always_inline]] TNeighbours<V> At(std::size_t at) const {
    return {V::Load(West + at), V::Load(Cells + at), V::Load(East + at)};
  }
  void Prefetch(std::size_t at) const {
    __builtin_prefetch(Cells + at);
    __builtin_prefetch(East + at);
    __builtin_prefetch(West + at);
  }
  static TShiftedRows Of(const TLifeGame& game) {
    return {game.ShadowCells, game.EastCells, game.WestCells};
  }
};

struct TCellRows {
  const std::uint8_t* Cells;

  template <typename V>
  [[gnu::always_inline]] TNeighbours<V> At(std::size_t at) const {
    return NeighboursAt<V>(Cells, at);
  }
  void Prefetch(std::size_t at) const { __builtin_prefetch(Cells + at); }
  static TCellRows Of(const TLifeGame& game) { return {game.ShadowCells}; }
};

// The number of live cells among three, as its low and its high bit.
template <typename V>
struct TCount {
  V Low;
  V High;
};

template <typename V>
[[gnu::always_inline]] inline TCount<V> CountThree(const TNeighbours<V>& n) {
  return {Xor3(n.West, n.Here, n.East), Majority(n.West, n.Here, n.East)};
}

// The next state of cells, from the counts of the three cells above and the three below each
// and from the cells and their neighbours beside them. The adder is bit-sliced: every bit
// position counts its own cell's eight live neighbours, which the shifts bring to the cell's own
// bit position. A full adder sums the three low bits into `ones` and a carry. The count is then
// ones + 2 k for the number k of the three high bits and the carry that are set, and the rule
// needs only to know whether k is 1: the count is then 2 or 3, and the cell lives where it is 3
// (ones) or where it is 2 and the cell is live. Of the four, k is 1 where the parity of the first
// three differs from the carry and no two of the first three are set.
template <typename V>
[[gnu::always_inline]] inline V NextCells(const TCount<V>& above, const TCount<V>& below,
                                          const TNeighbours<V>& cells) {
  const V sideLow = cells.West ^ cells.East;
  const V sideHigh = cells.West & cells.East;
  const V ones = Xor3(above.Low, below.Low, sideLow);
  const V onesCarry = Majority(above.Low, below.Low, sideLow);
  const V oddHigh = Xor3(above.High, below.High, sideHigh);
  const V manyHigh = Majority(above.High, below.High, sideHigh);
  return OrAnd(ones, cells.Here, XorAndNot(oddHigh, onesCarry, manyHigh));
}

// Activity blocks: bit b of a row's block mask stands for the field words 8b + 1 .. 8b + 8, 256
// cells, so a row of 4096 cells has 16 blocks.
constexpr int kBlockWords = 8;
using TBlocks = std::uint16_t;

// Bit k set where byte k of x is not zero.
inline unsigned NonZeroBytes(std::uint64_t x) {
  x |= x >> 4;
  x |= x >> 2;
  x |= x >> 1;
  // The low bit of byte k moves to bit 56 + k; no two of the partial products share a bit.
  return static_cast<unsigned>(((x & 0x0101010101010101u) * 0x0102040810204080u) >> 56);
}

// The field words of one row that its evaluation changed, bit w - 1 for word w (a row has at most
// 128). Each evaluated block adds the lanes in which its new words differ from the old ones, which
// it has in registers, so the row's changes are known without reading its new words back.
class TChangedWords {
 public:
  TChangedWords() = default;
  // Adds the lanes of a block of at most 16 words whose lane 0 is word `first`.
  void Add(unsigned lanes, int first) {
    const unsigned at = static_cast<unsigned>(first - 1);
    const std::uint64_t bits = lanes;
    if (at < 64) {
      Bits[0] |= bits << at;
      if (at > 48) {
        Bits[1] |= bits >> (64 - at);
      }
    } else {
      Bits[1] |= bits << (at - 64);
    }
  }
  bool Any() const { return (Bits[0] | Bits[1]) != 0; }
  // The first and the last changed word; the row has one.
  TRowRange Words() const {
    const int first = Bits[0] != 0 ? std::countr_zero(Bits[0]) : 64 + std::countr_zero(Bits[1]);
    const int last = Bits[1] != 0 ? 64 + std::bit_width(Bits[1]) : std::bit_width(Bits[0]);
    return {first + 1, last};
  }
  // The blocks that hold a changed word.
  unsigned Blocks() const { return Blocks(Bits[0], Bits[1]); }
  // The blocks that hold a changed word or a field word beside one, of the field words
  // 1 .. fieldWords.
  unsigned Around(int fieldWords) const {
    std::uint64_t low = Bits[0] | Bits[0] << 1 | Bits[0] >> 1 | Bits[1] << 63;
    std::uint64_t high = Bits[1] | Bits[1] << 1 | Bits[1] >> 1 | Bits[0] >> 63;
    // Only the word after the last field word can have been added, and it is no field word.
    const unsigned beyond = static_cast<unsigned>(fieldWords);
    if (beyond < 64) {
      low &= ~(std::uint64_t{1} << beyond);
    } else if (beyond < 128) {
      high &= ~(std::uint64_t{1} << (beyond - 64));
    }
    return Blocks(low, high);
  }

 private:
  // Rows of up to 2048 cells have no high word.
  static unsigned Blocks(std::uint64_t low, std::uint64_t high) {
    return NonZeroBytes(low) | (high != 0 ? NonZeroBytes(high) << 8 : 0);
  }

  // Zero where the set is made as a value (TChangedWords{}), indeterminate where it is only
  // declared, so that an array of them costs nothing until it is used.
  std::uint64_t Bits[2];
};

// The blocks holding word w and the field words beside it, of the field words 1 .. fieldWords.
TBlocks BlocksAround(int w, int fieldWords) {
  const int left = std::max(w - 1, 1);
  const int right = std::min(w + 1, fieldWords);
  return static_cast<TBlocks>(1u << (left - 1) / kBlockWords | 1u << (right - 1) / kBlockWords);
}

// Takes the first run of neighbouring blocks out of `blocks`, which is not empty, and returns
// its field words.
inline TRowRange TakeBlockRun(unsigned& blocks, int fieldWords) {
  const int first = std::countr_zero(blocks);
  const int end = first + std::countr_one(blocks >> first);
  blocks &= ~0u << end;
  return {kBlockWords * first + 1, std::min(kBlockWords * end, fieldWords)};
}

// A band of rows evaluated together: `Count` rows from `Top` down, with the same blocks.
template <typename Rows>
struct TBand {
  Rows Planes;
  std::uint8_t* Next;  // Cells, which receives the new words
  std::size_t Stride;
  std::int32_t Top;
  int Count;
};

// Evaluates the words j .. j + V::Words - 1 of the band's rows, stores the new words in Cells and
// adds to changed[r] the lanes of row Top + r that differ from ShadowCells. Going down the
// column, each row's neighbours and the count of its three cells are found once and serve the
// row itself and the rows above and below it.
template <typename V, typename Rows>
[[gnu::always_inline]] inline void EvaluateColumn(const TBand<Rows>& band, int j,
                                                  TChangedWords* changed) {
  const Rows rows = band.Planes;
  std::uint8_t* const next = band.Next;
  const std::size_t stride = band.Stride;
  std::size_t at = static_cast<std::size_t>(band.Top) * stride + 4 * static_cast<std::size_t>(j);
  // The loop keeps its values in plain variables, not in the structs, which the compiler would
  // otherwise keep on the stack.
  const TCount<V> top = CountThree(rows.template At<V>(at - stride));
  V aboveLow = top.Low;
  V aboveHigh = top.High;
  const TNeighbours<V> first = rows.template At<V>(at);
  V west = first.West;
  V here = first.Here;
  V east = first.East;
  // The count of row Top, which only a second row needs.
  const TCount<V> second = band.Count > 1 ? CountThree(first) : top;
  V hereLow = second.Low;
  V hereHigh = second.High;
  for (int r = 0; r < band.Count; ++r, at += stride) {
    // A column goes down the rows across cache lines, which the processor's own prefetching does
    // not foresee: the line that the next column reads beyond this one's is fetched now.
    rows.Prefetch(at + stride + 2 * V::Bytes);
    __builtin_prefetch(next + at + 2 * V::Bytes - 1, 1);
    const TNeighbours<V> below = rows.template At<V>(at + stride);
    const TCount<V> belowCount = CountThree(below);
    const V v = NextCells({aboveLow, aboveHigh}, belowCount, {west, here, east});
    v.Store(next + at);
    changed[r].Add(Differs(v, here), j);
    aboveLow = hereLow;
    aboveHigh = hereHigh;
    hereLow = belowCount.Low;
    hereHigh = belowCount.High;
    west = below.West;
    here = below.Here;
    east = below.East;
  }
}

// Evaluates the words in `words` of the band's rows, stores the new ones in Cells and adds to
// `changed` those that differ from ShadowCells. The words are covered by columns of the widest of
// V, Narrower... that fits in the field words 1 .. fieldWords and is needed for the range, the
// last column ending at the end of the range and overlapping the one before, which only stores
// the same new words again. Every word is stored, changed or not: an unchanged word rewrites the
// value Cells already holds (it equals ShadowCells until the step stores it), and the store costs
// less than a branch on change that a busy field cannot predict.
template <typename Rows, typename V, typename... Narrower>
[[gnu::always_inline]] inline void EvaluateWords(const TBand<Rows>& band, TRowRange words,
                                                 int fieldWords, TChangedWords* changed) {
  if constexpr (sizeof...(Narrower) > 0) {
    constexpr int next = std::max({Narrower::Words...});
    if (fieldWords < V::Words || words.Last - words.First + 1 <= next) {
      EvaluateWords<Rows, Narrower...>(band, words, fieldWords, changed);
      return;
    }
  }
  const int last = words.Last + 1 - V::Words;
  for (int j = words.First;; j += V::Words) {
    j = std::min(j, last);
    EvaluateColumn<V>(band, j, changed);
    if (j == last) {
      return;
    }
  }
}

// A path of the step: how it reads each cell's neighbours (Rows) and the blocks it handles,
// widest first. A path that reads the shifted planes keeps them up to date as it settles each
// changed row; one that shifts the cells itself leaves them to lag within the Changed ranges, as
// they may, and brings up to date only what falls outside the new ranges.
template <typename RowsOfPath, typename... V>
struct TPath {
  using Rows = RowsOfPath;
  static constexpr bool ReadsShiftedPlanes = std::is_same_v<Rows, TShiftedRows>;
  // The planes an evaluation reads and writes.
  static constexpr int kPlanes = ReadsShiftedPlanes ? 4 : 2;

  [[gnu::always_inline]] static void Evaluate(const TBand<Rows>& band, TRowRange words,
                                              int fieldWords, TChangedWords* changed) {
    EvaluateWords<Rows, V...>(band, words, fieldWords, changed);
  }
  [[gnu::always_inline]] static void Refresh(const TSettleRow& row, TRowRange words, int stride) {
    RefreshWords<V...>(row, words.First, words.Last, stride);
  }
  // Copies changed words of a row from Cells to ShadowCells.
  [[gnu::always_inline]] static void Settle(const TSettleRow& row, TRowRange words, int stride) {
    if constexpr (ReadsShiftedPlanes) {
      Refresh(row, words, stride);
    } else {
      SettleBytes<false, V...>(row, 4 * words.First, 4 * words.Last + 4);
    }
  }
};

using TScalarPath = TPath<TShiftedRows, TDoubleWord, TWord>;
#if defined(__x86_64__) || defined(__i386__)
using TSse2Path = TPath<TShiftedRows, TSse2Bits, TWord>;
using TAvx2Path = TPath<TShiftedRows, TAvx2Bits, TSse2Bits, TWord>;
using TAvx512Path = TPath<TCellRows, TAvx512Bits, TAvx2Bits, TSse2Bits, TWord>;
#endif

TSettleRow SettleRowOf(const TLifeGame& game, std::int32_t y) {
  const std::size_t row = static_cast<std::size_t>(y) * game.Stride;
  return {game.Cells + row, game.ShadowCells + row, game.EastCells + row, game.WestCells + row};
}

// The parts of a row's old Changed range `before` outside its new one `now`, where shifted planes
// that lagged within `before` must be brought up to date; returns how many (0 to 2) it wrote.
inline int Outside(TRowRange before, TRowRange now, TRowRange parts[2]) {
  if (before.Last < before.First) {
    return 0;
  }
  if (now.Last < now.First) {
    parts[0] = before;
    return 1;
  }
  int count = 0;
  if (before.First < now.First) {
    parts[count++] = {before.First, std::min(before.Last, now.First - 1)};
  }
  if (before.Last > now.Last) {
    parts[count++] = {std::max(before.First, now.Last + 1), before.Last};
  }
  return count;
}

// Row summaries: bit y % 32 of word y / 32 stands for row y.
constexpr int kRowsPerWord = 32;

std::size_t SummaryWords(std::int32_t height) {
  return (static_cast<std::size_t>(height) + kRowsPerWord - 1) / kRowsPerWord;
}

// Rows are never negative: as unsigned, the division is a shift.
void MarkRow(std::uint32_t* rows, std::int32_t y) {
  const auto row = static_cast<std::uint32_t>(y);
  rows[row / kRowsPerWord] |= std::uint32_t{1} << (row % kRowsPerWord);
}

// The bits of word k for the rows first .. last.
std::uint32_t RowsBetween(std::size_t k, std::int32_t first, std::int32_t last) {
  const std::int64_t base = static_cast<std::int64_t>(k) * kRowsPerWord;
  const std::int64_t low = std::max<std::int64_t>(first - base, 0);
  const std::int64_t high = std::min<std::int64_t>(last - base, kRowsPerWord - 1);
  if (high < low) {
    return 0;
  }
  return (~std::uint32_t{0} >> (kRowsPerWord - 1 - (high - low))) << low;
}

// The bits of word k for the rows 1 .. height - 2 that are in `rows` or next to a row in it. Only
// the first word and the last one can hold bits for other rows.
std::uint32_t RowsNear(const std::uint32_t* rows, std::size_t k, std::size_t words,
                       std::int32_t height) {
  const std::uint32_t above = k > 0 ? rows[k - 1] >> (kRowsPerWord - 1) : 0;
  const std::uint32_t below = k + 1 < words ? rows[k + 1] << (kRowsPerWord - 1) : 0;
  const std::uint32_t near = rows[k] | rows[k] << 1 | rows[k] >> 1 | above | below;
  if (k == 0 || k + 1 == words) {
    return near & RowsBetween(k, 1, height - 2);
  }
  return near;
}

// Of the words from .. to - 1 of two summaries, the words from one before the first to one after
// the last that has a bit set in either, as begin .. end - 1 within 0 .. words - 1; begin = end
// = 0 when none has one.
std::pair<std::size_t, std::size_t> MarkedWords(const std::uint32_t* a, const std::uint32_t* b,
                                                std::size_t from, std::size_t to,
                                                std::size_t words) {
  std::size_t begin = from;
  while (begin < to && (a[begin] | b[begin]) == 0) {
    ++begin;
  }
  if (begin == to) {
    return {0, 0};
  }
  std::size_t end = to;
  while ((a[end - 1] | b[end - 1]) == 0) {
    --end;
  }
  return {begin > 0 ? begin - 1 : 0, std::min(end + 1, words)};
}

// Calls visit(y) for the row of every bit set in `bits`, word k of a summary, in ascending order.
template <typename Visit>
void ForEachRow(std::uint32_t bits, std::size_t k, Visit visit) {
  for (; bits != 0; bits &= bits - 1) {
    visit(static_cast<std::int32_t>(k * kRowsPerWord) + std::countr_zero(bits));
  }
}

// Spread's rule for one row: the union of the source ranges in the row and the rows above and
// below, one word wider on each side, clamped to the field words 1 .. limit - 2.
// The ranges are copied as values first: the minimum of three references compiles to branches,
// which a busy field cannot predict, the minimum of three values to conditional moves.
inline TRowRange SpreadRow(const TRowRange* from, std::int32_t i, std::int32_t limit) {
  const TRowRange above = from[i - 1];
  const TRowRange here = from[i];
  const TRowRange below = from[i + 1];
  const std::int32_t first = std::min({above.First, here.First, below.First});
  const std::int32_t last = std::max({above.Last, here.Last, below.Last});
  return {std::max(first - 1, 1), std::min(last + 1, limit - 2)};
}

}  // namespace

// The evaluation phase of a step on one path, compiled into that path's entry function. It reads
// only ShadowCells and writes only Cells, so the words of a step can be evaluated in any order.
// Row i evaluates the activity blocks of rows i - 1 .. i + 1, which hold every word that can
// change, and then replaces its Changed range and blocks by those of its own changes. Every row
// with a Changed range has blocks, so it is visited. Neighbouring rows with the same blocks are
// evaluated as one band, a column at a time, so that each row is read once for the three rows it
// serves. The rows go in ascending order, and a changed row is settled once the row below it has
// been evaluated, the last one to read it, while its words are in the cache.
struct TLifeStep {
  // A row that the step has changed and not yet copied to ShadowCells: its changed blocks and its
  // Changed range before the step.
  struct TUnsettledRow {
    std::int32_t Row;
    unsigned Blocks;
    TRowRange Before;
  };
  struct TProgress {
    TUnsettledRow Pending = {-1, 0, {}};  // the last changed row
    std::int32_t Previous = -1;           // the last row evaluated, and the blocks it had before
    TBlocks PreviousBlocks = 0;
  };
  // A band lies within the rows of one summary word, and its rows of the planes it reads and
  // writes fill at most half of a first-level cache of 32 KiB, so that each of its columns finds
  // there the lines that the column before brought in.
  static constexpr int kBandRows = kRowsPerWord;
  static constexpr int kBandBytes = 16 * 1024;

  template <typename Path>
  [[gnu::always_inline]] static void Evaluate(TLifeGame& game, std::size_t begin, std::size_t end) {
    TProgress progress;
    for (std::size_t k = begin; k < end; ++k) {
      for (std::uint32_t rows = game.CandidateRows[k]; rows != 0;) {
        const int first = std::countr_zero(rows);
        const int count = std::countr_one(rows >> first);
        rows = first + count < kRowsPerWord ? rows & ~0u << (first + count) : 0;
        const auto top = static_cast<std::int32_t>(k * kRowsPerWord) + first;
        EvaluateRun<Path>(game, top, count, progress);
      }
    }
    if (progress.Pending.Row >= 0) {
      Settle<Path>(game, progress.Pending);
    }
  }

  // The neighbouring candidate rows top .. top + count - 1, cut into bands of rows with the same
  // blocks. The blocks are all taken before any row of the run replaces its own.
  template <typename Path>
  [[gnu::always_inline]] static void EvaluateRun(TLifeGame& game, std::int32_t top, int count,
                                                 TProgress& progress) {
    TBlocks blocks[kBandRows];
    TBlocks above =
        progress.Previous == top - 1 ? progress.PreviousBlocks : game.ActiveBlocks[top - 1];
    for (int r = 0; r < count; ++r) {
      const TBlocks here = game.ActiveBlocks[top + r];
      blocks[r] = above | here | game.ActiveBlocks[top + r + 1];
      above = here;
    }
    progress.Previous = top + count - 1;
    progress.PreviousBlocks = above;
    const int most = std::clamp(kBandBytes / (Path::kPlanes * game.Stride), 1, kBandRows);
    for (int r = 0, n = 1; r < count; r += n) {
      for (n = 1; r + n < count && n < most && blocks[r + n] == blocks[r]; ++n) {
      }
      if (blocks[r] != 0) {
        EvaluateBand<Path>(game, top + r, n, blocks[r], progress);
      }
    }
  }

  template <typename Path>
  [[gnu::always_inline]] static void EvaluateBand(TLifeGame& game, std::int32_t top, int count,
                                                  unsigned blocks, TProgress& progress) {
    const int fieldWords = game.WordsPerRow - 2;
    const TBand<typename Path::Rows> band = {Path::Rows::Of(game), game.Cells,
                                             static_cast<std::size_t>(game.Stride), top, count};
    TChangedWords changed[kBandRows];
    std::fill_n(changed, count, TChangedWords{});
    do {
      Path::Evaluate(band, TakeBlockRun(blocks, fieldWords), fieldWords, changed);
    } while (blocks != 0);
    if (progress.Pending.Row >= 0) {
      Settle<Path>(game, std::exchange(progress.Pending, {-1, 0, {}}));
    }
    for (int r = 0; r < count; ++r) {
      RecordRow<Path>(game, top + r, changed[r], r + 1 < count, progress);
    }
  }

  // Replaces row y's Changed range and blocks by those of its changes, and settles the row now if
  // the row below it has been evaluated, or else leaves it pending.
  template <typename Path>
  [[gnu::always_inline]] static void RecordRow(TLifeGame& game, std::int32_t y,
                                               const TChangedWords& changed, bool belowDone,
                                               TProgress& progress) {
    const TRowRange before = std::exchange(game.Changed.Ranges[y], {game.WordsPerRow - 1, -1});
    if (!changed.Any()) {
      game.ActiveBlocks[y] = 0;
      RefreshOutside<Path>(game, y, before);
      return;
    }
    game.Changed.Ranges[y] = changed.Words();
    MarkRow(game.ChangedRows, y);
    game.ActiveBlocks[y] = static_cast<TBlocks>(changed.Around(game.WordsPerRow - 2));
    const TUnsettledRow row = {y, changed.Blocks(), before};
    if (belowDone) {
      Settle<Path>(game, row);
    } else {
      progress.Pending = row;
    }
  }

  // Copies the changed words of a row to ShadowCells, a run of changed blocks at a time, cut to
  // the row's Changed range.
  template <typename Path>
  [[gnu::always_inline]] static void Settle(TLifeGame& game, const TUnsettledRow& row) {
    const TSettleRow planes = SettleRowOf(game, row.Row);
    const TRowRange now = game.Changed.Ranges[row.Row];
    unsigned blocks = row.Blocks;
    do {
      const TRowRange run = TakeBlockRun(blocks, game.WordsPerRow - 2);
      Path::Settle(planes, {std::max(run.First, now.First), std::min(run.Last, now.Last)},
                   game.Stride);
    } while (blocks != 0);
    if constexpr (!Path::ReadsShiftedPlanes) {
      RefreshOutside<Path>(game, row.Row, row.Before);
      MarkRow(game.StaleRows, row.Row);
    }
  }

  // On a path that lets the shifted planes lag within a row's Changed range, brings up to date
  // what may lag in its old range `before` and is not in its new one.
  template <typename Path>
  [[gnu::always_inline]] static void RefreshOutside(const TLifeGame& game, std::int32_t y,
                                                    TRowRange before) {
    if constexpr (!Path::ReadsShiftedPlanes) {
      TRowRange parts[2];
      const int count = Outside(before, game.Changed.Ranges[y], parts);
      for (int k = 0; k < count; ++k) {
        Path::Refresh(SettleRowOf(game, y), parts[k], game.Stride);
      }
    }
  }
};
namespace {

// Each path's entry points: the kernels above compiled for one instruction set.
struct TStepKernel {
  bool ReadsShiftedPlanes;
  void (*RefreshWords)(const TLifeGame& game, std::int32_t y, TRowRange words);
  void (*Evaluate)(TLifeGame& game, std::size_t begin, std::size_t end);
};

void RefreshWordsScalar(const TLifeGame& game, std::int32_t y, TRowRange words) {
  TScalarPath::Refresh(SettleRowOf(game, y), words, game.Stride);
}
void EvaluateScalar(TLifeGame& game, std::size_t begin, std::size_t end) {
  TLifeStep::Evaluate<TScalarPath>(game, begin, end);
}

constexpr TStepKernel kScalarKernel = {TScalarPath::ReadsShiftedPlanes, &RefreshWordsScalar,
                                       &EvaluateScalar};

#if defined(__x86_64__) || defined(__i386__)

[[gnu::target("sse2")]] void RefreshWordsSse2(const TLifeGame& game, std::int32_t y,
                                              TRowRange words) {
  TSse2Path::Refresh(SettleRowOf(game, y), words, game.Stride);
}
[[gnu::target("sse2")]] void EvaluateSse2(TLifeGame& game, std::size_t begin, std::size_t end) {
  TLifeStep::Evaluate<TSse2Path>(game, begin, end);
}
[[gnu::target("avx2")]] void RefreshWordsAvx2(const TLifeGame& game, std::int32_t y,
                                              TRowRange words) {
  TAvx2Path::Refresh(SettleRowOf(game, y), words, game.Stride);
}
[[CELLARION_AVX2_ENTRY]] void EvaluateAvx2(TLifeGame& game, std::size_t begin, std::size_t end) {
  TLifeStep::Evaluate<TAvx2Path>(game, begin, end);
}
[[CELLARION_AVX512]] void RefreshWordsAvx512(const TLifeGame& game, std::int32_t y,
                                             TRowRange words) {
  TAvx512Path::Refresh(SettleRowOf(game, y), words, game.Stride);
}
[[CELLARION_AVX512_ENTRY]] void EvaluateAvx512(TLifeGame& game, std::size_t begin,
                                               std::size_t end) {
  TLifeStep::Evaluate<TAvx512Path>(game, begin, end);
}

constexpr TStepKernel kSse2Kernel = {TSse2Path::ReadsShiftedPlanes, &RefreshWordsSse2,
                                     &EvaluateSse2};
constexpr TStepKernel kAvx2Kernel = {TAvx2Path::ReadsShiftedPlanes, &RefreshWordsAvx2,
                                     &EvaluateAvx2};
constexpr TStepKernel kAvx512Kernel = {TAvx512Path::ReadsShiftedPlanes, &RefreshWordsAvx512,
                                       &EvaluateAvx512};

#endif

const TStepKernel& KernelFor([[maybe_unused]] TStepPath path) {
#if defined(__x86_64__) || defined(__i386__)
  switch (path) {
    case TStepPath::Avx512:
      return kAvx512Kernel;
    case TStepPath::Avx2:
      return kAvx2Kernel;
    case TStepPath::Sse2:
      return kSse2Kernel;
    case TStepPath::Scalar:
      break;
  }
#endif
  return kScalarKernel;
}

#if defined(__x86_64__) || defined(__i386__)
bool BitManipulation() {
  return __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
}
#endif

TStepPath WidestPath() {
  for (TStepPath path : {TStepPath::Avx512, TStepPath::Avx2, TStepPath::Sse2}) {
    if (TLifeGame::Supports(path)) {
      return path;
    }
  }
  return TStepPath::Scalar;
}
}  // namespace

TFieldAllocator TLifeGame::Allocator = {&AllocateWithNew, &ReleaseWithDelete};

TStepPath TLifeGame::Path = WidestPath();

bool TLifeGame::Supports(TStepPath path) {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  switch (path) {
    case TStepPath::Scalar:
      return true;
    case TStepPath::Sse2:
      return __builtin_cpu_supports("sse2");
    case TStepPath::Avx2:
      return __builtin_cpu_supports("avx2") && BitManipulation();
    case TStepPath::Avx512:
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
             BitManipulation();
  }
  return false;
#else
  return path == TStepPath::Scalar;
#endif
}

TRangeSet::~TRangeSet() {
  Release();
}

void TRangeSet::Resize(std::int32_t limit, std::int32_t count) {
  Release();
  void* block = TLifeGame::Allocator.Allocate(sizeof(TRowRange) * static_cast<std::size_t>(count));
  Ranges = new (block) TRowRange[static_cast<std::size_t>(count)];
  Limit = limit;
  Count = count;
  Reset();
}

void TRangeSet::Release() {
  if (Ranges != nullptr) {
    TLifeGame::Allocator.Release(Ranges);
  }
  Ranges = nullptr;
  Limit = 0;
  Count = 0;
}

void TRangeSet::Reset() {
  for (std::int32_t i = 0; i < Count; ++i) {
    Ranges[i] = {Limit - 1, -1};
  }
}

void TRangeSet::Spread(const TRangeSet& source) {
  if (Count - 1 <= 1) {
    return;
  }
  for (std::int32_t i = 1; i < Count - 1; ++i) {
    Ranges[i] = SpreadRow(source.Ranges, i, Limit);
  }
}

TLifeGame::~TLifeGame() {
  ReleaseBuffers();
}

// Gives back the planes and the row summaries; the range sets release their own arrays.
void TLifeGame::ReleaseBuffers() {
  for (std::uint8_t** plane : {&Cells, &EastCells, &WestCells, &ShadowCells}) {
    if (*plane != nullptr) {
      Allocator.Release(*plane);
    }
    *plane = nullptr;
  }
  if (ChangedRows != nullptr) {
    Allocator.Release(ChangedRows);
  }
  ChangedRows = CandidateRows = StaleRows = nullptr;
  ActiveBlocks = nullptr;
  MarkedBegin = MarkedEnd = 0;
}

// Every row of Candidates starts with the empty range of Reset, which differs from the one that
// Spread writes, so all of rows 1 .. Height - 2 are marked for the first step to rewrite. The
// three summaries and the activity blocks share one allocation.
void TLifeGame::Resize(std::int32_t width, std::int32_t height) {
  ReleaseBuffers();
  Width = (width + 31) & ~31;
  Height = height;
  Stride = Width / 8 + 8;
  WordsPerRow = Width / 32 + 2;
  const std::size_t plane = static_cast<std::size_t>(Height) * Stride;
  const std::size_t words = SummaryWords(Height);
  const auto zeroed = [](std::size_t bytes) {
    return static_cast<std::uint8_t*>(std::memset(Allocator.Allocate(bytes), 0, bytes));
  };
  try {
    Cells = zeroed(plane + Stride);  // the spare row behind the last one, for painting
    EastCells = zeroed(plane);
    WestCells = zeroed(plane);
    ShadowCells = zeroed(plane);
    Changed.Resize(WordsPerRow, Height);
    Candidates.Resize(WordsPerRow, Height);
    ChangedRows = reinterpret_cast<std::uint32_t*>(
        zeroed(3 * words * sizeof(std::uint32_t) + Height * sizeof(std::uint16_t)));
  } catch (...) {
    ReleaseBuffers();
    Changed.Release();
    Candidates.Release();
    Width = Height = Stride = WordsPerRow = 0;
    throw;
  }
  CandidateRows = ChangedRows + words;
  StaleRows = CandidateRows + words;
  ActiveBlocks = reinterpret_cast<std::uint16_t*>(StaleRows + words);
  for (std::size_t k = 0; k < words; ++k) {
    CandidateRows[k] = RowsBetween(k, 1, Height - 2);
  }
  MarkedEnd = words;
}

std::int32_t TLifeGame::GetCell(std::int32_t x, std::int32_t y) const {
  const std::size_t k = static_cast<std::size_t>(y) * Stride + (x + 32) / 8;
  return (Cells[k] >> (7 - x % 8)) & 1;
}

void TLifeGame::SetCell(std::int32_t x, std::int32_t y) {
  if (GetCell(x, y) == 0) {
    ToggleCell(x, y);
  }
}

void TLifeGame::ClearCell(std::int32_t x, std::int32_t y) {
  if (GetCell(x, y) == 1) {
    ToggleCell(x, y);
  }
}

void TLifeGame::ToggleCell(std::int32_t x, std::int32_t y) {
  const std::uint8_t m = static_cast<std::uint8_t>(0x80 >> (x % 8));
  const std::size_t k = static_cast<std::size_t>(y) * Stride + (x + 32) / 8;
  Cells[k] ^= m;
  ShadowCells[k] ^= m;
  const std::int32_t w = (x + 32) / 32;
  TRowRange& changed = Changed.Ranges[y];
  changed = {std::min(changed.First, w), std::max(changed.Last, w)};
  MarkRow(ChangedRows, y);
  MarkRow(StaleRows, y);
  ActiveBlocks[y] |= BlocksAround(w, WordsPerRow - 2);
  const std::size_t summary = static_cast<std::size_t>(y / kRowsPerWord);
  MarkedBegin = MarkedBegin == MarkedEnd ? summary : std::min(MarkedBegin, summary);
  MarkedEnd = std::max(MarkedEnd, summary + 1);
}

// The phases visit only the summary words around the rows that changed or hold a candidate
// range, and every row they touch lies in them or next to them. MarkedBegin .. MarkedEnd - 1
// bounds the summary words that may hold a bit, so a still field costs next to nothing.
void TLifeGame::NextGeneration() {
  const auto [begin, end] =
      MarkedWords(ChangedRows, CandidateRows, MarkedBegin, MarkedEnd, SummaryWords(Height));
  MarkedBegin = begin;
  MarkedEnd = end;
  if (begin < end) {
    RefreshStaleRows(begin, end);
    SpreadCandidates(begin, end);
    std::fill(ChangedRows + begin, ChangedRows + end, 0);
    if (Height > 2) {
      KernelFor(Path).Evaluate(*this, begin, end);
    }
    SettleEdgeRows();
  }
  Generation = static_cast<std::int32_t>(static_cast<std::uint32_t>(Generation) + 1);
}

// A path that reads the shifted planes needs them up to date before it evaluates anything: the
// rows that edits, or a step on a path that lets them lag, have left behind are refreshed over
// their whole Changed range. Cells equals ShadowCells between operations, so the refresh copies
// nothing new.
void TLifeGame::RefreshStaleRows(std::size_t begin, std::size_t end) {
  const TStepKernel& kernel = KernelFor(Path);
  for (std::size_t k = begin; k < end; ++k) {
    if (kernel.ReadsShiftedPlanes) {
      ForEachRow(StaleRows[k], k,
                 [&](std::int32_t y) { kernel.RefreshWords(*this, y, Changed.Ranges[y]); });
    }
    StaleRows[k] = 0;
  }
}

// Candidates.Spread(Changed), writing only the rows whose range it can change: the rows next to
// a changed row get a new range, and the rows that had one get the empty range back.
void TLifeGame::SpreadCandidates(std::size_t begin, std::size_t end) {
  if (Height - 1 <= 1) {
    return;
  }
  const std::size_t words = SummaryWords(Height);
  for (std::size_t k = begin; k < end; ++k) {
    const std::uint32_t near = RowsNear(ChangedRows, k, words, Height);
    ForEachRow(near | CandidateRows[k], k, [&](std::int32_t i) {
      Candidates.Ranges[i] = SpreadRow(Changed.Ranges, i, WordsPerRow);
    });
    CandidateRows[k] = near;
  }
}

// Rows 0 and Height - 1 are never evaluated: their edits are forgotten once the shifted planes
// have caught up with them.
void TLifeGame::SettleEdgeRows() {
  const TStepKernel& kernel = KernelFor(Path);
  for (const std::int32_t y : {0, Height - 1}) {
    TRowRange parts[2];
    const TRowRange before = std::exchange(Changed.Ranges[y], {WordsPerRow - 1, -1});
    for (int k = Outside(before, Changed.Ranges[y], parts); k-- > 0;) {
      kernel.RefreshWords(*this, y, parts[k]);
    }
    ChangedRows[y / kRowsPerWord] &= ~(std::uint32_t{1} << (y % kRowsPerWord));
    ActiveBlocks[y] = 0;
  }
}
