// Mouse editing of the field window through real Qt mouse input on its widget: what the
// platform makes of presses, moves with buttons and Shift held, moves outside the window and
// double clicks, as the window sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "platform/testing/qtwindow.h"
#include "tests/lifegame_testing.h"
#include "tests/lifewindow_testing.h"
#include "window/lifewindow.h"
#include "window/random.h"

namespace {

using lifetest::Cells;
using lifetest::LiveCells;
using lifewindowtest::DrawAfter;
using lifewindowtest::Grab;
using lifewindowtest::TTestLifeWindow;
using lifewindowtest::UpdateArea;

class LifeWindowQtMouse : public ::testing::Test {
 protected:
  void SetUp() override {
    Window.Show();
    Widget = qtplatform::WidgetOf(Window.HWindow);
    ASSERT_NE(Widget, nullptr);
  }
  void TearDown() override { ReleaseButtons(); }

  // QTest remembers the buttons it pressed; a test that leaves one held would drag in the next.
  void ReleaseButtons() {
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
      if (QTestPrivate::qtestMouseButtons & button) {
        QTest::mouseRelease(Widget, button, Qt::NoModifier, QPoint(1, 1));
      }
    }
  }

  // A move with Shift held and the buttons QTest holds; QTest::mouseMove carries no modifiers.
  void ShiftMove(QPoint pos) {
    QTest::mouseEvent(QTest::MouseMove, Widget, Qt::NoButton, Qt::ShiftModifier, pos);
  }

  // A mouse event as the window system reports it, at a time of the test's choosing, so that
  // Qt itself decides whether a press is the second of a double click.
  void Report(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint pos,
              int time) {
    QWindow* window = Widget->windowHandle();
    qt_handleMouseEvent(window, pos, window->mapToGlobal(pos), held, button, type, Qt::NoModifier,
                        time);
  }

  TTestLifeWindow Window;
  QWidget* Widget = nullptr;
};

TEST_F(LifeWindowQtMouse, ALeftClickMakesTheCellLiveAndShowsItAtOnce) {
  QTest::mouseClick(Widget, Qt::LeftButton, Qt::NoModifier, QPoint(100, 50));

  EXPECT_EQ(LiveCells(Window.Game), (Cells{{100, 50}}));
  EXPECT_EQ(Grab(Window.HWindow).At(100, 50), lifewindowtest::kWhite);
}

TEST_F(LifeWindowQtMouse, ARightClickMakesALiveCellDead) {
  lifetest::SetCells(Window.Game, {{100, 50}, {101, 50}});

  QTest::mouseClick(Widget, Qt::RightButton, Qt::NoModifier, QPoint(100, 50));

  EXPECT_EQ(LiveCells(Window.Game), (Cells{{101, 50}}));
}

TEST_F(LifeWindowQtMouse, AShiftClickEditsOneCell) {
  QTest::mouseClick(Widget, Qt::LeftButton, Qt::ShiftModifier, QPoint(200, 100));

  EXPECT_EQ(LiveCells(Window.Game), (Cells{{200, 100}}));
}

TEST_F(LifeWindowQtMouse, ClicksOutsideTheFieldChangeNothing) {
  for (const QPoint& pos : {QPoint(480, 50), QPoint(100, 320), QPoint(5, 330)}) {
    QTest::mouseClick(Widget, Qt::LeftButton, Qt::NoModifier, pos);
  }

  EXPECT_TRUE(LiveCells(Window.Game).empty());
  EXPECT_TRUE(UpdateArea(Window.HWindow).empty());
}

TEST_F(LifeWindowQtMouse, ALeftDragSetsTheCellsThePointerIsReportedAt) {
  QTest::mousePress(Widget, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  QTest::mouseMove(Widget, QPoint(15, 10));
  QTest::mouseMove(Widget, QPoint(20, 12));
  QTest::mouseRelease(Widget, Qt::LeftButton, Qt::NoModifier, QPoint(20, 12));

  EXPECT_EQ(LiveCells(Window.Game), (Cells{{10, 10}, {15, 10}, {20, 12}}));
}

TEST_F(LifeWindowQtMouse, ARightDragClearsTheCellsThePointerIsReportedAt) {
  lifetest::SetCells(Window.Game, {{10, 10}, {11, 10}, {12, 10}, {13, 10}});

  QTest::mousePress(Widget, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
  QTest::mouseMove(Widget, QPoint(12, 10));
  QTest::mouseRelease(Widget, Qt::RightButton, Qt::NoModifier, QPoint(12, 10));

  EXPECT_EQ(LiveCells(Window.Game), (Cells{{11, 10}, {13, 10}}));
}

TEST_F(LifeWindowQtMouse, ADragWithBothButtonsSetsCells) {
  lifetest::SetCells(Window.Game, {{31, 31}});

  QTest::mousePress(Widget, Qt::RightButton, Qt::NoModifier, QPoint(31, 31));
  QTest::mousePress(Widget, Qt::LeftButton, Qt::NoModifier, QPoint(31, 31));
  QTest::mouseMove(Widget, QPoint(31, 31));
  QTest::mouseMove(Widget, QPoint(33, 31));

  EXPECT_EQ(LiveCells(Window.Game), (Cells{{31, 31}, {33, 31}}));
}

// The walk's own cases are those of the message-level tests; here what matters is what the
// platform passes on: the Shift flag, the button held and the point.
TEST_F(LifeWindowQtMouse, AShiftDragSpraysTheWalkAroundThePointer) {
  const QPoint pos(240, 160);
  const lifewindowtest::TWalk walk = lifewindowtest::SprayWalk(1, TPoint(pos.x(), pos.y()));
  ASSERT_GT(walk.Points.size(), 5u);
  Cells expected;
  for (const TPoint& p : walk.Points) {
    expected.push_back({p.x, p.y});
  }
  std::sort(expected.begin(), expected.end());
  expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
  QTest::mousePress(Widget, Qt::LeftButton, Qt::NoModifier, pos);
  SRand(1);

  ShiftMove(pos);

  const int next = Rand();
  EXPECT_EQ(LiveCells(Window.Game), lifetest::Sorted(expected));
  EXPECT_EQ(next, DrawAfter(1, walk.Draws));
}

TEST_F(LifeWindowQtMouse, ADragOutsideTheWindowEditsNothingAndEndsASprayAtOnce) {
  QTest::mousePress(Widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  SRand(1);

  QTest::mouseMove(Widget, QPoint(-20, 5));
  QTest::mouseMove(Widget, QPoint(5, -20));
  QTest::mouseMove(Widget, QPoint(700, 450));
  ShiftMove(QPoint(-20, 5));

  const int next = Rand();
  EXPECT_EQ(LiveCells(Window.Game), (Cells{{5, 5}}));
  EXPECT_EQ(next, DrawAfter(1, 3 * 2 + 3));  // two draws per plain move, three for the spray
}

struct PressPair {
  const char* Name;
  int Gap;       // milliseconds between the two presses
  int Dx;        // pixels right of the first press
  bool Revives;  // whether the second press sets its cell again
};

class LifeWindowQtDoubleClick : public LifeWindowQtMouse,
                                public ::testing::WithParamInterface<PressPair> {};

// Two presses with a generation between them that kills the cell of the first: a second press
// that is a double click by the window system's rule (within 500 ms and less than 2 pixels away)
// edits nothing, whatever Qt's own rule says; any other second press sets its cell.
TEST_P(LifeWindowQtDoubleClick, TheSecondPressEditsOnlyWhenItIsNoDoubleClick) {
  const QPoint pos(100, 50);
  const QPoint second = pos + QPoint(GetParam().Dx, 0);
  const int time = QTest::lastMouseTimestamp + 10000;
  Report(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, pos, time);
  Report(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, pos, time + 5);
  ASSERT_EQ(Window.Game.GetCell(100, 50), 1);
  Window.StepAndRefresh();
  ASSERT_EQ(Window.Game.GetCell(100, 50), 0);

  Report(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, second, time + GetParam().Gap);
  Report(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, second,
         time + GetParam().Gap + 5);
  QTest::lastMouseTimestamp = time + GetParam().Gap + 10000;

  EXPECT_EQ(Window.Game.GetCell(second.x(), second.y()), GetParam().Revives ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(PressGaps, LifeWindowQtDoubleClick,
                         ::testing::Values(PressPair{"FastIsADoubleClick", 20, 0, false},
                                           PressPair{"SlowIsTwoClicks", 3000, 0, true},
                                           PressPair{"FastOnePixelAwayIsADoubleClick", 20, 1,
                                                     false},
                                           PressPair{"FastTwoPixelsAwayIsAClick", 20, 2, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
