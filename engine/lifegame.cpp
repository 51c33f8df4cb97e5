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

#endif

// The step's kernels below are templates over the bits type and always inlined, so that each
// path's entry function, compiled for its instruction set, holds the whole loop.

// Writes bytes b .. b + V::Bytes - 1 of one row of the shifted planes from row `cells` of
// ShadowCells:
//   west[b] = cells[b] >> 1 | cells[b - 1] << 7      (each cell's left neighbour)
//   east[b] = cells[b] << 1 | cells[b + 1] >> 7      (each cell's right neighbour)
// The masks keep each shifted bit in its own byte and take the bit that crosses a byte edge from
// the neighbouring byte, loaded one byte off. So the bytes keep plane order, most significant
// bit leftmost, however wide V is and whatever the machine's byte order.
template <typename V>
[[gnu::always_inline]] inline void ShiftBlock(const std::uint8_t* cells, std::uint8_t* east,
                                              std::uint8_t* west, int b) {
  const V here = V::Load(cells + b);
  const V left = V::Load(cells + b - 1);
  const V right = V::Load(cells + b + 1);
  ((ShiftRight(here, 1) & V::Repeat(0x7F)) | (ShiftLeft(left, 7) & V::Repeat(0x80)))
      .Store(west + b);
  ((ShiftLeft(here, 1) & V::Repeat(0xFE)) | (ShiftRight(right, 7) & V::Repeat(0x01)))
      .Store(east + b);
}

// Refreshes bytes begin .. end - 1 with blocks of the widest of V, Narrower... that the span
// fills, the last block ending at end and overlapping the one before: refreshing a byte twice
// writes the same value. The caller keeps 1 <= begin, end <= Stride - 1 and end - begin >= 4,
// the narrowest block.
template <typename V, typename... Narrower>
[[gnu::always_inline]] inline void ShiftRow(const std::uint8_t* cells, std::uint8_t* east,
                                            std::uint8_t* west, int begin, int end) {
  if constexpr (sizeof...(Narrower) > 0) {
    if (end - begin < V::Bytes) {
      ShiftRow<Narrower...>(cells, east, west, begin, end);
      return;
    }
  }
  const int last = end - V::Bytes;
  for (int b = begin;; b += V::Bytes) {
    b = std::min(b, last);
    ShiftBlock<V>(cells, east, west, b);
    if (b == last) {
      return;
    }
  }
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

// A full adder of three neighbour words: in every bit position, the low bit and the high bit of
// their count.
template <typename V>
struct TBitCount {
  V Low;
  V High;
};

template <typename V>
[[gnu::always_inline]] inline TBitCount<V> AddThree(V a, V b, V c) {
  const V ab = a ^ b;
  return {ab ^ c, (a & b) | (ab & c)};
}

// The next state of the cells at byte `at` of the row, whose present state is `cells`. The adder
// is bit-sliced: every bit position counts its own cell's eight live neighbours. Full adders sum
// the row above and the row below, a half adder the two neighbours in the row, and a last full
// adder the three low bits, so the count is ones + 2 * k for the number k of the four carries.
// twos, the low bit of k, is the count's bit 1 while the count is at most 3; fours, set when at
// least two carries are, marks a count of 4 or more. That is all the rule needs: live where the
// count is 3, or 2 and the cell is live.
template <typename V>
[[gnu::always_inline]] inline V NextCells(const TRowPlanes& row, std::size_t at, V cells) {
  const auto [above, aboveCarry] =
      AddThree(V::Load(row.N + at), V::Load(row.NE + at), V::Load(row.NW + at));
  const auto [below, belowCarry] =
      AddThree(V::Load(row.S + at), V::Load(row.SE + at), V::Load(row.SW + at));
  const V e = V::Load(row.E + at);
  const V w = V::Load(row.W + at);
  const V sideCarry = e & w;
  const auto [ones, onesCarry] = AddThree(above, below, e ^ w);
  const V outer = aboveCarry ^ belowCarry;
  const V inner = sideCarry ^ onesCarry;
  const V twos = outer ^ inner;
  const V fours = (aboveCarry & belowCarry) | (sideCarry & onesCarry) | (outer & inner);
  return AndNot((ones | cells) & twos, fours);
}

// The lanes of block j, words j .. j + V::Words - 1, in which the rows `next` and `cells` differ.
template <typename V>
[[gnu::always_inline]] inline unsigned BlockDiffers(const std::uint8_t* next,
                                                    const std::uint8_t* cells, int j) {
  const std::size_t at = 4 * static_cast<std::size_t>(j);
  return Differs(V::Load(next + at), V::Load(cells + at));
}

// The first and the last of the words in `words` that differ between the rows `next` and
// `cells`, or an empty range (Last < First). A block at a time from the front finds the first,
// then from the back the last; in a busy row each search ends in its first block.
template <typename V>
[[gnu::always_inline]] inline TRowRange ChangedWords(const std::uint8_t* next,
                                                     const std::uint8_t* cells, TRowRange words) {
  const int last = words.Last + 1 - V::Words;
  for (int j = words.First;; j += V::Words) {
    j = std::min(j, last);
    if (const unsigned front = BlockDiffers<V>(next, cells, j)) {
      for (int k = last;; k -= V::Words) {
        k = std::max(k, j);
        if (const unsigned back = BlockDiffers<V>(next, cells, k)) {
          return {j + std::countr_zero(front), k + static_cast<int>(std::bit_width(back)) - 1};
        }
      }
    }
    if (j == last) {
      return {words.First, words.First - 1};
    }
  }
}

// Evaluates the words in `words` of a row and returns the first to the last of them that changed
// (an empty range, Last < First, when none did). The row is covered by blocks of the widest of
// V, Narrower... that fits in its field words 1 .. fieldWords, the last block ending at the end of
// the range and overlapping the one before, which only stores the same new words again. A range
// shorter than a block is widened to one block of field words beside it: a word outside the
// candidates has no changed word around it, so its new value is the one it holds, and storing it
// changes nothing. Every word is stored, changed or not: an unchanged word rewrites the value
// Cells already holds (it equals ShadowCells until the step stores it), and the store costs less
// than a branch on change that a busy field cannot predict. The changed words are found
// afterwards, by comparing the new row with ShadowCells.
template <typename V, typename... Narrower>
[[gnu::always_inline]] inline TRowRange EvaluateRow(const TRowPlanes& planes, TRowRange words,
                                                    int fieldWords) {
  if constexpr (sizeof...(Narrower) > 0) {
    if (fieldWords < V::Words) {
      return EvaluateRow<Narrower...>(planes, words, fieldWords);
    }
  }
  if (words.Last - words.First + 1 < V::Words) {
    words.First = std::min(words.First, fieldWords + 1 - V::Words);
    words.Last = words.First + V::Words - 1;
  }
  // A copy of the pointers, which the stores into Cells cannot change, so that they stay in
  // registers.
  const TRowPlanes row = planes;
  const int last = words.Last + 1 - V::Words;
  for (int j = words.First;; j += V::Words) {
    j = std::min(j, last);
    const std::size_t at = 4 * static_cast<std::size_t>(j);
    NextCells(row, at, V::Load(row.C + at)).Store(row.Next + at);
    if (j == last) {
      return ChangedWords<V>(row.Next, row.C, words);
    }
  }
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
  void (*ShiftRow)(const std::uint8_t* cells, std::uint8_t* east, std::uint8_t* west, int begin,
                   int end);
  TRowRange (*EvaluateRow)(const TLifeGame& game, std::int32_t i, TRowRange words);
};

void ShiftRowScalar(const std::uint8_t* cells, std::uint8_t* east, std::uint8_t* west, int begin,
                    int end) {
  ShiftRow<TDoubleWord, TWord>(cells, east, west, begin, end);
}
TRowRange EvaluateRowScalar(const TLifeGame& game, std::int32_t i, TRowRange words) {
  return EvaluateRow<TWord>(PlanesAround(game, i), words, game.WordsPerRow - 2);
}

constexpr TStepKernel kScalarKernel = {&ShiftRowScalar, &EvaluateRowScalar};

#if defined(__x86_64__) || defined(__i386__)

[[gnu::target("sse2")]] void ShiftRowSse2(const std::uint8_t* cells, std::uint8_t* east,
                                          std::uint8_t* west, int begin, int end) {
  ShiftRow<TSse2Bits, TWord>(cells, east, west, begin, end);
}
[[gnu::target("sse2")]] TRowRange EvaluateRowSse2(const TLifeGame& game, std::int32_t i,
                                                  TRowRange words) {
  return EvaluateRow<TSse2Bits, TWord>(PlanesAround(game, i), words, game.WordsPerRow - 2);
}
[[gnu::target("avx2")]] void ShiftRowAvx2(const std::uint8_t* cells, std::uint8_t* east,
                                          std::uint8_t* west, int begin, int end) {
  ShiftRow<TAvx2Bits, TSse2Bits, TWord>(cells, east, west, begin, end);
}
[[gnu::target("avx2")]] TRowRange EvaluateRowAvx2(const TLifeGame& game, std::int32_t i,
                                                  TRowRange words) {
  return EvaluateRow<TAvx2Bits, TSse2Bits, TWord>(PlanesAround(game, i), words,
                                                  game.WordsPerRow - 2);
}

constexpr TStepKernel kSse2Kernel = {&ShiftRowSse2, &EvaluateRowSse2};
constexpr TStepKernel kAvx2Kernel = {&ShiftRowAvx2, &EvaluateRowAvx2};

#endif

const TStepKernel& KernelFor([[maybe_unused]] TStepPath path) {
#if defined(__x86_64__) || defined(__i386__)
  if (path == TStepPath::Avx2) {
    return kAvx2Kernel;
  }
  if (path == TStepPath::Sse2) {
    return kSse2Kernel;
  }
#endif
  return kScalarKernel;
}

TStepPath WidestPath() {
  for (TStepPath path : {TStepPath::Avx2, TStepPath::Sse2}) {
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

// The words of two summaries from one before the first to one after the last that has a bit
// set in either, as begin .. end - 1; begin = end when no word has one.
std::pair<std::size_t, std::size_t> MarkedWords(const std::uint32_t* a, const std::uint32_t* b,
                                                std::size_t words) {
  std::size_t begin = 0;
  while (begin < words && (a[begin] | b[begin]) == 0) {
    ++begin;
  }
  if (begin == words) {
    return {0, 0};
  }
  std::size_t end = words;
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
}

// Every row of Candidates starts with the empty range of Reset, which differs from the one that
// Spread writes, so all of rows 1 .. Height - 2 are marked for the first step to rewrite.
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
    ChangedRows = reinterpret_cast<std::uint32_t*>(zeroed(3 * words * sizeof(std::uint32_t)));
  } catch (...) {
    ReleaseBuffers();
    Changed.Release();
    Candidates.Release();
    Width = Height = Stride = WordsPerRow = 0;
    throw;
  }
  CandidateRows = ChangedRows + words;
  FreshRows = CandidateRows + words;
  for (std::size_t k = 0; k < words; ++k) {
    CandidateRows[k] = RowsBetween(k, 1, Height - 2);
  }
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
}

// The phases visit only the summary words around the rows that changed or hold a candidate range,
// and every row they touch lies in them or next to them; a field of still lifes costs one look
// at the summaries.
void TLifeGame::NextGeneration() {
  const auto [begin, end] = MarkedWords(ChangedRows, CandidateRows, SummaryWords(Height));
  if (begin < end) {
    RefreshShiftedPlanes(begin, end);
    SpreadCandidates(begin, end);
    ResetChanged(begin, end);
    if (Height > 2) {
      Evaluate(begin, end);
    }
  }
  Generation = static_cast<std::int32_t>(static_cast<std::uint32_t>(Generation) + 1);
}

// The rows that the last step refreshed for its own changes are up to date, unless an edit has
// touched them since; the others are refreshed here.
void TLifeGame::RefreshShiftedPlanes(std::size_t begin, std::size_t end) {
  for (std::size_t k = begin; k < end; ++k) {
    ForEachRow(ChangedRows[k] & ~FreshRows[k], k, [&](std::int32_t y) { RefreshRow(y); });
    FreshRows[k] = 0;
  }
}

// A changed word moves bits into the byte before it (EastCells) and the byte after it
// (WestCells), so the refresh covers one byte beyond each end of the changed words. A changed
// range spans at least four bytes after the clamping to the row.
void TLifeGame::RefreshRow(std::int32_t y) {
  const TRowRange changed = Changed.Ranges[y];
  const int begin = std::max(4 * changed.First - 1, 1);
  const int end = std::min(4 * changed.Last + 4, Stride - 2) + 1;
  if (end - begin >= 4) {
    const std::size_t row = static_cast<std::size_t>(y) * Stride;
    KernelFor(Path).ShiftRow(ShadowCells + row, EastCells + row, WestCells + row, begin, end);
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
// be evaluated in any order. The rows go in ascending order, and a changed row is settled once the
// row below it has been evaluated, the last one to read it, while its words are in the cache.
void TLifeGame::Evaluate(std::size_t begin, std::size_t end) {
  const TStepKernel& kernel = KernelFor(Path);
  std::int32_t pending = -1;  // the last changed row, not yet settled
  ForEachRow(CandidateRows, begin, end, [&](std::int32_t i) {
    const TRowRange words = Candidates.Ranges[i];
    if (words.Last < words.First) {
      return;
    }
    const TRowRange changed = kernel.EvaluateRow(*this, i, words);
    if (pending >= 0) {
      SettleRow(pending);
      pending = -1;
    }
    if (changed.Last >= changed.First) {
      Changed.Ranges[i] = changed;
      MarkRow(ChangedRows, i);
      pending = i;
    }
  });
  if (pending >= 0) {
    SettleRow(pending);
  }
}

// Copies the changed words of row y to ShadowCells and brings the shifted planes up to date
// around them, as the next step would have to.
void TLifeGame::SettleRow(std::int32_t y) {
  const TRowRange changed = Changed.Ranges[y];
  const std::size_t at = static_cast<std::size_t>(y) * Stride + 4 * changed.First;
  std::memcpy(ShadowCells + at, Cells + at,
              4 * static_cast<std::size_t>(changed.Last - changed.First + 1));
  RefreshRow(y);
  MarkRow(FreshRows, y);
}
