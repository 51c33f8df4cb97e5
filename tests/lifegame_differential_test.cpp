// Random fields and random edits, stepped on every path the processor supports side by side:
// each step compared with a plain cell-by-cell evaluation, Changed with the words that changed and
// Candidates with what Spread gives, the field's invariants checked on every path after every
// edit burst and every step, and the fields of all paths compared with each other byte for byte
// where the invariants fix the bytes; and a field that changes path between steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/lifegame.h"
#include "tests/lifegame_sidebyside.h"
#include "tests/lifegame_testing.h"

namespace {

using lifetest::EditKind;

struct FieldSize {
  int width, height;
  int steps;
};

constexpr auto kSizeName = [](const ::testing::TestParamInfo<FieldSize>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
};

class LifeGameDifferential : public ::testing::TestWithParam<FieldSize> {
 protected:
  void SetUp() override {
    const FieldSize& size = GetParam();
    random_.seed(static_cast<std::uint32_t>(size.width * 4099 + size.height));
    Resize();
  }

  const TLifeGame& First() const { return fields_.First(); }
  void Resize() { fields_.Resize(GetParam().width, GetParam().height); }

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

  void Edit(int x, int y) { fields_.Edit(x, y, static_cast<EditKind>(Below(3))); }

  void Soup(int percent) {
    for (int y = 0; y < First().Height; ++y) {
      for (int x = 0; x < First().Width; ++x) {
        if (Below(100) < percent) {
          fields_.Edit(x, y, EditKind::Set);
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

  lifetest::FieldsOnEveryPath fields_;
  std::mt19937 random_;
};

TEST_P(LifeGameDifferential, EveryPathMatchesACellByCellEvaluationUnderRandomEdits) {
  const int steps = GetParam().steps;
  Soup(35);
  for (int step = 1; step <= steps; ++step) {
    if (step == steps / 2) {
      Resize();
      ASSERT_TRUE(lifetest::InvariantsHold(First()));
      Soup(15 + Below(40));
    } else if (step % 97 == 0) {
      Soup(5);
    }
    EditBurst();
    ASSERT_TRUE(fields_.CheckEdits()) << " after the edits before step " << step;
    fields_.Step();
    ASSERT_TRUE(fields_.CheckStep()) << " in step " << step;
  }
}

// The step visits the rows near a change in blocks of 32. A blinker laid on the row just before
// or just after a multiple of 32, in a field that has been still for a step, changes the row on
// the other side of the boundary, where nothing else happens.
class LifeGameRowBlocks : public LifeGameDifferential {};

TEST_P(LifeGameRowBlocks, EditsBesideEach32RowBoundaryOfAStillFieldReachAcrossIt) {
  for (int boundary = 32; boundary < First().Height; boundary += 32) {
    for (const int y : {boundary - 1, boundary}) {
      SCOPED_TRACE("blinker in row " + std::to_string(y));
      Resize();
      fields_.Step();
      const int x = std::clamp(RandomX(), 1, First().Width - 2);
      for (const int column : {x - 1, x, x + 1}) {
        fields_.Edit(column, y, EditKind::Set);
      }
      ASSERT_TRUE(fields_.CheckEdits());
      for (int step = 1; step <= 2; ++step) {
        fields_.Step();
        ASSERT_TRUE(fields_.CheckStep()) << " in step " << step;
      }
    }
  }
}

// A field may take another path from one step to the next: each path must carry on from the
// planes, the blocks and the changed words that the others left.
TEST(LifeGamePathChange, EveryStepMatchesACellByCellEvaluationWhenThePathChangesBetweenSteps) {
  const std::vector<TStepPath> paths = lifetest::SupportedPaths();
  std::mt19937 random(7);
  TLifeGame game;
  game.Resize(160, 40);
  lifetest::ReferenceField reference(game.Width, game.Height);
  const auto flip = [&](int x, int y) {
    game.ToggleCell(x, y);
    reference.Set(x, y, game.GetCell(x, y));
  };
  for (int n = 0; n < 2000; ++n) {
    flip(static_cast<int>(random() % 160), static_cast<int>(random() % 40));
  }
  for (int step = 1; step <= 400; ++step) {
    if (step % 5 == 0) {
      flip(static_cast<int>(random() % 160), static_cast<int>(random() % 40));
    }
    const lifetest::PathScope scope(paths[random() % paths.size()]);
    game.NextGeneration();
    reference.Step();
    ASSERT_TRUE(lifetest::SameCells(game, reference)) << "step " << step;
    ASSERT_TRUE(lifetest::InvariantsHold(game)) << "step " << step;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LifeGameDifferential,
                         ::testing::Values(FieldSize{32, 1, 200}, FieldSize{32, 2, 200},
                                           FieldSize{32, 3, 600}, FieldSize{32, 16, 600},
                                           FieldSize{64, 5, 600}, FieldSize{96, 37, 600},
                                           FieldSize{100, 64, 600}, FieldSize{160, 300, 300},
                                           FieldSize{480, 320, 200}, FieldSize{1000, 7, 400},
                                           FieldSize{2048, 100, 150}, FieldSize{4096, 3, 300},
                                           FieldSize{4096, 24, 200}),
                         kSizeName);

INSTANTIATE_TEST_SUITE_P(Sizes, LifeGameRowBlocks,
                         ::testing::Values(FieldSize{64, 64, 0}, FieldSize{96, 37, 0},
                                           FieldSize{160, 300, 0}, FieldSize{2048, 100, 0}),
                         kSizeName);

}  // namespace
