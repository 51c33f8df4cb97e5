// Real mouse input reaching a window as mouse messages: buttons, key flags, points outside the
// window, and double clicks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/testing/qtwindow.h"
#include "platform/winapi.h"
#include "platform/window.h"

namespace {

struct TMouseMessage {
  char Kind;  // L, R: down; l, r: up; D, E: double click; M: move
  UINT Keys;
  int X, Y;

  bool operator==(const TMouseMessage&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TMouseMessage& m) {
  return out << m.Kind << " keys " << m.Keys << " at " << m.X << ", " << m.Y;
}

// A top-level window of 64 x 48 client pixels that logs every mouse message.
class TMouseWindow : public TWindow {
 public:
  TMouseWindow() {
    Attr = TWindowAttr{WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 64, 48};
    Create();
    QApplication::processEvents();
  }

  void EvLButtonDown(UINT keys, TPoint& p) { Log('L', keys, p); }
  void EvRButtonDown(UINT keys, TPoint& p) { Log('R', keys, p); }
  void EvMouseMove(UINT keys, TPoint& p) { Log('M', keys, p); }

  QWidget* Widget() const { return qtplatform::WidgetOf(HWindow); }
  QWindow* Window() const { return Widget()->windowHandle(); }

  std::vector<TMouseMessage> Messages;
  bool DestroyOnPress = false;

 private:
  void Log(char kind, UINT keys, const TPoint& p) {
    Messages.push_back({kind, keys, int(p.x), int(p.y)});
    if (DestroyOnPress && (kind == 'L' || kind == 'R'))
      DestroyWindow(HWindow);
  }

  DECLARE_RESPONSE_TABLE(TMouseWindow);
};

// The other button messages have no dispatcher of their own; their kind comes from the table.
template <char Kind>
LRESULT LogOther(TWindow& window, WPARAM wParam, LPARAM lParam) {
  auto& w = static_cast<TMouseWindow&>(window);
  w.Messages.push_back(
      {Kind, UINT(wParam), std::int16_t(LOWORD(lParam)), std::int16_t(HIWORD(lParam))});
  return 0;
}

DEFINE_RESPONSE_TABLE1(TMouseWindow, TWindow)
EV_WM_LBUTTONDOWN, EV_WM_RBUTTONDOWN, EV_WM_MOUSEMOVE, {WM_LBUTTONUP, 0, 0, &LogOther<'l'>},
    {WM_RBUTTONUP, 0, 0, &LogOther<'r'>}, {WM_LBUTTONDBLCLK, 0, 0, &LogOther<'D'>},
    {WM_RBUTTONDBLCLK, 0, 0, &LogOther<'E'>}, END_RESPONSE_TABLE;

struct TPressCase {
  Qt::MouseButton Button;
  Qt::KeyboardModifiers Modifiers;
  QPoint Point;
  TMouseMessage Expected;
};

TEST(MouseInput, PressGivesItsButtonTheKeyFlagsAndTheClientPoint) {
  const TPressCase cases[] = {
      {Qt::LeftButton, Qt::NoModifier, {10, 20}, {'L', MK_LBUTTON, 10, 20}},
      {Qt::LeftButton, Qt::ShiftModifier, {0, 47}, {'L', MK_LBUTTON | MK_SHIFT, 0, 47}},
      {Qt::RightButton, Qt::ControlModifier, {63, 47}, {'R', MK_RBUTTON | MK_CONTROL, 63, 47}},
      {Qt::RightButton,
       Qt::ShiftModifier | Qt::ControlModifier,
       {5, 6},
       {'R', MK_RBUTTON | MK_SHIFT | MK_CONTROL, 5, 6}},
  };
  for (const TPressCase& c : cases) {
    TMouseWindow window;
    QTest::mousePress(window.Widget(), c.Button, c.Modifiers, c.Point);
    QTest::mouseRelease(window.Widget(), c.Button, c.Modifiers, c.Point);
    ASSERT_FALSE(window.Messages.empty());
    EXPECT_EQ(window.Messages.front(), c.Expected);
  }
}

struct TMoveCase {
  Qt::MouseButtons Buttons;
  Qt::KeyboardModifiers Modifiers;
  UINT Keys;
};

TEST(MouseInput, MoveCarriesTheHeldButtonsAndKeysAsFlags) {
  const TMoveCase cases[] = {
      {Qt::NoButton, Qt::NoModifier, 0},
      {Qt::NoButton, Qt::ShiftModifier, MK_SHIFT},
      {Qt::LeftButton, Qt::ShiftModifier, MK_LBUTTON | MK_SHIFT},
      {Qt::RightButton, Qt::ControlModifier, MK_RBUTTON | MK_CONTROL},
      {Qt::LeftButton | Qt::RightButton, Qt::NoModifier, MK_LBUTTON | MK_RBUTTON},
  };
  for (const TMoveCase& c : cases) {
    TMouseWindow window;
    QPointF at(12, 34);
    QMouseEvent move(QEvent::MouseMove, at, window.Widget()->mapToGlobal(at), Qt::NoButton,
                     c.Buttons, c.Modifiers);
    QApplication::sendEvent(window.Widget(), &move);
    EXPECT_EQ(window.Messages, (std::vector<TMouseMessage>{{'M', c.Keys, 12, 34}}));
  }
}

struct TFractionCase {
  QPointF At;
  int X, Y;
};

// Wayland gives the window pointer positions in fractions of a pixel, which Qt rounds before a
// widget sees them.
TEST(MouseInput, PointBetweenPixelCentresIsThePixelItLiesIn) {
  const TFractionCase cases[] = {
      {{12.75, 34.5}, 12, 34},
      {{0.5, 0.99}, 0, 0},
      {{63.5, 47.25}, 63, 47},
      {{-0.25, -3.5}, -1, -4},
  };
  for (const TFractionCase& c : cases) {
    TMouseWindow window;
    QPointF global = window.Widget()->mapToGlobal(QPointF(0, 0)) + c.At;
    QMouseEvent move(QEvent::MouseMove, c.At, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window.Window(), &move);
    EXPECT_EQ(window.Messages, (std::vector<TMouseMessage>{{'M', 0, c.X, c.Y}}))
        << c.At.x() << ", " << c.At.y();
  }
}

struct TStaleFractionCase {
  const char* Name;
  bool OtherWindow;  // whether another window saw the fractional position
  QPointF WindowAt;
  QPoint PressAt;
};

// The fraction of a window's event belongs to that event alone: a press sent to the widget
// keeps its own point after the window saw the pointer elsewhere, and after another window saw
// it within half a pixel of the press.
TEST(MouseInput, PressSentToTheWidgetTakesNoFractionOfAnotherEvent) {
  const TStaleFractionCase cases[] = {
      {"an earlier event of the window", false, {12.75, 34.5}, {40, 20}},
      {"an event of another window", true, {11.6, 34.0}, {12, 34}},
  };
  for (const TStaleFractionCase& c : cases) {
    TMouseWindow window, other;
    QWindow* seen = c.OtherWindow ? other.Window() : window.Window();
    QMouseEvent move(QEvent::MouseMove, c.WindowAt, seen->mapToGlobal(c.WindowAt), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(seen, &move);
    window.Messages.clear();
    const QPointF at(c.PressAt);
    QMouseEvent press(QEvent::MouseButtonPress, at, window.Widget()->mapToGlobal(at),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.Widget(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, window.Widget()->mapToGlobal(at),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window.Widget(), &release);
    ASSERT_FALSE(window.Messages.empty()) << c.Name;
    EXPECT_EQ(window.Messages.front(),
              (TMouseMessage{'L', MK_LBUTTON, c.PressAt.x(), c.PressAt.y()}))
        << c.Name;
  }
}

TEST(MouseInput, DragPastTheTopLeftGivesNegativePoints) {
  TMouseWindow window;
  QTest::mousePress(window.Window(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  QTest::mouseMove(window.Window(), QPoint(-3, -9));
  QTest::mouseMove(window.Window(), QPoint(-300, 2));
  QTest::mouseRelease(window.Window(), Qt::LeftButton, Qt::NoModifier, QPoint(-300, 2));
  // What comes before the press (the pointer arriving at the window) does not matter here.
  std::vector<TMouseMessage> moves;
  bool pressed = false;
  for (const TMouseMessage& m : window.Messages) {
    pressed = pressed || m.Kind == 'L';
    if (pressed && m.Kind == 'M')
      moves.push_back(m);
  }
  EXPECT_EQ(moves,
            (std::vector<TMouseMessage>{{'M', MK_LBUTTON, -3, -9}, {'M', MK_LBUTTON, -300, 2}}));
}

std::string Kinds(const std::vector<TMouseMessage>& messages) {
  std::string kinds;
  for (const TMouseMessage& m : messages)
    if (m.Kind != 'M')
      kinds += m.Kind;
  return kinds;
}

TEST(MouseInput, DoubleClickGivesDownUpDoubleClickUpAsWin32Does) {
  TMouseWindow left;
  QTest::mouseDClick(left.Window(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
  EXPECT_EQ(Kinds(left.Messages), "LlDl");
  TMouseWindow right;
  QTest::mouseDClick(right.Window(), Qt::RightButton, Qt::NoModifier, QPoint(8, 8));
  EXPECT_EQ(Kinds(right.Messages), "RrEr");
}

TEST(MouseInput, TwoSlowClicksAreTwoClicks) {
  TMouseWindow window;
  QTest::mouseClick(window.Window(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
  QTest::mouseClick(window.Window(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
  EXPECT_EQ(Kinds(window.Messages), "LlLl");
}

// The button-down and double-click messages only.
std::string Presses(const std::vector<TMouseMessage>& messages) {
  std::string kinds;
  for (const TMouseMessage& m : messages)
    if (std::string("LRDE").find(m.Kind) != std::string::npos)
      kinds += m.Kind;
  return kinds;
}

struct TPress {
  Qt::MouseButton Button;
  int X, Y;
  int After;  // milliseconds after the press before
  int Window = 0;
};

struct TClickCase {
  const char* Name;
  std::vector<TPress> Presses;
  const char* Kinds;
};

// Ten quick left clicks along a row, `step` pixels apart.
std::vector<TPress> TenAlongARow(int step) {
  std::vector<TPress> presses;
  for (int i = 0; i < 10; ++i)
    presses.push_back({Qt::LeftButton, 5 + i * step, 20, 30});
  return presses;
}

// Presses and releases as the window system delivers them, at times of the test's own clock, so
// that Qt applies its own double-click rule on the way as well.
void Press(QWindow* window, const TPress& p, int time) {
  QPoint at(p.X, p.Y);
  QPointF global = window->mapToGlobal(at);
  qt_handleMouseEvent(window, at, global, p.Button, p.Button, QEvent::MouseButtonPress,
                      Qt::NoModifier, time);
  qt_handleMouseEvent(window, at, global, Qt::NoButton, p.Button, QEvent::MouseButtonRelease,
                      Qt::NoModifier, time + 1);
  QApplication::processEvents();
}

// Qt's own rule takes presses up to 5 pixels apart, within its own interval, for double clicks;
// the window system's rule holds here whether that interval is shorter or longer than its own.
TEST(MouseInput, DoubleClickIsASecondPressWithinTheWindowSystemsRectangleAndTime) {
  const TClickCase cases[] = {
      {"twice on one point", {{Qt::LeftButton, 20, 20, 0}, {Qt::LeftButton, 20, 20, 100}}, "LD"},
      {"one pixel right", {{Qt::LeftButton, 20, 20, 0}, {Qt::LeftButton, 21, 20, 100}}, "LD"},
      {"one pixel up and left", {{Qt::LeftButton, 20, 20, 0}, {Qt::LeftButton, 19, 19, 100}}, "LD"},
      {"two pixels right", {{Qt::LeftButton, 20, 20, 0}, {Qt::LeftButton, 22, 20, 100}}, "LL"},
      {"two pixels left", {{Qt::LeftButton, 20, 20, 0}, {Qt::LeftButton, 18, 20, 100}}, "LL"},
      {"two pixels down", {{Qt::LeftButton, 20, 20, 0}, {Qt::LeftButton, 20, 22, 100}}, "LL"},
      {"three pixels aslant", {{Qt::LeftButton, 20, 20, 0}, {Qt::LeftButton, 23, 23, 100}}, "LL"},
      {"499 ms later", {{Qt::LeftButton, 20, 20, 0}, {Qt::LeftButton, 20, 20, 499}}, "LD"},
      {"500 ms later", {{Qt::LeftButton, 20, 20, 0}, {Qt::LeftButton, 20, 20, 500}}, "LL"},
      {"1500 ms later", {{Qt::LeftButton, 20, 20, 0}, {Qt::LeftButton, 20, 20, 1500}}, "LL"},
      {"right button", {{Qt::RightButton, 20, 20, 0}, {Qt::RightButton, 20, 20, 100}}, "RE"},
      {"right one pixel down",
       {{Qt::RightButton, 20, 20, 0}, {Qt::RightButton, 20, 21, 100}},
       "RE"},
      {"right two pixels right",
       {{Qt::RightButton, 20, 20, 0}, {Qt::RightButton, 22, 20, 100}},
       "RR"},
      {"left then right", {{Qt::LeftButton, 20, 20, 0}, {Qt::RightButton, 20, 20, 100}}, "LR"},
      {"middle button between",
       {{Qt::LeftButton, 20, 20, 0}, {Qt::MiddleButton, 20, 20, 50}, {Qt::LeftButton, 20, 20, 50}},
       "LL"},
      {"another window", {{Qt::LeftButton, 20, 20, 0}, {Qt::LeftButton, 20, 20, 100, 1}}, "LL"},
      {"a third press starts over",
       {{Qt::LeftButton, 20, 20, 0}, {Qt::LeftButton, 20, 20, 50}, {Qt::LeftButton, 20, 20, 50}},
       "LDL"},
      {"ten 1 pixel apart", TenAlongARow(1), "LDLDLDLDLD"},
      {"ten 2 pixels apart", TenAlongARow(2), "LLLLLLLLLL"},
      {"ten 3 pixels apart", TenAlongARow(3), "LLLLLLLLLL"},
      {"ten 6 pixels apart", TenAlongARow(6), "LLLLLLLLLL"},
  };
  QStyleHints* hints = QGuiApplication::styleHints();
  const int qtInterval = hints->mouseDoubleClickInterval();
  int time = QTest::lastMouseTimestamp;
  for (int interval : {100, 2000}) {
    hints->setMouseDoubleClickInterval(interval);
    for (const TClickCase& c : cases) {
      TMouseWindow windows[2];
      ASSERT_EQ(windows[0].Window()->position(), windows[1].Window()->position());
      time += 10000;
      for (const TPress& p : c.Presses)
        Press(windows[p.Window].Window(), p, time += p.After);
      EXPECT_EQ(Presses(windows[0].Messages) + Presses(windows[1].Messages), c.Kinds)
          << c.Name << ", Qt's interval " << interval << " ms";
    }
  }
  hints->setMouseDoubleClickInterval(qtInterval);
  QTest::lastMouseTimestamp = time + 10000;
}

TEST(MouseInput, WindowDestroyedByItsOwnPressGoesQuietly) {
  TApplication app;
  TMouseWindow window;
  window.DestroyOnPress = true;
  QTest::mousePress(window.Window(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
  EXPECT_EQ(window.HWindow, nullptr);
  app.PumpWaitingMessages();
  EXPECT_EQ(Kinds(window.Messages), "L");
  // The test's own record of the held button ends with a release elsewhere.
  TMouseWindow other;
  QTest::mouseRelease(other.Window(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
}

}  // namespace
