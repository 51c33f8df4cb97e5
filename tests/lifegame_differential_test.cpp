// Random fields and random edits, each step compared with a plain cell-by-cell evaluation, and
// the field's invariants and its Changed table checked after every edit burst and every step.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "engine/lifegame.h"
#include "tests/lifegame_testing.h"

namespace {

using lifetest::InvariantsHold;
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

class LifeGameDifferential : public ::testing::TestWithParam<FieldSize> {
 protected:
  void SetUp() override {
    const FieldSize& size = GetParam();
    random_.seed(static_cast<std::uint32_t>(size.width * 4099 + size.height));
    game_.Resize(size.width, size.height);
    reference_ = ReferenceField(game_.Width, game_.Height);
    expectedChanged_ = Ranges(game_.Height, {game_.WordsPerRow - 1, -1});
  }

  int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }

  // Columns and rows at the borders come up far more often than their share.
  int RandomX() {
    const int pick = Below(16);
    return pick == 0 ? 0 : pick == 1 ? game_.Width - 1 : Below(game_.Width);
  }
  int RandomY() {
    const int pick = Below(16);
    return pick == 0 ? 0 : pick == 1 ? game_.Height - 1 : Below(game_.Height);
  }

  // One edit of a random kind, mirrored in the reference and in the expected Changed table.
  void Edit(int x, int y) { Edit(x, y, Below(3)); }

  // kind 0: SetCell, 1: ClearCell, 2: ToggleCell.
  void Edit(int x, int y, int kind) {
    const int live = reference_.Get(x, y);
    const bool flips = kind == 2 || (kind == 0) != (live == 1);
    if (kind == 0) {
      game_.SetCell(x, y);
    } else if (kind == 1) {
      game_.ClearCell(x, y);
    } else {
      game_.ToggleCell(x, y);
    }
    if (flips) {
      reference_.Set(x, y, 1 - live);
      const int w = x / 32 + 1;
      expectedChanged_[y] = {std::min(expectedChanged_[y].first, w),
                             std::max(expectedChanged_[y].second, w)};
    }
  }

  void Soup(int percent) {
    for (int y = 0; y < game_.Height; ++y) {
      for (int x = 0; x < game_.Width; ++x) {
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
        x = std::clamp(x + Below(3) - 1, 0, game_.Width - 1);
        y = std::clamp(y + Below(3) - 1, 0, game_.Height - 1);
      }
    }
  }

  void StepBoth() {
    const std::vector<std::uint8_t> before(game_.Cells, game_.Cells + game_.Height * game_.Stride);
    game_.NextGeneration();
    reference_.Step();
    expectedChanged_ = ChangedWords(before, game_);
  }

  std::mt19937 random_;
  TLifeGame game_;
  ReferenceField reference_{0, 0};
  Ranges expectedChanged_;
};

TEST_P(LifeGameDifferential, MatchesACellByCellEvaluationUnderRandomEdits) {
  const int steps = GetParam().steps;
  Soup(35);
  for (int step = 1; step <= steps; ++step) {
    if (step == steps / 2) {
      game_.Resize(game_.Width, game_.Height);
      reference_ = ReferenceField(game_.Width, game_.Height);
      expectedChanged_ = Ranges(game_.Height, {game_.WordsPerRow - 1, -1});
      ASSERT_TRUE(InvariantsHold(game_));
      Soup(15 + Below(40));
    } else if (step % 97 == 0) {
      Soup(5);
    }
    EditBurst();
    ASSERT_TRUE(InvariantsHold(game_)) << "after the edits before step " << step;
    ASSERT_TRUE(SameRanges(RowsOf(game_.Changed), expectedChanged_))
        << "Changed after the edits before step " << step;
    StepBoth();
    ASSERT_TRUE(SameCells(game_, reference_)) << "step " << step;
    ASSERT_TRUE(InvariantsHold(game_)) << "step " << step;
    ASSERT_TRUE(SameRanges(RowsOf(game_.Changed), expectedChanged_)) << "Changed, step " << step;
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
