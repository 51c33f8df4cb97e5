// TDialogWidget: the QDialog of a modal dialog or message box. Internal to platform/qt.
#pragma once

#include <QDialog>
#include <functional>

#include "platform/wintypes.h"

class TDialogWidget : public QDialog {
 public:
  explicit TDialogWidget(QWidget* parent) : QDialog(parent) {}

  HWND Handle = nullptr;

 protected:
  // Esc asks the dialog to cancel and the close box asks it to close, as Win32 asks a dialog;
  // the dialog's handlers decide whether it ends.
  void reject() override;
  void closeEvent(QCloseEvent* event) override;
};

namespace qtplatform {

// Runs the dialog's modal loop; the modal hook, if set, runs inside it once the dialog shows.
int RunModal(QDialog& dialog, HWND window, HWND owner, bool isMessageBox, const char* text,
             const char* caption, UINT type);

}  // namespace qtplatform
