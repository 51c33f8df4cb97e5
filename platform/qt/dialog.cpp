// TDialog on Qt: the dialog is built from its template, in dialog units turned into pixels by
// the base units of the dialog's font, as Win32 turns them.
#include "platform/dialog.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/qt/dialogwidget.h"
#include "platform/qt/handles.h"
#include "platform/qt/text.h"
#include "platform/resources.h"

using namespace qtplatform;

namespace {

// Dialog base units: the average width of the font's letters and its height.
QSize BaseUnits(const QFont& font) {
  QFontMetrics metrics(font);
  int letters = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  return QSize((letters / 26 + 1) / 2, metrics.height());
}

QRect ToPixels(QSize base, int x, int y, int cx, int cy) {
  return QRect(x * base.width() / 4, y * base.height() / 8, cx * base.width() / 4,
               cy * base.height() / 8);
}

// A single-line edit without ES_AUTOHSCROLL does not scroll, so it takes no more text than it
// shows. Of an insertion that does not fit, the characters before the insertion point, the end
// of what was typed or pasted, are dropped until the rest fits, as Win32 drops them.
class TFittingValidator : public QValidator {
 public:
  explicit TFittingValidator(QLineEdit* edit) : QValidator(edit), Edit(edit) {}

  // Drops the fewest characters just before the cursor that make the text fit. Fewer dropped never
  // gives a narrower text, so the count is found by halving: a paste of thousands of characters
  // measures the text a dozen times, not once for every character dropped.
  State validate(QString& text, int& pos) const override {
    int fewest = 0;
    int most = pos;
    while (fewest < most) {
      int drop = fewest + (most - fewest) / 2;
      if (Fits(QString(text).remove(pos - drop, drop)))
        most = drop;
      else
        fewest = drop + 1;
    }
    text.remove(pos - fewest, fewest);
    pos -= fewest;
    return Fits(text) ? Acceptable : Invalid;
  }

 private:
  // The room that QLineEdit draws text in: its contents less a margin of 2 pixels each side,
  // and a pixel for the cursor.
  bool Fits(const QString& text) const {
    QStyleOptionFrame frame;
    frame.initFrom(Edit);
    frame.lineWidth = Edit->hasFrame()
                          ? Edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, Edit)
                          : 0;
    QRect room = Edit->style()->subElementRect(QStyle::SE_LineEditContents, &frame, Edit);
    return Edit->fontMetrics().horizontalAdvance(text) <= room.width() - 5;
  }

  QLineEdit* Edit;
};

// Win32's dialog takes Alt and a letter as a mnemonic or drops it; it never types the letter.
// Mnemonics are shortcuts, handled before the key reaches a control, so what arrives here is none.
class TAltLetterDrop : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress)
      return false;
    auto* key = static_cast<QKeyEvent*>(event);
    Qt::KeyboardModifiers mods = key->modifiers();
    return (mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) && !key->text().isEmpty() &&
           key->text().at(0).isPrint();
  }
};

QWidget* MakeControl(const TControlResource& c, QWidget* dialog, HWND handle) {
  switch (c.Class) {
    case TControlClass::Static:
      return new QLabel(Text(c.Text), dialog);
    case TControlClass::Edit: {
      auto* edit = new QLineEdit(dialog);
      edit->setFrame(c.Style & WS_BORDER);
      edit->installEventFilter(new TAltLetterDrop(edit));
      if (!(c.Style & ES_AUTOHSCROLL))
        edit->setValidator(new TFittingValidator(edit));
      return edit;
    }
    case TControlClass::Button: {
      auto* button = new QPushButton(Text(c.Text), dialog);
      button->setDefault(c.Style & BS_DEFPUSHBUTTON);
      int id = c.Id;
      QObject::connect(button, &QPushButton::clicked,
                       [handle, id] { Dispatch(handle, WM_COMMAND, MAKEWPARAM(WORD(id), 0), 0); });
      return button;
    }
  }
  return nullptr;
}

// Lays the controls out in template order, which is also the tab order. A label's mnemonic moves
// the focus to the next control that takes it.
void BuildControls(const TDialogResource& res, QDialog& dialog, HWND handle, QSize base) {
  QLabel* pendingLabel = nullptr;
  QWidget* previous = nullptr;
  for (const TControlResource& c : res.Controls) {
    QWidget* w = MakeControl(c, &dialog, handle);
    w->setGeometry(ToPixels(base, c.X, c.Y, c.Cx, c.Cy));
    if (c.Id != -1)
      handle->Items[c.Id] = w;
    if (auto* label = qobject_cast<QLabel*>(w)) {
      pendingLabel = label;
      continue;
    }
    w->setFocusPolicy((c.Style & WS_TABSTOP) ? Qt::StrongFocus : Qt::NoFocus);
    if (pendingLabel)
      pendingLabel->setBuddy(w);
    pendingLabel = nullptr;
    if (previous)
      QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

QWidget* FirstTabStop(const TDialogResource& res, HWND handle) {
  for (const TControlResource& c : res.Controls)
    if ((c.Style & WS_TABSTOP) && handle->Items.count(c.Id))
      return handle->Items[c.Id];
  return nullptr;
}

void ShowAgain(QWidget& window) {
  if (QWidget* owner = window.parentWidget())
    owner->window()->setWindowState(owner->window()->windowState() & ~Qt::WindowMinimized);
  window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
  window.show();
}

// Shows the window again once the minimise has run its course.
class TMinimiseRefusal : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::WindowStateChange && window->isMinimized())
      QMetaObject::invokeMethod(
          window, [window] { ShowAgain(*window); }, Qt::QueuedConnection);
    return false;
  }
};

QWidget* Item(HWND dialog, int id) {
  if (!IsLive(dialog))
    return nullptr;
  auto it = dialog->Items.find(id);
  return it == dialog->Items.end() ? nullptr : it->second;
}

}  // namespace

void TDialogWidget::reject() {
  if (Handle)
    Dispatch(Handle, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
}

void TDialogWidget::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (Handle)
    Dispatch(Handle, WM_CLOSE);
}

namespace qtplatform {

TModalHandle::TModalHandle(TWindow* window, HWND owner, QDialog& widget)
    : Handle(NewHandle(window, owner, &widget, &widget)),
      Ending(QObject::connect(&widget, &QDialog::finished, [this] { IsEnded = true; })) {
  Handle->Modal = true;
}

TModalHandle::~TModalHandle() {
  if (IsLive(Handle))
    DestroyWindow(Handle);
  QObject::disconnect(Ending);
  delete Handle;
}

void KeepFromMinimising(QWidget& window) {
  window.installEventFilter(new TMinimiseRefusal(&window));
}

int RunModal(QDialog& dialog, const TModalHandle& handle, HWND owner, bool isMessageBox,
             const char* text, const char* caption, UINT type) {
  if (handle.Ended())
    return dialog.result();
  if (ModalStartHook)
    ModalStartHook(dialog, handle.Get(), owner, isMessageBox, text, caption, type);
  int result = dialog.exec();
  // As on Win32, the owner is active again once its modal box has gone.
  if (QWidget* owner = dialog.parentWidget())
    owner->window()->activateWindow();
  return result;
}

}  // namespace qtplatform

int TDialog::Execute() {
  const TDialogResource* res = FindDialogResource(ResId);
  if (!res)
    return -1;
  HWND owner = GetParent() ? GetParent()->HWindow : nullptr;
  QWidget* ownerWidget = IsLive(owner) ? owner->Client.data() : nullptr;
  TDialogWidget dialog(ownerWidget ? ownerWidget->window() : nullptr);
  if (!(res->Style & WS_MINIMIZEBOX))
    KeepFromMinimising(dialog);
  TModalHandle handle(this, owner, dialog);
  HWindow = handle.Get();
  dialog.Handle = HWindow;
  dialog.setWindowTitle(Text(res->Caption));
  QSize base = BaseUnits(dialog.font());
  BuildControls(*res, dialog, HWindow, base);
  QRect frame = ToPixels(base, res->X, res->Y, res->Cx, res->Cy);
  dialog.setFixedSize(frame.size());
  if (ownerWidget)
    dialog.move(ownerWidget->mapToGlobal(frame.topLeft()));
  if (QWidget* first = FirstTabStop(*res, HWindow))
    first->setFocus();
  SetupWindow();
  return RunModal(dialog, handle, owner, false, nullptr, res->Caption, 0);
}

BOOL EndDialog(HWND dialog, int result) {
  auto* widget = IsLive(dialog) ? qobject_cast<QDialog*>(dialog->Widget.data()) : nullptr;
  if (!widget)
    return FALSE;
  widget->done(result);
  return TRUE;
}

BOOL SetDlgItemText(HWND dialog, int id, const char* text) {
  auto* edit = qobject_cast<QLineEdit*>(Item(dialog, id));
  if (!edit)
    return FALSE;
  // What fits applies to what the user enters; the program's own text goes in whole.
  const QValidator* fitting = edit->validator();
  edit->setValidator(nullptr);
  edit->setText(Text(text));
  edit->setValidator(fitting);
  return TRUE;
}

UINT GetDlgItemText(HWND dialog, int id, char* text, int size) {
  auto* edit = qobject_cast<QLineEdit*>(Item(dialog, id));
  if (!edit || size <= 0)
    return 0;
  std::string bytes = EncodeText(edit->text());
  int n = std::min<int>(int(bytes.size()), size - 1);
  std::memcpy(text, bytes.data(), n);
  text[n] = '\0';
  return UINT(n);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  char text[16];
  if (isSigned)
    std::snprintf(text, sizeof text, "%d", int(value));
  else
    std::snprintf(text, sizeof text, "%u", value);
  return SetDlgItemText(dialog, id, text);
}
