// Fields that fall still, on which the step then changes nothing at all: run free on every path
// beside a cell-by-cell evaluation, with Changed and Candidates checked after every step, and then
// woken by edits, by a new size, or not at all where they only repeat every two generations.

#include <gtest/gtest.h>

#include <string>

#include "tests/lifegame_sidebyside.h"
#include "tests/lifegame_testing.h"

namespace {

using lifetest::Cells;
using lifetest::EditKind;
using lifetest::FieldsOnEveryPath;

constexpr int kWidth = 4096;
constexpr int kHeight = 70;

// Three cells of a block, which the next generation fills in. Placed so that each block lies
// across a join of words, of blocks, of the half rows, of 32-row groups, or against the field's
// edges, beside the frozen rows among them.
const Cells kCorner = {{0, 0}, {1, 0}, {0, 1}};
const int kColumns[] = {0, 31, 255, 2047, 4094};
const int kRows[] = {1, 31, 63, kHeight - 3};

void Place(FieldsOnEveryPath& fields, const Cells& shape, int x, int y) {
  for (const lifetest::Cell& cell : shape) {
    fields.Edit(x + cell.x, y + cell.y, EditKind::Set);
  }
}

::testing::AssertionResult RunFree(FieldsOnEveryPath& fields, int steps) {
  for (int step = 1; step <= steps; ++step) {
    fields.Step();
    if (::testing::AssertionResult held = fields.CheckStep(); !held) {
      return held << " in step " << step;
    }
  }
  return ::testing::AssertionSuccess();
}

void PlaceCorners(FieldsOnEveryPath& fields) {
  for (const int x : kColumns) {
    for (const int y : kRows) {
      Place(fields, kCorner, x, y);
    }
  }
}

// A new field of blocks at every join, run until its steps change nothing and are skipped.
::testing::AssertionResult FallStill(FieldsOnEveryPath& fields) {
  fields.Resize(kWidth, kHeight);
  PlaceCorners(fields);
  return RunFree(fields, 4);
}

// The corners become blocks, still from the second step on, and an edit beside any
// block then starts it again: the cell beside a block's top right corner makes it grow for a few
// generations into a still life again.
TEST(LifeGameStill, AFieldThatFallsStillWakesAtEveryJoinWhenEdited) {
  FieldsOnEveryPath fields;
  ASSERT_TRUE(FallStill(fields));
  for (const int x : kColumns) {
    for (const int y : kRows) {
      SCOPED_TRACE("edit beside the block at " + std::to_string(x) + ", " + std::to_string(y));
      fields.Edit(x == kWidth - 2 ? x - 1 : x + 2, y, EditKind::Set);
      ASSERT_TRUE(fields.CheckEdits());
      ASSERT_TRUE(RunFree(fields, 12));
    }
  }
}

// A field resized after it fell still starts again: the first step writes every row of
// Candidates, and the new field's cells evolve.
TEST(LifeGameStill, AStillFieldResizedStartsAgain) {
  FieldsOnEveryPath fields;
  ASSERT_TRUE(FallStill(fields));
  fields.Resize(kWidth, kHeight);
  ASSERT_TRUE(RunFree(fields, 2));
  PlaceCorners(fields);
  ASSERT_TRUE(RunFree(fields, 4));
}

// A blinker among the still blocks keeps a Changed range in its rows: nothing is evaluated once
// it repeats, and yet every step changes its cells.
TEST(LifeGameStill, BlinkersAmongStillLifesAreNotTakenForAStillField) {
  FieldsOnEveryPath fields;
  ASSERT_TRUE(FallStill(fields));
  Place(fields, {{-1, 0}, {0, 0}, {1, 0}}, 1000, 40);
  ASSERT_TRUE(fields.CheckEdits());
  ASSERT_TRUE(RunFree(fields, 20));
}

}  // namespace
