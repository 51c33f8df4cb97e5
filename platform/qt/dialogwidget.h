// TDialogWidget: the QDialog of a modal dialog or message box. Internal to platform/qt.
#pragma once

#include <QDialog>
#include <functional>

#include "platform/wintypes.h"

class TDialogWidget : public QDialog {
 public:
  // The window style tells whether the dialog has a minimise box.
  TDialogWidget(QWidget* parent, DWORD style) : QDialog(parent), Style(style) {}

  HWND Handle = nullptr;

 protected:
  // Esc asks the dialog to cancel and the close box asks it to close, as Win32 asks a dialog;
  // the dialog's handlers decide whether it ends.
  void reject() override;
  void closeEvent(QCloseEvent* event) override;
  // A dialog without a minimise box cannot be minimised: a window manager that offers it anyway
  // (openbox does for every dialog, and takes the owner along) finds it shown again at once.
  void changeEvent(QEvent* event) override;

 private:
  DWORD Style;
};

namespace qtplatform {

// Runs the dialog's modal loop; the modal hook, if set, runs inside it once the dialog shows.
int RunModal(QDialog& dialog, HWND window, HWND owner, bool isMessageBox, const char* text,
             const char* caption, UINT type);

}  // namespace qtplatform
