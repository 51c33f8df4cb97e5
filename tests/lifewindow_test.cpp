// The field window's run control: what a generation repaints, when the counter is repainted,
// how the idle hook drives running, the commands, the first field and the counter's place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/framewindow.h"
#include "tests/lifegame_testing.h"
#include "tests/lifewindow_testing.h"
#include "window/lifewindow.h"

namespace {

using lifewindowtest::Command;
using lifewindowtest::CounterOnScreen;
using lifewindowtest::TakePosted;
using lifewindowtest::TextImage;
using lifewindowtest::TModalRecorder;
using lifewindowtest::TTestLifeWindow;
using lifewindowtest::UpdateArea;
using lifewindowtest::Utf8;
using Paints = std::vector<std::vector<TRect>>;

class LifeWindowTest : public ::testing::Test {
 protected:
  // The tests read Window.Paints without clearing it first, so they count on Show leaving no paint
  // recorded there.
  void SetUp() override { Window.Show(); }

  HWND Handle() const { return Window.HWindow; }
  // One paint of the counter line alone.
  Paints CounterOnly() const { return {{TRect(Window.GenerationRect)}}; }

  TTestLifeWindow Window;
};

// Each case's cells are lone cells, so the next generation kills exactly them.
struct BandCase {
  const char* Name;
  int Width;
  int Height;
  lifetest::Cells Cells;
  // Empty when no paint at all is expected.
  std::vector<TRect> Bands;  // top to bottom
};

void PrintTo(const BandCase& c, std::ostream* out) {
  *out << c.Name;
}

class LifeWindowRefresh : public ::testing::TestWithParam<BandCase> {};

// A band is 16 rows high and its rectangle runs from the first changed 32-cell word to the last.
// Cells 130 and 200 in row 20 lie in columns 128 to 159 and 192 to 223 of rows 16 to 31, which
// gives {128, 16, 224, 32}. The unchanged word between them is painted too. The case names count
// words from 1 at the field's left edge.
TEST_P(LifeWindowRefresh, RepaintsOneRectanglePerChangedBandOfSixteenRows) {
  const BandCase& c = GetParam();
  TTestLifeWindow window;
  window.Game.Resize(c.Width, c.Height);
  window.LayoutGenerationRect();
  window.Show();
  lifetest::SetCells(window.Game, c.Cells);
  // While paused the counter would be repainted after the step as well and would add its rectangle
  // to the bands.
  Command(window.HWindow, CM_START);

  window.StepAndRefresh();

  ASSERT_EQ(window.Game.Generation, 1);  // not a multiple of 16, so the counter stays
  EXPECT_TRUE(lifetest::LiveCells(window.Game).empty());
  // All bands arrive as the rectangles of a single paint. No change means no paint, which differs
  // from one paint without rectangles.
  const Paints expected = c.Bands.empty() ? Paints{} : Paints{c.Bands};
  EXPECT_EQ(window.Paints, expected);
}

lifetest::Cells OneCellPerBand() {
  lifetest::Cells cells;
  for (int band = 0; band < 20; ++band) {
    // Row 16 * band + 8 is far from the band's edges, so a cell's death touches no other band. The
    // column alternates so that neighbouring bands differ in their left and right edges and cannot
    // be joined into one taller rectangle.
    cells.push_back({band % 2 == 0 ? 5 : 70, 16 * band + 8});
  }
  return cells;
}

std::vector<TRect> EveryBand() {
  std::vector<TRect> bands;
  for (int band = 0; band < 20; ++band) {
    // Cell 5 lies in the word of columns 0 to 31 and cell 70 in that of columns 64 to 95.
    const int left = band % 2 == 0 ? 0 : 64;
    bands.emplace_back(left, 16 * band, left + 32, 16 * band + 16);
  }
  return bands;
}

// At the edges the rectangle ends with the field: cell 479 is in the word from 448 to 480, cell 0
// in that from 0 to 32. The field of 16 rows is a single band.
INSTANTIATE_TEST_SUITE_P(
    Bands, LifeWindowRefresh,
    ::testing::Values(
        BandCase{"OneRowInWords5To7", 480, 320, {{130, 20}, {200, 20}}, {{128, 16, 224, 32}}},
        BandCase{"Word2AndWords9To10InTwoRowsOfOneBand",
                 480,
                 320,
                 {{40, 17}, {260, 25}, {300, 25}},
                 {{32, 16, 320, 32}}},
        BandCase{"TwoBands", 480, 320, {{70, 5}, {100, 40}}, {{64, 0, 96, 16}, {96, 32, 128, 48}}},
        BandCase{"LastFieldWordReachesTheRightEdge", 480, 320, {{479, 100}}, {{448, 96, 480, 112}}},
        BandCase{"FirstFieldWordStartsAtTheLeftEdge", 480, 320, {{0, 100}}, {{0, 96, 32, 112}}},
        BandCase{"EveryBandOfTheDefaultField", 480, 320, OneCellPerBand(), EveryBand()},
        BandCase{"FieldOf16RowsHasOneBand", 64, 16, {{40, 8}}, {{32, 0, 64, 16}}},
        BandCase{"NothingChangesInAnEmptyField", 480, 320, {}, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(LifeWindowTest, AStillLifeRepaintsNoBandOnlyTheCounterWhilePaused) {
  // A block of four keeps its shape, so the generation changes no cell. The counter is still
  // painted because a new window is paused.
  lifetest::SetCells(Window.Game, {{10, 10}, {11, 10}, {10, 11}, {11, 11}});

  Window.StepAndRefresh();

  EXPECT_EQ(Window.Paints, CounterOnly());
}

TEST_F(LifeWindowTest, WhileRunningRepaintsTheCounterAfterEverySixteenthGenerationOnly) {
  Command(Handle(), CM_START);
  std::vector<int> repainted;
  for (int i = 0; i < 40; ++i) {
    // Cleared before each step, so that a paint found afterwards belongs to that generation. The
    // field is empty, which leaves the counter as the one thing to paint.
    Window.Paints.clear();
    SendMessage(Handle(), WM_LIFE_STEP, 0, 0);
    if (!Window.Paints.empty()) {
      EXPECT_EQ(Window.Paints, CounterOnly());
      repainted.push_back(Window.Game.Generation);
    }
  }
  EXPECT_EQ(repainted, (std::vector<int>{16, 32}));
}

TEST_F(LifeWindowTest, WhilePausedRepaintsTheCounterAfterEveryStep) {
  for (int generation = 1; generation <= 20; ++generation) {
    Window.Paints.clear();
    // Start is never sent here, so each step must show its count at once, not just 16.
    Command(Handle(), CM_STEP);
    ASSERT_EQ(Window.Game.Generation, generation);
    EXPECT_EQ(Window.Paints, CounterOnly()) << "after generation " << generation;
  }
}

TEST_F(LifeWindowTest, TheCounterIsRepaintedWhenItsCountWrapsToZero) {
  Command(Handle(), CM_START);
  // One more generation turns 2147483647 into -2147483648. That is -2^31, a multiple of 16, so the
  // rule for running repaints the counter here too.
  Window.Game.Generation = std::numeric_limits<std::int32_t>::max();

  Command(Handle(), CM_STEP);

  EXPECT_EQ(Window.Game.Generation, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(Window.Paints, CounterOnly());
}

TEST_F(LifeWindowTest, ANewWindowIsPausedAndPostsNothingWhenIdle) {
  EXPECT_EQ(Window.Running, 0);
  // The hook returns true whether or not the window is running; what tells the two apart is the
  // posted step.
  EXPECT_TRUE(Window.IdleAction(0));
  EXPECT_TRUE(TakePosted(Handle()).empty());
  EXPECT_EQ(Window.Game.Generation, 0);
}

TEST_F(LifeWindowTest, WhileRunningEachIdlePassPostsExactlyOneStep) {
  Command(Handle(), CM_START);
  for (int pass = 1; pass <= 3; ++pass) {
    EXPECT_TRUE(Window.IdleAction(0));
    // Takes the message out of the queue, so the next pass starts with none waiting. The test then
    // delivers it by hand in place of a message loop.
    const std::vector<MSG> posted = TakePosted(Handle());
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, WM_LIFE_STEP);
    EXPECT_EQ(posted[0].wParam, 0u);
    EXPECT_EQ(posted[0].lParam, 0);
    EXPECT_EQ(Window.Game.Generation, pass - 1);  // posting computes nothing
    SendMessage(posted[0].hwnd, posted[0].message, posted[0].wParam, posted[0].lParam);
    EXPECT_EQ(Window.Game.Generation, pass);
  }
}

// Pause does not take back a step that is already queued. The step runs with the window paused, so
// its count, 1, is painted although it is no multiple of 16.
TEST_F(LifeWindowTest, AStepQueuedBeforePauseStillRunsAndRepaintsTheCounter) {
  Command(Handle(), CM_START);
  Window.IdleAction(0);
  Command(Handle(), CM_PAUSE);
  UpdateWindow(Handle());  // the repaint that Pause asked for
  // Drops the paint made for Pause, which would otherwise stand before the one the queued step
  // makes.
  Window.Paints.clear();

  for (const MSG& msg : TakePosted(Handle())) {
    SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
  }

  EXPECT_EQ(Window.Game.Generation, 1);
  EXPECT_EQ(Window.Paints, CounterOnly());
}

TEST_F(LifeWindowTest, StepWhileRunningAddsAGenerationBetweenIdlePasses) {
  Command(Handle(), CM_START);
  // Two short of a multiple of 16: the command makes 15, which paints nothing, and the step
  // already waiting makes 16, which paints the counter.
  Window.Game.Generation = 14;
  Window.IdleAction(0);

  Command(Handle(), CM_STEP);
  EXPECT_EQ(Window.Game.Generation, 15);
  EXPECT_TRUE(Window.Paints.empty());

  for (const MSG& msg : TakePosted(Handle())) {
    SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
  }
  EXPECT_EQ(Window.Game.Generation, 16);
  EXPECT_EQ(Window.Paints, CounterOnly());
}

TEST_F(LifeWindowTest, StartWhileRunningKeepsOneStepPerPass) {
  Command(Handle(), CM_START);
  Command(Handle(), CM_START);

  // Running is a flag and not a count, so a second Start adds nothing and a single Pause is enough
  // to stop.
  EXPECT_EQ(Window.Running, 1);
  Window.IdleAction(0);
  EXPECT_EQ(TakePosted(Handle()).size(), 1u);
}

TEST_F(LifeWindowTest, PauseRepaintsTheWholeClientAreaWithEraseEvenWhenPaused) {
  for (int i = 0; i < 2; ++i) {
    Command(Handle(), CM_PAUSE);
    EXPECT_EQ(Window.Running, 0);
    EXPECT_EQ(UpdateArea(Handle()), std::vector<TRect>{TRect(0, 0, lifewindowtest::kClientWidth,
                                                             lifewindowtest::kClientHeight)});
    EXPECT_TRUE(GetUpdateErase(Handle()));
    // Paints and so empties the update area. What the second round finds there can then come from
    // its own Pause alone.
    UpdateWindow(Handle());
  }
}

TEST_F(LifeWindowTest, PauseShowsTheExactCountThatRunningLeftBehind) {
  static_assert(sizeof("Generation:         16") == 23 && sizeof("Generation:         21") == 23);
  const TRect counter = Window.GenerationRect;
  Command(Handle(), CM_START);
  // The last repaint while running is at generation 16, so after 21 steps the screen is five
  // behind the count until Pause has the whole window painted.
  for (int i = 0; i < 21; ++i) {
    SendMessage(Handle(), WM_LIFE_STEP, 0, 0);
  }
  EXPECT_EQ(CounterOnScreen(Window),
            TextImage("Generation:         16", counter.Width(), counter.Height()));

  Command(Handle(), CM_PAUSE);
  UpdateWindow(Handle());

  EXPECT_EQ(CounterOnScreen(Window),
            TextImage("Generation:         21", counter.Width(), counter.Height()));
}

// A frame with a field window as its client, as the application shell makes it.
class LifeWindowInFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    Frame = new TFrameWindow(nullptr, "Cellarion", Window);
    App.SetMainWindow(Frame);
    // Creates the field window along with its frame. The tests use Window->HWindow right away, so
    // a failure here must stop them.
    ASSERT_TRUE(Frame->Create());
  }

  TApplication App;
  TLifeWindow* Window = new TLifeWindow;
  TFrameWindow* Frame = nullptr;
};

TEST_F(LifeWindowInFrame, EachPassOfTheLoopComputesOneGenerationWhileRunning) {
  Command(Window->HWindow, CM_START);
  for (int pass = 1; pass <= 5; ++pass) {
    // The idle pass reaches the field window through the frame and posts one step; the pump then
    // delivers it. Neither call alone advances the generation.
    App.IdleAction(0);
    App.PumpWaitingMessages();
    EXPECT_EQ(Window->Game.Generation, pass);
  }
  Command(Window->HWindow, CM_PAUSE);
  // Once paused, the idle pass posts no step, so the pump has none to deliver and the count stays
  // at 5.
  App.IdleAction(0);
  App.PumpWaitingMessages();
  EXPECT_EQ(Window->Game.Generation, 5);
}

TEST_F(LifeWindowInFrame, QuitDestroysTheFieldWindowTheFrameClosesAndNoGenerationRuns) {
  Command(Window->HWindow, CM_START);
  App.IdleAction(0);  // a step is waiting

  Command(Window->HWindow, CM_QUIT);

  // The field window is gone as soon as the command returns. The frame is still there, with a
  // close message waiting that the pump below has to deliver.
  EXPECT_EQ(Window->HWindow, nullptr);
  ASSERT_NE(Frame->HWindow, nullptr);
  MSG msg;
  EXPECT_TRUE(PeekMessage(&msg, Frame->HWindow, WM_CLOSE, WM_CLOSE, PM_NOREMOVE));
  // The waiting step has gone with its window. Both peeks leave the queue as it is, so the close
  // message is still there for the loop.
  EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_LIFE_STEP, WM_LIFE_STEP, PM_NOREMOVE));
  for (int pass = 0; pass < 3; ++pass) {
    App.IdleAction(0);
    App.PumpWaitingMessages();
  }
  EXPECT_EQ(Frame->HWindow, nullptr);
  EXPECT_EQ(Window->Game.Generation, 0);
}

TEST(LifeWindowStart, TheFirstFieldIsAnEmpty480By320FieldAndNoMessageIsShown) {
  // Set up before the window, because a message about a failed field would come from the
  // constructor.
  TModalRecorder boxes;
  TLifeWindow window;

  EXPECT_TRUE(boxes.Shown.empty());
  EXPECT_EQ(window.Game.Width, 480);
  EXPECT_EQ(window.Game.Height, 320);
  EXPECT_EQ(window.Game.Generation, 0);
  EXPECT_TRUE(lifetest::LiveCells(window.Game).empty());
  EXPECT_EQ(window.HWindow, nullptr);
}

class LifeWindowOutOfMemory : public ::testing::TestWithParam<int> {};

// The parameter is the number of allocations that succeed before one fails. Whichever it is, the
// field must end up as if nothing had been allocated: no cells and both sizes 0.
TEST_P(LifeWindowOutOfMemory, AtConstructionShowsTheUnownedMessageAndLeavesTheFieldEmpty) {
  lifetest::RecordingAllocator allocator;
  // The failure has to be arranged before the window is built, since the constructor makes the
  // requests.
  allocator.FailRequest(GetParam());
  TModalRecorder boxes;
  {
    TLifeWindow window;

    ASSERT_EQ(boxes.Shown.size(), 1u);
    const TModalInfo& box = boxes.Shown[0];
    EXPECT_TRUE(box.IsMessageBox);
    EXPECT_EQ(DecodeText(box.Text.c_str()), Utf8(u8"メモリが足りません。終了します。"));
    EXPECT_EQ(DecodeText(box.Caption.c_str()), Utf8(u8"エラー"));
    EXPECT_EQ(box.Type, MB_OK);
    // The message has no owner because the window does not exist on the screen at this point.
    EXPECT_EQ(box.Owner, nullptr);
    EXPECT_EQ(window.Game.Cells, nullptr);
    EXPECT_EQ(window.Game.Width, 0);
    EXPECT_EQ(window.Game.Height, 0);
    EXPECT_EQ(window.Running, 0);
  }
  // Checked after the window is destroyed. With parameter 5, five requests were met before the
  // sixth failed, and all of them must have been given back.
  EXPECT_EQ(allocator.Live(), 0);
}

// The field asks for its four planes and then its two range tables.
INSTANTIATE_TEST_SUITE_P(EachAllocationOfTheField, LifeWindowOutOfMemory, ::testing::Range(0, 6));

struct LayoutCase {
  int Width;
  int Height;
  // Five more than the height: 16 rows are numbered 0 to 15, and the counter starts at row 21.
  int Top;
};

void PrintTo(const LayoutCase& c, std::ostream* out) {
  *out << c.Width << " x " << c.Height;
}

class LifeWindowLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LifeWindowLayout, PutsTheCounterFivePixelsBelowTheLastRowAtTheSameSize) {
  TTestLifeWindow window;
  // Measured before Show, so there is no window to measure in yet. The later layout, made with the
  // window on the screen, must give the same width and height.
  const TRect measuredOnScreen = window.GenerationRect;
  ASSERT_EQ(measuredOnScreen.left, 0);
  ASSERT_EQ(measuredOnScreen.top, 325);
  ASSERT_GT(measuredOnScreen.Width(), 0);
  ASSERT_GT(measuredOnScreen.Height(), 0);
  window.Show();

  window.Game.Resize(GetParam().Width, GetParam().Height);
  // Has to follow Resize, as it takes the new height from the field.
  window.LayoutGenerationRect();

  const int top = GetParam().Top;
  EXPECT_EQ(TRect(window.GenerationRect),
            TRect(0, top, measuredOnScreen.Width(), top + measuredOnScreen.Height()));
}

INSTANTIATE_TEST_SUITE_P(FieldSizes, LifeWindowLayout,
                         ::testing::Values(LayoutCase{32, 16, 21}, LayoutCase{64, 48, 53},
                                           LayoutCase{480, 320, 325}, LayoutCase{4096, 4096, 4101}),
                         [](const auto& info) {
                           return "Field" + std::to_string(info.param.Width) + "x" +
                                  std::to_string(info.param.Height);
                         });

}  // namespace
