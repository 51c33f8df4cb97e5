// Random fields and random edits, stepped on every path the processor supports side by side:
// each step compared with a plain cell-by-cell evaluation, Changed with the words that changed and
// Candidates with what Spread gives, the field's invariants checked after every edit burst and
// every step, and the fields of all paths compared with each other byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/lifegame.h"
#include "tests/lifegame_testing.h"

namespace {

using lifetest::InvariantsHold;
using lifetest::PathName;
using lifetest::Ranges;
using lifetest::RowsOf;

// The Life rule applied to every cell of rows 1 to height - 2; rows 0 and height - 1 keep their
// cells, and everything left and right of the field is dead.
class ReferenceField {
 public:
  ReferenceField(int width, int height)
      : width_(width), height_(height), cells_(static_cast<std::size_t>(width) * height) {}

  int Get(int x, int y) const { return cells_[y * width_ + x]; }
  void Set(int x, int y, int live) { cells_[y * width_ + x] = static_cast<std::uint8_t>(live); }

  void Step() {
    std::vector<std::uint8_t> next = cells_;
    for (int y = 1; y < height_ - 1; ++y) {
      for (int x = 0; x < width_; ++x) {
        int n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            if ((dx != 0 || dy != 0) && 0 <= x + dx && x + dx < width_) {
              n += Get(x + dx, y + dy);
            }
          }
        }
        next[y * width_ + x] = n == 3 || (n == 2 && Get(x, y) == 1);
      }
    }
    cells_ = std::move(next);
  }

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> cells_;
};

::testing::AssertionResult SameCells(const TLifeGame& game, const ReferenceField& reference) {
  for (int y = 0; y < game.Height; ++y) {
    for (int x = 0; x < game.Width; ++x) {
      if (game.GetCell(x, y) != reference.Get(x, y)) {
        return ::testing::AssertionFailure()
               << "cell (" << x << ", " << y << ") is " << game.GetCell(x, y);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Every plane byte, both range tables and the row summary of `game` against `other`'s.
::testing::AssertionResult SameField(const TLifeGame& game, const TLifeGame& other) {
  const std::size_t bytes = static_cast<std::size_t>(game.Height) * game.Stride;
  const std::pair<const char*, std::pair<const std::uint8_t*, const std::uint8_t*>> planes[] = {
      {"Cells", {game.Cells, other.Cells}},
      {"EastCells", {game.EastCells, other.EastCells}},
      {"WestCells", {game.WestCells, other.WestCells}},
      {"ShadowCells", {game.ShadowCells, other.ShadowCells}}};
  for (const auto& [name, pair] : planes) {
    const auto [mine, theirs] = std::mismatch(pair.first, pair.first + bytes, pair.second);
    if (mine != pair.first + bytes) {
      const std::size_t at = static_cast<std::size_t>(mine - pair.first);
      return ::testing::AssertionFailure()
             << name << " differs in byte " << at % game.Stride << " of row " << at / game.Stride;
    }
  }
  if (RowsOf(game.Changed) != RowsOf(other.Changed)) {
    return ::testing::AssertionFailure() << "Changed differs";
  }
  if (RowsOf(game.Candidates) != RowsOf(other.Candidates)) {
    return ::testing::AssertionFailure() << "Candidates differs";
  }
  if (!std::equal(game.ChangedRows, game.ChangedRows + (game.Height + 31) / 32,
                  other.ChangedRows)) {
    return ::testing::AssertionFailure() << "ChangedRows differs";
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameRanges(const Ranges& actual, const Ranges& expected) {
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (actual[i] != expected[i]) {
      return ::testing::AssertionFailure()
             << "row " << i << " is (" << actual[i].first << ", " << actual[i].second
             << "), expected (" << expected[i].first << ", " << expected[i].second << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

// Per row, the first to the last word that differs between two copies of a plane.
Ranges ChangedWords(const std::vector<std::uint8_t>& before, const TLifeGame& game) {
  const int limit = game.WordsPerRow;
  Ranges changed(game.Height, {limit - 1, -1});
  for (int y = 0; y < game.Height; ++y) {
    for (int j = 0; j < limit; ++j) {
      const int at = y * game.Stride + 4 * j;
      if (!std::equal(game.Cells + at, game.Cells + at + 4, before.begin() + at)) {
        changed[y].first = std::min(changed[y].first, j);
        changed[y].second = j;
      }
    }
  }
  return changed;
}

struct FieldSize {
  int width, height;
  int steps;
};

// What Spread gives for the field's Changed table, on a set whose rows start empty as Resize
// leaves them: the Candidates a step of the field must leave.
Ranges SpreadOf(const TLifeGame& game) {
  TRangeSet source;
  TRangeSet spread;
  source.Resize(game.WordsPerRow, game.Height);
  spread.Resize(game.WordsPerRow, game.Height);
  std::copy(game.Changed.Ranges, game.Changed.Ranges + game.Height, source.Ranges);
  spread.Spread(source);
  return RowsOf(spread);
}

// One field for each supported path, all given the same edits and steps. The first one, on the
// scalar path, is checked against the reference; every other one must equal it byte for byte.
class LifeGameDifferential : public ::testing::TestWithParam<FieldSize> {
 protected:
  void SetUp() override {
    const FieldSize& size = GetParam();
    random_.seed(static_cast<std::uint32_t>(size.width * 4099 + size.height));
    for (std::size_t p = 0; p < paths_.size(); ++p) {
      games_.emplace_back();
    }
    ResizeAll();
  }

  TLifeGame& First() { return games_.front(); }

  void ResizeAll() {
    for (TLifeGame& game : games_) {
      game.Resize(GetParam().width, GetParam().height);
    }
    reference_ = ReferenceField(First().Width, First().Height);
    expectedChanged_ = Ranges(First().Height, {First().WordsPerRow - 1, -1});
  }

  int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }

  // Columns and rows at the borders come up far more often than their share.
  int RandomX() {
    const int pick = Below(16);
    return pick == 0 ? 0 : pick == 1 ? First().Width - 1 : Below(First().Width);
  }
  int RandomY() {
    const int pick = Below(16);
    return pick == 0 ? 0 : pick == 1 ? First().Height - 1 : Below(First().Height);
  }

  // One edit of a random kind, mirrored in the reference and in the expected Changed table.
  void Edit(int x, int y) { Edit(x, y, Below(3)); }

  // kind 0: SetCell, 1: ClearCell, 2: ToggleCell.
  void Edit(int x, int y, int kind) {
    const int live = reference_.Get(x, y);
    const bool flips = kind == 2 || (kind == 0) != (live == 1);
    for (TLifeGame& game : games_) {
      if (kind == 0) {
        game.SetCell(x, y);
      } else if (kind == 1) {
        game.ClearCell(x, y);
      } else {
        game.ToggleCell(x, y);
      }
    }
    if (flips) {
      reference_.Set(x, y, 1 - live);
      const int w = x / 32 + 1;
      expectedChanged_[y] = {std::min(expectedChanged_[y].first, w),
                             std::max(expectedChanged_[y].second, w)};
    }
  }

  void Soup(int percent) {
    for (int y = 0; y < First().Height; ++y) {
      for (int x = 0; x < First().Width; ++x) {
        if (Below(100) < percent) {
          Edit(x, y, 0);
        }
      }
    }
  }

  // A few scattered edits, a random walk, or nothing.
  void EditBurst() {
    const int kind = Below(8);
    if (kind < 4) {
      for (int n = Below(6); n > 0; --n) {
        Edit(RandomX(), RandomY());
      }
    } else if (kind == 4) {
      int x = RandomX();
      int y = RandomY();
      for (int n = 0; n < 40; ++n) {
        Edit(x, y);
        x = std::clamp(x + Below(3) - 1, 0, First().Width - 1);
        y = std::clamp(y + Below(3) - 1, 0, First().Height - 1);
      }
    }
  }

  void StepAll() {
    const TLifeGame& first = First();
    const std::vector<std::uint8_t> before(first.Cells, first.Cells + first.Height * first.Stride);
    expectedCandidates_ = SpreadOf(first);
    for (std::size_t p = 0; p < paths_.size(); ++p) {
      const lifetest::PathScope scope(paths_[p]);
      games_[p].NextGeneration();
    }
    reference_.Step();
    expectedChanged_ = ChangedWords(before, first);
  }

  ::testing::AssertionResult AllPathsAgree() {
    for (std::size_t p = 1; p < paths_.size(); ++p) {
      if (::testing::AssertionResult same = SameField(games_[p], First()); !same) {
        return same << " on the " << PathName(paths_[p]) << " path";
      }
    }
    return ::testing::AssertionSuccess();
  }

  const std::vector<TStepPath> paths_ = lifetest::SupportedPaths();
  std::deque<TLifeGame> games_;
  std::mt19937 random_;
  ReferenceField reference_{0, 0};
  Ranges expectedChanged_;
  Ranges expectedCandidates_;
};

TEST_P(LifeGameDifferential, EveryPathMatchesACellByCellEvaluationUnderRandomEdits) {
  ASSERT_EQ(paths_.front(), TStepPath::Scalar);
  const int steps = GetParam().steps;
  Soup(35);
  for (int step = 1; step <= steps; ++step) {
    if (step == steps / 2) {
      ResizeAll();
      ASSERT_TRUE(InvariantsHold(First()));
      Soup(15 + Below(40));
    } else if (step % 97 == 0) {
      Soup(5);
    }
    EditBurst();
    ASSERT_TRUE(InvariantsHold(First())) << "after the edits before step " << step;
    ASSERT_TRUE(SameRanges(RowsOf(First().Changed), expectedChanged_))
        << "Changed after the edits before step " << step;
    ASSERT_TRUE(AllPathsAgree()) << "after the edits before step " << step;
    StepAll();
    ASSERT_TRUE(SameCells(First(), reference_)) << "step " << step;
    ASSERT_TRUE(InvariantsHold(First())) << "step " << step;
    ASSERT_TRUE(SameRanges(RowsOf(First().Changed), expectedChanged_)) << "Changed, step " << step;
    ASSERT_TRUE(SameRanges(RowsOf(First().Candidates), expectedCandidates_))
        << "Candidates, step " << step;
    ASSERT_TRUE(AllPathsAgree()) << "step " << step;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, LifeGameDifferential,
    ::testing::Values(FieldSize{32, 1, 200}, FieldSize{32, 2, 200}, FieldSize{32, 3, 600},
                      FieldSize{32, 16, 600}, FieldSize{64, 5, 600}, FieldSize{96, 37, 600},
                      FieldSize{100, 64, 600}, FieldSize{160, 300, 300}, FieldSize{480, 320, 200},
                      FieldSize{1000, 7, 400}, FieldSize{2048, 100, 150}, FieldSize{4096, 3, 300},
                      FieldSize{4096, 24, 200}),
    [](const auto& info) {
      return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

}  // namespace
