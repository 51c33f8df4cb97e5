// TLifeGame's public operations: sizing, cell edits, and the phases of a step around the
// evaluation that the paths compile.

#include "engine/lifegame.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "engine/activity.h"
#include "engine/paths.h"
#include "engine/rowranges.h"
#include "engine/rowsummaries.h"

namespace {

using namespace lifeengine;

void* AllocateWithNew(std::size_t bytes) {
  return new std::uint8_t[bytes];
}
void ReleaseWithDelete(void* block) {
  delete[] static_cast<std::uint8_t*>(block);
}

// Each row's tables: its changed words in four words, its active and its edited blocks.
constexpr std::size_t kRowTableBytes = 4 * sizeof(std::uint32_t) + 2 * sizeof(std::uint16_t);

// The bytes of the block that holds the three row summaries and the tables of every row.
std::size_t RowBlockBytes(std::int32_t height) {
  return 3 * SummaryWords(height) * sizeof(std::uint32_t) +
         static_cast<std::size_t>(height) * kRowTableBytes;
}

}  // namespace

TFieldAllocator TLifeGame::Allocator = {&AllocateWithNew, &ReleaseWithDelete};

TLifeGame::~TLifeGame() {
  ReleaseBuffers();
}

// Gives back the planes and the row tables; the range sets release their own arrays.
void TLifeGame::ReleaseBuffers() {
  for (std::uint8_t** plane : {&Planes[0], &EastCells, &WestCells, &Planes[1]}) {
    if (*plane != nullptr) {
      Allocator.Release(*plane);
    }
    *plane = nullptr;
  }
  Cells = ShadowCells = nullptr;
  Current = 0;
  EdgeRowsActive = false;
  Still = false;
  if (ChangedRows != nullptr) {
    Allocator.Release(ChangedRows);
  }
  ChangedRows = DirtyRows = ActiveRows = ChangedWords = nullptr;
  ActiveBlocks = EditedBlocks = nullptr;
  MarkedWords[0] = MarkedWords[1] = 0;
}

// Both planes of generations have the spare row, since Cells points at either. Every row of
// Candidates starts with the empty range of Reset, which differs from the one that Spread writes,
// so all of rows 1 .. Height - 2 are marked for the first step to rewrite.
void TLifeGame::Resize(std::int32_t width, std::int32_t height) {
  ReleaseBuffers();
  Width = (width + 31) & ~31;
  Height = height;
  Stride = Width / 8 + 8;
  WordsPerRow = Width / 32 + 2;
  const std::size_t plane = static_cast<std::size_t>(Height) * Stride;
  const auto zeroed = [](std::size_t bytes) {
    return static_cast<std::uint8_t*>(std::memset(Allocator.Allocate(bytes), 0, bytes));
  };
  try {
    Planes[0] = zeroed(plane + Stride);
    EastCells = zeroed(plane);
    WestCells = zeroed(plane);
    Planes[1] = zeroed(plane + Stride);
    Changed.Resize(WordsPerRow, Height);
    Candidates.Resize(WordsPerRow, Height);
    ChangedRows = reinterpret_cast<std::uint32_t*>(zeroed(RowBlockBytes(Height)));
  } catch (...) {
    ReleaseBuffers();
    Changed.Release();
    Candidates.Release();
    Width = Height = Stride = WordsPerRow = 0;
    throw;
  }
  Cells = ShadowCells = Planes[0];
  PlaceRowTables();
}

void TLifeGame::PlaceRowTables() {
  const std::size_t words = SummaryWords(Height);
  DirtyRows = ChangedRows + words;
  ActiveRows = DirtyRows + words;
  ChangedWords = ActiveRows + words;
  ActiveBlocks =
      reinterpret_cast<std::uint16_t*>(ChangedWords + 4 * static_cast<std::size_t>(Height));
  EditedBlocks = ActiveBlocks + Height;
  TWordSet marked = {{0, 0}};
  for (std::size_t k = 0; k < words; ++k) {
    DirtyRows[k] = RowsBetween(k, 1, Height - 2);
    marked.Add(k);
  }
  MarkedWords[0] = marked.Bits[0];
  MarkedWords[1] = marked.Bits[1];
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

// Rows 0 and Height - 1 are never evaluated, so an edit there is made in both generations. An
// edit elsewhere is made in the current one, and its blocks are evaluated in the next two steps:
// the next generation must follow from the edited cells, and the one after it must not be taken
// for the one two steps back, which the edit has made out of date.
void TLifeGame::ToggleCell(std::int32_t x, std::int32_t y) {
  const std::uint8_t m = static_cast<std::uint8_t>(0x80 >> (x % 8));
  const std::size_t k = static_cast<std::size_t>(y) * Stride + (x + 32) / 8;
  Cells[k] ^= m;
  Still = false;
  if (y == 0 || y == Height - 1) {
    Planes[Current ^ 1][k] ^= m;
  }
  const std::int32_t w = (x + 32) / 32;
  TRowRange& changed = Changed.Ranges[y];
  changed = {std::min(changed.First, w), std::max(changed.Last, w)};
  MarkRow(ChangedRows, y);
  const TBlocks around = BlocksAround(w, WordsPerRow - 2);
  ActiveBlocks[y] |= around;
  EditedBlocks[y] |= around;
  Mark(ActiveRows, y);
  Mark(DirtyRows, y);
}

// Marks row y in a summary that the step reads, and its summary word in MarkedWords.
void TLifeGame::Mark(std::uint32_t* rows, std::int32_t y) {
  MarkRow(rows, y);
  const auto k = static_cast<std::uint32_t>(y) / kRowsPerWord;
  MarkedWords[k / 64] |= std::uint64_t{1} << (k % 64);
}

// The new generation is made in the plane of the one before the current, and where the step
// evaluates nothing that plane holds it already. Then the planes change roles, unless the field
// is still: then they are equal and the step changes nothing at all, until an edit, or a Changed
// range written directly into row 0 or Height - 1, gives it something to do again. A field with
// no rows, new or left so by a failed Resize, has nothing to compute.
void TLifeGame::NextGeneration() {
  Generation = static_cast<std::int32_t>(static_cast<std::uint32_t>(Generation) + 1);
  if (Height == 0) {
    return;
  }
  const bool edgeRowsChanged = RowMarked(ChangedRows, 0) || RowMarked(ChangedRows, Height - 1);
  if (Still && !edgeRowsChanged) {
    return;
  }
  if (edgeRowsChanged || EdgeRowsActive || (MarkedWords[0] | MarkedWords[1]) != 0) {
    StepActiveRows(edgeRowsChanged);
    return;
  }
  SwapPlanes();
}

// A step that evaluates rows or settles rows 0 and Height - 1, after which the field may be still.
void TLifeGame::StepActiveRows(bool edgeRowsChanged) {
  if ((MarkedWords[0] | MarkedWords[1]) != 0) {
    StepMarkedRows();
  }
  if (EdgeRowsActive || edgeRowsChanged) {
    EdgeRowsActive = false;
    SettleEdgeRow(0);
    SettleEdgeRow(Height - 1);
  }
  Still = FieldStill();
  SwapPlanes();
}

void TLifeGame::SwapPlanes() {
  if (Height > 2) {
    Current ^= 1;
    Cells = ShadowCells = Planes[Current];
  }
}

// With no word marked, the next step evaluates nothing and writes no table. With no Changed range
// left, the planes are equal: a word the last step changed lies in its row's Changed range, and
// rows 0 and Height - 1 are edited in both. So every later step would give the same planes and
// tables. Active edge rows are marked in ActiveRows, and so in MarkedWords.
bool TLifeGame::FieldStill() const {
  return (MarkedWords[0] | MarkedWords[1]) == 0 &&
         std::all_of(ChangedRows, ChangedRows + SummaryWords(Height),
                     [](std::uint32_t rows) { return rows == 0; });
}

// The phases visit only the summary words marked in MarkedWords and those beside them that hold
// a row next to a marked one, so a still field, or one that repeats every two generations, costs
// next to nothing. Afterwards the
// words that hold a mark again are marked for the next step.
void TLifeGame::StepMarkedRows() {
  const std::size_t count = SummaryWords(Height);
  const TWordSet words =
      WordsNear(TWordSet{{MarkedWords[0], MarkedWords[1]}}, DirtyRows, ActiveRows, count);
  MarkedWords[0] = MarkedWords[1] = 0;
  SpreadCandidates(words);
  if (Height > 2) {
    KernelFor(Path).Evaluate(*this, words);
  }
  words.ForEach([&](std::size_t k) {
    if ((DirtyRows[k] | ActiveRows[k]) != 0) {
      MarkedWords[k / 64] |= std::uint64_t{1} << (k % 64);
    }
  });
}

// Candidates.Spread(Changed), writing the rows whose range it can change, those next to a row
// whose Changed range was written since the last step began, and on some paths a few rows beside
// them, which receive the range they hold.
void TLifeGame::SpreadCandidates(const TWordSet& words) {
  if (Height - 1 > 1) {
    KernelFor(Path).SpreadCandidates(Changed, Candidates, DirtyRows, words);
  }
  words.ForEach([&](std::size_t k) { DirtyRows[k] = 0; });
}

// Rows 0 and Height - 1 are never evaluated: their edits are forgotten once the shifted planes
// have caught up with them, and their edited blocks stay active for one more step.
void TLifeGame::SettleEdgeRow(std::int32_t y) {
  TRowRange& range = Changed.Ranges[y];
  TRowRange parts[2];
  const TRowRange empty = {WordsPerRow - 1, -1};
  for (int k = Outside(range, empty, parts); k-- > 0;) {
    KernelFor(Path).RefreshWords(*this, y, parts[k]);
  }
  if (range.Last >= range.First) {
    range = empty;
    ClearRow(ChangedRows, y);
    Mark(DirtyRows, y);
  }
  ActiveBlocks[y] = std::exchange(EditedBlocks[y], 0);
  if (ActiveBlocks[y] != 0) {
    EdgeRowsActive = true;
    Mark(ActiveRows, y);
  } else {
    ClearRow(ActiveRows, y);
  }
}
