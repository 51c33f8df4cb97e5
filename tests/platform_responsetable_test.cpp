// Response-table dispatch: the order in which tables and their entries are searched, how command
// entries match, what reaches DefaultProcessing, and how mouse messages are unpacked.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/framewindow.h"
#include "platform/window.h"

namespace {

// Windows with small response tables append one letter to a string log for each handler that runs,
// so comparing one string checks both which handlers ran and in what order. Messages go straight
// into HandleMessage, so no event loop takes part in the dispatch. The mouse tests also keep the
// unpacked arguments of the last call. In the frame tests the client and its frame write to one
// shared string, with lower case for the client and upper case for the frame.
constexpr UINT CM_ONE = 201;
constexpr UINT CM_TWO = 202;
constexpr UINT CM_THREE = 203;
constexpr UINT CM_FOUR = 204;
constexpr UINT WM_PING = WM_USER + 7;

class TBaseWindow : public TWindow {
 public:
  std::string Log;

  void CmOne() { Log += 'o'; }
  void CmTwo() { Log += 't'; }
  LRESULT EvPing(WPARAM, LPARAM) {
    Log += 'p';
    return 0;
  }
  // Leaves a trace for a message that no table entry took. It does not call the inherited version,
  // so such a message ends here with result 0.
  LRESULT DefaultProcessing(UINT, WPARAM, LPARAM) override {
    Log += 'd';
    return 0;
  }

  DECLARE_RESPONSE_TABLE(TBaseWindow);
};

DEFINE_RESPONSE_TABLE1(TBaseWindow, TWindow)
EV_COMMAND(CM_ONE, CmOne), EV_COMMAND(CM_TWO, CmTwo),
    EV_MESSAGE(WM_PING, EvPing), END_RESPONSE_TABLE;

class TDerivedWindow : public TBaseWindow {
 public:
  void CmTwoDerived() { Log += 'T'; }
  LRESULT EvPingFirst(WPARAM, LPARAM) {
    Log += 'P';
    return 0;
  }
  LRESULT EvPingSecond(WPARAM, LPARAM) {
    Log += 'S';
    return 0;
  }

  DECLARE_RESPONSE_TABLE(TDerivedWindow);
};

// WM_PING is listed twice on purpose: the first entry must win, so an S in the log would mean the
// search went on or ran backwards. CM_TWO also has an entry in the base table, which this one must
// hide.
DEFINE_RESPONSE_TABLE1(TDerivedWindow, TBaseWindow)
EV_MESSAGE(WM_PING, EvPingFirst), EV_COMMAND(CM_TWO, CmTwoDerived),
    EV_MESSAGE(WM_PING, EvPingSecond), END_RESPONSE_TABLE;

TEST(ResponseTableDispatch, SearchesDerivedTableFirstInTableOrderThenBaseThenDefault) {
  TDerivedWindow window;
  window.HandleMessage(WM_COMMAND, CM_ONE);
  window.HandleMessage(WM_COMMAND, CM_TWO);
  window.HandleMessage(WM_PING);
  window.HandleMessage(WM_COMMAND, CM_THREE);
  window.HandleMessage(WM_USER + 8);
  // CM_ONE is found only in the base table (o), CM_TWO and WM_PING stop at the derived one (T, P),
  // and the last two messages match no entry (d, d).
  EXPECT_EQ(window.Log, "oTPdd");
}

TEST(ResponseTableDispatch, CommandEntriesMatchOnlyNotificationCodeZero) {
  TBaseWindow window;
  // The second argument lands in the high word of wParam, where the notification code sits, so the
  // right command id with code 1 still falls through to the default.
  window.HandleMessage(WM_COMMAND, MAKEWPARAM(CM_ONE, 1));
  window.HandleMessage(WM_COMMAND, MAKEWPARAM(CM_ONE, 0));
  EXPECT_EQ(window.Log, "do");
}

struct TMouseCase {
  UINT Msg;
  WPARAM Keys;
  LPARAM Point;
  char Handler;
  int X, Y;
};

class TMouseWindow : public TWindow {
 public:
  std::string Log;
  UINT Keys = 0;
  TPoint Point;

  void EvLButtonDown(UINT keys, TPoint& p) { Record('L', keys, p); }
  void EvRButtonDown(UINT keys, TPoint& p) { Record('R', keys, p); }
  void EvMouseMove(UINT keys, TPoint& p) { Record('M', keys, p); }

 private:
  // Copies the point, because the handler gets it by reference and the test reads it after
  // dispatch has returned.
  void Record(char handler, UINT keys, const TPoint& p) {
    Log += handler;
    Keys = keys;
    Point = p;
  }

  DECLARE_RESPONSE_TABLE(TMouseWindow);
};

DEFINE_RESPONSE_TABLE1(TMouseWindow, TWindow)
EV_WM_LBUTTONDOWN, EV_WM_RBUTTONDOWN, EV_WM_MOUSEMOVE, END_RESPONSE_TABLE;

// Each coordinate is a signed 16-bit half of lParam: WORD(-5) is 0xFFFB and must come back as -5,
// not 65531. The last row holds both ends of the range, 0x7FFF and 0x8000.
constexpr TMouseCase MouseCases[] = {
    {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20), 'L', 10, 20},
    {WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT, MAKELPARAM(479, 319), 'R', 479, 319},
    {WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, MAKELPARAM(WORD(-5), WORD(-300)), 'M', -5, -300},
    {WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(0xFFFF, 7), 'M', -1, 7},
    {WM_MOUSEMOVE, 0, MAKELPARAM(0x7FFF, 0x8000), 'M', 32767, -32768},
};

TEST(ResponseTableDispatch, MouseMessagesGiveKeyFlagsAndSignedClientPoint) {
  for (const TMouseCase& c : MouseCases) {
    SCOPED_TRACE(testing::Message() << "x " << c.X << ", y " << c.Y);
    TMouseWindow window;
    window.HandleMessage(c.Msg, c.Keys, c.Point);
    EXPECT_EQ(window.Log, std::string(1, c.Handler));
    EXPECT_EQ(window.Keys, c.Keys);
    EXPECT_EQ(window.Point.x, c.X);
    EXPECT_EQ(window.Point.y, c.Y);
  }
}

// A client made with no parent, as the program makes its own, and adopted by the frame.
class TCommandClient : public TWindow {
 public:
  std::string* Log;
  // Keeps only the pointer, so the string must outlive the window; the tests declare it before the
  // frame for that reason.
  explicit TCommandClient(std::string* log) : Log(log) {}

  void CmOne() { *Log += 'o'; }
  void CmTwo() { *Log += 't'; }

  DECLARE_RESPONSE_TABLE(TCommandClient);
};

DEFINE_RESPONSE_TABLE1(TCommandClient, TWindow)
EV_COMMAND(CM_ONE, CmOne), EV_COMMAND(CM_TWO, CmTwo), END_RESPONSE_TABLE;

class TCommandFrame : public TFrameWindow {
 public:
  std::string* Log;
  explicit TCommandFrame(std::string* log)
      : TFrameWindow(nullptr, "Commands", new TCommandClient(log)), Log(log) {}

  void CmTwo() { *Log += 'T'; }
  void CmThree() { *Log += 'H'; }

  DECLARE_RESPONSE_TABLE(TCommandFrame);
};

DEFINE_RESPONSE_TABLE1(TCommandFrame, TFrameWindow)
EV_COMMAND(CM_TWO, CmTwo), EV_COMMAND(CM_THREE, CmThree), END_RESPONSE_TABLE;

TEST(FrameCommandRouting, CommandsGoToTheClientFirstThenToTheFrame) {
  std::string log;
  TCommandFrame frame(&log);
  ASSERT_TRUE(frame.Create());
  frame.HandleMessage(WM_COMMAND, CM_ONE);
  frame.HandleMessage(WM_COMMAND, CM_TWO);
  frame.HandleMessage(WM_COMMAND, CM_THREE);
  frame.HandleMessage(WM_COMMAND, CM_FOUR);
  // Both tables list CM_TWO, and the t without a T shows that the frame's handler is skipped once
  // the client has taken the command. CM_FOUR is in neither table and logs nothing.
  EXPECT_EQ(log, "otH");
}

TEST(FrameCommandRouting, HandlesCommandAsksTheClientAndTheFrame) {
  std::string log;
  TCommandFrame frame(&log);
  ASSERT_TRUE(frame.Create());
  EXPECT_TRUE(frame.HandlesCommand(CM_ONE));
  EXPECT_TRUE(frame.HandlesCommand(CM_TWO));
  EXPECT_TRUE(frame.HandlesCommand(CM_THREE));
  EXPECT_FALSE(frame.HandlesCommand(CM_FOUR));
  // Asking must only look the command up; a letter here would mean a handler had run.
  EXPECT_EQ(log, "");
}

TEST(FrameCommandRouting, PlainFrameGivesEveryCommandToItsClient) {
  std::string log;
  TFrameWindow frame(nullptr, "Plain", new TCommandClient(&log));
  ASSERT_TRUE(frame.Create());
  frame.HandleMessage(WM_COMMAND, CM_TWO);
  frame.HandleMessage(WM_COMMAND, CM_ONE);
  EXPECT_EQ(log, "to");
  EXPECT_TRUE(frame.HandlesCommand(CM_ONE));
  // No table entry here names CM_THREE, since this frame is a bare TFrameWindow without the
  // entries of TCommandFrame.
  EXPECT_FALSE(frame.HandlesCommand(CM_THREE));
}

}  // namespace
