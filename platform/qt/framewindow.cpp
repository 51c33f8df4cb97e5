// TFrameWindow's screen object on Qt: a QMainWindow whose menu bar comes from the program's menu
// resource and whose central widget is the client window.
#include "platform/framewindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>

#include "platform/qt/handles.h"
#include "platform/resources.h"

using namespace qtplatform;

namespace {

class TFrameWidget : public QMainWindow {
 public:
  HWND Handle = nullptr;

 protected:
  // The close box, the system menu and Alt+F4 ask the frame to close with WM_CLOSE.
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    if (Handle)
      PostMessage(Handle, WM_CLOSE, 0, 0);
  }
};

// Each item posts its command to the frame, as a Win32 menu does. Items are enabled when a
// popup opens, for the commands that the client or the frame handles. A popup that closes,
// chosen from or dismissed, and a menu bar that gives up the keyboard tell the frame as Win32's
// menu loop does when it ends: that message is what brings the frame's idle processing back to
// its client.
void BuildMenu(TFrameWindow& frame, QMenuBar* bar, const TMenuResource& menu) {
  QObject::connect(qApp, &QApplication::focusChanged, bar, [&frame, bar](QWidget* old, QWidget*) {
    if (old == bar)
      SendMessage(frame.HWindow, WM_EXITMENULOOP, 0, 0);
  });
  for (const TPopupResource& popup : menu.Popups) {
    QMenu* qmenu = bar->addMenu(Text(popup.Text));
    QObject::connect(qmenu, &QMenu::aboutToHide,
                     [&frame] { SendMessage(frame.HWindow, WM_EXITMENULOOP, 0, 0); });
    for (const TMenuItemResource& item : popup.Items) {
      QAction* action = qmenu->addAction(Text(item.Text));
      UINT id = item.Id;
      QObject::connect(action, &QAction::triggered,
                       [&frame, id] { PostMessage(frame.HWindow, WM_COMMAND, id, 0); });
      QObject::connect(qmenu, &QMenu::aboutToShow,
                       [&frame, action, id] { action->setEnabled(frame.HandlesCommand(id)); });
    }
  }
}

QIcon LoadIcon(int id) {
  const TIconResource* icon = FindIconResource(id);
  if (!icon)
    return QIcon();
  QPixmap pixmap;
  pixmap.loadFromData(icon->File.data(), uint(icon->File.size()), "ICO");
  return QIcon(pixmap);
}

// Like Win32's default for an overlapped window: three quarters of the screen, a little way in
// from its top-left corner.
QRect DefaultGeometry() {
  QRect screen = QApplication::primaryScreen()->availableGeometry();
  return QRect(screen.left() + screen.width() / 16, screen.top() + screen.height() / 16,
               screen.width() * 3 / 4, screen.height() * 3 / 4);
}

}  // namespace

bool TFrameWindow::Create() {
  if (HWindow)
    return true;
  auto* widget = new TFrameWidget;
  HWindow = NewHandle(this, nullptr, widget, nullptr);
  widget->Handle = HWindow;
  widget->setWindowTitle(Text(GetTitle()));
  QIcon icon = LoadIcon(GetIconId());
  widget->setWindowIcon(icon);
  QApplication::setWindowIcon(icon);
  if (const TMenuResource* menu = GetMenuName() ? FindMenuResource(GetMenuName()) : nullptr)
    BuildMenu(*this, widget->menuBar(), *menu);
  widget->setGeometry(DefaultGeometry());
  if (TWindow* client = GetClientWindow(); client && client->Create()) {
    widget->setCentralWidget(client->HWindow->Widget);
    client->HWindow->Widget->setFocus();
  }
  SetupWindow();
  widget->show();
  return true;
}
