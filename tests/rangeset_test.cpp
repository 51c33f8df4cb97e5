/*
 * Follows a TRangeSet from empty through Resize, Reset and Release, then checks how Spread derives
 * one set's rows from another's. Each row is a pair of first and last word, and a row whose first
 * exceeds its last is empty. RowsOf turns the rows into pairs that can be compared whole, while
 * RecordingAllocator makes a request fail and counts the blocks still held. Spread is driven by a
 * table, with both sets resized alike beforehand.
 */
#include <gtest/gtest.h>

#include <new>
#include <utility>

#include "engine/lifegame.h"
#include "tests/lifegame_testing.h"

namespace {

using lifetest::Ranges;
using lifetest::RowsOf;

// A marker Spread can't produce in these cases: 42 is above every limit used and -42 below every
// word.
constexpr std::pair<int, int> kUntouched{42, -42};

TEST(RangeSet, StartsWithoutRows) {
  const TRangeSet set;
  EXPECT_EQ(set.Limit, 0);
  EXPECT_EQ(set.Count, 0);
  EXPECT_EQ(set.Ranges, nullptr);
}

// The empty range is {Limit - 1, -1}, here {16, -1}. A minimum or maximum taken over it and a
// filled row yields the filled row's bounds.
TEST(RangeSetResize, GivesEveryRowTheEmptyRangeOfReset) {
  TRangeSet set;
  set.Resize(17, 4);
  EXPECT_EQ(set.Limit, 17);
  EXPECT_EQ(set.Count, 4);
  EXPECT_EQ(RowsOf(set), Ranges(4, {16, -1}));
}

TEST(RangeSetResize, LeavesTheSetNewWhenMemoryRunsOut) {
  lifetest::RecordingAllocator allocator;
  TRangeSet set;
  // Gives the set an array to lose. The failed Resize must release this one too and not keep the
  // old rows.
  set.Resize(5, 3);
  allocator.FailRequest(0);
  EXPECT_THROW(set.Resize(9, 8), std::bad_alloc);
  EXPECT_EQ(set.Limit, 0);
  EXPECT_EQ(set.Count, 0);
  EXPECT_EQ(set.Ranges, nullptr);
  EXPECT_EQ(allocator.Live(), 0);
}

TEST(RangeSetRelease, GivesBackTheArrayAndEmptiesTheSet) {
  lifetest::RecordingAllocator allocator;
  TRangeSet set;
  set.Resize(5, 3);
  set.Release();
  EXPECT_EQ(set.Count, 0);
  EXPECT_EQ(set.Ranges, nullptr);
  EXPECT_EQ(allocator.Live(), 0);
}

TEST(RangeSetReset, EmptiesEveryRow) {
  TRangeSet set;
  set.Resize(4, 3);
  set.Ranges[0] = {1, 2};
  set.Ranges[2] = {2, 2};
  set.Reset();
  EXPECT_EQ(RowsOf(set), Ranges(3, {3, -1}));
}

// Ranges is null here, so Reset must not write through it.
TEST(RangeSetReset, DoesNothingWithoutRows) {
  TRangeSet set;
  set.Reset();
  EXPECT_EQ(set.Ranges, nullptr);
}

// source and expected need equally many rows, since the number in source sizes both sets.
struct SpreadCase {
  const char* name;
  int limit;
  Ranges source;
  Ranges expected;  // kUntouched where Spread must not write
};

class RangeSetSpread : public ::testing::TestWithParam<SpreadCase> {};

TEST_P(RangeSetSpread, DerivesTheCandidateRows) {
  const SpreadCase& c = GetParam();
  const int count = static_cast<int>(c.source.size());
  TRangeSet source;
  TRangeSet destination;
  source.Resize(c.limit, count);
  destination.Resize(c.limit, count);
  // The destination starts full of markers, so a row that Spread skips can be told from one it
  // writes.
  for (int i = 0; i < count; ++i) {
    source.Ranges[i] = {c.source[i].first, c.source[i].second};
    destination.Ranges[i] = {kUntouched.first, kUntouched.second};
  }
  destination.Spread(source);
  EXPECT_EQ(RowsOf(destination), c.expected);
}

constexpr std::pair<int, int> kEmpty17{16, -1};  // Reset's empty range for Limit 17

// A middle row gets the lowest first of itself and its two neighbours less 1, and the highest last
// plus 1, kept within words 1 to Limit - 2. From {2, 3}, empty, {7, 7} comes {2 - 1, 7 + 1} = {1,
// 8}. Three empty rows at Limit 17 give {16 - 1, -1 + 1} = {15, 0}, still empty. At Limit 3 only
// word 1 exists, so {1, 1} widens to {0, 2} and is cut back to {1, 1}. The first and last rows are
// never written.
INSTANTIATE_TEST_SUITE_P(
    Cases, RangeSetSpread,
    ::testing::Values(SpreadCase{"OneRowIsLeftAlone", 17, {{2, 5}}, {kUntouched}},
                      SpreadCase{
                          "TwoRowsAreLeftAlone", 17, {{2, 5}, {3, 4}}, {kUntouched, kUntouched}},
                      SpreadCase{"ThreeRowsWriteOnlyTheMiddleOne",
                                 17,
                                 {{4, 4}, kEmpty17, kEmpty17},
                                 {kUntouched, {3, 5}, kUntouched}},
                      SpreadCase{"EmptyRowsGiveTheEmptyRangeBelowTheLastFieldWord",
                                 17,
                                 {kEmpty17, kEmpty17, kEmpty17, kEmpty17},
                                 {kUntouched, {15, 0}, {15, 0}, kUntouched}},
                      SpreadCase{"EmptyRowsOfTheNarrowestFieldGiveWordOneToZero",
                                 3,
                                 {{2, -1}, {2, -1}, {2, -1}},
                                 {kUntouched, {1, 0}, kUntouched}},
                      SpreadCase{"WidensByOneWordAndOneRow",
                                 17,
                                 {kEmpty17, kEmpty17, {7, 9}, kEmpty17, kEmpty17, kEmpty17},
                                 {kUntouched, {6, 10}, {6, 10}, {6, 10}, {15, 0}, kUntouched}},
                      SpreadCase{"TakesTheUnionOfTheRowAndItsNeighbours",
                                 17,
                                 {kEmpty17, {2, 3}, kEmpty17, {7, 7}, kEmpty17},
                                 {kUntouched, {1, 4}, {1, 8}, {6, 8}, kUntouched}},
                      SpreadCase{"ClampsToTheFieldWords",
                                 17,
                                 {{1, 15}, {1, 1}, {15, 15}, kEmpty17},
                                 {kUntouched, {1, 15}, {1, 15}, kUntouched}},
                      SpreadCase{"ClampsAChangeAtEitherEndOfTheNarrowestField",
                                 3,
                                 {{1, 1}, {2, -1}, {2, -1}},
                                 {kUntouched, {1, 1}, kUntouched}}),
    [](const ::testing::TestParamInfo<SpreadCase>& info) { return info.param.name; });

}  // namespace
