// Fields that repeat every two generations in places, which the step leaves alone while they do:
// run free beside moving objects, and edited at the frozen edges, on every path beside a
// cell-by-cell evaluation, with Changed and Candidates checked after every step.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "tests/lifegame_sidebyside.h"
#include "tests/lifegame_testing.h"

namespace {

using lifetest::Cells;
using lifetest::EditKind;
using lifetest::FieldsOnEveryPath;

void Place(FieldsOnEveryPath& fields, const Cells& shape, int x, int y) {
  for (const lifetest::Cell& cell : shape) {
    fields.Edit(x + cell.x, y + cell.y, EditKind::Set);
  }
}

const Cells kBlinker = {{-1, 0}, {0, 0}, {1, 0}};
const Cells kGlider = {{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
// Gliders that move down to the right, down to the left, up to the left and up to the right.
const Cells kGliders[] = {kGlider,
                          {{1, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}},
                          {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 2}},
                          {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 2}}};
const Cells kSpaceship = {{1, 0}, {4, 0}, {0, 1}, {0, 2}, {4, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}};

// Blinkers at both sides of a word, a block, the half row and the field's edges, in one row and
// across the join of two 32-row groups, while a spaceship and a glider pass through their rows
// and gliders cross the join of the 32-row groups both ways:
// a row's Changed range holds the blinkers' words, which no step evaluates once they repeat,
// and the moving object's, which every step does.
TEST(LifeGamePeriodTwo, BlinkersBesideMovingObjectsKeepEveryTableExact) {
  FieldsOnEveryPath fields;
  fields.Resize(4096, 48);
  for (const int x : {1, 31, 32, 255, 256, 2047, 2048, 4094}) {
    Place(fields, kBlinker, x, 8);
    Place(fields, kBlinker, x, 20);
  }
  for (const int x : {600, 1200}) {
    Place(fields, kBlinker, x, 31);
    Place(fields, kBlinker, x + 40, 32);
  }
  Place(fields, kSpaceship, 2150, 18);
  Place(fields, kGlider, 236, 6);
  Place(fields, kGliders[0], 1000, 14);
  Place(fields, kGliders[1], 3500, 14);
  Place(fields, kGliders[2], 1500, 44);
  Place(fields, kGliders[3], 3000, 44);
  ASSERT_TRUE(fields.CheckEdits());
  for (int step = 1; step <= 400; ++step) {
    fields.Step();
    ASSERT_TRUE(fields.CheckStep()) << " in step " << step;
  }
}

// A soup that settles into ash across the joins of blocks and of 32-row groups, running free:
// where a row above a join stops changing, the row below it must still be evaluated once.
TEST(LifeGamePeriodTwo, ASettlingSoupKeepsEveryTableExact) {
  std::mt19937 random(3);
  FieldsOnEveryPath fields;
  fields.Resize(608, 130);
  for (int y = 0; y < 130; ++y) {
    for (int x = 0; x < 608; ++x) {
      if (random() % 100 < 30) {
        fields.Edit(x, y, EditKind::Set);
      }
    }
  }
  for (int step = 1; step <= 1500; ++step) {
    fields.Step();
    ASSERT_TRUE(fields.CheckStep()) << " in step " << step;
  }
}

// A vertical blinker in the first or the last column of a block grows into the block beside it in
// its next phase: the edit must wake that block, in a field that is otherwise still.
TEST(LifeGamePeriodTwo, VerticalBlinkersAtTheEdgesOfBlocksReachTheBlocksBeside) {
  for (const int x : {31, 32, 255, 256, 511, 512, 2047, 2048, 2303, 2304, 4095}) {
    SCOPED_TRACE("blinker in column " + std::to_string(x));
    FieldsOnEveryPath fields;
    fields.Resize(4096, 12);
    fields.Step();
    Place(fields, {{0, -1}, {0, 0}, {0, 1}}, x, 5);
    ASSERT_TRUE(fields.CheckEdits());
    for (int step = 1; step <= 4; ++step) {
      fields.Step();
      ASSERT_TRUE(fields.CheckStep()) << " in step " << step;
    }
  }
}

// Rows 0 and Height - 1 hold their cells in both generations: an edit there must reach the rows
// beside them in the next two steps, even where the first of those finds nothing renewed.
class LifeGameFrozenRowEdits : public ::testing::TestWithParam<int> {};

TEST_P(LifeGameFrozenRowEdits, ReachASettledFieldInBothOfTheNextSteps) {
  const int height = GetParam();
  std::mt19937 random(static_cast<std::uint32_t>(height));
  FieldsOnEveryPath fields;
  fields.Resize(96, height);
  for (int n = 0; n < 30 * height; ++n) {
    fields.Edit(static_cast<int>(random() % 96), static_cast<int>(random() % height),
                EditKind::Set);
  }
  for (int step = 0; step < 60; ++step) {
    fields.Step();
  }
  for (int round = 0; round < 300; ++round) {
    const int y = random() % 2 == 0 ? 0 : height - 1;
    fields.Edit(static_cast<int>(random() % 96), y, EditKind::Toggle);
    ASSERT_TRUE(fields.CheckEdits()) << " in round " << round;
    for (int step = 1; step <= 3; ++step) {
      fields.Step();
      ASSERT_TRUE(fields.CheckStep()) << " in step " << step << " of round " << round;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Heights, LifeGameFrozenRowEdits, ::testing::Values(3, 4, 6, 9),
                         [](const auto& info) { return "Height" + std::to_string(info.param); });

}  // namespace
