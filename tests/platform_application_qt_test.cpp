// The application's loop on Qt while a window keeps posting itself work, as a running field does:
// posted messages keep their order, Qt's input still comes between two steps, and a loop other
// than the application's (a modal one) still hands posted messages to their windows.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>

#include "platform/application.h"
#include "platform/framewindow.h"
#include "platform/testing/qtwindow.h"
#include "platform/winapi.h"
#include "platform/window.h"

namespace {

constexpr UINT WM_STEP = WM_USER + 1;
constexpr UINT WM_NOTE = WM_USER + 2;
// Far more steps than the loop runs in the time before Qt's next turn.
constexpr int kStepLimit = 1000000;

// A client that posts itself one step at each idle call, logs each step as 's', each note as 'n'
// and each left click as 'c'; OnStep runs at each step with its number, from 1.
class TRunningClient : public TWindow {
 public:
  bool IdleAction(long idleCount) override {
    PostMessage(HWindow, WM_STEP, 0, 0);
    return TWindow::IdleAction(idleCount);
  }

  LRESULT DefaultProcessing(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_STEP) {
      Log += 's';
      if (OnStep)
        OnStep(++Steps);
    } else if (msg == WM_NOTE) {
      Log += 'n';
    } else if (msg == WM_LBUTTONDOWN) {
      Log += 'c';
      PostQuitMessage(0);
    }
    return TWindow::DefaultProcessing(msg, wParam, lParam);
  }

  std::string Log;
  int Steps = 0;
  std::function<void(int)> OnStep;
};

class MessageLoopRunning : public ::testing::Test {
 protected:
  void SetUp() override {
    Frame = new TFrameWindow(nullptr, "Running", Client);
    Frame->Attr.W = 200;
    Frame->Attr.H = 150;
    App.SetMainWindow(Frame);
    ASSERT_TRUE(Frame->Create());
  }

  TApplication App;
  TRunningClient* Client = new TRunningClient;
  TFrameWindow* Frame = nullptr;
};

TEST_F(MessageLoopRunning, AMessagePostedByAStepIsHandledBeforeTheNextStep) {
  Client->OnStep = [this](int step) {
    if (step == 2)
      PostMessage(Client->HWindow, WM_NOTE, 0, 0);
    if (step == 4)
      PostQuitMessage(0);
  };
  App.MessageLoop();
  EXPECT_EQ(Client->Log, "ssnss");
}

// The click is put in Qt's queue, as the window system's input is, while the steps go on.
TEST_F(MessageLoopRunning, AClickWhileStepsGoOnIsHandledBetweenTwoSteps) {
  Client->OnStep = [this](int step) {
    if (step == 1) {
      QWidget* widget = qtplatform::WidgetOf(Client->HWindow);
      const QPointF at(5, 5);
      QCoreApplication::postEvent(
          widget, new QMouseEvent(QEvent::MouseButtonPress, at, widget->mapToGlobal(at),
                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    }
    if (step == kStepLimit)
      PostQuitMessage(1);
  };
  App.MessageLoop();
  ASSERT_LT(Client->Steps, kStepLimit) << "the click never came";
  const std::size_t click = Client->Log.find('c');
  ASSERT_NE(click, std::string::npos);
  EXPECT_GE(click, 1u);
  EXPECT_EQ(Client->Log.find_first_not_of('s', click + 1), std::string::npos);
  EXPECT_LE(Client->Log.size() - click, 2u) << "steps went on after the click";
}

// Each note posts the next from its handler, so each post comes while Qt delivers the last.
TEST_F(MessageLoopRunning, MessagesPostedWhileAnotherLoopRunsAreHandledInThatLoop) {
  QEventLoop loop;
  Client->OnStep = nullptr;
  auto* chain = new TRunningClient;
  TFrameWindow other(nullptr, "Other", chain);
  ASSERT_TRUE(other.Create());
  PostMessage(Client->HWindow, WM_NOTE, 0, 0);
  PostMessage(chain->HWindow, WM_STEP, 0, 0);
  chain->OnStep = [&](int step) {
    if (step < 3)
      PostMessage(chain->HWindow, WM_STEP, 0, 0);
    else
      loop.quit();
  };
  QTimer::singleShot(10000, &loop, [&] { loop.exit(1); });
  EXPECT_EQ(loop.exec(), 0);
  EXPECT_EQ(Client->Log, "n");
  EXPECT_EQ(chain->Log, "sss");
}

}  // namespace
