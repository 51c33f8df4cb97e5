// TFrameWindow's screen object on Qt: a QMainWindow whose menu bar comes from the program's menu
// resource and whose central widget is the client window.
#include "platform/framewindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOptionMenuItem>

#include "platform/qt/clientwidget.h"
#include "platform/qt/handles.h"
#include "platform/resources.h"

using namespace qtplatform;

namespace {

// Win32 enters the menu loop with the first title selected for F10 as for Alt alone. Qt's menu bar
// enters it for Alt, watching the keys that reach the focus widget for a lone Alt, so F10 is given
// to it as one.
void EnterMenuLoop(QWidget* window) {
  for (QEvent::Type type : {QEvent::ShortcutOverride, QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent alt(type, Qt::Key_Alt, type == QEvent::KeyRelease ? Qt::NoModifier : Qt::AltModifier);
    QApplication::sendEvent(window, &alt);
  }
}

class TFrameWidget : public QMainWindow {
 public:
  HWND Handle = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier)
      EnterMenuLoop(this);
    else
      QMainWindow::keyPressEvent(event);
  }

  // The close box, the system menu and Alt+F4 ask the frame to close with WM_CLOSE.
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    if (Handle)
      PostMessage(Handle, WM_CLOSE, 0, 0);
  }
};

// In Win32's menu loop the selected title is drawn highlighted, also while no popup is open (after
// Alt alone, F10 or Esc out of a popup); Qt's styles highlight it only with its popup open. The
// menu bar holds the keyboard focus for as long as that loop lasts.
class TMenuBarStyle : public QProxyStyle {
 public:
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuBarItem || !item || !widget || !widget->hasFocus() ||
        !(item->state & State_Selected))
      return QProxyStyle::drawControl(element, option, painter, widget);
    QStyleOptionMenuItem selected(*item);
    selected.state |= State_Sunken;
    QProxyStyle::drawControl(element, &selected, painter, widget);
  }
};

// A press outside an open popup closes the menu; on Win32 the press then also reaches the window
// under the pointer. Qt gives it on to another widget only on Windows, so the press is given
// again to the client window under the pointer once the menu has closed.
class TPressThrough : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (event->type() == QEvent::MouseButtonPress &&
        !static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint())) {
      QPointF at = mouse->globalPosition();
      Qt::MouseButton button = mouse->button();
      Qt::KeyboardModifiers mods = mouse->modifiers();
      QMetaObject::invokeMethod(
          qApp, [at, button, mods] { PressAgain(at, button, mods); }, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  static void PressAgain(QPointF at, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
    auto* client = dynamic_cast<TClientWidget*>(QApplication::widgetAt(at.toPoint()));
    if (!client || QApplication::activePopupWidget() || QApplication::activeModalWidget())
      return;
    QMouseEvent press(QEvent::MouseButtonPress, client->mapFromGlobal(at), at, button, button,
                      mods);
    QApplication::sendEvent(client, &press);
  }
};

// Each item posts its command to the frame, as a Win32 menu does. Items are enabled when a
// popup opens, for the commands that the client or the frame handles. A popup that closes,
// chosen from or dismissed, and a menu bar that gives up the keyboard tell the frame as Win32's
// menu loop does when it ends: that message is what brings the frame's idle processing back to
// its client.
void BuildMenu(TFrameWindow& frame, QMenuBar* bar, const TMenuResource& menu) {
  auto* style = new TMenuBarStyle;
  style->setParent(bar);
  bar->setStyle(style);
  QObject::connect(qApp, &QApplication::focusChanged, bar, [&frame, bar](QWidget* old, QWidget*) {
    if (old == bar)
      SendMessage(frame.HWindow, WM_EXITMENULOOP, 0, 0);
  });
  for (const TPopupResource& popup : menu.Popups) {
    QMenu* qmenu = bar->addMenu(Text(popup.Text));
    qmenu->installEventFilter(new TPressThrough(qmenu));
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
