// Windows destroyed while a dialog or a message box runs its modal loop: a close request for the
// main window ends the program as Quit does, and no destruction frees what a loop still owns.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/framewindow.h"
#include "platform/testing/testing.h"
#include "platform/winapi.h"

namespace {

HWND MainWindow() {
  return TApplication::Current()->GetMainWindow()->HWindow;
}

// What the client opens on its first idle time, and what it got back.
struct TOpened {
  bool Box = false;  // a message box over the client; otherwise the Field Size dialog
  std::function<void(HWND dialog)> AtSetup;  // what the dialog's SetupWindow does, if anything
  int Result = IDOK;
  bool DialogGone = false;  // the dialog object had no screen object left when it returned
  bool ClientLived = false;
};

// The Field Size dialog, with something done in its SetupWindow, before its modal loop runs.
class TSetupDialog : public TDialog {
 public:
  TSetupDialog(TWindow* parent, std::function<void(HWND)> atSetup)
      : TDialog(parent, "DIALOG_FIELDSIZE"), AtSetup(std::move(atSetup)) {}

  void SetupWindow() override {
    if (AtSetup)
      AtSetup(HWindow);
  }

 private:
  std::function<void(HWND)> AtSetup;
};

class TModalClient : public TWindow {
 public:
  explicit TModalClient(TOpened& opened) : Opened(opened) {}

  bool IdleAction(long) override {
    if (std::exchange(Done, true))
      return false;
    Opened.Result = Open();
    Opened.ClientLived = IsWindow(HWindow);
    // A program that went on ends here.
    PostMessage(MainWindow(), WM_CLOSE, 0, 0);
    return false;
  }

 private:
  int Open() {
    if (Opened.Box)
      return MessageBox("box over the client", "Error", MB_OK);
    TSetupDialog dialog(this, Opened.AtSetup);
    int result = dialog.Execute();
    Opened.DialogGone = dialog.HWindow == nullptr;
    return result;
  }

  TOpened& Opened;
  bool Done = false;
};

class TModalApp : public TApplication {
 public:
  explicit TModalApp(TOpened& opened) : Opened(opened) {}

  void InitMainWindow() override {
    Client = new TModalClient(Opened);
    SetMainWindow(new TFrameWindow(nullptr, "Cellarion for Windows", Client));
  }

  TOpened& Opened;
  TWindow* Client = nullptr;
};

// Posts WM_CLOSE to the main window, as the desktop's close request reaches it.
void CloseMainWindow(const TModalInfo&) {
  PostMessage(MainWindow(), WM_CLOSE, 0, 0);
}

void DestroyClient(const TModalInfo&) {
  DestroyWindow(TApplication::Current()->GetMainWindow()->GetClientWindow()->HWindow);
}

void DestroyTheModalWindow(const TModalInfo& info) {
  DestroyWindow(info.Window);
}

// The modal hook acts in the last of the loops: with BoxOverDialog, the dialog first opens a
// box of its own, and the action comes inside the box's loop.
struct TCase {
  const char* Name;
  bool Box;
  bool BoxOverDialog;
  std::function<void(const TModalInfo&)> Act;
  bool ProgramGoesOn;  // the client is still there when its modal loop returns
};

TEST(ModalLoops, WindowsDestroyedInsideThemEndTheLoopsAndTheProgramEndsWithStatusZero) {
  const TCase cases[] = {
      {"close request under the dialog", false, false, CloseMainWindow, false},
      {"close request under a box over the client", true, false, CloseMainWindow, false},
      {"close request under a box over the dialog", false, true, CloseMainWindow, false},
      {"client destroyed under the dialog", false, false, DestroyClient, false},
      {"client destroyed under a box over the dialog", false, true, DestroyClient, false},
      {"the dialog destroyed inside its own loop", false, false, DestroyTheModalWindow, true},
      {"the box destroyed inside its own loop", true, false, DestroyTheModalWindow, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOpened opened;
    opened.Box = c.Box;
    std::string seen;
    SetModalHook([&](const TModalInfo& info) {
      seen += info.IsMessageBox ? 'B' : 'D';
      if (c.BoxOverDialog && !info.IsMessageBox)
        MessageBox(info.Window, "box over the dialog", "Error", MB_OK);
      else
        c.Act(info);
    });
    TModalApp app(opened);
    EXPECT_EQ(app.Run(), 0);
    SetModalHook(nullptr);
    EXPECT_EQ(seen, c.Box ? "B" : c.BoxOverDialog ? "DB" : "D");
    EXPECT_NE(opened.Result, IDOK);
    EXPECT_EQ(opened.DialogGone, !c.Box);
    EXPECT_EQ(opened.ClientLived, c.ProgramGoesOn);
    EXPECT_EQ(app.GetMainWindow()->HWindow, nullptr);
    EXPECT_EQ(app.Client->HWindow, nullptr);
  }
}

void PostCloseToMainWindow(HWND) {
  PostMessage(MainWindow(), WM_CLOSE, 0, 0);
}

void DestroyMainWindow(HWND) {
  DestroyWindow(MainWindow());
}

struct TSetupCase {
  const char* Name;
  std::function<void(HWND dialog)> AtSetup;
  bool ProgramGoesOn;
};

// As on Win32, a dialog may end, or be destroyed with its owner, before its loop runs (a close
// request that is waiting when it starts is handled as soon as its loop runs): its Execute
// returns, no loop is left running for a window that has gone, and the program ends or goes on.
TEST(ModalLoops, ADialogEndedOrDestroyedAsItStartsLeavesNoLoopRunning) {
  const TSetupCase cases[] = {
      {"a close request of the main window waiting", PostCloseToMainWindow, false},
      {"the main window destroyed", DestroyMainWindow, false},
      {"the dialog destroyed", [](HWND dialog) { DestroyWindow(dialog); }, true},
      {"the dialog ended", [](HWND dialog) { EndDialog(dialog, IDCANCEL); }, true},
  };
  for (const TSetupCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOpened opened;
    opened.AtSetup = c.AtSetup;
    TModalApp app(opened);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_NE(opened.Result, IDOK);
    EXPECT_TRUE(opened.DialogGone);
    EXPECT_EQ(opened.ClientLived, c.ProgramGoesOn);
    EXPECT_EQ(app.GetMainWindow()->HWindow, nullptr);
  }
}

}  // namespace
