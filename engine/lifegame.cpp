#include "engine/lifegame.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

void* AllocateWithNew(std::size_t bytes) {
  return new std::uint8_t[bytes];
}
void ReleaseWithDelete(void* block) {
  delete[] static_cast<std::uint8_t*>(block);
}

// A step notes at most WordsPerRow - 2 words of a row, 128 for the widest field.
constexpr int kNotedWords = 512;

// Plane words are read and written in the machine's byte order: the adder works on matching bit
// positions only, so the order of the bits within a word does not matter to it.
std::uint32_t LoadWord(const std::uint8_t* p) {
  std::uint32_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

void StoreWord(std::uint8_t* p, std::uint32_t word) {
  std::memcpy(p, &word, sizeof word);
}

// Eight bytes as one number with the first byte most significant, so that the cells lie in
// column order from bit 63 down and a shift by one bit moves every cell by one column. The
// compiler turns each into one load or store and a byte swap.
std::uint64_t LoadColumns(const std::uint8_t* p) {
  return std::uint64_t{p[0]} << 56 | std::uint64_t{p[1]} << 48 | std::uint64_t{p[2]} << 40 |
         std::uint64_t{p[3]} << 32 | std::uint64_t{p[4]} << 24 | std::uint64_t{p[5]} << 16 |
         std::uint64_t{p[6]} << 8 | std::uint64_t{p[7]};
}

void StoreColumns(std::uint8_t* p, std::uint64_t columns) {
  p[0] = static_cast<std::uint8_t>(columns >> 56);
  p[1] = static_cast<std::uint8_t>(columns >> 48);
  p[2] = static_cast<std::uint8_t>(columns >> 40);
  p[3] = static_cast<std::uint8_t>(columns >> 32);
  p[4] = static_cast<std::uint8_t>(columns >> 24);
  p[5] = static_cast<std::uint8_t>(columns >> 16);
  p[6] = static_cast<std::uint8_t>(columns >> 8);
  p[7] = static_cast<std::uint8_t>(columns);
}

// Writes bytes begin..end - 1 of one row of the shifted planes from row `cells` of ShadowCells:
//   west[b] = cells[b] >> 1 | cells[b - 1] << 7      (each cell's left neighbour)
//   east[b] = cells[b] << 1 | cells[b + 1] >> 7      (each cell's right neighbour)
// Eight bytes at a time, then byte by byte; both give the same bytes. The caller keeps
// 1 <= begin and end <= Stride - 1, so bytes b - 1 and b + 1 lie in the row.
void ShiftRow(const std::uint8_t* cells, std::uint8_t* east, std::uint8_t* west, int begin,
              int end) {
  int b = begin;
  for (; b + 8 <= end; b += 8) {
    const std::uint64_t columns = LoadColumns(cells + b);
    StoreColumns(west + b, columns >> 1 | std::uint64_t{cells[b - 1]} << 63);
    StoreColumns(east + b, columns << 1 | cells[b + 8] >> 7);
  }
  for (; b < end; ++b) {
    west[b] = static_cast<std::uint8_t>(cells[b] >> 1 | cells[b - 1] << 7);
    east[b] = static_cast<std::uint8_t>(cells[b] << 1 | cells[b + 1] >> 7);
  }
}

// Adds one neighbour word to the counts: a half adder into ones whose carry ripples into twos.
// A carry out of twos sets fours, which then stays set: four or more neighbours always kill.
void AddNeighbour(std::uint32_t v, std::uint32_t& ones, std::uint32_t& twos, std::uint32_t& fours) {
  const std::uint32_t carry = ones & v;
  ones ^= v;
  fours |= twos & carry;
  twos ^= carry;
}

// The next state of 32 cells from the nine words around them. The adder is bit-sliced: in every
// bit position, ones, twos and fours count that cell's live neighbours. The first three go
// through a full adder, the other five through AddNeighbour. twos is exact while the count is
// at most 3, which is all the rule needs: live where the count is 3, or 2 and the cell is live.
std::uint32_t NextWord(std::uint32_t n, std::uint32_t s, std::uint32_t c, std::uint32_t ne,
                       std::uint32_t e, std::uint32_t se, std::uint32_t nw, std::uint32_t w,
                       std::uint32_t sw) {
  std::uint32_t ones = n ^ s ^ se;
  std::uint32_t twos = (n & s) | ((n ^ s) & se);
  std::uint32_t fours = 0;
  AddNeighbour(e, ones, twos, fours);
  AddNeighbour(ne, ones, twos, fours);
  AddNeighbour(sw, ones, twos, fours);
  AddNeighbour(w, ones, twos, fours);
  AddNeighbour(nw, ones, twos, fours);
  return (ones | c) & twos & ~fours;
}

}  // namespace

TFieldAllocator TLifeGame::Allocator = {&AllocateWithNew, &ReleaseWithDelete};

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
  const TRowRange* from = source.Ranges;
  for (std::int32_t i = 1; i < Count - 1; ++i) {
    const std::int32_t first = std::min({from[i - 1].First, from[i].First, from[i + 1].First});
    const std::int32_t last = std::max({from[i - 1].Last, from[i].Last, from[i + 1].Last});
    Ranges[i] = {std::max(first - 1, 1), std::min(last + 1, Limit - 2)};
  }
}

TLifeGame::~TLifeGame() {
  ReleasePlanes();
}

void TLifeGame::ReleasePlanes() {
  for (std::uint8_t** plane : {&Cells, &EastCells, &WestCells, &ShadowCells}) {
    if (*plane != nullptr) {
      Allocator.Release(*plane);
    }
    *plane = nullptr;
  }
}

void TLifeGame::Resize(std::int32_t width, std::int32_t height) {
  ReleasePlanes();
  Width = (width + 31) & ~31;
  Height = height;
  Stride = Width / 8 + 8;
  WordsPerRow = Width / 32 + 2;
  const std::size_t plane = static_cast<std::size_t>(Height) * Stride;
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
  } catch (...) {
    ReleasePlanes();
    Changed.Release();
    Candidates.Release();
    Width = Height = Stride = WordsPerRow = 0;
    throw;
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
}

void TLifeGame::NextGeneration() {
  RefreshShiftedPlanes();
  Candidates.Spread(Changed);
  Changed.Reset();
  if (Height > 2) {
    Evaluate();
  }
  CatchUpShadow();
  Generation = static_cast<std::int32_t>(static_cast<std::uint32_t>(Generation) + 1);
}

// A changed word moves bits into the byte before it (EastCells) and the byte after it
// (WestCells), so the refresh covers one byte beyond each end of the changed words.
void TLifeGame::RefreshShiftedPlanes() {
  for (std::int32_t y = 0; y < Height; ++y) {
    const TRowRange changed = Changed.Ranges[y];
    if (changed.Last < changed.First) {
      continue;
    }
    const int begin = std::max(4 * changed.First - 1, 1);
    const int end = std::min(4 * changed.Last + 4, Stride - 2) + 1;
    const std::size_t row = static_cast<std::size_t>(y) * Stride;
    ShiftRow(ShadowCells + row, EastCells + row, WestCells + row, begin, end);
  }
}

void TLifeGame::Evaluate() {
  for (std::int32_t i = 1; i < Height - 1; ++i) {
    const TRowRange words = Candidates.Ranges[i];
    if (words.Last >= words.First) {
      EvaluateRow(i, words);
    }
  }
}

// Reads only ShadowCells and the shifted planes and writes only Cells, so the words of a step can
// be evaluated in any order. Every candidate word is stored, changed or not: an unchanged word
// rewrites the value Cells already holds (it equals ShadowCells until the step stores it), and
// the store costs less than a branch on change that a busy field cannot predict. Only changed
// words are noted.
void TLifeGame::EvaluateRow(std::int32_t i, TRowRange words) {
  const std::size_t row = static_cast<std::size_t>(i) * Stride;
  const std::size_t up = row - Stride;
  const std::size_t down = row + Stride;
  const std::uint8_t* const n = ShadowCells + up;
  const std::uint8_t* const c = ShadowCells + row;
  const std::uint8_t* const s = ShadowCells + down;
  const std::uint8_t* const ne = EastCells + up;
  const std::uint8_t* const e = EastCells + row;
  const std::uint8_t* const se = EastCells + down;
  const std::uint8_t* const nw = WestCells + up;
  const std::uint8_t* const w = WestCells + row;
  const std::uint8_t* const sw = WestCells + down;
  std::uint8_t* const next = Cells + row;
  std::int32_t noted[kNotedWords];
  int count = 0;
  for (std::int32_t j = words.First; j <= words.Last; ++j) {
    const std::size_t at = 4 * static_cast<std::size_t>(j);
    const std::uint32_t old = LoadWord(c + at);
    const std::uint32_t word =
        NextWord(LoadWord(n + at), LoadWord(s + at), old, LoadWord(ne + at), LoadWord(e + at),
                 LoadWord(se + at), LoadWord(nw + at), LoadWord(w + at), LoadWord(sw + at));
    StoreWord(next + at, word);
    noted[count] = j;
    count += word != old;
  }
  if (count > 0) {
    Changed.Ranges[i] = {noted[0], noted[count - 1]};
  }
}

void TLifeGame::CatchUpShadow() {
  for (std::int32_t y = 0; y < Height; ++y) {
    const TRowRange changed = Changed.Ranges[y];
    if (changed.Last >= 0) {
      const std::size_t at = static_cast<std::size_t>(y) * Stride + 4 * changed.First;
      std::memcpy(ShadowCells + at, Cells + at,
                  4 * static_cast<std::size_t>(changed.Last - changed.First + 1));
    }
  }
}
