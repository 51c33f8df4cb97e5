#include "engine/lifegame.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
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

// One row of each plane, as the step settles it.
struct TSettleRow {
  const std::uint8_t* Cells;
  std::uint8_t* Shadow;
  std::uint8_t* East;
  std::uint8_t* West;
};

// Copies bytes b .. b + V::Bytes - 1 of a row of Cells to ShadowCells and writes the same bytes
// of the shifted planes from them:
//   west[b] = cells[b] >> 1 | cells[b - 1] << 7      (each cell's left neighbour)
//   east[b] = cells[b] << 1 | cells[b + 1] >> 7      (each cell's right neighbour)
// The masks keep each shifted bit in its own byte and take the bit that crosses a byte edge from
// the neighbouring byte, loaded one byte off. So the bytes keep plane order, most significant
// bit leftmost, however wide V is and whatever the machine's byte order.
template <typename V>
[[gnu::always_inline]] inline void SettleBlock(const TSettleRow& row, int b) {
  const V here = V::Load(row.Cells + b);
  const V left = V::Load(row.Cells + b - 1);
  const V right = V::Load(row.Cells + b + 1);
  here.Store(row.Shadow + b);
  Select(V::Repeat(0x7F), ShiftRight(here, 1), ShiftLeft(left, 7)).Store(row.West + b);
  Select(V::Repeat(0xFE), ShiftLeft(here, 1), ShiftRight(right, 7)).Store(row.East + b);
}

// Settles bytes begin .. end - 1 of a row with blocks of the widest of V, Narrower... that the
// span fills, the last block ending at end and overlapping the one before: settling a byte twice
// writes the same values. The caller keeps 1 <= begin, end <= Stride - 1 and end - begin >= 4,
// the narrowest block.
template <typename V, typename... Narrower>
[[gnu::always_inline]] inline void SettleBytes(const TSettleRow& row, int begin, int end) {
  if constexpr (sizeof...(Narrower) > 0) {
    if (end - begin < V::Bytes) {
      SettleBytes<Narrower...>(row, begin, end);
      return;
    }
  }
  const int last = end - V::Bytes;
  for (int b = begin;; b += V::Bytes) {
    b = std::min(b, last);
    SettleBlock<V>(row, b);
    if (b == last) {
      return;
    }
  }
}

// Settles words first .. last of a row of `stride` bytes. Those words move bits into the byte
// before them (EastCells) and the byte after them (WestCells), so the bytes settled reach one
// beyond each end, at least four bytes after the clamping to the row. Settling a byte that did
// not change, as the step does when it settles whole blocks and those two bytes, copies the
// value ShadowCells already holds.
template <typename... V>
[[gnu::always_inline]] inline void SettleWords(const TSettleRow& row, int first, int last,
                                               int stride) {
  const int begin = std::max(4 * first - 1, 1);
  const int end = std::min(4 * last + 4, stride - 2) + 1;
  SettleBytes<V...>(row, begin, end);
}

// The rows of the planes around one row being evaluated: the nine neighbourhood rows of
// ShadowCells, EastCells and WestCells (N, C, S above, at and below the row), and the row of
// Cells that receives the new words.
struct TRowPlanes {
  const std::uint8_t* N;
  const std::uint8_t* C;
  const std::uint8_t* S;
  const std::uint8_t* NE;
  const std::uint8_t* E;
  const std::uint8_t* SE;
  const std::uint8_t* NW;
  const std::uint8_t* W;
  const std::uint8_t* SW;
  std::uint8_t* Next;
};

// The next state of the cells at byte `at` of the row, whose present state is `cells`. The adder
// is bit-sliced: every bit position counts its own cell's eight live neighbours. Full adders give
// the low and the high bit of the three cells above, of the three below, and of the two beside;
// a last full adder sums the three low bits into `ones` and a carry. The count is then ones + 2 k
// for the number k of the four high bits and carries that are set, and the rule needs only to
// know whether k is 1: the count is then 2 or 3, and the cell lives where it is 3 (ones) or
// where it is 2 and the cell is live. Of the four, k is 1 where the parity of the first three
// differs from the carry and no two of the first three are set.
template <typename V>
[[gnu::always_inline]] inline V NextCells(const TRowPlanes& row, std::size_t at, V cells) {
  const V n = V::Load(row.N + at);
  const V ne = V::Load(row.NE + at);
  const V nw = V::Load(row.NW + at);
  const V s = V::Load(row.S + at);
  const V se = V::Load(row.SE + at);
  const V sw = V::Load(row.SW + at);
  const V e = V::Load(row.E + at);
  const V w = V::Load(row.W + at);
  const V aboveLow = Xor3(n, ne, nw);
  const V aboveHigh = Majority(n, ne, nw);
  const V belowLow = Xor3(s, se, sw);
  const V belowHigh = Majority(s, se, sw);
  const V sideLow = e ^ w;
  const V sideHigh = e & w;
  const V ones = Xor3(aboveLow, belowLow, sideLow);
  const V onesCarry = Majority(aboveLow, belowLow, sideLow);
  const V oddHigh = Xor3(aboveHigh, belowHigh, sideHigh);
  const V manyHigh = Majority(aboveHigh, belowHigh, sideHigh);
  return OrAnd(ones, cells, XorAndNot(oddHigh, onesCarry, manyHigh));
}

// One bit for each field word of a row, bit w - 1 standing for word w: a row of at most 4096
// cells has at most 128 of them.
struct TWordMask {
  std::uint64_t Bits[2] = {0, 0};

  // Sets the bits of `words` shifted to bit p: bit k of `words` stands for word p + k + 1.
  void Mark(int p, std::uint64_t words) {
    if (p < 64) {
      Bits[0] |= words << p;
      if (p > 0) {
        Bits[1] |= words >> (64 - p);
      }
    } else {
      Bits[1] |= words << (p - 64);
    }
  }
  bool Empty() const { return (Bits[0] | Bits[1]) == 0; }
  int First() const {
    return Bits[0] != 0 ? std::countr_zero(Bits[0]) + 1 : std::countr_zero(Bits[1]) + 65;
  }
  int Last() const {
    return Bits[1] != 0 ? 128 - std::countl_zero(Bits[1]) : 64 - std::countl_zero(Bits[0]);
  }
};

// Activity blocks: bit b of a row's block mask stands for the field words 8b + 1 .. 8b + 8, 256
// cells, so a row of 4096 cells has 16 blocks.
constexpr int kBlockWords = 8;
using TBlocks = std::uint16_t;

// A bit for every byte of x that is not zero: bit k for byte k.
inline unsigned NonZeroBytes(std::uint64_t x) {
  x |= x >> 4;
  x |= x >> 2;
  x |= x >> 1;
  x &= 0x0101010101010101u;
  return static_cast<unsigned>((x * 0x0102040810204080u) >> 56);
}

// The blocks that hold a word of `words`.
inline unsigned BlocksOf(const TWordMask& words) {
  return NonZeroBytes(words.Bits[0]) | NonZeroBytes(words.Bits[1]) << 8;
}

// The bits of x at positions 8k, gathered: bit k for bit 8k.
inline unsigned GatherBytes(std::uint64_t x) {
  return static_cast<unsigned>(((x & 0x0101010101010101u) * 0x0102040810204080u) >> 56);
}

// The blocks that hold a word of `words` or a word beside one, within the `count` blocks of the
// row: the blocks whose words the next step may change. `blocks` are those of `words`.
inline TBlocks BlocksAround(const TWordMask& words, unsigned blocks, int count) {
  const unsigned firsts = GatherBytes(words.Bits[0]) | GatherBytes(words.Bits[1]) << 8;
  const unsigned lasts = GatherBytes(words.Bits[0] >> 7) | GatherBytes(words.Bits[1] >> 7) << 8;
  return static_cast<TBlocks>((blocks | firsts >> 1 | lasts << 1) & ((1u << count) - 1));
}

// The same for the single word w.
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

// Evaluates the words in `words` of a row, stores the new ones in Cells and marks in `changed`
// those that differ from ShadowCells. The row is covered by blocks of the widest of
// V, Narrower... that fits in its field words 1 .. fieldWords and is needed for the range, the
// last block ending at the end of the range and overlapping the one before, which only stores
// the same new words again. A range shorter than a block is widened to one block of field words
// beside it: a word outside the candidates has no changed word around it, so its new value is
// the one it holds, and storing it changes nothing. Every word is stored, changed or not: an
// unchanged word rewrites the value Cells already holds (it equals ShadowCells until the step
// stores it), and the store costs less than a branch on change that a busy field cannot predict.
template <typename V, typename... Narrower>
[[gnu::always_inline]] inline void EvaluateWords(const TRowPlanes& planes, TRowRange words,
                                                 int fieldWords, TWordMask& changed) {
  if constexpr (sizeof...(Narrower) > 0) {
    constexpr int next = std::max({Narrower::Words...});
    if (fieldWords < V::Words || words.Last - words.First + 1 <= next) {
      EvaluateWords<Narrower...>(planes, words, fieldWords, changed);
      return;
    }
  }
  if (words.Last - words.First + 1 < V::Words) {
    words.First = std::min(words.First, fieldWords + 1 - V::Words);
    words.Last = words.First + V::Words - 1;
  }
  // Copies of the pointers and of the changed words, which the stores into Cells cannot change,
  // so that they stay in registers.
  const TRowPlanes row = planes;
  TWordMask found = changed;
  const int last = words.Last + 1 - V::Words;
  for (int j = words.First;; j += V::Words) {
    j = std::min(j, last);
    const std::size_t at = 4 * static_cast<std::size_t>(j);
    const V cells = V::Load(row.C + at);
    const V next = NextCells(row, at, cells);
    next.Store(row.Next + at);
    found.Mark(j - 1, Differs(next, cells));
    if (j == last) {
      changed = found;
      return;
    }
  }
}

// Evaluates the words of the blocks in `blocks`, each run of neighbouring blocks as one range,
// and returns the words that changed.
template <typename... V>
[[gnu::always_inline]] inline TWordMask EvaluateBlocks(const TRowPlanes& planes, unsigned blocks,
                                                       int fieldWords) {
  TWordMask changed;
  while (blocks != 0) {
    EvaluateWords<V...>(planes, TakeBlockRun(blocks, fieldWords), fieldWords, changed);
  }
  return changed;
}

TRowPlanes PlanesAround(const TLifeGame& game, std::int32_t i) {
  const std::size_t row = static_cast<std::size_t>(i) * game.Stride;
  const std::size_t up = row - game.Stride;
  const std::size_t down = row + game.Stride;
  return {game.ShadowCells + up, game.ShadowCells + row, game.ShadowCells + down,
          game.EastCells + up,   game.EastCells + row,   game.EastCells + down,
          game.WestCells + up,   game.WestCells + row,   game.WestCells + down,
          game.Cells + row};
}

// Each path's entry points: the kernels above compiled for one instruction set, with the block
// sizes it offers, widest first.
struct TStepKernel {
  void (*SettleWords)(const TLifeGame& game, std::int32_t y, TRowRange words);
  void (*SettleBlocks)(const TLifeGame& game, std::int32_t y, unsigned blocks);
  TWordMask (*EvaluateBlocks)(const TLifeGame& game, std::int32_t i, unsigned blocks);
};

TSettleRow SettleRowOf(const TLifeGame& game, std::int32_t y) {
  const std::size_t row = static_cast<std::size_t>(y) * game.Stride;
  return {game.Cells + row, game.ShadowCells + row, game.EastCells + row, game.WestCells + row};
}

// Settles the words of the blocks in `blocks` of row y, each run of neighbouring blocks at once.
template <typename... V>
[[gnu::always_inline]] inline void SettleBlocks(const TLifeGame& game, std::int32_t y,
                                                unsigned blocks) {
  const TSettleRow row = SettleRowOf(game, y);
  while (blocks != 0) {
    const TRowRange words = TakeBlockRun(blocks, game.WordsPerRow - 2);
    SettleWords<V...>(row, words.First, words.Last, game.Stride);
  }
}

void SettleWordsScalar(const TLifeGame& game, std::int32_t y, TRowRange words) {
  SettleWords<TDoubleWord, TWord>(SettleRowOf(game, y), words.First, words.Last, game.Stride);
}
void SettleBlocksScalar(const TLifeGame& game, std::int32_t y, unsigned blocks) {
  SettleBlocks<TDoubleWord, TWord>(game, y, blocks);
}
TWordMask EvaluateBlocksScalar(const TLifeGame& game, std::int32_t i, unsigned blocks) {
  return EvaluateBlocks<TWord>(PlanesAround(game, i), blocks, game.WordsPerRow - 2);
}

constexpr TStepKernel kScalarKernel = {&SettleWordsScalar, &SettleBlocksScalar,
                                       &EvaluateBlocksScalar};

#if defined(__x86_64__) || defined(__i386__)

[[gnu::target("sse2")]] void SettleWordsSse2(const TLifeGame& game, std::int32_t y,
                                             TRowRange words) {
  SettleWords<TSse2Bits, TWord>(SettleRowOf(game, y), words.First, words.Last, game.Stride);
}
[[gnu::target("sse2")]] void SettleBlocksSse2(const TLifeGame& game, std::int32_t y,
                                              unsigned blocks) {
  SettleBlocks<TSse2Bits, TWord>(game, y, blocks);
}
[[gnu::target("sse2")]] TWordMask EvaluateBlocksSse2(const TLifeGame& game, std::int32_t i,
                                                     unsigned blocks) {
  return EvaluateBlocks<TSse2Bits, TWord>(PlanesAround(game, i), blocks, game.WordsPerRow - 2);
}
[[gnu::target("avx2")]] void SettleWordsAvx2(const TLifeGame& game, std::int32_t y,
                                             TRowRange words) {
  SettleWords<TAvx2Bits, TSse2Bits, TWord>(SettleRowOf(game, y), words.First, words.Last,
                                           game.Stride);
}
[[gnu::target("avx2")]] void SettleBlocksAvx2(const TLifeGame& game, std::int32_t y,
                                              unsigned blocks) {
  SettleBlocks<TAvx2Bits, TSse2Bits, TWord>(game, y, blocks);
}
[[gnu::target("avx2")]] TWordMask EvaluateBlocksAvx2(const TLifeGame& game, std::int32_t i,
                                                     unsigned blocks) {
  return EvaluateBlocks<TAvx2Bits, TSse2Bits, TWord>(PlanesAround(game, i), blocks,
                                                     game.WordsPerRow - 2);
}
[[CELLARION_AVX512]] void SettleWordsAvx512(const TLifeGame& game, std::int32_t y,
                                            TRowRange words) {
  SettleWords<TAvx512Bits, TAvx2Bits, TSse2Bits, TWord>(SettleRowOf(game, y), words.First,
                                                        words.Last, game.Stride);
}
[[CELLARION_AVX512]] void SettleBlocksAvx512(const TLifeGame& game, std::int32_t y,
                                             unsigned blocks) {
  SettleBlocks<TAvx512Bits, TAvx2Bits, TSse2Bits, TWord>(game, y, blocks);
}
[[CELLARION_AVX512]] TWordMask EvaluateBlocksAvx512(const TLifeGame& game, std::int32_t i,
                                                    unsigned blocks) {
  return EvaluateBlocks<TAvx512Bits, TAvx2Bits, TSse2Bits, TWord>(PlanesAround(game, i), blocks,
                                                                  game.WordsPerRow - 2);
}

constexpr TStepKernel kSse2Kernel = {&SettleWordsSse2, &SettleBlocksSse2, &EvaluateBlocksSse2};
constexpr TStepKernel kAvx2Kernel = {&SettleWordsAvx2, &SettleBlocksAvx2, &EvaluateBlocksAvx2};
constexpr TStepKernel kAvx512Kernel = {&SettleWordsAvx512, &SettleBlocksAvx512,
                                       &EvaluateBlocksAvx512};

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

TStepPath WidestPath() {
  for (TStepPath path : {TStepPath::Avx512, TStepPath::Avx2, TStepPath::Sse2}) {
    if (TLifeGame::Supports(path)) {
      return path;
    }
  }
  return TStepPath::Scalar;
}
// Row summaries: bit y % 32 of word y / 32 stands for row y.
constexpr int kRowsPerWord = 32;

std::size_t SummaryWords(std::int32_t height) {
  return (static_cast<std::size_t>(height) + kRowsPerWord - 1) / kRowsPerWord;
}

void MarkRow(std::uint32_t* rows, std::int32_t y) {
  rows[y / kRowsPerWord] |= std::uint32_t{1} << (y % kRowsPerWord);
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

template <typename Visit>
void ForEachRow(const std::uint32_t* rows, std::size_t begin, std::size_t end, Visit visit) {
  for (std::size_t k = begin; k < end; ++k) {
    ForEachRow(rows[k], k, visit);
  }
}

// Spread's rule for one row: the union of the source ranges in the row and the rows above and
// below, one word wider on each side, clamped to the field words 1 .. limit - 2.
inline TRowRange SpreadRow(const TRowRange* from, std::int32_t i, std::int32_t limit) {
  const std::int32_t first =
      std::min(std::min(from[i - 1].First, from[i].First), from[i + 1].First);
  const std::int32_t last = std::max(std::max(from[i - 1].Last, from[i].Last), from[i + 1].Last);
  return {std::max(first - 1, 1), std::min(last + 1, limit - 2)};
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
      return __builtin_cpu_supports("avx2");
    case TStepPath::Avx512:
      return __builtin_cpu_supports("avx512f");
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
  ChangedRows = CandidateRows = FreshRows = nullptr;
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
  FreshRows = CandidateRows + words;
  ActiveBlocks = reinterpret_cast<std::uint16_t*>(FreshRows + words);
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
  FreshRows[y / kRowsPerWord] &= ~(std::uint32_t{1} << (y % kRowsPerWord));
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
    RefreshShiftedPlanes(begin, end);
    SpreadCandidates(begin, end);
    ResetChanged(begin, end);
    if (Height > 2) {
      Evaluate(begin, end);
    }
    ActiveBlocks[0] = ActiveBlocks[Height - 1] = 0;
  }
  Generation = static_cast<std::int32_t>(static_cast<std::uint32_t>(Generation) + 1);
}

// The rows that the last step settled for its own changes are up to date, unless an edit has
// touched them since; the others are refreshed here, over their whole Changed range. Cells equals
// ShadowCells between operations, so the settling copies nothing new.
void TLifeGame::RefreshShiftedPlanes(std::size_t begin, std::size_t end) {
  for (std::size_t k = begin; k < end; ++k) {
    ForEachRow(ChangedRows[k] & ~FreshRows[k], k,
               [&](std::int32_t y) { KernelFor(Path).SettleWords(*this, y, Changed.Ranges[y]); });
    FreshRows[k] = 0;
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

// Changed.Reset(), on the rows that are not empty.
void TLifeGame::ResetChanged(std::size_t begin, std::size_t end) {
  for (std::size_t k = begin; k < end; ++k) {
    ForEachRow(ChangedRows[k], k, [&](std::int32_t y) {
      Changed.Ranges[y] = {WordsPerRow - 1, -1};
    });
    ChangedRows[k] = 0;
  }
}

// Reads only ShadowCells and the shifted planes and writes only Cells, so the words of a step can
// be evaluated in any order. Row i evaluates the activity blocks of rows i - 1 .. i + 1, which
// hold every word that can change; as it goes, each row's blocks are replaced by those of its
// own changes, the old ones of the row above being kept for the row below. The rows go in
// ascending order, and a changed row is settled once the row below it has been evaluated, the
// last one to read it, while its words are in the cache.
void TLifeGame::Evaluate(std::size_t begin, std::size_t end) {
  const TStepKernel& kernel = KernelFor(Path);
  std::int32_t pending = -1;  // the last changed row, not yet settled, and its changed blocks
  unsigned pendingBlocks = 0;
  const int blockCount = (WordsPerRow - 2 + kBlockWords - 1) / kBlockWords;
  const auto settle = [&] {
    kernel.SettleBlocks(*this, pending, pendingBlocks);
    MarkRow(FreshRows, pending);
  };
  std::int32_t previous = -1;  // the last row evaluated, and the blocks it had before
  TBlocks previousBlocks = 0;
  ForEachRow(CandidateRows, begin, end, [&](std::int32_t i) {
    const TBlocks above = previous == i - 1 ? previousBlocks : ActiveBlocks[i - 1];
    const unsigned blocks = above | ActiveBlocks[i] | ActiveBlocks[i + 1];
    previous = i;
    previousBlocks = std::exchange(ActiveBlocks[i], 0);
    if (blocks == 0) {
      return;
    }
    const TWordMask changed = kernel.EvaluateBlocks(*this, i, blocks);
    if (pending >= 0) {
      settle();
      pending = -1;
    }
    if (!changed.Empty()) {
      Changed.Ranges[i] = {changed.First(), changed.Last()};
      MarkRow(ChangedRows, i);
      pending = i;
      pendingBlocks = BlocksOf(changed);
      ActiveBlocks[i] = BlocksAround(changed, pendingBlocks, blockCount);
    }
  });
  if (pending >= 0) {
    settle();
  }
}
