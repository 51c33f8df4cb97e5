// The frame window as a person sees and uses it: caption, icon, the menu MAIN, the client's
// place, and closing it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/resourceids.h"
#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/framewindow.h"
#include "platform/testing/qtwindow.h"
#include "platform/testing/testing.h"
#include "platform/winapi.h"

namespace {

// A client that logs a letter for each command of the menu and its idle calls.
class TMenuClient : public TWindow {
 public:
  std::string Log;

  void CmQuit() { Log += 'Q'; }
  void CmFieldSize() { Log += 'F'; }
  void CmStart() { Log += 'S'; }
  void CmPause() { Log += 'P'; }
  void CmStep() { Log += 'G'; }
  LRESULT EvLButtonDown(WPARAM, LPARAM point) {
    Log += "L" + std::to_string(LOWORD(point)) + "," + std::to_string(HIWORD(point));
    return 0;
  }
  bool IdleAction(long idleCount) override {
    Log += 'i';
    Log += char('0' + idleCount);
    if (auto action = std::exchange(OnFirstIdle, nullptr))
      action(*this);
    return false;
  }

  std::function<void(TMenuClient&)> OnFirstIdle;

  DECLARE_RESPONSE_TABLE(TMenuClient);
};

DEFINE_RESPONSE_TABLE1(TMenuClient, TWindow)
EV_COMMAND(CM_QUIT, CmQuit), EV_COMMAND(CM_FIELDSIZE, CmFieldSize), EV_COMMAND(CM_START, CmStart),
    EV_COMMAND(CM_PAUSE, CmPause), EV_COMMAND(CM_STEP, CmStep),
    EV_MESSAGE(WM_LBUTTONDOWN, EvLButtonDown), END_RESPONSE_TABLE;

// A client that handles two of the menu's commands only.
class TPartClient : public TWindow {
 public:
  void CmStart() {}
  void CmStep() {}

  DECLARE_RESPONSE_TABLE(TPartClient);
};

DEFINE_RESPONSE_TABLE1(TPartClient, TWindow)
EV_COMMAND(CM_START, CmStart), EV_COMMAND(CM_STEP, CmStep), END_RESPONSE_TABLE;

// A press and release as the window system delivers them while a popup holds the pointer: to the
// popup, wherever on the screen they are.
void ClickWhilePopupIsOpen(QWidget* popup, QPoint global) {
  QPoint local = popup->mapFromGlobal(global);
  QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, Qt::NoModifier, local);
}

QMainWindow* MainWidgetOf(TFrameWindow& frame) {
  QWidget* client = qtplatform::WidgetOf(frame.GetClientWindow()->HWindow);
  return client ? qobject_cast<QMainWindow*>(client->window()) : nullptr;
}

// A frame set up as the program sets up its own: caption, menu MAIN, a client made with no parent.
class FrameWindow : public testing::Test {
 protected:
  void SetUp() override { Make(new TMenuClient); }

  void Make(TWindow* client) {
    Frame = new TFrameWindow(nullptr, "Cellarion for Windows", client);
    Frame->AssignMenu("MAIN");
    App.SetMainWindow(Frame);
    ASSERT_TRUE(Frame->Create());
    Main = MainWidgetOf(*Frame);
    ASSERT_NE(Main, nullptr);
    QApplication::processEvents();
  }

  TMenuClient& Client() { return *static_cast<TMenuClient*>(Frame->GetClientWindow()); }

  TApplication App;
  TFrameWindow* Frame = nullptr;
  QMainWindow* Main = nullptr;
};

TEST_F(FrameWindow, ShowsItsCaptionAndTheProgramIcon) {
  EXPECT_TRUE(Main->isVisible());
  EXPECT_EQ(Main->windowTitle().toStdString(), "Cellarion for Windows");
  QIcon icon = Main->windowIcon();
  ASSERT_FALSE(icon.isNull());
  // The icon file's own 32-pixel image, then the larger ones a desktop shows.
  QList<QSize> sizes = icon.availableSizes();
  EXPECT_EQ(sizes, (QList<QSize>{{32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
  for (const QSize& size : sizes)
    EXPECT_EQ(icon.pixmap(size).size(), size);
}

struct TPopup {
  std::string Text;
  std::vector<std::string> Items;
};

TEST_F(FrameWindow, MenuBarHoldsThePopupsAndItemsOfTheResourceInOrder) {
  std::vector<TPopup> popups;
  for (QAction* popup : Main->menuBar()->actions()) {
    ASSERT_NE(popup->menu(), nullptr);
    TPopup p{popup->text().toStdString(), {}};
    for (QAction* item : popup->menu()->actions()) {
      EXPECT_FALSE(item->isSeparator());
      EXPECT_FALSE(item->isCheckable());
      p.Items.push_back(item->text().toStdString());
    }
    popups.push_back(p);
  }
  ASSERT_EQ(popups.size(), 2u);
  EXPECT_EQ(popups[0].Text, "&File");
  EXPECT_EQ(popups[0].Items, (std::vector<std::string>{"&Quit"}));
  EXPECT_EQ(popups[1].Text, "&Command");
  EXPECT_EQ(popups[1].Items,
            (std::vector<std::string>{"&Field Size", "&Start", "&Pause", "Step One &Generation"}));
}

TEST_F(FrameWindow, ChoosingAnItemPostsItsCommandToTheFrameWhichGivesItToTheClient) {
  std::vector<UINT> posted;
  for (QAction* popup : Main->menuBar()->actions())
    for (QAction* item : popup->menu()->actions()) {
      std::string before = Client().Log;
      item->trigger();
      MSG msg{};
      if (PeekMessage(&msg, Frame->HWindow, WM_COMMAND, WM_COMMAND, PM_NOREMOVE))
        posted.push_back(LOWORD(msg.wParam));
      EXPECT_EQ(Client().Log, before) << "the command ran before the loop handled it";
      App.PumpWaitingMessages();
    }
  EXPECT_EQ(posted, (std::vector<UINT>{CM_QUIT, CM_FIELDSIZE, CM_START, CM_PAUSE, CM_STEP}));
  EXPECT_EQ(Client().Log, "QFSPG");
}

struct TMnemonicCase {
  Qt::Key Popup, Item;
};

TEST_F(FrameWindow, MnemonicsOpenAPopupAndChooseItsItem) {
  const TMnemonicCase cases[] = {
      {Qt::Key_F, Qt::Key_Q}, {Qt::Key_C, Qt::Key_F}, {Qt::Key_C, Qt::Key_S},
      {Qt::Key_C, Qt::Key_P}, {Qt::Key_C, Qt::Key_G},
  };
  for (const TMnemonicCase& c : cases) {
    QTest::keyClick(Main, c.Popup, Qt::AltModifier);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr) << "no popup for " << char(c.Popup);
    QTest::keyClick(popup, c.Item);
    App.PumpWaitingMessages();
    // Without a window manager the offscreen platform leaves the closed popup active.
    Main->activateWindow();
    QApplication::processEvents();
  }
  EXPECT_EQ(Client().Log, "QFSPG");
}

// As in Win32's menu loop, Esc in a popup leaves the menu bar selected, and only a second Esc
// leaves the menu; Alt alone selects the bar in the same way.
TEST_F(FrameWindow, NoIdleTimeReachesTheClientUntilTheMenuIsLeft) {
  QTest::keyClick(Main, Qt::Key_C, Qt::AltModifier);
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr);
  App.IdleAction(0);
  EXPECT_EQ(Client().Log, "") << "with the popup open";
  QTest::keyClick(popup, Qt::Key_Escape);
  ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
  App.IdleAction(0);
  EXPECT_EQ(Client().Log, "") << "with the menu bar selected";
  QTest::keyClick(Main->menuBar(), Qt::Key_Escape);
  App.IdleAction(0);
  EXPECT_EQ(Client().Log, "i0") << "once the menu is left";
  QTest::keyClick(Main, Qt::Key_Alt);
  App.IdleAction(0);
  EXPECT_EQ(Client().Log, "i0") << "after Alt alone";
}

// A choice by its mnemonics, as in a burst of keys: no posted message is handled meanwhile.
void ChooseByKeys(QMainWindow* main, Qt::Key popup, Qt::Key item) {
  QTest::keyClick(main, popup, Qt::AltModifier);
  if (QWidget* open = QApplication::activePopupWidget())
    QTest::keyClick(open, item);
}

// On Win32 a chosen command is handled before the input that follows it, so a second choice
// cannot be made while the first waits; one made in a burst of keys before the first is handled
// (Alt+C F twice, which opened two nested dialogs) is dropped.
TEST_F(FrameWindow, AChoiceMadeWhileAnEarlierCommandWaitsIsDropped) {
  ChooseByKeys(Main, Qt::Key_C, Qt::Key_F);
  ChooseByKeys(Main, Qt::Key_C, Qt::Key_F);
  App.PumpWaitingMessages();
  EXPECT_EQ(Client().Log, "F");
  // Without a window manager the offscreen platform leaves the closed popup active.
  Main->activateWindow();
  QApplication::processEvents();
  ChooseByKeys(Main, Qt::Key_C, Qt::Key_S);
  App.PumpWaitingMessages();
  EXPECT_EQ(Client().Log, "FS") << "once the first is handled";
}

// A desktop may give the focus to the main window while a dialog blocks it (Wayland's does when
// the main window is clicked); Win32 keeps it on the dialog.
TEST_F(FrameWindow, TheMainWindowActivatedUnderADialogGivesTheDialogTheFocusBack) {
  QWidget* dialogWidget = nullptr;
  QWidget* activeAfter = nullptr;
  SetModalHook([&](const TModalInfo& info) {
    dialogWidget = qtplatform::WidgetOf(info.Window);
    Main->activateWindow();
    QApplication::processEvents();
    QApplication::processEvents();
    activeAfter = QApplication::activeWindow();
    EndDialog(info.Window, IDCANCEL);
  });
  TDialog dialog(&Client(), "DIALOG_FIELDSIZE");
  dialog.Execute();
  SetModalHook(nullptr);
  ASSERT_NE(dialogWidget, nullptr);
  EXPECT_EQ(activeAfter, dialogWidget);
}

struct TMenuLoopEntry {
  const char* Name;
  std::function<void(QMainWindow*)> Enter;
};

// A dialog that opens in the menu loop (the command of an earlier choice handled while a burst of
// keys has entered the loop again) ends it, as on Win32: once the dialog has gone the client has
// the keyboard and its idle time again.
TEST_F(FrameWindow, ADialogOpenedInTheMenuLoopEndsTheLoop) {
  const TMenuLoopEntry entries[] = {
      {"F10", [](QMainWindow* main) { QTest::keyClick(main, Qt::Key_F10); }},
      {"Alt alone", [](QMainWindow* main) { QTest::keyClick(main, Qt::Key_Alt); }},
      {"the Command popup open",
       [](QMainWindow* main) { QTest::keyClick(main, Qt::Key_C, Qt::AltModifier); }},
  };
  for (const TMenuLoopEntry& entry : entries) {
    SCOPED_TRACE(entry.Name);
    entry.Enter(Main);
    ASSERT_EQ(QApplication::focusWidget(), Main->menuBar());
    SetModalHook([](const TModalInfo& info) { EndDialog(info.Window, IDCANCEL); });
    TDialog dialog(&Client(), "DIALOG_FIELDSIZE");
    dialog.Execute();
    SetModalHook(nullptr);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), qtplatform::WidgetOf(Client().HWindow));
    Client().Log.clear();
    App.IdleAction(0);
    EXPECT_EQ(Client().Log, "i0");
  }
}

std::string ActiveTitle(QMenuBar* bar) {
  return bar->activeAction() ? bar->activeAction()->text().toStdString() : "none";
}

// F10 enters the menu loop as Alt alone does: the first title selected, no popup open, the
// arrows moving between the titles, no idle time for the client until Esc leaves the loop.
TEST_F(FrameWindow, F10AndAltAloneSelectTheFirstTitleWithoutAPopup) {
  for (Qt::Key key : {Qt::Key_F10, Qt::Key_Alt}) {
    SCOPED_TRACE(key == Qt::Key_F10 ? "F10" : "Alt");
    Client().Log.clear();
    QMenuBar* bar = Main->menuBar();
    QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_EQ(QApplication::focusWidget(), bar);
    EXPECT_EQ(ActiveTitle(bar), "&File");
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(ActiveTitle(bar), "&Command");
    App.IdleAction(0);
    EXPECT_EQ(Client().Log, "") << "in the menu loop";
    QTest::keyClick(bar, Qt::Key_Escape);
    App.IdleAction(0);
    EXPECT_EQ(Client().Log, "i0") << "once the loop is left";
  }
}

// Whether the menu bar's pixels differ from `before` inside the title's rectangle.
bool TitleDiffers(QMenuBar* bar, const QImage& before, const char* title) {
  QImage now = bar->grab().toImage();
  for (QAction* popup : bar->actions())
    if (popup->text() == title)
      return now.copy(bar->actionGeometry(popup)) != before.copy(bar->actionGeometry(popup));
  return false;
}

// Win32 draws the selected title highlighted for as long as the menu loop lasts, with or without
// its popup, so that a person sees why the field has stopped.
TEST_F(FrameWindow, TheSelectedTitleIsHighlightedWhileTheMenuLoopLasts) {
  QMenuBar* bar = Main->menuBar();
  const QImage plain = bar->grab().toImage();
  QTest::keyClick(Main, Qt::Key_Alt);
  EXPECT_TRUE(TitleDiffers(bar, plain, "&File")) << "after Alt alone";
  EXPECT_FALSE(TitleDiffers(bar, plain, "&Command")) << "after Alt alone";
  QTest::keyClick(bar, Qt::Key_Escape);
  QTest::keyClick(Main, Qt::Key_C, Qt::AltModifier);
  ASSERT_NE(QApplication::activePopupWidget(), nullptr);
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
  EXPECT_TRUE(TitleDiffers(bar, plain, "&Command")) << "after Esc out of the popup";
  EXPECT_FALSE(TitleDiffers(bar, plain, "&File")) << "after Esc out of the popup";
  QTest::keyClick(bar, Qt::Key_Escape);
  EXPECT_FALSE(TitleDiffers(bar, plain, "&Command")) << "once the loop is left";
}

// On Win32 the press that closes an open popup also reaches the window under the pointer.
TEST_F(FrameWindow, APressOnTheClientClosesTheOpenPopupAndReachesTheClient) {
  QTest::keyClick(Main, Qt::Key_C, Qt::AltModifier);
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr);
  QWidget* client = qtplatform::WidgetOf(Client().HWindow);
  ClickWhilePopupIsOpen(popup, client->mapToGlobal(QPoint(300, 200)));
  QApplication::processEvents();
  App.PumpWaitingMessages();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(Client().Log, "L300,200");
}

// Wayland gives the pointer in fractions of a pixel, but Qt hands the popup its press in whole
// pixels, rounded. The client gets the pixel the press lay in, even when the pointer has moved on
// before the press reaches the client.
TEST_F(FrameWindow, APressClosingThePopupReachesTheClientPixelItLayIn) {
  QTest::keyClick(Main, Qt::Key_C, Qt::AltModifier);
  ASSERT_NE(QApplication::activePopupWidget(), nullptr);
  QWidget* client = qtplatform::WidgetOf(Client().HWindow);
  QWindow* window = Main->windowHandle();
  QPointF at = QPointF(client->mapTo(Main, QPoint(100, 100))) + QPointF(0.5, 0.5);
  QPointF away = at + QPointF(200, 50);
  qt_handleMouseEvent(window, at, window->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      QEvent::MouseButtonPress, Qt::NoModifier, 1);
  qt_handleMouseEvent(window, at, window->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                      QEvent::MouseButtonRelease, Qt::NoModifier, 2);
  qt_handleMouseEvent(window, away, window->mapToGlobal(away), Qt::NoButton, Qt::NoButton,
                      QEvent::MouseMove, Qt::NoModifier, 3);
  QApplication::processEvents();
  App.PumpWaitingMessages();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(Client().Log, "L100,100");
}

std::vector<bool> EnabledItemsOfCommandPopup(QMainWindow* main) {
  QTest::keyClick(main, Qt::Key_C, Qt::AltModifier);
  std::vector<bool> enabled;
  QWidget* popup = QApplication::activePopupWidget();
  if (auto* menu = qobject_cast<QMenu*>(popup)) {
    for (QAction* item : menu->actions())
      enabled.push_back(item->isEnabled());
    menu->close();
  }
  return enabled;
}

TEST_F(FrameWindow, ItemsOfCommandsTheClientHandlesAreEnabled) {
  EXPECT_EQ(EnabledItemsOfCommandPopup(Main), (std::vector<bool>{true, true, true, true}));
}

TEST_F(FrameWindow, ItemsOfCommandsNobodyHandlesAreGreyed) {
  App.SetMainWindow(nullptr);
  delete Frame;
  Make(new TPartClient);
  EXPECT_EQ(EnabledItemsOfCommandPopup(Main), (std::vector<bool>{false, true, false, true}));
}

void ExpectClientFillsTheCentralArea(QMainWindow* main, TWindow& client) {
  QWidget* widget = qtplatform::WidgetOf(client.HWindow);
  int menuBottom = main->menuBar()->geometry().bottom() + 1;
  EXPECT_EQ(main->centralWidget(), widget);
  EXPECT_EQ(widget->geometry(), QRect(0, menuBottom, main->width(), main->height() - menuBottom));
  RECT r{};
  ASSERT_TRUE(GetClientRect(client.HWindow, &r));
  EXPECT_EQ(r.right - r.left, widget->width());
  EXPECT_EQ(r.bottom - r.top, widget->height());
}

TEST_F(FrameWindow, ClientFillsTheFrameClientAreaAndFollowsItsSize) {
  ExpectClientFillsTheCentralArea(Main, Client());
  QSize before = qtplatform::WidgetOf(Client().HWindow)->size();
  ValidateRect(Client().HWindow, nullptr);

  Main->resize(Main->width() + 40, Main->height() + 30);
  QApplication::processEvents();
  ExpectClientFillsTheCentralArea(Main, Client());
  QSize after = qtplatform::WidgetOf(Client().HWindow)->size();
  ASSERT_EQ(after, before + QSize(40, 30));
  RECT update{};
  ASSERT_TRUE(GetUpdateRect(Client().HWindow, &update, FALSE));
  EXPECT_TRUE(GetUpdateErase(Client().HWindow));
  EXPECT_EQ(update.right, after.width());
  EXPECT_EQ(update.bottom, after.height());
}

TEST_F(FrameWindow, OneClientPixelIsOneDevicePixel) {
  QWidget* widget = qtplatform::WidgetOf(Client().HWindow);
  EXPECT_EQ(widget->devicePixelRatioF(), 1.0);
  ASSERT_NE(Main->windowHandle(), nullptr);
  EXPECT_EQ(Main->windowHandle()->devicePixelRatio(), 1.0);
  int width = 0, height = 0;
  GrabClientPixels(Client().HWindow, &width, &height);
  EXPECT_EQ(width, widget->width());
  EXPECT_EQ(height, widget->height());
}

// A client that runs like the field window: each idle call posts it a step, and each step asks
// for the next through the idle processing again.
class TRunningClient : public TWindow {
 public:
  static constexpr UINT WM_TEST_STEP = WM_USER + 1;

  bool IdleAction(long) override {
    PostMessage(HWindow, WM_TEST_STEP, 0, 0);
    return true;
  }
  LRESULT EvStep(WPARAM, LPARAM) {
    ++Steps;
    if (OnStep)
      OnStep(Steps);
    return 0;
  }

  void CmStep() { ++Commands; }

  int Steps = 0;
  int Commands = 0;
  std::function<void(int)> OnStep;

  DECLARE_RESPONSE_TABLE(TRunningClient);
};

DEFINE_RESPONSE_TABLE1(TRunningClient, TWindow)
EV_MESSAGE(TRunningClient::WM_TEST_STEP, EvStep), EV_COMMAND(CM_STEP, CmStep), END_RESPONSE_TABLE;

class TRunningApp : public TApplication {
 public:
  void InitMainWindow() override {
    Client = new TRunningClient;
    SetMainWindow(new TFrameWindow(nullptr, "Running", Client));
    GetMainWindow()->AssignMenu("MAIN");
  }
  TRunningClient* Client = nullptr;
};

QPoint GlobalCentreOfPopupTitle(QMenuBar* bar, const char* text) {
  for (QAction* popup : bar->actions())
    if (popup->text() == text)
      return bar->mapToGlobal(bar->actionGeometry(popup).center());
  return QPoint();
}

struct TDismissCase {
  const char* Name;
  bool OpenedByClick;
  std::function<void(QMainWindow*, QWidget* popup)> Close;
  int Commands;
};

void OpenCommandPopup(QMainWindow* main, bool byClick) {
  if (!byClick) {
    QTest::keyClick(main, Qt::Key_C, Qt::AltModifier);
    return;
  }
  QMenuBar* bar = main->menuBar();
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                    bar->mapFromGlobal(GlobalCentreOfPopupTitle(bar, "&Command")));
}

// The popup opens while the client runs; once it closes, however it closes, the loop's idle
// processing reaches the client again and the steps go on. A watchdog ends a loop that waits for
// ever, so that the case fails instead of hanging.
TEST(RunningFrame, StepsGoOnOnceAPopupIsClosed) {
  const TDismissCase cases[] = {
      {"Esc twice", false,
       [](QMainWindow* main, QWidget* popup) {
         QTest::keyClick(popup, Qt::Key_Escape);
         QTest::keyClick(main->menuBar(), Qt::Key_Escape);
       },
       0},
      {"a click on its title", true,
       [](QMainWindow* main, QWidget* popup) {
         ClickWhilePopupIsOpen(popup, GlobalCentreOfPopupTitle(main->menuBar(), "&Command"));
       },
       0},
      {"a click outside it", false,
       [](QMainWindow*, QWidget* popup) {
         ClickWhilePopupIsOpen(popup, popup->mapToGlobal(QPoint(popup->width() + 40, 10)));
       },
       0},
      {"choosing an item", false,
       [](QMainWindow*, QWidget* popup) { QTest::keyClick(popup, Qt::Key_G); }, 1},
  };
  for (const TDismissCase& c : cases) {
    TRunningApp app;
    int stepsWhileOpen = -1;
    bool stalled = false;
    app.InitMainWindow();
    app.Client->OnStep = [&](int step) {
      auto* main = qobject_cast<QMainWindow*>(qtplatform::WidgetOf(app.Client->HWindow)->window());
      if (step == 3) {
        OpenCommandPopup(main, c.OpenedByClick);
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        QTimer::singleShot(0, popup, [&, main, popup] {
          stepsWhileOpen = app.Client->Steps - 3;
          c.Close(main, popup);
        });
      }
      if (step == 10)
        PostMessage(app.GetMainWindow()->HWindow, WM_CLOSE, 0, 0);
    };
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
      stalled = true;
      PostMessage(app.GetMainWindow()->HWindow, WM_CLOSE, 0, 0);
    });
    watchdog.start(5000);
    app.GetMainWindow()->Create();
    app.MessageLoop();
    EXPECT_EQ(stepsWhileOpen, 0) << c.Name;
    EXPECT_FALSE(stalled) << "no step after " << c.Name;
    EXPECT_GE(app.Client->Steps, 10) << c.Name;
    EXPECT_EQ(app.Client->Commands, c.Commands) << c.Name;
  }
}

class TCloseApp : public TApplication {
 public:
  void InitMainWindow() override {
    auto* client = new TMenuClient;
    client->OnFirstIdle = [](TMenuClient& c) {
      qtplatform::WidgetOf(c.HWindow)->window()->close();
    };
    Client = client;
    SetMainWindow(new TFrameWindow(nullptr, "Close", client));
  }
  TMenuClient* Client = nullptr;
};

TEST(FrameClosing, CloseRequestOfTheFrameEndsTheProgram) {
  TCloseApp app;
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(app.GetMainWindow()->HWindow, nullptr);
  EXPECT_EQ(app.Client->HWindow, nullptr);
}

}  // namespace
