// Message boxes on Qt: a QMessageBox with the program's text and caption and an OK button.
#include <QAbstractButton>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QMessageBox>
#include <QSpacerItem>

#include "platform/qt/dialogwidget.h"
#include "platform/qt/handles.h"
#include "platform/qt/text.h"
#include "platform/winapi.h"

using namespace qtplatform;

namespace {

// What a window manager's title bar needs to show the caption whole: the caption in a bold title
// font, and beside it the window's icon and three frame buttons, each about as wide as the bar is
// high. Win32 widens a message box for its caption in the same way.
int CaptionWidth(const QString& caption) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  font.setBold(true);
  QFontMetrics metrics(font);
  int bar = metrics.height() + 8;
  return metrics.horizontalAdvance(caption) + 4 * bar + 2 * metrics.averageCharWidth();
}

// QMessageBox sizes itself to its layout each time it shows, so the caption's room is a spacer
// across the whole layout. Its OK button carries no icon, as Win32's does not.
void FitTheWin32Box(QMessageBox& box) {
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(CaptionWidth(box.windowTitle()), 0), grid->rowCount(), 0, 1,
                  grid->columnCount());
  for (QAbstractButton* button : box.buttons())
    button->setIcon(QIcon());
}

}  // namespace

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  QWidget* ownerWidget = IsLive(owner) && owner->Widget ? owner->Widget->window() : nullptr;
  QMessageBox box(QMessageBox::NoIcon, caption ? Text(caption) : QString(), Text(text),
                  QMessageBox::Ok, ownerWidget);
  FitTheWin32Box(box);
  KeepFromMinimising(box);
  TModalHandle handle(nullptr, owner, box);
  int result = RunModal(box, handle, owner, true, text, caption, type);
  return result == QMessageBox::Ok || result == IDOK ? IDOK : IDCANCEL;
}
