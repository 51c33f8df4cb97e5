// A window's image on Qt: drawing writes the pixels Qt puts on the screen, they survive the
// window being shown and its backing store being made anew, and what was drawn reaches the
// screen once a refresh interval has passed or the event loop is about to wait.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QEventLoop>
#include <QImage>
#include <QPalette>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <climits>
#include <functional>
#include <vector>

#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/framewindow.h"
#include "platform/testing/qtwindow.h"
#include "platform/testing/testing.h"
#include "platform/winapi.h"
#include "platform/window.h"
#include "platform/xgdi.h"

namespace {

using namespace std::chrono_literals;

constexpr int Width = 96;
constexpr int Height = 64;
constexpr DWORD Black = 0x000000;
constexpr DWORD White = 0xFFFFFF;

// A window whose Paint covers the whole client area with one byte repeated as a monochrome
// bitmap: a 1 bit is white, a 0 bit black. Open makes it a top-level window.
class TPatternWindow : public TWindow {
 public:
  void Open(bool visible = true) {
    Attr = TWindowAttr{WS_OVERLAPPEDWINDOW | (visible ? WS_VISIBLE : 0), 0, 0, Width, Height};
    Create();
    QApplication::processEvents();
  }

  void Paint(TDC& dc, bool, TRect&) override {
    std::vector<BYTE> bits(Width / 8 * Height, Pattern);
    TBitmap image(Width, Height, 1, 1, bits.data());
    TMemoryDC memory(dc);
    memory.SelectObject(image);
    dc.BitBlt(0, 0, Width, Height, memory, 0, 0, SRCCOPY);
    memory.RestoreBitmap();
  }

  void Repaint(BYTE pattern) {
    Pattern = pattern;
    InvalidateRect(HWindow, nullptr, FALSE);
    UpdateWindow(HWindow);
  }

  QWidget* Widget() const { return qtplatform::WidgetOf(HWindow); }

  // A pixel of the client area as it stands in the backing store, the image Qt puts on the
  // screen.
  DWORD StorePixel(int x, int y) const {
    QWidget* top = Widget()->window();
    auto* store = static_cast<QImage*>(top->backingStore()->paintDevice());
    return store->pixel(Widget()->mapTo(top, QPoint(x, y))) & 0xFFFFFF;
  }

  // The first eight pixels of the top row in the backing store, as the byte that drew them.
  BYTE StoreByte() const {
    BYTE byte = 0;
    for (int x = 0; x < 8; ++x)
      byte = static_cast<BYTE>(byte << 1 | (StorePixel(x, 0) == White));
    return byte;
  }

  BYTE Pattern = 0x00;
};

class ShowingOfWindows : public ::testing::Test {
 protected:
  void TearDown() override {
    qtplatform::SetShowingClock(nullptr);
    qtplatform::SetShowingInterval(0ns);
  }

  // Times showings by Now, which the test moves by hand.
  void UseFakeClock() {
    qtplatform::SetShowingClock([this] { return Now; });
  }

  std::chrono::steady_clock::time_point Now{};
};

TEST_F(ShowingOfWindows, APaintShownAtOnceIsInTheBackingStoreBeforeAnyEventIsHandled) {
  TPatternWindow window;
  window.Open();
  UseFakeClock();
  qtplatform::SetShowingInterval(1ns);
  Now += 1ms;
  window.Repaint(0x00);
  ASSERT_EQ(window.StorePixel(0, 0), Black);
  Now += 1ms;
  window.Repaint(0xF0);
  EXPECT_EQ(window.StorePixel(0, 0), White);
  EXPECT_EQ(window.StorePixel(4, 0), Black);
  EXPECT_EQ(window.StorePixel(Width - 4, Height - 1), Black);
  EXPECT_EQ(window.StorePixel(Width - 5, Height - 1), White);
}

TEST_F(ShowingOfWindows, WhatWasPaintedBeforeTheWindowWasShownReachesTheBackingStore) {
  TPatternWindow window;
  window.Open(false);
  window.Repaint(0x0F);
  window.Widget()->show();
  QApplication::processEvents();
  EXPECT_EQ(window.StorePixel(0, 0), Black);
  EXPECT_EQ(window.StorePixel(Width - 1, Height - 1), White);
}

TEST_F(ShowingOfWindows, AResizedWindowShowsItsPaintingAndNoStalePixels) {
  TPatternWindow window;
  window.Open();
  window.Repaint(0x00);
  window.Widget()->window()->resize(Width + 40, Height + 30);
  QApplication::processEvents();
  RECT update{};
  ASSERT_TRUE(GetUpdateRect(window.HWindow, &update, FALSE));
  EXPECT_EQ(update.right, Width + 40);
  EXPECT_EQ(update.bottom, Height + 30);
  qtplatform::SetShowingInterval(1ns);
  window.Repaint(0x00);
  EXPECT_EQ(window.StorePixel(0, 0), Black);
  EXPECT_EQ(window.StorePixel(Width - 1, Height - 1), Black);
}

TEST_F(ShowingOfWindows, DrawingIsShownAtOnceWhenTheLastShowingIsARefreshOld) {
  TPatternWindow window;
  window.Open();
  qtplatform::SetShowingInterval(1ns);
  window.Repaint(0x00);
  EXPECT_TRUE(qtplatform::DrawingShown(window.HWindow));
}

TEST_F(ShowingOfWindows, DrawingWithinARefreshWaitsUntilANestedLoopIsAboutToWait) {
  TPatternWindow window;
  window.Open();
  qtplatform::SetShowingInterval(1h);
  window.Repaint(0x00);
  ASSERT_FALSE(qtplatform::DrawingShown(window.HWindow));
  bool shownInLoop = false;
  QEventLoop loop;
  QTimer::singleShot(0, [&] {
    shownInLoop = qtplatform::DrawingShown(window.HWindow);
    loop.quit();
  });
  loop.exec();
  EXPECT_TRUE(shownInLoop);
}

// 100 paints 1 ms apart, each of another pattern, with a showing interval of 10 ms: the screen
// is given at most one showing per interval, plus the first, and each showing is of the latest
// paint, so the screen is never an interval behind.
TEST_F(ShowingOfWindows, DrawingThatGoesOnIsShownOncePerIntervalAndNeverAnIntervalLate) {
  TPatternWindow window;
  window.Open();
  UseFakeClock();
  qtplatform::SetShowingInterval(10ms);
  const unsigned long before = qtplatform::ShowingCount();
  auto current = Now;
  for (int i = 1; i <= 100; ++i) {
    Now += 1ms;
    window.Repaint(static_cast<BYTE>(i));
    if (window.StoreByte() == i)
      current = Now;
    ASSERT_LT(Now - current, 10ms) << "after paint " << i;
  }
  EXPECT_LE(qtplatform::ShowingCount() - before, 100 / 10 + 1u);
}

// The same paints, but each showing takes 30 ms: the clock moves on as the store receives the
// new pattern. After a showing, drawing goes on for as long again before the next showing, so
// showings take about half of the time, and no more.
TEST_F(ShowingOfWindows, AShowingThatTakesLongIsFollowedByAsLongWithoutOne) {
  TPatternWindow window;
  window.Open();
  BYTE inStore = window.StoreByte();
  qtplatform::SetShowingClock([&] {
    if (window.StoreByte() != inStore) {
      inStore = window.StoreByte();
      Now += 30ms;
    }
    return Now;
  });
  qtplatform::SetShowingInterval(10ms);
  std::vector<std::chrono::steady_clock::time_point> shownAt;
  for (int i = 1; i <= 200; ++i) {
    Now += 1ms;
    const unsigned long count = qtplatform::ShowingCount();
    window.Repaint(static_cast<BYTE>(i));
    if (qtplatform::ShowingCount() != count)
      shownAt.push_back(Now);
  }
  qtplatform::SetShowingClock(nullptr);
  ASSERT_GE(shownAt.size(), 3u);
  for (std::size_t k = 1; k < shownAt.size(); ++k) {
    EXPECT_GE(shownAt[k] - shownAt[k - 1], 60ms) << "showing " << k;
    EXPECT_LE(shownAt[k] - shownAt[k - 1], 61ms) << "showing " << k;
  }
}

// A pattern window whose next paint draws something else instead, once.
class TOverdrawWindow : public TPatternWindow {
 public:
  void Paint(TDC& dc, bool erase, TRect& rect) override {
    if (!Instead)
      return TPatternWindow::Paint(dc, erase, rect);
    Instead(dc);
    Instead = nullptr;
  }

  std::vector<DWORD> Grab() const {
    int width = 0, height = 0;
    return GrabClientPixels(HWindow, &width, &height);
  }

  std::function<void(TDC&)> Instead;
};

// Bits blitted and not yet shown lie under what is drawn next: an erase covers them, text goes
// over them, and what the text leaves keeps the bits' colours.
TEST_F(ShowingOfWindows, DrawingOverBitsThatWaitToBeShownCoversThem) {
  TOverdrawWindow window;
  window.Open();
  qtplatform::SetShowingInterval(1h);
  window.Repaint(0x00);
  window.Instead = [](TDC&) {};
  InvalidateRect(window.HWindow, nullptr, TRUE);
  UpdateWindow(window.HWindow);
  const DWORD background = QApplication::palette().color(QPalette::Base).rgb() & 0xFFFFFF;
  ASSERT_NE(background, Black);
  for (DWORD pixel : window.Grab())
    ASSERT_EQ(pixel, background);

  window.Repaint(0x00);
  window.Instead = [](TDC& dc) { dc.TextOut(0, 0, "W"); };
  window.Repaint(0x00);
  std::vector<DWORD> pixels = window.Grab();
  EXPECT_EQ(pixels[0], White) << "the text's own background";
  EXPECT_EQ(pixels.back(), Black) << "the bits beside the text";
}

// An erase that cuts across bits still waiting to be shown covers only its own area.
TEST_F(ShowingOfWindows, AnEraseAcrossBitsThatWaitToBeShownLeavesTheBitsBesideIt) {
  TOverdrawWindow window;
  window.Open();
  qtplatform::SetShowingInterval(1h);
  window.Repaint(0x00);
  window.Instead = [](TDC&) {};
  const RECT erased{40, 8, 72, 24};
  InvalidateRect(window.HWindow, &erased, TRUE);
  UpdateWindow(window.HWindow);
  const DWORD background = QApplication::palette().color(QPalette::Base).rgb() & 0xFFFFFF;
  ASSERT_NE(background, Black);
  const std::vector<DWORD> pixels = window.Grab();
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x)
      ASSERT_EQ(pixels[y * Width + x], TRect(erased).Contains(TPoint(x, y)) ? background : Black)
          << "at " << x << ", " << y;
}

// The client paints and posts a message on the first idle pass, looks on the pass after it, and
// then lets the loop wait: a timer set then looks again once the loop has gone to wait.
class TIdleWindow : public TPatternWindow {
 public:
  bool IdleAction(long) override {
    if (++Passes == 1) {
      Repaint(0x00);
      PostMessage(HWindow, WM_USER, 0, 0);
    } else if (Passes == 2) {
      ShownWhileMessagesCame = qtplatform::DrawingShown(HWindow);
      QTimer::singleShot(0, [this] {
        ShownWhenIdle = qtplatform::DrawingShown(HWindow);
        PostQuitMessage(0);
      });
    }
    return false;
  }

  int Passes = 0;
  bool ShownWhileMessagesCame = true;
  bool ShownWhenIdle = false;
};

class TIdleApp : public TApplication {
 public:
  void InitMainWindow() override {
    Client = new TIdleWindow;
    SetMainWindow(new TFrameWindow(nullptr, "Idle", Client));
  }
  TIdleWindow* Client = nullptr;
};

TEST_F(ShowingOfWindows, TheMessageLoopShowsDrawingWhenItFallsIdle) {
  qtplatform::SetShowingInterval(1h);
  TIdleApp app;
  app.Run();
  EXPECT_FALSE(app.Client->ShownWhileMessagesCame);
  EXPECT_TRUE(app.Client->ShownWhenIdle);
}

// A bitmap Qt cannot make an image for (out of memory; here wider than its images can be) fails
// as any other GDI creation does, without touching the bits.
TEST(BitmapOnQt, OneTheToolkitCannotHoldFailsWithTXGdi) {
  const BYTE bits[4] = {};
  EXPECT_THROW(TBitmap(INT_MAX, 1, 1, 1, bits), TXGdi);
}

}  // namespace
