// A window on a screen that Qt scales by 2, as a Wayland output of scale 2 is: its client area
// counts device pixels, what it draws lands one pixel on one pixel of the screen, and the
// pointer names the device pixel it lies over.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <vector>

#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/testing/qtwindow.h"
#include "platform/testing/testing.h"
#include "platform/winapi.h"
#include "platform/window.h"

namespace {

// A top-level window of 64 x 48 logical pixels that draws one white pixel at (5, 3) with seven
// black ones right of it, and records where the left button was pressed.
class TScaledWindow : public TWindow {
 public:
  TScaledWindow() {
    Attr = TWindowAttr{WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 64, 48};
    Create();
    QApplication::processEvents();
  }

  void Paint(TDC& dc, bool, TRect&) override {
    // One row of a monochrome bitmap, padded to a word: set bits show white.
    const BYTE bits[] = {0x80, 0x00};
    TBitmap bitmap(8, 1, 1, 1, bits);
    TMemoryDC memory(dc);
    memory.SelectObject(bitmap);
    dc.BitBlt(5, 3, 8, 1, memory, 0, 0, SRCCOPY);
    memory.RestoreBitmap();
  }

  void EvLButtonDown(UINT, TPoint& p) { Pressed.push_back(p); }

  QWindow* Window() const { return qtplatform::WidgetOf(HWindow)->windowHandle(); }

  std::vector<TPoint> Pressed;

  DECLARE_RESPONSE_TABLE(TScaledWindow);
};

DEFINE_RESPONSE_TABLE1(TScaledWindow, TWindow)
EV_WM_LBUTTONDOWN, END_RESPONSE_TABLE;

TEST(ScaledScreen, ClientAreaCountsDevicePixels) {
  TScaledWindow window;
  ASSERT_EQ(qtplatform::WidgetOf(window.HWindow)->devicePixelRatioF(), 2.0);
  RECT client;
  GetClientRect(window.HWindow, &client);
  EXPECT_EQ(client.right - client.left, 128);
  EXPECT_EQ(client.bottom - client.top, 96);
}

TEST(ScaledScreen, APaintedPixelIsOnePixelOfTheScreen) {
  TScaledWindow window;
  InvalidateRect(window.HWindow, nullptr, TRUE);
  UpdateWindow(window.HWindow);
  int width = 0, height = 0;
  std::vector<DWORD> pixels = GrabClientPixels(window.HWindow, &width, &height);
  ASSERT_EQ(width, 128);
  ASSERT_EQ(height, 96);
  auto at = [&](int x, int y) { return pixels[y * width + x]; };
  DWORD background = at(0, 0);
  EXPECT_EQ(at(5, 3), 0xFFFFFFu);
  for (int x = 6; x < 13; ++x)
    EXPECT_EQ(at(x, 3), 0u) << x;
  EXPECT_EQ(at(4, 3), background);
  EXPECT_EQ(at(13, 3), background);
  EXPECT_EQ(at(5, 2), background);
  EXPECT_EQ(at(5, 4), background);
}

QScreen* ScreenNamed(const char* name) {
  for (QScreen* screen : QGuiApplication::screens())
    if (screen->name() == QLatin1String(name))
      return screen;
  return nullptr;
}

// Moved to another screen, the window's area counts that screen's pixels, also in what it
// invalidates.
TEST(ScaledScreen, ClientAreaFollowsAMoveToAnUnscaledScreen) {
  TScaledWindow window;
  InvalidateRect(window.HWindow, nullptr, FALSE);
  UpdateWindow(window.HWindow);
  QScreen* plain = ScreenNamed("plain");
  ASSERT_NE(plain, nullptr);
  window.Window()->setScreen(plain);
  QApplication::processEvents();
  ASSERT_EQ(qtplatform::WidgetOf(window.HWindow)->devicePixelRatioF(), 1.0);
  RECT client, update;
  GetClientRect(window.HWindow, &client);
  EXPECT_EQ(client.right, 64);
  EXPECT_EQ(client.bottom, 48);
  InvalidateRect(window.HWindow, nullptr, FALSE);
  ASSERT_TRUE(GetUpdateRect(window.HWindow, &update, FALSE));
  EXPECT_EQ(update.right, 64);
  EXPECT_EQ(update.bottom, 48);
}

struct TPressCase {
  QPointF At;  // logical pixels of the window
  LONG X, Y;   // the device pixel it lies over
};

TEST(ScaledScreen, PressNamesTheDevicePixelUnderThePointer) {
  const TPressCase cases[] = {
      {{10.5, 3.25}, 21, 6},
      {{30.0, 20.0}, 60, 40},
      {{0.25, 47.75}, 0, 95},
      {{63.9, 0.5}, 127, 1},
  };
  // The cases lie far apart, so that no press is taken for a double click of the one before.
  for (const TPressCase& c : cases) {
    TScaledWindow window;
    QPointF global = qtplatform::WidgetOf(window.HWindow)->mapToGlobal(QPointF(0, 0)) + c.At;
    QMouseEvent press(QEvent::MouseButtonPress, c.At, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(window.Window(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, c.At, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(window.Window(), &release);
    ASSERT_EQ(window.Pressed.size(), 1u) << c.At.x() << ", " << c.At.y();
    EXPECT_EQ(window.Pressed[0].x, c.X) << c.At.x();
    EXPECT_EQ(window.Pressed[0].y, c.Y) << c.At.y();
  }
}

}  // namespace
