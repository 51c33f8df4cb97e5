// The field window on the screen while running: what the backing store, the image Qt puts on the
// screen, holds at each generation and once the loop falls idle after Pause, timed by a clock the
// test moves by hand.
#include <gtest/gtest.h>

#include <QBackingStore>
#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <chrono>

#include "platform/testing/qtwindow.h"
#include "tests/lifewindow_testing.h"
#include "window/lifewindow.h"

namespace {

using namespace std::chrono_literals;
using lifewindowtest::Command;
using lifewindowtest::ShowsField;
using lifewindowtest::TScreen;
using lifewindowtest::TTestLifeWindow;

const TRect kField(0, 0, 480, 320);

// The client area's pixels in the backing store, without making the window paint or show.
TScreen StoreScreen(HWND window) {
  QWidget* client = qtplatform::WidgetOf(window);
  QWidget* top = client->window();
  auto* store = static_cast<QImage*>(top->backingStore()->paintDevice());
  const QPoint offset = client->mapTo(top, QPoint(0, 0));
  TScreen screen{client->width(), client->height(), {}};
  for (int y = 0; y < screen.Height; ++y) {
    auto* line = reinterpret_cast<const QRgb*>(store->constScanLine(offset.y() + y)) + offset.x();
    for (int x = 0; x < screen.Width; ++x)
      screen.Pixels.push_back(line[x] & 0xFFFFFF);
  }
  return screen;
}

// Cells all over the field that keep changing for far longer than the test runs.
void SowSoup(TLifeGame& game) {
  for (int y = 1; y < game.Height - 1; ++y)
    for (int x = 0; x < game.Width; ++x)
      if ((x * 7 + y * 13 + x * y) % 5 < 2)
        game.SetCell(x, y);
}

class LifeWindowShowing : public ::testing::Test {
 protected:
  void SetUp() override {
    SowSoup(Window.Game);
    Window.Show();
    qtplatform::WidgetOf(Window.HWindow)->show();
    QCoreApplication::processEvents();
    qtplatform::SetShowingClock([this] { return Now; });
    qtplatform::SetShowingInterval(10ms);
  }
  void TearDown() override {
    qtplatform::SetShowingClock(nullptr);
    qtplatform::SetShowingInterval(0ns);
  }

  // One generation while running, 1 ms after the last; returns whether the backing store shows
  // it.
  bool RunOneGeneration() {
    Now += 1ms;
    Command(Window.HWindow, CM_STEP);
    return ShowsField(StoreScreen(Window.HWindow), Window.Game, kField);
  }

  TTestLifeWindow Window;
  std::chrono::steady_clock::time_point Now{};
};

TEST_F(LifeWindowShowing, WhileRunningTheScreenIsNeverARefreshIntervalBehind) {
  Command(Window.HWindow, CM_START);
  auto current = Now;
  for (int g = 1; g <= 60; ++g) {
    if (RunOneGeneration())
      current = Now;
    ASSERT_LT(Now - current, 10ms) << "generation " << g;
  }
}

TEST_F(LifeWindowShowing, AfterPauseTheScreenShowsThePausedGenerationOnceTheLoopFallsIdle) {
  Command(Window.HWindow, CM_START);
  for (int g = 1; g <= 25; ++g)
    RunOneGeneration();
  Command(Window.HWindow, CM_PAUSE);
  UpdateWindow(Window.HWindow);
  ASSERT_FALSE(ShowsField(StoreScreen(Window.HWindow), Window.Game, kField));
  bool shown = false;
  QEventLoop loop;
  QTimer::singleShot(0, [&] {
    shown = ShowsField(StoreScreen(Window.HWindow), Window.Game, kField);
    loop.quit();
  });
  loop.exec();
  EXPECT_TRUE(shown);
}

}  // namespace
