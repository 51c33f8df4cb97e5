// The application's message loop: idle processing, and the ways the loop ends.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "platform/application.h"
#include "platform/framewindow.h"
#include "platform/winapi.h"
#include "platform/window.h"

namespace {

constexpr UINT WM_NOTE = WM_USER + 1;

// A client, made with no parent as the program makes its own, that logs its idle calls and runs
// an action on its first one.
class TIdleClient : public TWindow {
 public:
  explicit TIdleClient(std::string* log) : Log(log) {}

  bool IdleAction(long idleCount) override {
    *Log += 'C';
    *Log += char('0' + idleCount);
    // The action is taken out of the member before it runs, so later idle calls do not repeat it.
    // It may destroy the window, but the object must survive, since the base class is called next.
    if (auto action = std::exchange(OnFirstIdle, nullptr))
      action(*this);
    return TWindow::IdleAction(idleCount);
  }

  std::string* Log;
  std::function<void(TIdleClient&)> OnFirstIdle;
};

// A frame that logs its idle calls and wants idle time for the first few passes.
class TIdleFrame : public TFrameWindow {
 public:
  TIdleFrame(std::string* log, TWindow* client) : TFrameWindow(nullptr, "Idle", client), Log(log) {}

  bool IdleAction(long idleCount) override {
    *Log += 'F';
    *Log += char('0' + idleCount);
    if (OnIdle)
      OnIdle(idleCount);
    // The base class must still be called, as it passes the idle call on to the client; only its
    // answer is replaced by WantsMore.
    TFrameWindow::IdleAction(idleCount);
    return WantsMore;
  }
  LRESULT DefaultProcessing(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_NOTE)
      *Log += 'm';
    return TFrameWindow::DefaultProcessing(msg, wParam, lParam);
  }

  std::string* Log;
  std::function<void(long)> OnIdle;
  bool WantsMore = false;
};

TEST(ApplicationIdle, ReachesTheFrameAndGivesTheClientItsTimeOnlyAtCountZero) {
  TApplication app;
  std::string log;
  auto* frame = new TIdleFrame(&log, new TIdleClient(&log));
  app.SetMainWindow(frame);
  ASSERT_TRUE(frame->Create());
  app.IdleAction(0);
  app.IdleAction(1);
  app.IdleAction(2);
  // Going back to zero shows that the client's turn depends on the count and not on this being the
  // first call.
  app.IdleAction(0);
  EXPECT_EQ(log, "F0C0F1F2F0C0");
}

TEST(ApplicationIdle, FrameWithoutClientOrWithoutMainWindowAsksForNoMoreTime) {
  TApplication app;
  EXPECT_FALSE(app.IdleAction(0));
  auto* frame = new TFrameWindow(nullptr, "Empty");
  app.SetMainWindow(frame);
  ASSERT_TRUE(frame->Create());
  EXPECT_FALSE(app.IdleAction(0));
}

TEST(MessageLoop, IdleCountGrowsPerPassAndStartsAgainAfterAHandledMessage) {
  TApplication app;
  std::string log;
  auto* frame = new TIdleFrame(&log, nullptr);
  app.SetMainWindow(frame);
  ASSERT_TRUE(frame->Create());
  // Asking for more time lets the count grow without a message arriving.
  frame->WantsMore = true;
  bool posted = false;
  // Counts 0, 1 and 2 log F0F1F2, and the third posts the note. Handling it logs m and restarts
  // the count, so F0F1 follows and the quit comes at count 1. The posted flag keeps the first
  // count 1 from quitting.
  frame->OnIdle = [&](long count) {
    if (count == 2 && !posted) {
      posted = true;
      PostMessage(frame->HWindow, WM_NOTE, 0, 0);
    } else if (count == 1 && posted) {
      PostQuitMessage(0);
    }
  };
  EXPECT_EQ(app.MessageLoop(), 0);
  EXPECT_EQ(log, "F0F1F2mF0F1");
}

TEST(MessageLoop, ReturnsTheStatusOfTheQuitMessage) {
  TApplication app;
  std::string log;
  auto* frame = new TIdleFrame(&log, nullptr);
  app.SetMainWindow(frame);
  ASSERT_TRUE(frame->Create());
  frame->OnIdle = [](long) { PostQuitMessage(7); };
  EXPECT_EQ(app.MessageLoop(), 7);
  // Quitting ends the loop but leaves the frame's window in place.
  EXPECT_NE(frame->HWindow, nullptr);
}

// An application like the program's: a frame with a client made with no parent, whose first
// idle call does what the test asks.
class TTestApp : public TApplication {
 public:
  explicit TTestApp(std::function<void(TIdleClient&)> action) : Action(std::move(action)) {}

  void InitMainWindow() override {
    // Client is null until the application sets up its main window, so tests read it after Run.
    auto* client = new TIdleClient(&Log);
    client->OnFirstIdle = Action;
    Client = client;
    SetMainWindow(new TFrameWindow(nullptr, "Test", client));
  }

  std::string Log;
  TIdleClient* Client = nullptr;

 private:
  std::function<void(TIdleClient&)> Action;
};

struct TEndingCase {
  const char* Name;
  std::function<void(TIdleClient&)> Action;
  int Status;
  // Whether the windows of both frame and client are destroyed by the time Run returns.
  bool FrameGone;
};

HWND FrameOf(TIdleClient& client) {
  // The client is made with no parent and gets the frame as its parent later, so this works from
  // an idle call but not straight after construction.
  return client.GetParent()->HWindow;
}

TEST(MessageLoop, RunEndsWithTheStatusOfTheWayTheProgramEnded) {
  const TEndingCase cases[] = {
      {"the client is destroyed", [](TIdleClient& c) { DestroyWindow(c.HWindow); }, 0, true},
      {"the frame is sent WM_CLOSE",
       [](TIdleClient& c) { PostMessage(FrameOf(c), WM_CLOSE, 0, 0); }, 0, true},
      {"the frame is destroyed", [](TIdleClient& c) { DestroyWindow(FrameOf(c)); }, 0, true},
      {"the quit message is posted", [](TIdleClient&) { PostQuitMessage(3); }, 3, false},
  };
  for (const TEndingCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTestApp app(c.Action);
    EXPECT_EQ(app.Run(), c.Status);
    // The window objects outlive their screen objects, which is why HWindow can still be read here
    // after the frame was destroyed.
    ASSERT_NE(app.GetMainWindow(), nullptr);
    EXPECT_EQ(app.GetMainWindow()->HWindow == nullptr, c.FrameGone);
    EXPECT_EQ(app.Client->HWindow == nullptr, c.FrameGone);
  }
}

TEST(MessageLoop, RunWithoutAMainWindowReturnsOne) {
  TApplication app;
  EXPECT_EQ(app.Run(), 1);
}

TEST(MessageLoop, ALaterApplicationRunsAfterAnEarlierOneQuit) {
  // The second round starts in a process where a quit message has already been posted and taken.
  for (int run = 0; run < 2; ++run) {
    TTestApp app([](TIdleClient& c) { DestroyWindow(c.HWindow); });
    EXPECT_EQ(app.Run(), 0) << "run " << run;
  }
}

}  // namespace
