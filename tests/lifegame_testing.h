// Helpers for the engine's tests: cells as values, plane bits, range tables as plain pairs, a
// check of the field's invariants, an allocator that records and fails allocations, and test
// suites that run on each step path the processor supports.

#ifndef CELLARION_TESTS_LIFEGAME_TESTING_H
#define CELLARION_TESTS_LIFEGAME_TESTING_H

#include <gtest/gtest.h>

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <new>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/lifegame.h"

namespace lifetest {

struct Cell {
  int x;
  int y;
  auto operator<=>(const Cell&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Cell& cell) {
  return out << "(" << cell.x << ", " << cell.y << ")";
}

using Cells = std::vector<Cell>;

// The live cells of the field, row by row, left to right.
inline Cells LiveCells(const TLifeGame& game) {
  Cells live;
  for (int y = 0; y < game.Height; ++y) {
    for (int x = 0; x < game.Width; ++x) {
      if (game.GetCell(x, y) != 0) {
        live.push_back({x, y});
      }
    }
  }
  return live;
}

inline Cells Sorted(Cells cells) {
  std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
    return std::pair{a.y, a.x} < std::pair{b.y, b.x};
  });
  return cells;
}

inline void SetCells(TLifeGame& game, const Cells& cells) {
  for (const Cell& cell : cells) {
    game.SetCell(cell.x, cell.y);
  }
}

using Ranges = std::vector<std::pair<int, int>>;

inline Ranges RowsOf(const TRangeSet& set) {
  Ranges rows;
  for (int i = 0; i < set.Count; ++i) {
    rows.emplace_back(set.Ranges[i].First, set.Ranges[i].Last);
  }
  return rows;
}

// Bit position p of a plane row; p = 0 is the most significant bit of byte 0. Positions outside
// the row read as 0.
inline int RowBit(const std::uint8_t* row, int stride, int p) {
  if (p < 0 || p >= 8 * stride) {
    return 0;
  }
  return (row[p / 8] >> (7 - p % 8)) & 1;
}

// Byte b of a row of EastCells (offset +1: each bit holds its right-hand neighbour) or WestCells
// (offset -1) as it follows from the ShadowCells row, bit by bit.
inline std::uint8_t ShiftedByte(const std::uint8_t* shadowRow, int stride, int b, int offset) {
  int byte = 0;
  for (int k = 0; k < 8; ++k) {
    byte = byte << 1 | RowBit(shadowRow, stride, 8 * b + k + offset);
  }
  return static_cast<std::uint8_t>(byte);
}

inline bool IsResetEmpty(const TRowRange& range, int limit) {
  return range.First == limit - 1 && range.Last == -1;
}

inline bool RowMarked(const std::uint32_t* rows, int y) {
  return ((rows[y / 32] >> (y % 32)) & 1) != 0;
}

// The invariants that hold between public operations of a sized field.
inline ::testing::AssertionResult InvariantsHold(const TLifeGame& game) {
  const int h = game.Height;
  const int s = game.Stride;
  const int limit = game.WordsPerRow;
  if (game.Changed.Count != h || game.Candidates.Count != h || game.Changed.Limit != limit ||
      game.Candidates.Limit != limit) {
    return ::testing::AssertionFailure() << "range sets do not match the geometry";
  }
  if (!std::equal(game.Cells, game.Cells + h * s, game.ShadowCells)) {
    return ::testing::AssertionFailure() << "ShadowCells differs from Cells";
  }
  const std::uint8_t* spare = game.Cells + h * s;
  if (std::any_of(spare, spare + s, [](std::uint8_t b) { return b != 0; })) {
    return ::testing::AssertionFailure() << "the spare row after Cells is not zero";
  }
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* cells = game.Cells + y * s;
    const std::uint8_t* east = game.EastCells + y * s;
    const std::uint8_t* west = game.WestCells + y * s;
    for (int b : {0, 1, 2, 3, s - 4, s - 3, s - 2, s - 1}) {
      if (cells[b] != 0) {
        return ::testing::AssertionFailure() << "guard byte " << b << " of row " << y << " is set";
      }
    }
    if (east[0] != 0 || east[s - 1] != 0 || west[0] != 0 || west[s - 1] != 0) {
      return ::testing::AssertionFailure() << "end byte of a shifted plane set in row " << y;
    }
    const TRowRange changed = game.Changed.Ranges[y];
    if (RowMarked(game.ChangedRows, y) != (changed.Last >= changed.First)) {
      return ::testing::AssertionFailure()
             << "bit " << y << " of ChangedRows does not say whether row " << y << " changed";
    }
    if (changed.Last < changed.First && !IsResetEmpty(changed, limit)) {
      return ::testing::AssertionFailure() << "row " << y << " of Changed is empty as ("
                                           << changed.First << ", " << changed.Last << ")";
    }
    if (changed.Last >= changed.First && (changed.First < 1 || changed.Last > limit - 2)) {
      return ::testing::AssertionFailure() << "row " << y << " of Changed leaves the field words";
    }
    for (int b = 1; b < s - 1; ++b) {
      if (4 * changed.First - 1 <= b && b <= 4 * changed.Last + 4) {
        continue;  // allowed to lag until the next step
      }
      if (east[b] != ShiftedByte(cells, s, b, +1) || west[b] != ShiftedByte(cells, s, b, -1)) {
        return ::testing::AssertionFailure()
               << "byte " << b << " of row " << y << " of a shifted plane is stale";
      }
    }
  }
  if (h % 32 != 0 && game.ChangedRows[h / 32] >> (h % 32) != 0) {
    return ::testing::AssertionFailure() << "ChangedRows marks rows past the last one";
  }
  if (h > 0 && (!IsResetEmpty(game.Candidates.Ranges[0], limit) ||
                !IsResetEmpty(game.Candidates.Ranges[h - 1], limit))) {
    return ::testing::AssertionFailure() << "the first or last row of Candidates is not empty";
  }
  return ::testing::AssertionSuccess();
}

// Takes over TLifeGame::Allocator while it lives: records the size of every request, can make
// one request throw std::bad_alloc, and counts the blocks not yet released. Create it before the
// fields that use it, so that they give their memory back to it.
class RecordingAllocator {
 public:
  RecordingAllocator() : saved_(TLifeGame::Allocator) {
    sizes_.clear();
    live_ = 0;
    failAt_ = -1;
    TLifeGame::Allocator = {&Allocate, &Release};
  }
  ~RecordingAllocator() { TLifeGame::Allocator = saved_; }
  RecordingAllocator(const RecordingAllocator&) = delete;
  RecordingAllocator& operator=(const RecordingAllocator&) = delete;

  static const std::vector<std::size_t>& Sizes() { return sizes_; }
  static int Live() { return live_; }
  // Makes the k-th request from now throw (0: the next one).
  static void FailRequest(int k) { failAt_ = static_cast<int>(sizes_.size()) + k; }

 private:
  static void* Allocate(std::size_t bytes) {
    const bool fail = static_cast<int>(sizes_.size()) == failAt_;
    sizes_.push_back(bytes);
    if (fail) {
      throw std::bad_alloc();
    }
    ++live_;
    return ::operator new(bytes);
  }
  static void Release(void* block) {
    --live_;
    ::operator delete(block);
  }

  TFieldAllocator saved_;
  static inline std::vector<std::size_t> sizes_;
  static inline int live_ = 0;
  static inline int failAt_ = -1;
};

inline const char* PathName(TStepPath path) {
  switch (path) {
    case TStepPath::Scalar:
      return "Scalar";
    case TStepPath::Sse2:
      return "Sse2";
    case TStepPath::Avx2:
      return "Avx2";
    case TStepPath::Avx512:
      return "Avx512";
  }
  return "?";
}

// The step paths this processor supports, Scalar first.
inline std::vector<TStepPath> SupportedPaths() {
  std::vector<TStepPath> paths;
  for (TStepPath path : {TStepPath::Scalar, TStepPath::Sse2, TStepPath::Avx2, TStepPath::Avx512}) {
    if (TLifeGame::Supports(path)) {
      paths.push_back(path);
    }
  }
  return paths;
}

inline auto Paths() {
  return ::testing::ValuesIn(SupportedPaths());
}

// Makes every field step on `path` while it lives.
class PathScope {
 public:
  explicit PathScope(TStepPath path) : saved_(TLifeGame::Path) { TLifeGame::Path = path; }
  ~PathScope() { TLifeGame::Path = saved_; }
  PathScope(const PathScope&) = delete;
  PathScope& operator=(const PathScope&) = delete;

 private:
  TStepPath saved_;
};

// A test that runs once on each supported path (instantiate with Paths()).
class OnEachPath : public ::testing::TestWithParam<TStepPath> {
 private:
  PathScope scope_{GetParam()};
};

// A table of cases that runs once on each supported path (instantiate with
// ::testing::Combine(<the cases>, Paths())).
template <typename Case>
class CaseOnEachPath : public ::testing::TestWithParam<std::tuple<Case, TStepPath>> {
 protected:
  const Case& TestCase() const { return std::get<0>(this->GetParam()); }

 private:
  PathScope scope_{std::get<1>(this->GetParam())};
};

// Test names: the path's name, or the case's name and the path's.
inline std::string PathTestName(const ::testing::TestParamInfo<TStepPath>& info) {
  return PathName(info.param);
}

inline constexpr auto kCaseAndPathName = [](const auto& info) {
  return std::string(std::get<0>(info.param).name) + "_" + PathName(std::get<1>(info.param));
};

}  // namespace lifetest

#endif  // CELLARION_TESTS_LIFEGAME_TESTING_H
