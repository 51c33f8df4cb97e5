// Mouse editing of the field window through its mouse messages: clicks, drags, the spray and
// its generator, points outside the field and the double click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "tests/lifegame_testing.h"
#include "tests/lifewindow_testing.h"
#include "tests/placedplaneallocator.h"
#include "window/lifewindow.h"
#include "window/random.h"

namespace {

using lifetest::Cells;
using lifetest::LiveCells;
using lifewindowtest::DrawAfter;
using lifewindowtest::Grab;
using lifewindowtest::SprayWalk;
using lifewindowtest::TBlitRecorder;
using lifewindowtest::TTestLifeWindow;
using lifewindowtest::TWalk;
using lifewindowtest::UpdateArea;

// A mouse message's point: x and y as signed 16-bit values in the low and high words.
LPARAM At(int x, int y) {
  // The casts keep the low 16 bits, so a negative coordinate survives the trip: At(-5, 10) stores
  // 0xFFFB in the low word, which reads back as -5 when taken as signed.
  return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

// The field is 480 by 320 cells, one pixel each, with its far edges excluded: (479, 319) is
// inside, while x = 480 or y = 320 is outside.
bool InField(int x, int y) {
  return x >= 0 && x < 480 && y >= 0 && y < 320;
}

// The pixels an update area covers, row by row.
Cells PixelsOf(const std::vector<TRect>& area) {
  // Comparing pixels rather than rectangles keeps a test independent of how the system splits an
  // update area. The right and bottom edges are excluded, so a one-cell rectangle yields one
  // pixel.
  Cells pixels;
  for (const TRect& r : area) {
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        pixels.push_back({x, y});
      }
    }
  }
  return lifetest::Sorted(pixels);
}

// Sets or clears the cell in a list of live cells, as the left or the right button does.
void Edit(Cells& live, int x, int y, bool set) {
  // Erasing first keeps a cell that is set twice from appearing twice. A set cell moves to the end
  // of the list, so callers sort before comparing.
  std::erase(live, lifetest::Cell{x, y});
  if (set) {
    live.push_back({x, y});
  }
}

// Lists size * size cells row by row, right and bottom edges excluded: Square(220, 140, 40) spans
// x 220 to 259 and y 140 to 179, which surrounds a spray started at (240, 160).
Cells Square(int left, int top, int size) {
  Cells cells;
  for (int y = top; y < top + size; ++y) {
    for (int x = left; x < left + size; ++x) {
      cells.push_back({x, y});
    }
  }
  return cells;
}

// A shown window with the cells live and painted.
void Prepare(TTestLifeWindow& window, const Cells& live) {
  // The cells go in before the window is shown, so the first paint includes them and a later
  // update area holds just what the test's own messages invalidated.
  lifetest::SetCells(window.Game, live);
  window.Show();
}

// One mouse message and its outcome. Edits and LiveAfter are separate because a left click on a
// live cell changes no state and is still painted.
struct ClickCase {
  const char* Name;
  UINT Message;
  UINT Keys;
  int X, Y;
  bool LiveBefore;
  bool Edits;  // the cell is edited and painted before the handler returns
  bool LiveAfter;
};

// GoogleTest finds this by argument lookup and prints the case name when a test fails; without it
// the struct would be shown as raw bytes.
void PrintTo(const ClickCase& c, std::ostream* out) {
  *out << c.Name;
}

class LifeWindowClick : public ::testing::TestWithParam<ClickCase> {};

// The plane lies wholly inside one 64 KiB segment, so the cell's paint is one strip.
TEST_P(LifeWindowClick, EditsTheCellUnderThePointerAndPaintsItAtOnce) {
  const ClickCase& c = GetParam();
  // Declared before the window so that it is in place when the window is built and is destroyed
  // after it.
  const lifewindowtest::TPlacedPlaneAllocator allocator(0);
  TTestLifeWindow window;
  // The extra live cell at (5, 5) shows that a click leaves other cells alone. Cases outside the
  // field have LiveBefore false, so no cell outside the field is ever set here.
  Prepare(window, c.LiveBefore ? Cells{{c.X, c.Y}, {5, 5}} : Cells{{5, 5}});
  const lifetest::Ranges changedBefore = lifetest::RowsOf(window.Game.Changed);
  const lifewindowtest::TScreen before = Grab(window.HWindow);
  Cells expected = LiveCells(window.Game);
  if (c.Edits) {
    Edit(expected, c.X, c.Y, c.LiveAfter);
  }
  // Created after the window is shown and grabbed, so that the record holds the blits of the click
  // and not those of the preparation.
  TBlitRecorder recorder;

  // SendMessage returns after the handler has run, so the checks below see what the handler itself
  // did, with no message loop in between.
  SendMessage(window.HWindow, c.Message, c.Keys, At(c.X, c.Y));

  EXPECT_EQ(LiveCells(window.Game), lifetest::Sorted(expected));
  EXPECT_TRUE(UpdateArea(window.HWindow).empty());
  // Setting a live cell or clearing a dead one must leave the game's Changed rows as they were,
  // even though the cell is painted again.
  if (c.LiveAfter == c.LiveBefore) {
    EXPECT_EQ(lifetest::RowsOf(window.Game.Changed), changedBefore);
  }
  if (!c.Edits) {
    // The recorded blits are checked before the window is grabbed again, here and below, so that
    // the grab cannot add to what is compared.
    EXPECT_TRUE(recorder.Blits.empty());
    EXPECT_EQ(Grab(window.HWindow).Pixels, before.Pixels);
    return;
  }
  // The right and bottom edges are excluded, so a click at (100, 50) expects the rectangle (100,
  // 50, 101, 51).
  const TRect cell(c.X, c.Y, c.X + 1, c.Y + 1);
  EXPECT_EQ(recorder.Blits, std::vector{lifewindowtest::StripBlit(window.Game, cell)});
  EXPECT_EQ(Grab(window.HWindow).At(c.X, c.Y),
            c.LiveAfter ? lifewindowtest::kWhite : lifewindowtest::kBlack);
}

// The field cases straddle its edges: 479 and 319 are the last column and row, 480 and 320 the
// first ones outside. The double click cases start from the state a plain press would change, a
// dead cell for left and a live one for right, so a stray edit would show.
INSTANTIATE_TEST_SUITE_P(
    Clicks, LifeWindowClick,
    ::testing::Values(
        ClickCase{"LeftOnADeadCell", WM_LBUTTONDOWN, MK_LBUTTON, 100, 50, false, true, true},
        ClickCase{"LeftOnALiveCell", WM_LBUTTONDOWN, MK_LBUTTON, 100, 50, true, true, true},
        ClickCase{"RightOnALiveCell", WM_RBUTTONDOWN, MK_RBUTTON, 100, 50, true, true, false},
        ClickCase{"RightOnADeadCell", WM_RBUTTONDOWN, MK_RBUTTON, 100, 50, false, true, false},
        ClickCase{"ShiftLeftEditsOneCell", WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, 200, 100, false,
                  true, true},
        ClickCase{"ShiftRightEditsOneCell", WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT, 200, 100, true,
                  true, false},
        ClickCase{"LeftOnTheTopLeftCell", WM_LBUTTONDOWN, MK_LBUTTON, 0, 0, false, true, true},
        ClickCase{"LeftOnTheBottomRightCell", WM_LBUTTONDOWN, MK_LBUTTON, 479, 319, false, true,
                  true},
        ClickCase{"LeftRightOfTheField", WM_LBUTTONDOWN, MK_LBUTTON, 480, 50, false, false, false},
        ClickCase{"LeftBelowTheField", WM_LBUTTONDOWN, MK_LBUTTON, 100, 320, false, false, false},
        ClickCase{"LeftOnTheCounterLine", WM_LBUTTONDOWN, MK_LBUTTON, 5, 330, false, false, false},
        ClickCase{"RightRightOfTheField", WM_RBUTTONDOWN, MK_RBUTTON, 600, 10, false, false, false},
        ClickCase{"LeftDoubleClick", WM_LBUTTONDBLCLK, MK_LBUTTON, 100, 50, false, false, false},
        ClickCase{"RightDoubleClick", WM_RBUTTONDBLCLK, MK_RBUTTON, 100, 50, true, false, true}),
    [](const auto& info) { return std::string(info.param.Name); });

// All Moves are sent with the same Keys. LiveAfter is the whole field's expected content,
// including cells from LiveBefore that the drag does not touch.
struct DragCase {
  const char* Name;
  UINT Keys;
  Cells LiveBefore;
  std::vector<TPoint> Moves;
  Cells LiveAfter;
};

void PrintTo(const DragCase& c, std::ostream* out) {
  *out << c.Name;
}

class LifeWindowDrag : public ::testing::TestWithParam<DragCase> {};

// Without Shift a move edits only its own point, leaves the repaint for later and still draws
// the two steps of a walk, so the generator's sequence depends only on the messages.
TEST_P(LifeWindowDrag, EditsEachReportedPointInsideTheFieldAndInvalidatesIt) {
  const DragCase& c = GetParam();
  TTestLifeWindow window;
  Prepare(window, c.LiveBefore);
  Cells invalidated;
  for (const TPoint& p : c.Moves) {
    // Keys without a button, such as MK_CONTROL alone, must invalidate nothing even when the point
    // is in the field.
    if (InField(p.x, p.y) && (c.Keys & (MK_LBUTTON | MK_RBUTTON)) != 0) {
      invalidated.push_back({p.x, p.y});
    }
  }
  std::sort(invalidated.begin(), invalidated.end());
  // A drag may report a point twice, as (20, 12) in the first case, but the update area covers
  // that pixel once.
  invalidated.erase(std::unique(invalidated.begin(), invalidated.end()), invalidated.end());
  TBlitRecorder recorder;
  // Seeded after the window is shown, so that nothing drawn during preparation shifts the sequence
  // being counted.
  SRand(1);

  for (const TPoint& p : c.Moves) {
    SendMessage(window.HWindow, WM_MOUSEMOVE, c.Keys, At(p.x, p.y));
  }

  const int next = Rand();
  // The next number reveals how many were used: four moves take eight draws, so the ninth must
  // come now. Moves outside the field or without a button count as well.
  EXPECT_EQ(next, DrawAfter(1, 2 * static_cast<int>(c.Moves.size())));
  EXPECT_EQ(LiveCells(window.Game), lifetest::Sorted(c.LiveAfter));
  EXPECT_TRUE(recorder.Blits.empty());
  EXPECT_EQ(PixelsOf(UpdateArea(window.HWindow)), lifetest::Sorted(invalidated));
  // The drag asks for a repaint without erasing the background first.
  EXPECT_FALSE(GetUpdateErase(window.HWindow));
}

// Points between two reported ones stay untouched: going from (10, 10) to (15, 10) leaves x 11 to
// 14 dead. The last case ends with the extremes of a signed 16-bit coordinate.
INSTANTIATE_TEST_SUITE_P(
    Drags, LifeWindowDrag,
    ::testing::Values(DragCase{"LeftSetsEachReportedPointLeavingGaps",
                               MK_LBUTTON,
                               {},
                               {{10, 10}, {15, 10}, {20, 12}, {20, 12}},
                               {{10, 10}, {15, 10}, {20, 12}}},
                      DragCase{"RightClearsEachReportedPoint",
                               MK_RBUTTON,
                               {{10, 10}, {11, 10}, {12, 10}, {13, 10}},
                               {{10, 10}, {12, 10}},
                               {{11, 10}, {13, 10}}},
                      DragCase{"BothButtonsSet",
                               MK_LBUTTON | MK_RBUTTON,
                               {{31, 31}},
                               {{30, 30}, {31, 31}},
                               {{30, 30}, {31, 31}}},
                      DragCase{
                          "NoButtonEditsNothing", 0, {{10, 10}}, {{10, 10}, {50, 50}}, {{10, 10}}},
                      DragCase{"ControlIsNotAButton", MK_CONTROL, {}, {{50, 50}}, {}},
                      DragCase{"LeftOutsideTheWindowEditsOnlyInsideTheField",
                               MK_LBUTTON,
                               {},
                               {{478, 10},
                                {479, 10},
                                {480, 10},
                                {600, 10},
                                {100, 319},
                                {100, 320},
                                {-5, 10},
                                {10, -5},
                                {-32768, -32768},
                                {32767, 32767}},
                               {{478, 10}, {479, 10}, {100, 319}}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Maps a draw to a step from -3 to 3: a draw of 8 gives 8 % 7 - 3 = -2. The first draw, which = 0,
// is the x step and the second, which = 1, the y step.
int FirstStep(unsigned seed, int which) {
  return DrawAfter(seed, which) % 7 - 3;
}

// Whether the walk leaves the field past the edge and comes back into it afterwards.
bool ComesBack(const TWalk& walk, bool (*outside)(const TPoint&)) {
  // The search for a return starts at the first point outside. That point fails InField itself, so
  // a match must come later in the walk.
  const auto out = std::find_if(walk.Points.begin(), walk.Points.end(), outside);
  return out != walk.Points.end() &&
         std::any_of(out, walk.Points.end(), [](const TPoint& p) { return InField(p.x, p.y); });
}

// Whether a walk wholly inside the field went on past a continuation draw whose six low bits were
// 0x20: a test of fewer bits would have ended it there.
bool GoesFreelyPastADrawOf0x20(unsigned seed, const TWalk& walk) {
  // Walks that touch the outside are rejected, so the edges play no part in how long the walk goes
  // on.
  if (!std::all_of(walk.Points.begin(), walk.Points.end(),
                   [](const TPoint& p) { return InField(p.x, p.y); })) {
    return false;
  }
  // Each point uses three draws, x step, y step and continuation test, so the test after point k
  // is draw 3 * k + 2. The last point is left out because the walk did not go on from it.
  for (int k = 0; k + 1 < static_cast<int>(walk.Points.size()); ++k) {
    if ((DrawAfter(seed, 3 * k + 2) & 0x3F) == 0x20) {
      return true;
    }
  }
  return false;
}

// Wanted picks a seed whose walk has the shape the case is about. No expected cells are stored,
// since the test derives them from that walk.
struct SprayCase {
  const char* Name;
  UINT Keys;
  TPoint Start;
  Cells LiveBefore;
  bool (*Wanted)(unsigned seed, const TWalk& walk);
};

void PrintTo(const SprayCase& c, std::ostream* out) {
  *out << c.Name;
}

// Returns the smallest seed that fits. The search starts at 1, which leaves 0 free to mean that
// none was found; the test asserts on that before using the seed.
unsigned FindSeed(const SprayCase& c) {
  for (unsigned seed = 1; seed < 100000; ++seed) {
    if (c.Wanted(seed, SprayWalk(seed, c.Start))) {
      return seed;
    }
  }
  return 0;
}

class LifeWindowSpray : public ::testing::TestWithParam<SprayCase> {};

TEST_P(LifeWindowSpray, EditsTheWalkInsideTheFieldAndInvalidatesItsBoundingBoxOnce) {
  const SprayCase& c = GetParam();
  const unsigned seed = FindSeed(c);
  ASSERT_NE(seed, 0u) << "no seed gives the walk the case needs";
  const TWalk walk = SprayWalk(seed, c.Start);
  TTestLifeWindow window;
  Prepare(window, c.LiveBefore);
  Cells expected = c.LiveBefore;
  // Starts inside out, so the first edited point fixes all four sides: (1, 100) gives (1, 100, 2,
  // 101). If nothing is edited the box stays empty and no update area is expected.
  TRect box(480, 320, 0, 0);
  for (const TPoint& p : walk.Points) {
    // Points outside the field are skipped without ending the loop, as a walk may come back in and
    // edit again.
    if (InField(p.x, p.y) && (c.Keys & (MK_LBUTTON | MK_RBUTTON)) != 0) {
      // The left button decides, so with both held the cells are set.
      Edit(expected, p.x, p.y, (c.Keys & MK_LBUTTON) != 0);
      box = TRect(std::min<int>(box.left, p.x), std::min<int>(box.top, p.y),
                  std::max<int>(box.right, p.x + 1), std::max<int>(box.bottom, p.y + 1));
    }
  }
  TBlitRecorder recorder;
  // Seeded last, after the seed search and the window's preparation, so the handler starts the
  // same walk that was computed above.
  SRand(seed);

  SendMessage(window.HWindow, WM_MOUSEMOVE, c.Keys, At(c.Start.x, c.Start.y));

  const int next = Rand();
  // Counts the draws of the whole walk, including those made while it was outside the field or
  // without a button.
  EXPECT_EQ(next, DrawAfter(seed, walk.Draws));
  EXPECT_EQ(LiveCells(window.Game), lifetest::Sorted(expected));
  // One rectangle is expected for the whole spray, not one for each cell.
  EXPECT_EQ(UpdateArea(window.HWindow), box.IsEmpty() ? std::vector<TRect>{} : std::vector{box});
  EXPECT_FALSE(GetUpdateErase(window.HWindow));
  EXPECT_TRUE(recorder.Blits.empty());
}

// From x = 1 a step of -1 reaches 0, still in the field, while -2 reaches -1 and ends the walk.
// Past the right and bottom edges the walk goes on, so those cases need one that leaves and
// returns.
INSTANTIATE_TEST_SUITE_P(
    Sprays, LifeWindowSpray,
    ::testing::Values(
        SprayCase{"NearTheLeftEdgeEndsAfterItsFirstPointOnAStepOfMinus2",
                  MK_LBUTTON | MK_SHIFT,
                  {1, 100},
                  {},
                  [](unsigned seed, const TWalk&) { return FirstStep(seed, 0) == -2; }},
        SprayCase{"NearTheLeftEdgeEndsAfterItsFirstPointOnAStepOfMinus3",
                  MK_LBUTTON | MK_SHIFT,
                  {1, 100},
                  {},
                  [](unsigned seed, const TWalk&) { return FirstStep(seed, 0) == -3; }},
        SprayCase{"NearTheLeftEdgeGoesOnAfterAStepOfMinus1",
                  MK_LBUTTON | MK_SHIFT,
                  {1, 100},
                  {},
                  [](unsigned seed, const TWalk& walk) {
                    // The length condition makes sure the walk really continued after the step to
                    // column 0.
                    return FirstStep(seed, 0) == -1 && walk.Points.size() > 5;
                  }},
        SprayCase{"NearTheTopEdgeEndsAfterItsFirstPointOnAStepOfMinus3",
                  MK_LBUTTON | MK_SHIFT,
                  {100, 1},
                  {},
                  [](unsigned seed, const TWalk&) { return FirstStep(seed, 1) == -3; }},
        SprayCase{"NearTheRightEdgeSkipsThePointsOutside",
                  MK_LBUTTON | MK_SHIFT,
                  {478, 100},
                  {},
                  [](unsigned, const TWalk& walk) {
                    return ComesBack(walk, [](const TPoint& p) { return p.x >= 480; });
                  }},
        SprayCase{"NearTheBottomEdgeSkipsThePointsOutside",
                  MK_LBUTTON | MK_SHIFT,
                  {240, 318},
                  {},
                  [](unsigned, const TWalk& walk) {
                    return ComesBack(walk, [](const TPoint& p) { return p.y >= 320; });
                  }},
        SprayCase{"ALongFreeWalkGoesOnWhileAnyOfTheSixLowBitsOfItsTestIsSet",
                  MK_LBUTTON | MK_SHIFT,
                  {240, 160},
                  {},
                  [](unsigned seed, const TWalk& walk) {
                    return walk.Points.size() > 100 && GoesFreelyPastADrawOf0x20(seed, walk);
                  }},
        SprayCase{"WithTheRightButtonClears",
                  MK_RBUTTON | MK_SHIFT,
                  {240, 160},
                  Square(220, 140, 40),
                  [](unsigned, const TWalk& walk) { return walk.Points.size() > 20; }},
        SprayCase{"WithBothButtonsSets",
                  MK_LBUTTON | MK_RBUTTON | MK_SHIFT,
                  {240, 160},
                  {{240, 160}},
                  [](unsigned, const TWalk& walk) { return walk.Points.size() > 20; }},
        SprayCase{"WithoutAButtonWalksButEditsNothing",
                  MK_SHIFT,
                  {240, 160},
                  {{240, 160}},
                  [](unsigned, const TWalk& walk) { return walk.Points.size() > 20; }},
        SprayCase{"FromLeftOfTheWindowEndsAtOnce",
                  MK_LBUTTON | MK_SHIFT,
                  {-10, 50},
                  {},
                  [](unsigned, const TWalk&) { return true; }},
        SprayCase{"FromAboveTheWindowEndsAtOnce",
                  MK_LBUTTON | MK_SHIFT,
                  {50, -10},
                  {},
                  [](unsigned, const TWalk&) { return true; }},
        SprayCase{"FromBeyondTheBottomRightGoesOnOutside",
                  MK_LBUTTON | MK_SHIFT,
                  {600, 380},
                  {},
                  [](unsigned, const TWalk& walk) { return walk.Points.size() > 5; }}),
    [](const auto& info) { return std::string(info.param.Name); });

// About 200000 draws over 32768 values give each value some six chances, enough to meet both ends.
// The fixed seed makes the outcome the same in every run.
TEST(LifeWindowSprayGenerator, YieldsNumbersFrom0To32767) {
  SRand(1);
  int lowest = Rand();
  int highest = lowest;
  for (int i = 0; i < 200000; ++i) {
    const int draw = Rand();
    lowest = std::min(lowest, draw);
    highest = std::max(highest, draw);
  }
  EXPECT_EQ(lowest, 0);
  EXPECT_EQ(highest, 32767);
}

// Builds a fresh window and restarts the generator on each call, so two calls share no state that
// could make them differ. The three moves are at x 200, 220 and 240.
Cells SprayFromTheStart() {
  TTestLifeWindow window;
  window.Show();
  SRand(1);
  for (int i = 0; i < 3; ++i) {
    SendMessage(window.HWindow, WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, At(200 + 20 * i, 150));
  }
  return LiveCells(window.Game);
}

TEST(LifeWindowSprayRepeat, TheSameMovesSprayTheSameCellsAfterTheGeneratorRestarts) {
  const Cells first = SprayFromTheStart();
  const Cells second = SprayFromTheStart();
  // Without this check two empty results would also compare equal and the test would pass on
  // nothing.
  EXPECT_GT(first.size(), 10u);
  EXPECT_EQ(first, second);
}

// A new process runs the one test alone, so its generator is as the program starts it.
TEST(LifeWindowSprayRepeat, AFreshRunDrawsTheSequenceThatFollowsSRand1) {
  // The default style may fork the running process, whose generator other tests have already
  // advanced.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child can report back just through its exit code: 0 when the two numbers drawn before
  // SRand(1) equal the two drawn after it.
  EXPECT_EXIT(
      {
        const int first = Rand();
        const int second = Rand();
        SRand(1);
        const bool same = Rand() == first && Rand() == second;
        std::_Exit(same ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

class LifeWindowMouse : public ::testing::Test {
 protected:
  void SetUp() override { Window.Show(); }

  HWND Handle() const { return Window.HWindow; }

  TTestLifeWindow Window;
};

// Real presses, through the window system: the second press of a double click comes as a double
// click, which the window leaves alone. The point pressed lies on a 1024 x 768 screen, away from
// the windows other tests may have at its top-left corner.
TEST(LifeWindowRealClicks, TheSecondPressOfADoubleClickDoesNotRestoreACellAGenerationKilled) {
  // With its corner at (300, 300), the window puts cell (400, 300) near (700, 600) on the screen,
  // plus the frame.
  TTestLifeWindow window;
  window.Attr.X = 300;
  window.Attr.Y = 300;
  window.Show();
  ClickLeft(window.HWindow, {400, 300}, 1);
  // Proves that the first click reached the cell; otherwise the final check would hold for a click
  // that missed.
  ASSERT_EQ(window.Game.GetCell(400, 300), 1);
  lifewindowtest::Command(window.HWindow, CM_STEP);  // a lone cell dies
  ASSERT_EQ(window.Game.GetCell(400, 300), 0);

  // Same point and straight after the first press, so the system pairs the two into a double
  // click.
  ClickLeft(window.HWindow, {400, 300}, 1);

  EXPECT_EQ(window.Game.GetCell(400, 300), 0);
  EXPECT_TRUE(UpdateArea(window.HWindow).empty());
}

TEST_F(LifeWindowMouse, ADragWhileRunningShowsWithTheNextGeneration) {
  lifewindowtest::Command(Handle(), CM_START);
  // Three cells in an L, sent as plain moves without Shift, so each sets exactly its own point.
  for (const TPoint& p : {TPoint(300, 200), TPoint(301, 200), TPoint(300, 201)}) {
    SendMessage(Handle(), WM_MOUSEMOVE, MK_LBUTTON, At(p.x, p.y));
  }
  EXPECT_EQ(Grab(Handle()).At(300, 200), lifewindowtest::kBlack);  // not painted yet

  // Runs one generation directly instead of waiting for the running game to reach it.
  SendMessage(Handle(), WM_LIFE_STEP, 0, 0);

  // The missing corner (301, 201) has three live neighbours and is born, while the other three
  // have two each and survive. The block therefore shows that the generation counted the dragged
  // cells.
  const Cells block = {{300, 200}, {301, 200}, {300, 201}, {301, 201}};
  EXPECT_EQ(LiveCells(Window.Game), block);
  EXPECT_TRUE(lifewindowtest::ShowsField(Grab(Handle()), Window.Game, TRect(0, 0, 480, 320)));
}

}  // namespace
