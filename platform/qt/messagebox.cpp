// Message boxes on Qt: a QMessageBox with the program's text and caption and an OK button.
#include <QMessageBox>

#include "platform/qt/dialogwidget.h"
#include "platform/qt/handles.h"
#include "platform/winapi.h"

using namespace qtplatform;

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  QWidget* ownerWidget = IsLive(owner) && owner->Widget ? owner->Widget->window() : nullptr;
  QMessageBox box(QMessageBox::NoIcon, caption ? Text(caption) : QString(), Text(text),
                  QMessageBox::Ok, ownerWidget);
  HWND handle = NewHandle(nullptr, owner, &box, &box);
  int result = RunModal(box, handle, owner, true, text, caption, type);
  handle->Widget = nullptr;
  DestroyWindow(handle);
  return result == QMessageBox::Ok || result == IDOK ? IDOK : IDCANCEL;
}
