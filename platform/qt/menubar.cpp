// The frame's menu bar on Qt, and the parts of Win32's menu loop that Qt's menu bar lacks.
#include "platform/qt/menubar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include "platform/framewindow.h"
#include "platform/qt/clientwidget.h"
#include "platform/qt/handles.h"
#include "platform/qt/pointerposition.h"
#include "platform/qt/text.h"
#include "platform/winapi.h"

using namespace qtplatform;

namespace {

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
    if (event->type() != QEvent::MouseButtonPress)
      return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint()))
      return false;
    QPointF at = PointerGlobalPosition(mouse);
    Qt::MouseButton button = mouse->button();
    Qt::KeyboardModifiers mods = mouse->modifiers();
    QMetaObject::invokeMethod(
        qApp, [at, button, mods] { PressAgain(at, button, mods); }, Qt::QueuedConnection);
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
// Win32 disables the window under a modal dialog or box, and its menu with it. A desktop may still
// give that window the keys for a moment (Wayland's does until it has focused the new dialog), and
// Qt takes a menu bar's mnemonics even for a window that a modal one blocks: they open nothing.
class TMnemonicsUnderModal : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject*, QEvent* event) override {
    return event->type() == QEvent::Shortcut && QApplication::activeModalWidget();
  }
};

// On Win32 a menu's command is handled before any later input, so no second choice can be made
// while one waits. Qt may handle a burst of keys before it, so a choice made meanwhile (a second
// Alt+C F before the first one's dialog has opened) is dropped.
void PostCommand(TFrameWindow& frame, UINT id) {
  if (!PeekMessage(nullptr, frame.HWindow, WM_COMMAND, WM_COMMAND, PM_NOREMOVE))
    PostMessage(frame.HWindow, WM_COMMAND, id, 0);
}

// Win32's menu loop ends when its window loses the activation, to a dialog opening over it say,
// and the keyboard goes back to the client. Qt's menu bar gives it back only while its window is
// active; otherwise the bar would still hold the keyboard once the window is active again, in a
// menu loop that shows nothing and stops the frame's idle processing.
void LeaveMenuLoop(QMenuBar* bar) {
  auto* main = qobject_cast<QMainWindow*>(bar->window());
  if (main && main->focusWidget() == bar && main->centralWidget())
    main->centralWidget()->setFocus(Qt::OtherFocusReason);
}

}  // namespace

namespace qtplatform {

void BuildMenu(TFrameWindow& frame, QMenuBar* bar, const TMenuResource& menu) {
  auto* style = new TMenuBarStyle;
  style->setParent(bar);
  bar->setStyle(style);
  bar->installEventFilter(new TMnemonicsUnderModal(bar));
  QObject::connect(qApp, &QApplication::focusChanged, bar, [&frame, bar](QWidget* old, QWidget*) {
    if (old != bar)
      return;
    LeaveMenuLoop(bar);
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
      QObject::connect(action, &QAction::triggered, [&frame, id] { PostCommand(frame, id); });
      QObject::connect(qmenu, &QMenu::aboutToShow,
                       [&frame, action, id] { action->setEnabled(frame.HandlesCommand(id)); });
    }
  }
}

// Qt's menu bar enters the menu loop for a lone Alt, watching the window's keys for it, so F10 is
// given to it as one.
void EnterMenuLoop(QWidget* window) {
  for (QEvent::Type type : {QEvent::ShortcutOverride, QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent alt(type, Qt::Key_Alt, type == QEvent::KeyRelease ? Qt::NoModifier : Qt::AltModifier);
    QApplication::sendEvent(window, &alt);
  }
}

}  // namespace qtplatform
