/*
 * Exercises a cellular-automaton engine by sizing a field, editing cells, stepping it, and
 * comparing its planes and range tables with results worked out by hand. An edit records its word
 * in Changed; the next step widens these ranges by one word and one row into Candidates, evaluates
 * those words, and leaves in Changed what it altered. Fixtures based on OnEachPath or
 * CaseOnEachPath repeat their tests on the supported instruction paths by switching the static
 * TLifeGame::Path while they live. TLifeGame::Allocator is static as well, so a test that replaces
 * it must outlive its fields with the replacement.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "engine/lifegame.h"
#include "tests/lifegame_testing.h"

namespace {

using lifetest::CaseOnEachPath;
using lifetest::Cell;
using lifetest::Cells;
using lifetest::InvariantsHold;
using lifetest::LiveCells;
using lifetest::OnEachPath;
using lifetest::Paths;
using lifetest::Ranges;
using lifetest::RecordingAllocator;
using lifetest::RowsOf;
using lifetest::SetCells;
using lifetest::Sorted;

bool AllZero(const std::uint8_t* bytes, std::size_t count) {
  return std::all_of(bytes, bytes + count, [](std::uint8_t b) { return b == 0; });
}

void Step(TLifeGame& game, int generations) {
  for (int g = 0; g < generations; ++g) {
    game.NextGeneration();
  }
}

TEST(LifeGame, StartsWithoutPlanesOrGeometry) {
  const TLifeGame game;
  EXPECT_EQ(game.Generation, 0);
  EXPECT_EQ(game.Cells, nullptr);
  EXPECT_EQ(game.EastCells, nullptr);
  EXPECT_EQ(game.WestCells, nullptr);
  EXPECT_EQ(game.ShadowCells, nullptr);
  EXPECT_EQ(game.Changed.Count, 0);
  EXPECT_EQ(game.Candidates.Count, 0);
  EXPECT_EQ(game.Width, 0);
  EXPECT_EQ(game.Height, 0);
  EXPECT_EQ(game.Stride, 0);
  EXPECT_EQ(game.WordsPerRow, 0);
}

// A field that has no rows, new or left so by a failed Resize, has nothing to compute: its steps
// only count generations.
TEST(LifeGame, AFieldWithoutRowsOnlyCountsItsSteps) {
  RecordingAllocator allocator;
  TLifeGame game;
  game.NextGeneration();
  EXPECT_EQ(game.Generation, 1);
  game.Resize(96, 32);
  SetCells(game, {{1, 1}, {2, 1}, {3, 1}});
  // Counted from now: the Resize above has made requests 0 to 6, so this fails request 7, the
  // first one of the next Resize.
  allocator.FailRequest(0);
  EXPECT_THROW(game.Resize(480, 320), std::bad_alloc);
  game.NextGeneration();
  game.NextGeneration();
  // One step before the sizing and two after the failure; neither the successful nor the failed
  // Resize touches the counter.
  EXPECT_EQ(game.Generation, 3);
  EXPECT_EQ(game.Cells, nullptr);
  EXPECT_EQ(game.Changed.Ranges, nullptr);
  // The field is still alive here, so the blocks of the 96 x 32 field must have been released by
  // the failed Resize itself and not by the destructor.
  EXPECT_EQ(allocator.Live(), 0);
}

// The step starts on the path of the widest instructions the processor has; tests that set
// another path put it back after them.
TEST(LifeGame, StartsOnTheWidestPathThatTheProcessorSupports) {
  // SupportedPaths lists the paths from Scalar up to Avx512, so its last element is the widest
  // one.
  EXPECT_EQ(TLifeGame::Path, lifetest::SupportedPaths().back());
}

TEST(LifeGame, GivesBackAllItsMemoryWhenDestroyed) {
  RecordingAllocator allocator;
  {
    TLifeGame game;
    game.Resize(64, 16);
    game.Resize(96, 32);
    // Seven blocks is what one sized field holds, so the second Resize must have released those of
    // the first instead of adding to them.
    EXPECT_EQ(allocator.Live(), 7);
  }
  EXPECT_EQ(allocator.Live(), 0);
}

// The width is rounded up to a multiple of 32, and a row has one guard word on either side of its
// field words. Width 33 becomes 64, which is 2 + 2 = 4 words or a Stride of 16 bytes, and 16 rows
// of it make a plane of 256 bytes. The height is taken as it is.
struct SizeCase {
  int width, height;
  int expectedWidth, stride, wordsPerRow, planeBytes;
};

class LifeGameResize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(LifeGameResize, GivesTheGeometryOfThePlaneFormat) {
  const SizeCase& c = GetParam();
  TLifeGame game;
  game.Resize(c.width, c.height);
  EXPECT_EQ(game.Width, c.expectedWidth);
  EXPECT_EQ(game.Height, c.height);
  EXPECT_EQ(game.Stride, c.stride);
  EXPECT_EQ(game.WordsPerRow, c.wordsPerRow);
  EXPECT_EQ(game.Height * game.Stride, c.planeBytes);
}

// Planes in the order Cells (with its spare row), EastCells, WestCells, the plane of the other
// generation (with its spare row too, since Cells points at either), then the arrays of Changed
// and Candidates, then the three row summaries of a bit per row in 32-bit words together with the
// tables of each row: its changed words in four 32-bit words and two 16-bit block masks.
TEST_P(LifeGameResize, ObtainsThePlanesTheRangeArraysAndTheRowSummariesThroughTheAllocator) {
  const SizeCase& c = GetParam();
  RecordingAllocator allocator;
  TLifeGame game;
  game.Resize(c.width, c.height);
  const std::size_t plane = c.planeBytes;
  const std::size_t ranges = c.height * sizeof(TRowRange);
  // For 16 rows this is 3 * 4 * 1 + 20 * 16 = 332 bytes; the bit summaries round up to whole
  // words, so a field of one row still takes 12 bytes for them and 32 in all.
  const std::size_t summaries = 3 * 4 * ((c.height + 31) / 32) + (16 + 2 * 2) * c.height;
  // The comparison covers order as well as size. LifeGameResizeFailure numbers the requests in
  // this same order, so a change here has to be made there too.
  EXPECT_EQ(allocator.Sizes(),
            (std::vector<std::size_t>{plane + c.stride, plane, plane, plane + c.stride, ranges,
                                      ranges, summaries}));
}

TEST_P(LifeGameResize, LeavesAnEmptyFieldWhoseInvariantsHold) {
  const SizeCase& c = GetParam();
  TLifeGame game;
  game.Resize(c.width, c.height);
  const std::size_t plane = c.planeBytes;
  // Cells is checked one row further than the other planes, to cover the spare row that must stay
  // zero.
  EXPECT_TRUE(AllZero(game.Cells, plane + c.stride));
  EXPECT_TRUE(AllZero(game.EastCells, plane));
  EXPECT_TRUE(AllZero(game.WestCells, plane));
  EXPECT_TRUE(AllZero(game.ShadowCells, plane));
  // The empty range of a row has its First at the last word and its Last at -1. Lowering First and
  // raising Last to a word w then gives (w, w) without a special case for the first word recorded.
  const Ranges empty(c.height, {c.wordsPerRow - 1, -1});
  EXPECT_EQ(RowsOf(game.Changed), empty);
  EXPECT_EQ(RowsOf(game.Candidates), empty);
  EXPECT_TRUE(InvariantsHold(game));
}

INSTANTIATE_TEST_SUITE_P(Sizes, LifeGameResize,
                         ::testing::Values(SizeCase{1, 1, 32, 12, 3, 12},
                                           SizeCase{33, 16, 64, 16, 4, 256},
                                           SizeCase{480, 320, 480, 68, 17, 21760},
                                           SizeCase{4096, 4096, 4096, 520, 130, 2129920}));

// The new size is wider but has fewer rows, so neither dimension can be mistaken for the old one.
// The field is live and ten steps old before the call, which shows that the cells are dropped
// while Generation stays at 10.
TEST(LifeGameResize, KeepsTheGenerationAndEmptiesALiveField) {
  TLifeGame game;
  game.Resize(64, 32);
  SetCells(game, {{5, 5}, {6, 5}, {7, 5}, {20, 0}, {63, 31}});
  Step(game, 10);
  game.Resize(96, 16);
  EXPECT_EQ(game.Generation, 10);
  EXPECT_EQ(LiveCells(game), Cells{});
  EXPECT_TRUE(AllZero(game.EastCells, 16 * game.Stride));
  EXPECT_TRUE(AllZero(game.WestCells, 16 * game.Stride));
  EXPECT_TRUE(InvariantsHold(game));
}

// The allocator hands out every block filled with 0xA5 and places Cells so that its last byte
// is the last one before a 64 KiB boundary.
std::uint8_t* gPool;
// Null until the first request has been placed; this is how the allocator tells that request from
// the later ones, so a test must reset it before it installs the functions.
std::uint8_t* gPlacedCells;
std::size_t gPlacedBytes;

// Puts the first request at the end of gPool, whose own end is a 64 KiB boundary because the pool
// is aligned to its size, and takes later ones from the heap. The first request must not exceed
// 65536 bytes. The fill makes a byte that Resize forgets to clear show up as nonzero.
void* AllocateCellsBeforeBoundary(std::size_t bytes) {
  std::uint8_t* block;
  if (gPlacedCells == nullptr) {
    block = gPlacedCells = gPool + 65536 - bytes;
    gPlacedBytes = bytes;
  } else {
    block = static_cast<std::uint8_t*>(::operator new(bytes));
  }
  return std::memset(block, 0xA5, bytes);
}

// The placed block is part of gPool and was not obtained on its own, so deleting it would be
// undefined; the test frees the whole pool instead.
void ReleaseUnlessPlaced(void* block) {
  if (block != gPlacedCells) {
    ::operator delete(block);
  }
}

TEST(LifeGameResize, UsesAndZeroFillsTheBlocksTheAllocatorHandsOut) {
  const TFieldAllocator saved = TLifeGame::Allocator;
  gPool = static_cast<std::uint8_t*>(::operator new (65536, std::align_val_t{65536}));
  gPlacedCells = nullptr;
  TLifeGame::Allocator = {&AllocateCellsBeforeBoundary, &ReleaseUnlessPlaced};
  {
    // The inner scope destroys the field while the two functions are still installed, so its
    // blocks go back through the matching release, and before the pool under Cells is deleted.
    TLifeGame game;
    game.Resize(480, 320);
    EXPECT_EQ(game.Cells, gPlacedCells);
    // 320 rows and the spare row, 68 bytes each: 21828 bytes, which fit in the pool.
    EXPECT_EQ(gPlacedBytes, 321u * 68u);
    EXPECT_TRUE(AllZero(game.Cells, gPlacedBytes));
    EXPECT_TRUE(InvariantsHold(game));
    // A 2 x 2 block in the bottom right corner is stable, so the step must read the last rows
    // right up to the boundary and still leave the same cells.
    const Cells block{{478, 318}, {479, 318}, {478, 319}, {479, 319}};
    SetCells(game, block);
    game.NextGeneration();
    EXPECT_EQ(LiveCells(game), block);
  }
  TLifeGame::Allocator = saved;
  ::operator delete (gPool, std::align_val_t{65536});
}

// One case for each request a Resize makes. The text only names the test.
struct FailureCase {
  const char* allocation;
  int request;  // counting Resize's requests from 0
};

class LifeGameResizeFailure : public ::testing::TestWithParam<FailureCase> {};

// Starts from a sized field with live cells, so a failure has two sets of blocks to deal with:
// those of the old field and those obtained before the failing request. For request 3 the recorder
// fails its entry 7 + 3 = 10. The live count must be zero while the field still exists, and
// Generation keeps the one step made before.
TEST_P(LifeGameResizeFailure, LeavesAnEmptyFieldAndReleasesEverything) {
  RecordingAllocator allocator;
  TLifeGame game;
  game.Resize(96, 32);
  SetCells(game, {{1, 1}, {2, 1}, {3, 1}});
  game.NextGeneration();
  allocator.FailRequest(GetParam().request);
  EXPECT_THROW(game.Resize(480, 320), std::bad_alloc);
  EXPECT_EQ(game.Cells, nullptr);
  EXPECT_EQ(game.EastCells, nullptr);
  EXPECT_EQ(game.WestCells, nullptr);
  EXPECT_EQ(game.ShadowCells, nullptr);
  EXPECT_EQ(game.Width, 0);
  EXPECT_EQ(game.Height, 0);
  EXPECT_EQ(game.Stride, 0);
  EXPECT_EQ(game.WordsPerRow, 0);
  EXPECT_EQ(game.Changed.Count, 0);
  EXPECT_EQ(game.Changed.Ranges, nullptr);
  EXPECT_EQ(game.Candidates.Count, 0);
  EXPECT_EQ(game.Candidates.Ranges, nullptr);
  EXPECT_EQ(game.ChangedRows, nullptr);
  EXPECT_EQ(game.Generation, 1);
  EXPECT_EQ(allocator.Live(), 0);
}

TEST_P(LifeGameResizeFailure, CanBeResizedAgainAfterwards) {
  RecordingAllocator allocator;
  TLifeGame game;
  // The recorder notes a failed request too, so the failure does not repeat. With request 3 the
  // first Resize makes entries 0 to 3 and the second one entries 4 to 10, past the one marked to
  // fail.
  allocator.FailRequest(GetParam().request);
  EXPECT_THROW(game.Resize(64, 16), std::bad_alloc);
  game.Resize(64, 16);
  EXPECT_TRUE(InvariantsHold(game));
  SetCells(game, {{10, 5}, {11, 5}, {12, 5}});
  game.NextGeneration();
  EXPECT_EQ(LiveCells(game), (Cells{{11, 4}, {11, 5}, {11, 6}}));
  EXPECT_EQ(allocator.Live(), 7);
}

// Follows the request order that the allocation size test fixes. Another allocation in Resize
// needs a case here, a size there, and new values in the tests that expect 7 live blocks.
INSTANTIATE_TEST_SUITE_P(EachAllocation, LifeGameResizeFailure,
                         ::testing::Values(FailureCase{"Cells", 0}, FailureCase{"EastCells", 1},
                                           FailureCase{"WestCells", 2},
                                           FailureCase{"OtherGenerationPlane", 3},
                                           FailureCase{"ChangedArray", 4},
                                           FailureCase{"CandidatesArray", 5},
                                           FailureCase{"RowSummaries", 6}),
                         [](const auto& info) { return info.param.allocation; });

// The expected values follow from byte = y * 68 + 4 + x / 8, mask = 0x80 >> (x % 8) and word = x /
// 32 + 1, since four guard bytes come first and the leftmost cell is the top bit. For (205, 100)
// this gives byte 100 * 68 + 29, mask 0x80 >> 5 = 0x04 and word 7.
struct CellCase {
  const char* name;
  int x, y;
  int byte;  // offset into the plane
  std::uint8_t mask;
  int word;
};

class LifeGameCell : public ::testing::TestWithParam<CellCase> {};

// 480 x 320: Stride 68, WordsPerRow 17.
TEST_P(LifeGameCell, SetsOneBitInCellsAndShadowAndRecordsItsWord) {
  const CellCase& c = GetParam();
  TLifeGame game;
  game.Resize(480, 320);
  game.SetCell(c.x, c.y);
  // Starts out all zero and spans the whole plane, so the comparison also catches a bit set
  // anywhere else, guard bytes included.
  std::vector<std::uint8_t> expected(320 * 68);
  expected[c.byte] = c.mask;
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), game.Cells));
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), game.ShadowCells));
  // GetCell gives 0 or 1, not the masked byte.
  EXPECT_EQ(game.GetCell(c.x, c.y), 1);
  Ranges changed(320, {16, -1});
  changed[c.y] = {c.word, c.word};
  EXPECT_EQ(RowsOf(game.Changed), changed);
  EXPECT_TRUE(InvariantsHold(game));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LifeGameCell,
    ::testing::Values(CellCase{"TopLeft", 0, 0, 4, 0x80, 1},
                      CellCase{"EndOfFirstByte", 7, 0, 4, 0x01, 1},
                      CellCase{"EndOfFirstWord", 31, 3, 3 * 68 + 7, 0x01, 1},
                      CellCase{"StartOfSecondWord", 32, 3, 3 * 68 + 8, 0x80, 2},
                      CellCase{"MiddleOfAByte", 205, 100, 100 * 68 + 29, 0x04, 7},
                      CellCase{"RightEdge", 479, 10, 10 * 68 + 63, 0x01, 15},
                      CellCase{"BottomRight", 479, 319, 319 * 68 + 63, 0x01, 15}),
    [](const auto& info) { return info.param.name; });

enum class Edit { Set, Clear, Toggle };

struct EditStep {
  Edit edit;
  int x, y;
};

struct EditCase {
  const char* name;
  std::vector<EditStep> edits;
  // Must be listed row by row, left to right: the test compares it with LiveCells without sorting
  // it.
  Cells live;
  int row;
  std::pair<int, int> changed;  // row's Changed range; all other rows stay empty
};

class LifeGameEdit : public ::testing::TestWithParam<EditCase> {};

// 480 x 320 field: WordsPerRow 17, so an empty row is (16, -1).
TEST_P(LifeGameEdit, RecordsTheTouchedWordsInChanged) {
  const EditCase& c = GetParam();
  TLifeGame game;
  game.Resize(480, 320);
  for (const EditStep& e : c.edits) {
    switch (e.edit) {
      case Edit::Set:
        game.SetCell(e.x, e.y);
        break;
      case Edit::Clear:
        game.ClearCell(e.x, e.y);
        break;
      case Edit::Toggle:
        game.ToggleCell(e.x, e.y);
        break;
    }
  }
  EXPECT_EQ(LiveCells(game), c.live);
  Ranges expected(320, {16, -1});
  expected[c.row] = c.changed;
  EXPECT_EQ(RowsOf(game.Changed), expected);
  EXPECT_TRUE(InvariantsHold(game));
}

// Cells 32 and 128 lie in words 32 / 32 + 1 = 2 and 128 / 32 + 1 = 5. A row keeps a single range,
// so it covers words 3 and 4 as well, and setting the cells in both orders checks that First can
// go down and Last can go up. Clearing a dead cell leaves the reset range (16, -1).
INSTANTIATE_TEST_SUITE_P(
    Cases, LifeGameEdit,
    ::testing::Values(
        EditCase{"WordsTwoAndFive",
                 {{Edit::Set, 32, 10}, {Edit::Set, 128, 10}},
                 {{32, 10}, {128, 10}},
                 10,
                 {2, 5}},
        EditCase{"WordsFiveAndTwo",
                 {{Edit::Set, 128, 10}, {Edit::Set, 32, 10}},
                 {{32, 10}, {128, 10}},
                 10,
                 {2, 5}},
        EditCase{"ToggleTwiceRestoresTheCellButKeepsItsWord",
                 {{Edit::Toggle, 40, 7}, {Edit::Toggle, 40, 7}},
                 {},
                 7,
                 {2, 2}},
        EditCase{"SetThenClear", {{Edit::Set, 0, 0}, {Edit::Clear, 0, 0}}, {}, 0, {1, 1}},
        EditCase{"ClearOnADeadCellDoesNothing", {{Edit::Clear, 100, 4}}, {}, 4, {16, -1}},
        EditCase{"SetOnALiveCellAddsNothing",
                 {{Edit::Set, 100, 4}, {Edit::Set, 100, 4}},
                 {{100, 4}},
                 4,
                 {4, 4}}),
    [](const auto& info) { return info.param.name; });

// A field whose Changed is empty again after a step: set on a live cell and clear on a dead one
// must leave it so, and leave every plane alone.
TEST(LifeGameEdit, SetOnLiveAndClearOnDeadChangeNothingAfterAStep) {
  TLifeGame game;
  game.Resize(64, 16);
  // A 2 x 2 block is stable, so the step finds no change and empties Changed, which the assertion
  // below requires before the edits mean anything.
  SetCells(game, {{40, 4}, {41, 4}, {40, 5}, {41, 5}});
  game.NextGeneration();
  ASSERT_EQ(RowsOf(game.Changed), Ranges(16, {3, -1}));
  const std::vector<std::uint8_t> before(game.Cells, game.Cells + 16 * game.Stride);
  game.SetCell(40, 4);
  game.SetCell(41, 5);
  game.ClearCell(42, 4);
  game.ClearCell(0, 0);
  EXPECT_EQ(RowsOf(game.Changed), Ranges(16, {3, -1}));
  EXPECT_TRUE(std::equal(before.begin(), before.end(), game.Cells));
  // Only Cells is compared with a copy. With no row marked as changed, this check ties ShadowCells
  // and the whole of both shifted planes to Cells, so they are covered too.
  EXPECT_TRUE(InvariantsHold(game));
}

// The checkpoints of a case must be in ascending order of generation, because the test only steps
// forward and would compare an earlier one with a later field.
struct Checkpoint {
  int generation;
  Cells live;
};

struct PatternCase {
  const char* name;
  int width, height;
  Cells start;
  std::vector<Checkpoint> checkpoints;
};

class LifeGameStep : public CaseOnEachPath<PatternCase> {};

// Steps up to each checkpoint in turn and checks the invariants after every single step, so a
// failure names the generation in which they first broke. The live cells are compared at the
// checkpoints only, in any order they are listed.
TEST_P(LifeGameStep, EvolvesThePatternWithinTheBorders) {
  const PatternCase& c = TestCase();
  TLifeGame game;
  game.Resize(c.width, c.height);
  SetCells(game, c.start);
  for (const Checkpoint& checkpoint : c.checkpoints) {
    while (game.Generation < checkpoint.generation) {
      game.NextGeneration();
      ASSERT_TRUE(InvariantsHold(game)) << "generation " << game.Generation;
    }
    EXPECT_EQ(LiveCells(game), Sorted(checkpoint.live)) << "generation " << game.Generation;
  }
}

// Where the glider comes to rest, in the last two columns of a field 64 cells wide; the same from
// generation 60 on.
const Cells kBlock6219{{62, 19}, {63, 19}, {62, 20}, {63, 20}};

// The top and bottom rows never change but count as neighbours, while the left and right columns
// evolve with dead cells beyond them. A line in row 1 therefore has no birth in row 0: it leaves
// (6, 1) and (6, 2), which die next. With height 3 the line in row 0 gives birth to (21, 1), then
// to (20, 1) and (22, 1); after that (21, 1) has five neighbours and dies, and the rest is stable.
INSTANTIATE_TEST_SUITE_P(
    Patterns, LifeGameStep,
    ::testing::Combine(
        ::testing::Values(
            PatternCase{"LineInRowOneLosesItsTopAndDies",
                        64,
                        16,
                        {{5, 1}, {6, 1}, {7, 1}},
                        {{1, {{6, 1}, {6, 2}}}, {2, {}}, {3, {}}}},
            PatternCase{"LineInRowTwoOscillates",
                        64,
                        16,
                        {{5, 2}, {6, 2}, {7, 2}},
                        {{1, {{6, 1}, {6, 2}, {6, 3}}},
                         {2, {{5, 2}, {6, 2}, {7, 2}}},
                         {101, {{6, 1}, {6, 2}, {6, 3}}}}},
            PatternCase{"LineInTheTopRowStaysAndFeedsRowOne",
                        64,
                        16,
                        {{5, 0}, {6, 0}, {7, 0}},
                        {{1, {{5, 0}, {6, 0}, {7, 0}, {6, 1}}},
                         {2, {{5, 0}, {6, 0}, {7, 0}, {5, 1}, {6, 1}, {7, 1}}}}},
            PatternCase{"LineInTheBottomRowStaysAndFeedsTheRowAbove",
                        64,
                        16,
                        {{40, 15}, {41, 15}, {42, 15}},
                        {{1, {{41, 14}, {40, 15}, {41, 15}, {42, 15}}},
                         {2, {{40, 14}, {41, 14}, {42, 14}, {40, 15}, {41, 15}, {42, 15}}}}},
            PatternCase{"LineAtTheLeftEdgeDies",
                        64,
                        16,
                        {{0, 4}, {0, 5}, {0, 6}},
                        {{1, {{0, 5}, {1, 5}}}, {2, {}}}},
            PatternCase{"LineAtTheRightEdgeDies",
                        64,
                        16,
                        {{63, 4}, {63, 5}, {63, 6}},
                        {{1, {{62, 5}, {63, 5}}}, {2, {}}}},
            // Wide enough for the widest blocks, which must not reach into the guard words.
            PatternCase{"LineAtTheLeftEdgeOfAWideFieldDies",
                        480,
                        16,
                        {{0, 4}, {0, 5}, {0, 6}},
                        {{1, {{0, 5}, {1, 5}}}, {2, {}}}},
            PatternCase{"LineAtTheRightEdgeOfAWideFieldDies",
                        480,
                        16,
                        {{479, 4}, {479, 5}, {479, 6}},
                        {{1, {{478, 5}, {479, 5}}}, {2, {}}}},
            PatternCase{"LineAcrossAWordBoundaryOscillates",
                        96,
                        16,
                        {{31, 7}, {32, 7}, {33, 7}},
                        {{1, {{32, 6}, {32, 7}, {32, 8}}}, {2, {{31, 7}, {32, 7}, {33, 7}}}}},
            PatternCase{"GliderRunsIntoTheRightEdgeAndBecomesABlock",
                        64,
                        48,
                        {{50, 5}, {51, 6}, {49, 7}, {50, 7}, {51, 7}},
                        {{50, {{61, 19}, {62, 20}, {63, 18}, {63, 19}, {63, 20}}},
                         {60, kBlock6219},
                         {61, kBlock6219},
                         {200, kBlock6219}}},
            PatternCase{"HeightThreeEvolvesOnlyTheMiddleRow",
                        64,
                        3,
                        {{5, 1}, {6, 1}, {7, 1}, {20, 0}, {21, 0}, {22, 0}},
                        {{1, {{20, 0}, {21, 0}, {22, 0}, {6, 1}, {21, 1}}},
                         {2, {{20, 0}, {21, 0}, {22, 0}, {20, 1}, {21, 1}, {22, 1}}},
                         {3, {{20, 0}, {21, 0}, {22, 0}, {20, 1}, {22, 1}}},
                         {9, {{20, 0}, {21, 0}, {22, 0}, {20, 1}, {22, 1}}}}},
            PatternCase{"WidthThirtyTwoHasDeadEdgesOnBothSides",
                        32,
                        16,
                        {{31, 4}, {31, 5}, {31, 6}, {0, 9}, {0, 10}, {0, 11}},
                        {{1, {{30, 5}, {31, 5}, {0, 10}, {1, 10}}}, {2, {}}}}),
        Paths()),
    lifetest::kCaseAndPathName);

class LifeGameStepRanges : public OnEachPath {};

TEST_P(LifeGameStepRanges, RecordsAChangeAtTheRightEdgeInTheLastFieldWord) {
  TLifeGame game;
  game.Resize(480, 320);
  SetCells(game, {{479, 4}, {479, 5}, {479, 6}});
  game.NextGeneration();
  Ranges expected(320, {16, -1});
  // Column 479 is in word 479 / 32 + 1 = 15, and word 16 is the guard word. The ends in rows 4 and
  // 6 die and (478, 5) is born, so three rows change in that word.
  expected[4] = expected[5] = expected[6] = {15, 15};
  EXPECT_EQ(RowsOf(game.Changed), expected);
}

TEST_P(LifeGameStepRanges, EvaluatesOneWordAroundAndOneRowAroundTheChanges) {
  TLifeGame game;
  game.Resize(480, 320);
  SetCells(game, {{32, 10}, {128, 10}});
  ASSERT_EQ(game.Changed.Ranges[10].First, 2);
  ASSERT_EQ(game.Changed.Ranges[10].Last, 5);
  game.NextGeneration();
  // Widening the reset range (16, -1) by a word on each side gives (15, 0), which is still empty;
  // this is what the step leaves in an inner row with no change around it. The first and last rows
  // are not evaluated and keep the reset range.
  Ranges candidates(320, {15, 0});
  candidates.front() = candidates.back() = {16, -1};
  // Words 2 to 5 of row 10 changed, so words 1 to 6 of rows 9 to 11 can have a cell with a changed
  // neighbour.
  candidates[9] = candidates[10] = candidates[11] = {1, 6};
  EXPECT_EQ(RowsOf(game.Candidates), candidates);
  Ranges changed(320, {16, -1});
  // Both lone cells die, one in word 2 and one in word 5, so the range after the step happens to
  // equal the one the edits left.
  changed[10] = {2, 5};
  EXPECT_EQ(RowsOf(game.Changed), changed);
  EXPECT_EQ(LiveCells(game), Cells{});
}

// Width 32 has one field word, so every candidate range is word 1 or the empty range 1..0.
TEST_P(LifeGameStepRanges, EvaluatesOnlyWordOneOfTheNarrowestField) {
  TLifeGame game;
  game.Resize(32, 16);
  SetCells(game, {{0, 5}, {31, 5}, {16, 14}});
  game.NextGeneration();
  Ranges candidates(16, {1, 0});
  candidates.front() = candidates.back() = {2, -1};
  candidates[4] = candidates[5] = candidates[6] = {1, 1};
  // The edit in row 14 spreads to rows 13 and 14 but not to row 15, which is the bottom row and
  // stays at (2, -1).
  candidates[13] = candidates[14] = {1, 1};
  EXPECT_EQ(RowsOf(game.Candidates), candidates);
  EXPECT_EQ(LiveCells(game), Cells{});
}

INSTANTIATE_TEST_SUITE_P(Paths, LifeGameStepRanges, Paths(), lifetest::PathTestName);

struct BlockCase {
  const char* name;
  int x, y;  // top-left cell
};

class LifeGameStillLife : public CaseOnEachPath<BlockCase> {};

// The first step evaluates the words around the edits and finds nothing to change. The second one
// then has nothing to evaluate, which the test proves by filling the shifted planes with ones.
// InvariantsHold is not called after that, as those planes no longer follow from the cells.
TEST_P(LifeGameStillLife, ChangesNothingAndThenEvaluatesNoWord) {
  const BlockCase& c = TestCase();
  TLifeGame game;
  game.Resize(96, 32);
  const Cells block{{c.x, c.y}, {c.x + 1, c.y}, {c.x, c.y + 1}, {c.x + 1, c.y + 1}};
  SetCells(game, block);
  game.NextGeneration();
  EXPECT_EQ(LiveCells(game), Sorted(block));
  EXPECT_EQ(RowsOf(game.Changed), Ranges(32, {4, -1}));
  EXPECT_TRUE(InvariantsHold(game));
  // With nothing changed the next step must read no plane: shifted planes full of live cells
  // would give births in any word it evaluated.
  std::memset(game.EastCells, 0xFF, 32 * game.Stride);
  std::memset(game.WestCells, 0xFF, 32 * game.Stride);
  game.NextGeneration();
  EXPECT_EQ(LiveCells(game), Sorted(block));
  EXPECT_EQ(RowsOf(game.Changed), Ranges(32, {4, -1}));
  Ranges candidates(32, {3, 0});
  candidates.front() = candidates.back() = {4, -1};
  EXPECT_EQ(RowsOf(game.Candidates), candidates);
}

// The first and last blocks touch a side border and lie right next to a frozen row: rows 1 and 2,
// and rows 29 and 30 of 32. The middle one has columns 31 and 32, so it is split between words 1
// and 2.
INSTANTIATE_TEST_SUITE_P(
    Blocks, LifeGameStillLife,
    ::testing::Combine(::testing::Values(BlockCase{"BelowTheTopRowAtTheLeftEdge", 0, 1},
                                         BlockCase{"AcrossAWordBoundary", 31, 12},
                                         BlockCase{"AboveTheBottomRowAtTheRightEdge", 94, 29}),
                       Paths()),
    lifetest::kCaseAndPathName);

struct FlatCase {
  const char* name;
  int width, height;
};

class LifeGameFlatField : public CaseOnEachPath<FlatCase> {};

// With no row between the frozen top and bottom rows nothing evolves, but the step still brings
// the shifted planes up to date and forgets the edits.
TEST_P(LifeGameFlatField, KeepsEveryCellAndForgetsTheEdits) {
  const FlatCase& c = TestCase();
  TLifeGame game;
  game.Resize(c.width, c.height);
  // Any nonzero start will do: the step must add one to the field's own counter even though no row
  // evolves.
  game.Generation = 7;
  // In a row that evolves, the line of three would lose its ends and the lone cell at the right
  // edge would die, so a row wrongly evaluated is noticed.
  Cells cells{{5, 0}, {6, 0}, {7, 0}, {c.width - 1, 0}};
  if (c.height == 2) {
    cells.insert(cells.end(), {{6, 1}, {7, 1}, {c.width - 2, 1}, {c.width - 1, 1}});
  }
  SetCells(game, cells);
  game.NextGeneration();
  EXPECT_EQ(LiveCells(game), Sorted(cells));
  EXPECT_EQ(RowsOf(game.Changed), Ranges(c.height, {game.WordsPerRow - 1, -1}));
  EXPECT_EQ(game.Generation, 8);
  EXPECT_TRUE(InvariantsHold(game));
  game.NextGeneration();
  EXPECT_EQ(LiveCells(game), Sorted(cells));
  EXPECT_EQ(game.Generation, 9);
}

INSTANTIATE_TEST_SUITE_P(Heights, LifeGameFlatField,
                         ::testing::Combine(::testing::Values(FlatCase{"Width32Height1", 32, 1},
                                                              FlatCase{"Width64Height1", 64, 1},
                                                              FlatCase{"Width32Height2", 32, 2},
                                                              FlatCase{"Width96Height2", 96, 2}),
                                            Paths()),
                         lifetest::kCaseAndPathName);

// Words first to last are bytes 4 * first to 4 * last + 3, and one more byte on either side
// depends on them: an EastCells byte ends with the first bit of the next byte, and a WestCells
// byte starts with the last bit of the one before. Words 2 to 4 are bytes 8 to 19, so bytes 7 to
// 20 must be rewritten.
struct RefreshCase {
  const char* name;
  int first, last;  // row 0's Changed range before the step
  int begin, end;   // the bytes the step must rewrite, inclusive
};

class LifeGameShiftRefresh : public CaseOnEachPath<RefreshCase> {};

// 160 x 2 field: Stride 28, WordsPerRow 7, and no row is evaluated. Row 0 holds random cells and
// its shifted bytes are marked; the step must rewrite exactly the bytes around the changed words
// and leave row 1, whose Changed range is empty, alone: on a new field, and on one that has stood
// still for a step, which otherwise changes nothing.
TEST_P(LifeGameShiftRefresh, RewritesTheBytesAroundTheChangedWordsOnly) {
  const RefreshCase& c = TestCase();
  for (const int stillSteps : {0, 1}) {
    SCOPED_TRACE(std::to_string(stillSteps) + " steps before the edit");
    TLifeGame game;
    game.Resize(160, 2);
    for (int step = 0; step < stillSteps; ++step) {
      game.NextGeneration();
    }
    std::mt19937 random(7);
    // Bytes 4 to 23 are the field words 1 to 5; the guard bytes on both sides must stay zero. The
    // cells are written directly, so both planes have to get the same value, as an edit would
    // leave them.
    for (int b = 4; b < 24; ++b) {
      game.Cells[b] = game.ShadowCells[b] = static_cast<std::uint8_t>(random());
    }
    constexpr std::uint8_t kMark = 0x5A;
    std::memset(game.EastCells, kMark, 2 * 28);
    std::memset(game.WestCells, kMark, 2 * 28);
    // Writing the planes directly records nothing, so the range and the row's bit in ChangedRows
    // are set by hand. They belong together: the bit says whether the range is not empty.
    game.Changed.Ranges[0] = {c.first, c.last};
    game.ChangedRows[0] = 1;
    game.NextGeneration();
    for (int b = 0; b < 28; ++b) {
      const bool refreshed = c.begin <= b && b <= c.end;
      // Row 0 does not evolve in a field of two rows, so the expected byte can be worked out from
      // Cells after the step.
      EXPECT_EQ(game.EastCells[b], refreshed ? lifetest::ShiftedByte(game.Cells, 28, b, +1) : kMark)
          << "byte " << b;
      EXPECT_EQ(game.WestCells[b], refreshed ? lifetest::ShiftedByte(game.Cells, 28, b, -1) : kMark)
          << "byte " << b;
      EXPECT_EQ(game.EastCells[28 + b], kMark);
      EXPECT_EQ(game.WestCells[28 + b], kMark);
    }
  }
}

// The last case also includes the guard words 0 and 6, which an edit does not record, to reach the
// limits: 4 * 0 - 1 = -1 is raised to byte 1, and 4 * 6 + 4 = 28 is lowered to 26. The end bytes 0
// and 27 of a shifted row are not written.
INSTANTIATE_TEST_SUITE_P(
    Ranges, LifeGameShiftRefresh,
    ::testing::Combine(::testing::Values(RefreshCase{"FirstWord", 1, 1, 3, 8},
                                         RefreshCase{"WordsTwoToFour", 2, 4, 7, 20},
                                         RefreshCase{"LastWord", 5, 5, 19, 24},
                                         RefreshCase{"WholeRowClampedToBytesOneToStrideMinusTwo", 0,
                                                     6, 1, 26}),
                       Paths()),
    lifetest::kCaseAndPathName);

class LifeGameShiftRefreshSpans : public OnEachPath {};

// Every range of words on a 640 x 2 field (Stride 88, WordsPerRow 22), so that the refresh runs
// over every span from a few bytes to a whole row, in blocks of every width a path has.
TEST_P(LifeGameShiftRefreshSpans, RewritesExactlyTheBytesAroundEveryRangeOfWords) {
  constexpr int kStride = 88;
  constexpr std::uint8_t kMark = 0xC3;
  std::mt19937 random(11);
  for (int first = 0; first < 22; ++first) {
    for (int last = first; last < 22; ++last) {
      // A new field for each of the 253 ranges, so that nothing rewritten for one range can hide a
      // mistake in the next. The generator runs on, so the cells differ as well.
      TLifeGame game;
      game.Resize(640, 2);
      for (int b = 4; b < kStride - 4; ++b) {
        game.Cells[b] = game.ShadowCells[b] = static_cast<std::uint8_t>(random());
      }
      std::memset(game.EastCells, kMark, kStride);
      std::memset(game.WestCells, kMark, kStride);
      game.Changed.Ranges[0] = {first, last};
      game.ChangedRows[0] = 1;
      game.NextGeneration();
      // The same rule as in RefreshCase, with the limits 1 and 86. The shortest spans are 4 bytes,
      // for word 0 or word 21 alone, and the longest is 86 bytes.
      const int begin = std::max(4 * first - 1, 1);
      const int end = std::min(4 * last + 4, kStride - 2);
      for (int b = 0; b < kStride; ++b) {
        const bool refreshed = begin <= b && b <= end;
        ASSERT_EQ(game.EastCells[b],
                  refreshed ? lifetest::ShiftedByte(game.Cells, kStride, b, +1) : kMark)
            << "byte " << b << " for words " << first << ".." << last;
        ASSERT_EQ(game.WestCells[b],
                  refreshed ? lifetest::ShiftedByte(game.Cells, kStride, b, -1) : kMark)
            << "byte " << b << " for words " << first << ".." << last;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, LifeGameShiftRefreshSpans, Paths(), lifetest::PathTestName);

// Row y is bit y % 32 of ChangedRows[y / 32], so row 31 is 0x80000000 in word 0 and row 32 is 0x1
// in word 1. List a value for every summary word, as only the listed ones are compared. There must
// be at least one edit, and the column of the first one stands for all when the expected
// Candidates are built.
struct SummaryCase {
  const char* name;
  int width, height;
  Cells edits;                        // lone cells, which die in the first step
  std::vector<std::uint32_t> marked;  // ChangedRows after the edits
  std::vector<int> candidateRows;     // the rows whose Candidates range is not empty afterwards
};

// Resizes a used field to the size of the case and makes its edits, so the tests begin with the
// edits recorded but not yet stepped. Marks or ranges left over from the earlier field would show
// up as extra rows.
class LifeGameRowSummary : public ::testing::TestWithParam<SummaryCase> {
 protected:
  // A busy field of another size first, so that every case starts from a resize.
  void SetUp() override {
    game_.Resize(96, 40);
    // The cells reach from the frozen row 0 to the frozen row 39, so both summary words of the 40
    // rows come into use.
    SetCells(game_, {{10, 10}, {11, 10}, {12, 10}, {40, 0}, {41, 39}, {42, 38}, {43, 39}});
    Step(game_, 3);
    const SummaryCase& c = GetParam();
    game_.Resize(c.width, c.height);
    SetCells(game_, c.edits);
  }

  // The Candidates that Spread gives for one lone cell at column x in each of `rows`.
  Ranges CandidatesAround(int x) const {
    const SummaryCase& c = GetParam();
    const int limit = game_.WordsPerRow;
    // The reset range widened by one word on each side: still empty, and what a step leaves in
    // each inner row without a change nearby. For width 32 it is (1, 0).
    Ranges expected(c.height, {std::max(limit - 2, 1), 0});
    expected.front() = expected.back() = {limit - 1, -1};
    for (int y : c.candidateRows) {
      const int w = x / 32 + 1;
      // The word of the cell and its two neighbours, kept within the field words 1 to limit - 2.
      // Column 70 of a field 96 wide is in word 3 and the limit is 5, so the range is (2, 3).
      expected[y] = {std::max(w - 1, 1), std::min(w + 1, limit - 2)};
    }
    return expected;
  }

  TLifeGame game_;
};

TEST_P(LifeGameRowSummary, MarksTheEditedRowsAndSpreadsThemToTheRowsAround) {
  const SummaryCase& c = GetParam();
  EXPECT_EQ(std::vector<std::uint32_t>(game_.ChangedRows, game_.ChangedRows + c.marked.size()),
            c.marked);
  EXPECT_TRUE(InvariantsHold(game_));
  game_.NextGeneration();
  // The rows around the edit must hold the widened range and all others an empty one, so a row
  // spread too far fails as surely as one that was missed.
  EXPECT_EQ(RowsOf(game_.Candidates), CandidatesAround(c.edits.front().x));
  EXPECT_TRUE(InvariantsHold(game_));
}

// The lone cells of rows 1 to Height - 2 die in the first step, which the second step spreads
// again; the third finds nothing changed and must give every candidate row its empty range back.
TEST_P(LifeGameRowSummary, GivesTheRowsAroundAChangeTheirEmptyRangeBackWhenItIsOver) {
  const SummaryCase& c = GetParam();
  Step(game_, 3);
  Ranges expected(c.height, {std::max(game_.WordsPerRow - 2, 1), 0});
  expected.front() = expected.back() = {game_.WordsPerRow - 1, -1};
  if (c.height <= 2) {
    expected.assign(c.height, {game_.WordsPerRow - 1, -1});
  }
  EXPECT_EQ(RowsOf(game_.Candidates), expected);
  EXPECT_EQ(RowsOf(game_.Changed), Ranges(c.height, {game_.WordsPerRow - 1, -1}));
  EXPECT_TRUE(InvariantsHold(game_));
}

// Rows 31 and 32 fall into different summary words, so the marks have to cross from one word to
// the next in both directions: row 31 must reach row 32 and row 32 must reach row 31. With 33
// rows, row 32 is the bottom row and only row 31 is evaluated. Fields of one or two rows have no
// row to evaluate at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, LifeGameRowSummary,
    ::testing::Values(
        SummaryCase{"TopRow", 64, 16, {{5, 0}}, {0x1}, {1}},
        SummaryCase{"BottomRow", 64, 16, {{40, 15}}, {0x8000}, {14}},
        SummaryCase{"LastRowOfAWord", 96, 64, {{70, 31}}, {0x80000000, 0}, {30, 31, 32}},
        SummaryCase{"FirstRowOfAWord", 96, 64, {{0, 32}}, {0, 0x1}, {31, 32, 33}},
        SummaryCase{"LastRowOfTheFieldFirstOfAWord", 32, 33, {{31, 32}}, {0, 0x1}, {31}},
        SummaryCase{"HeightOne", 64, 1, {{63, 0}}, {0x1}, {}},
        SummaryCase{"HeightTwo", 64, 2, {{0, 1}}, {0x2}, {}},
        SummaryCase{"HeightThreeTopRow", 64, 3, {{33, 0}}, {0x1}, {1}},
        SummaryCase{"HeightThreeMiddleRow", 64, 3, {{33, 1}}, {0x2}, {1}},
        SummaryCase{"HeightThreeBottomRow", 64, 3, {{33, 2}}, {0x4}, {1}}),
    [](const auto& info) { return info.param.name; });

// Signed overflow is undefined in C++, so the step has to advance the counter in arithmetic that
// wraps; after 2147483647 comes -2147483648.
TEST(LifeGameGeneration, WrapsFromTheLargestToTheSmallestValue) {
  TLifeGame game;
  game.Resize(32, 16);
  game.Generation = std::numeric_limits<std::int32_t>::max();
  game.NextGeneration();
  EXPECT_EQ(game.Generation, std::numeric_limits<std::int32_t>::min());
}

}  // namespace
