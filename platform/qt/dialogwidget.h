// TDialogWidget: the QDialog of a modal dialog or message box. Internal to platform/qt.
#pragma once

#include <QDialog>
#include <functional>

#include "platform/wintypes.h"

class TWindow;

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

// A modal window without a minimise box cannot be minimised on Win32. A window manager that
// minimises it anyway (openbox offers it for every dialog, and takes the owner along) finds the
// window and its owner shown again at once.
void KeepFromMinimising(QWidget& window);

// The handle of a modal window, whose widget lives on the stack of the loop that runs it. The
// window may be ended or destroyed (with its owner, say) inside its loop or before the loop runs;
// the handle stays valid, though no longer live, until the loop's owner is done with it.
class TModalHandle {
 public:
  TModalHandle(TWindow* window, HWND owner, QDialog& widget);
  // Destroys the window if it still exists.
  ~TModalHandle();
  TModalHandle(const TModalHandle&) = delete;
  TModalHandle& operator=(const TModalHandle&) = delete;

  HWND Get() const { return Handle; }
  // Whether the window has ended, by EndDialog or its destruction.
  bool Ended() const { return IsEnded; }

 private:
  HWND Handle;
  bool IsEnded = false;
  QMetaObject::Connection Ending;
};

// Set while a test's modal hook (testing.h) is: called as each modal loop is about to run, with
// the box's text (null for a dialog). Null in the program.
inline void (*ModalStartHook)(QDialog& dialog, HWND window, HWND owner, bool isMessageBox,
                              const char* text, const char* caption, UINT type) = nullptr;

// Shows the window and runs its modal loop, unless it has ended already (in SetupWindow, say), and
// returns the result it ended with; the modal start hook, if set, is called before the loop runs.
int RunModal(QDialog& dialog, const TModalHandle& handle, HWND owner, bool isMessageBox,
             const char* text, const char* caption, UINT type);

}  // namespace qtplatform
