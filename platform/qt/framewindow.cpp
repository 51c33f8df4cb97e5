// TFrameWindow's screen object on Qt: a QMainWindow whose menu bar comes from the program's menu
// resource and whose central widget is the client window.
#include "platform/framewindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include "platform/qt/handles.h"
#include "platform/qt/menubar.h"
#include "platform/qt/text.h"
#include "platform/resources.h"

using namespace qtplatform;

namespace {

class TFrameWidget : public QMainWindow {
 public:
  HWND Handle = nullptr;

 protected:
  // Win32 enters the menu loop with the first title selected for F10 as for Alt alone.
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier)
      EnterMenuLoop(this);
    else
      QMainWindow::keyPressEvent(event);
  }

  // Win32 keeps the keyboard on a modal window when a person clicks the window that it blocks; a
  // desktop that gives the focus to the blocked window (Wayland's does) has it given back.
  void changeEvent(QEvent* event) override {
    QMainWindow::changeEvent(event);
    QWidget* modal = QApplication::activeModalWidget();
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && modal && modal != this)
      QTimer::singleShot(0, modal, [modal] { modal->activateWindow(); });
  }

  // The close box, the system menu and Alt+F4 ask the frame to close with WM_CLOSE.
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    if (Handle)
      PostMessage(Handle, WM_CLOSE, 0, 0);
  }
};

QIcon LoadIcon(int id) {
  const TIconResource* icon = FindIconResource(id);
  if (!icon)
    return QIcon();
  QIcon result;
  QPixmap pixmap;
  if (pixmap.loadFromData(icon->File.data(), uint(icon->File.size()), "ICO"))
    result.addPixmap(pixmap);
  for (std::span<const unsigned char> image : icon->LargerImages) {
    if (pixmap.loadFromData(image.data(), uint(image.size()), "PNG"))
      result.addPixmap(pixmap);
  }
  return result;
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
