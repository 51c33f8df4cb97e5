// The message queue: posting order, looking at the queue with PeekMessage, messages of destroyed
// windows, and SendMessage.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/application.h"
#include "platform/winapi.h"
#include "platform/window.h"

namespace {

// Two windows write to one shared log, and each test compares that string with the order it
// expects. A posted message waits until the queue is pumped, then reaches DefaultProcessing, which
// adds the window's letter and the message's offset from WM_USER. Peeking reads or removes queue
// entries without running a handler, so the log shows only what was dispatched. WM_ANSWER goes to
// its own handler instead and serves to check the value that SendMessage returns.
constexpr UINT WM_FIRST = WM_USER + 1;
constexpr UINT WM_SECOND = WM_USER + 2;
constexpr UINT WM_THIRD = WM_USER + 3;
constexpr UINT WM_FIFTH = WM_USER + 5;
constexpr UINT WM_ANSWER = WM_USER + 9;

// A top-level window that logs its name and the message's digit for every user message.
class TQueueWindow : public TWindow {
 public:
  // Keeps only the pointer, so the log must outlive the window. Create runs here so that HWindow
  // can take messages at once.
  TQueueWindow(char name, std::string* log) : Name(name), Log(log) {
    Attr = TWindowAttr{WS_POPUP | WS_VISIBLE, 0, 0, 64, 48};
    Create();
  }

  // Puts both parameters into the result, so a lost or swapped one shows: 4 and 2 give 402.
  LRESULT EvAnswer(WPARAM wParam, LPARAM lParam) {
    *Log += Name;
    return LRESULT(wParam) * 100 + lParam;
  }
  LRESULT DefaultProcessing(UINT msg, WPARAM wParam, LPARAM lParam) override {
    // Offsets 1 to 8 fit one digit, and WM_ANSWER at 9 stays out, leaving its log entry to
    // EvAnswer.
    if (msg > WM_USER && msg < WM_USER + 9) {
      *Log += Name;
      *Log += char('0' + msg - WM_USER);
    }
    return TWindow::DefaultProcessing(msg, wParam, lParam);
  }

 private:
  char Name;
  std::string* Log;

  DECLARE_RESPONSE_TABLE(TQueueWindow);
};

DEFINE_RESPONSE_TABLE1(TQueueWindow, TWindow)
EV_MESSAGE(WM_ANSWER, EvAnswer), END_RESPONSE_TABLE;

class MessageQueue : public testing::Test {
 protected:
  // Runs before the members are destroyed, so handlers called here still have their windows and
  // the log.
  void TearDown() override {
    // Leave nothing queued for the next test in the same process.
    App.PumpWaitingMessages();
  }

  // Declaration order matters: the application and the log must exist before the windows are
  // created, and outlive them.
  TApplication App;
  std::string Log;
  TQueueWindow A{'a', &Log};
  TQueueWindow B{'b', &Log};
};

TEST_F(MessageQueue, PostedMessagesAreHandledInPostingOrderAcrossWindows) {
  PostMessage(A.HWindow, WM_FIRST, 0, 0);
  PostMessage(B.HWindow, WM_FIRST, 0, 0);
  PostMessage(A.HWindow, WM_SECOND, 0, 0);
  PostMessage(B.HWindow, WM_THIRD, 0, 0);
  PostMessage(A.HWindow, WM_FIRST, 0, 0);
  EXPECT_EQ(Log, "");
  App.PumpWaitingMessages();
  EXPECT_EQ(Log, "a1b1a2b3a1");
}

TEST_F(MessageQueue, PeekWithoutRemoveShowsTheOldestMessageAndLeavesIt) {
  PostMessage(B.HWindow, WM_SECOND, 7, -9);
  PostMessage(A.HWindow, WM_FIRST, 0, 0);
  // The second look shows that the first left the message in place.
  for (int look = 0; look < 2; ++look) {
    MSG msg{};
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.hwnd, B.HWindow);
    EXPECT_EQ(msg.message, WM_SECOND);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_EQ(msg.lParam, -9);
  }
  App.PumpWaitingMessages();
  EXPECT_EQ(Log, "b2a1");
  EXPECT_FALSE(PeekMessage(nullptr, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(MessageQueue, PeekWithRemoveTakesTheMessageOutOfTheQueue) {
  PostMessage(A.HWindow, WM_FIRST, 0, 0);
  PostMessage(A.HWindow, WM_SECOND, 0, 0);
  MSG msg{};
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_FIRST);
  App.PumpWaitingMessages();
  EXPECT_EQ(Log, "a2");
}

// First and Last are inclusive, and 0 for both means no filter. Message is compared only if Found
// is true.
struct TPeekCase {
  const char* Name;
  bool OnlyA;
  UINT First, Last;
  bool Found;
  UINT Message;
};

// The queue holds a1, b3, a5. The range from WM_SECOND to WM_FIFTH skips a1 and finds b3, or a5
// when only window A is asked for.
constexpr TPeekCase PeekCases[] = {
    {"any window, all messages", false, 0, 0, true, WM_FIRST},
    {"any window, a range", false, WM_SECOND, WM_FIFTH, true, WM_THIRD},
    {"one window, a range", true, WM_SECOND, WM_FIFTH, true, WM_FIFTH},
    {"one window, all messages", true, 0, 0, true, WM_FIRST},
    {"a range of one message", false, WM_FIFTH, WM_FIFTH, true, WM_FIFTH},
    {"a range that nothing lies in", false, WM_USER + 6, WM_USER + 8, false, 0},
};

TEST_F(MessageQueue, PeekFindsTheOldestMessageOfTheWindowInTheRange) {
  PostMessage(A.HWindow, WM_FIRST, 0, 0);
  PostMessage(B.HWindow, WM_THIRD, 0, 0);
  PostMessage(A.HWindow, WM_FIFTH, 0, 0);
  for (const TPeekCase& c : PeekCases) {
    SCOPED_TRACE(c.Name);
    MSG msg{};
    BOOL found = PeekMessage(&msg, c.OnlyA ? A.HWindow : nullptr, c.First, c.Last, PM_NOREMOVE);
    EXPECT_EQ(bool(found), c.Found);
    if (found) {
      EXPECT_EQ(msg.message, c.Message);
    }
  }
}

TEST_F(MessageQueue, RemovingFromARangeLeavesTheOtherMessagesInOrder) {
  PostMessage(A.HWindow, WM_FIRST, 0, 0);
  PostMessage(A.HWindow, WM_THIRD, 0, 0);
  PostMessage(B.HWindow, WM_SECOND, 0, 0);
  PostMessage(A.HWindow, WM_THIRD, 0, 0);
  MSG msg{};
  // Takes the older of A's two WM_THIRD messages; the newer one stays behind b2.
  ASSERT_TRUE(PeekMessage(&msg, A.HWindow, WM_THIRD, WM_THIRD, PM_REMOVE));
  App.PumpWaitingMessages();
  EXPECT_EQ(Log, "a1b2a3");
}

TEST_F(MessageQueue, MessagesForADestroyedWindowAreDiscarded) {
  HWND a = A.HWindow;
  PostMessage(a, WM_FIRST, 0, 0);
  PostMessage(B.HWindow, WM_FIRST, 0, 0);
  PostMessage(a, WM_SECOND, 0, 0);
  // Drops both of A's waiting messages, so the one for B becomes the oldest.
  DestroyWindow(a);
  MSG msg{};
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.hwnd, B.HWindow);
  App.PumpWaitingMessages();
  EXPECT_EQ(Log, "b1");
  EXPECT_FALSE(PostMessage(a, WM_FIRST, 0, 0));
  EXPECT_FALSE(PostMessage(nullptr, WM_FIRST, 0, 0));
}

TEST_F(MessageQueue, SendMessageRunsTheHandlerAtOnceAheadOfPostedMessages) {
  PostMessage(A.HWindow, WM_FIRST, 0, 0);
  // The handler's 402 comes back while a1 still waits in the queue.
  EXPECT_EQ(SendMessage(B.HWindow, WM_ANSWER, 4, 2), 402);
  EXPECT_EQ(Log, "b");
  App.PumpWaitingMessages();
  EXPECT_EQ(Log, "ba1");
}

TEST_F(MessageQueue, SendMessageToADestroyedWindowDoesNothing) {
  HWND a = A.HWindow;
  DestroyWindow(a);
  // The result is 0 instead of 402, since no handler runs.
  EXPECT_EQ(SendMessage(a, WM_ANSWER, 4, 2), 0);
  EXPECT_EQ(Log, "");
}

}  // namespace
