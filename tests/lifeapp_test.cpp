// The application shell started as the program starts it: the frame with its caption, menu and
// icon around a field window of 480 x 320, and the roads by which the program ends.
#include "app/lifeapp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framewindow.h"
#include "platform/resources.h"
#include "platform/testing/testing.h"
#include "tests/lifegame_testing.h"
#include "window/lifewindow.h"

namespace {

struct TModal {
  bool IsMessageBox;
  std::string Text;
  std::string Caption;
  UINT Type;
  HWND Owner;
};

// Records every modal loop that starts and closes it as the user would, with OK.
class ModalRecorder {
 public:
  ModalRecorder() {
    SetModalHook([this](const TModalInfo& info) {
      Seen.push_back({info.IsMessageBox, info.Text, info.Caption, info.Type, info.Owner});
      EndDialog(info.Window, IDOK);
    });
  }
  ~ModalRecorder() { SetModalHook(nullptr); }
  ModalRecorder(const ModalRecorder&) = delete;
  ModalRecorder& operator=(const ModalRecorder&) = delete;

  std::vector<TModal> Seen;
};

// The first steps of Run, taken one at a time so that the test can look at the frame before the
// message loop runs: InitMainWindow, then the creation of the main window.
class LifeAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App.InitMainWindow();
    Frame = App.GetMainWindow();
    ASSERT_NE(Frame, nullptr);
    ASSERT_TRUE(Frame->Create());
    Client = dynamic_cast<TLifeWindow*>(Frame->GetClientWindow());
    ASSERT_NE(Client, nullptr);
  }

  lifetest::RecordingAllocator Allocator;  // first, so that the field gives its memory back to it
  ModalRecorder Modals;
  TLifeApp App;
  TFrameWindow* Frame = nullptr;
  TLifeWindow* Client = nullptr;
};

TEST_F(LifeAppTest, MainWindowIsTheCaptionedFrameWithItsMenuAndIcon) {
  EXPECT_EQ(std::string(Frame->GetTitle()), "Cellarion for Windows");
  EXPECT_EQ(Frame->GetParent(), nullptr);
  ASSERT_NE(Frame->GetMenuName(), nullptr);
  EXPECT_EQ(std::string(Frame->GetMenuName()), "MAIN");
  EXPECT_EQ(Frame->GetIconId(), 32000);
  EXPECT_NE(FindIconResource(Frame->GetIconId()), nullptr);
  EXPECT_NE(Frame->HWindow, nullptr);
  EXPECT_TRUE(Modals.Seen.empty());
}

TEST_F(LifeAppTest, ClientIsAPausedFieldWindowWithAnEmpty480By320Field) {
  EXPECT_EQ(Client->GetParent(), Frame);
  EXPECT_NE(Client->HWindow, nullptr);
  EXPECT_EQ(Client->Game.Width, 480);
  EXPECT_EQ(Client->Game.Height, 320);
  EXPECT_EQ(Client->Game.Generation, 0);
  EXPECT_EQ(Client->Running, 0);
  EXPECT_TRUE(lifetest::LiveCells(Client->Game).empty());
  EXPECT_EQ(Client->GenerationRect.top, 325);
}

TEST_F(LifeAppTest, EveryMenuItemIsEnabledBecauseTheFieldWindowHandlesIt) {
  const TMenuResource* menu = FindMenuResource(Frame->GetMenuName());
  ASSERT_NE(menu, nullptr);
  std::vector<UINT> ids;
  for (const TPopupResource& popup : menu->Popups) {
    for (const TMenuItemResource& item : popup.Items) {
      ids.push_back(item.Id);
      EXPECT_TRUE(Frame->HandlesCommand(item.Id)) << item.Text;
    }
  }
  EXPECT_EQ(ids, (std::vector<UINT>{CM_QUIT, CM_FIELDSIZE, CM_START, CM_PAUSE, CM_STEP}));
  // While running as well: nothing is greyed in any state.
  SendMessage(Frame->HWindow, WM_COMMAND, CM_START, 0);
  EXPECT_EQ(Client->Running, 1);
  for (UINT id : ids) {
    EXPECT_TRUE(Frame->HandlesCommand(id)) << id;
  }
}

TEST_F(LifeAppTest, FileQuitEndsTheMessageLoopWithStatusZero) {
  PostMessage(Frame->HWindow, WM_COMMAND, CM_QUIT, 0);
  EXPECT_EQ(App.MessageLoop(), 0);
  EXPECT_EQ(Client->HWindow, nullptr);
  EXPECT_EQ(Frame->HWindow, nullptr);
  EXPECT_TRUE(Modals.Seen.empty());
}

TEST_F(LifeAppTest, QuitWhileRunningComputesNoGenerationAfterTheWindowIsGone) {
  SendMessage(Frame->HWindow, WM_COMMAND, CM_START, 0);
  PostMessage(Frame->HWindow, WM_COMMAND, CM_QUIT, 0);
  EXPECT_EQ(App.MessageLoop(), 0);
  // The step that the first idle pass posted waits behind the quit and goes with the window.
  EXPECT_EQ(Client->Game.Generation, 0);
  EXPECT_EQ(Frame->HWindow, nullptr);
}

TEST_F(LifeAppTest, ClosingTheFrameEndsTheLoopWithStatusZeroAndShowsNoMessage) {
  PostMessage(Frame->HWindow, WM_CLOSE, 0, 0);
  EXPECT_EQ(App.MessageLoop(), 0);
  EXPECT_EQ(Frame->HWindow, nullptr);
  EXPECT_EQ(Client->HWindow, nullptr);
  EXPECT_TRUE(Modals.Seen.empty());
}

// Run as the program calls it, with a user who closes the frame as soon as the loop runs. To post
// the close, the frame is made at the end of InitMainWindow; Run then finds it made.
class TClosingApp : public TLifeApp {
 public:
  void InitMainWindow() override {
    TLifeApp::InitMainWindow();
    if (GetMainWindow() != nullptr && GetMainWindow()->Create()) {
      PostMessage(GetMainWindow()->HWindow, WM_CLOSE, 0, 0);
    }
  }
};

TEST(LifeAppRun, ReturnsZeroWhenTheFrameIsClosed) {
  ModalRecorder modals;
  TClosingApp app;
  EXPECT_EQ(app.Run(), 0);
  EXPECT_TRUE(modals.Seen.empty());
}

TEST(LifeAppRun, WithoutMemoryForTheFirstFieldShowsTheMessageAndNeverAMainWindow) {
  lifetest::RecordingAllocator allocator;
  ModalRecorder modals;
  allocator.FailRequest(0);
  TLifeApp app;
  app.Run();
  EXPECT_EQ(app.GetMainWindow(), nullptr);
  ASSERT_EQ(modals.Seen.size(), 1u);
  EXPECT_TRUE(modals.Seen[0].IsMessageBox);
  EXPECT_EQ(modals.Seen[0].Text, "メモリが足りません。終了します。");
  EXPECT_EQ(modals.Seen[0].Caption, "エラー");
  EXPECT_EQ(modals.Seen[0].Type, MB_OK);
  EXPECT_EQ(modals.Seen[0].Owner, nullptr);
  EXPECT_EQ(allocator.Live(), 0);
}

}  // namespace
