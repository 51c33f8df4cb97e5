// TDialog on Win32: a modal dialog box from the program's dialog template. Its dialog procedure
// hands the messages that the dialog's response tables name to their handlers and leaves the
// rest to the dialog manager, which does the keyboard interface (Tab, Enter, Esc, mnemonics).
#include "platform/dialog.h"

#include "platform/win32/win32.h"
#include "platform/xgdi.h"

namespace {

TDialog* DialogOf(HWND hwnd) {
  return reinterpret_cast<TDialog*>(GetWindowLongPtrA(hwnd, DWLP_USER));
}

HWND OwnerOf(const TDialog& dialog) {
  return dialog.GetParent() ? dialog.GetParent()->HWindow : nullptr;
}

// Returning TRUE gives the focus to the first control with WS_TABSTOP.
INT_PTR InitDialog(HWND hwnd, TDialog& dialog) {
  SetWindowLongPtrA(hwnd, DWLP_USER, LONG_PTR(&dialog));
  dialog.HWindow = hwnd;
  dialog.SetupWindow();
  if (win32platform::DialogHook)
    win32platform::DialogHook(hwnd, OwnerOf(dialog));
  return TRUE;
}

INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG)
    return InitDialog(hwnd, *reinterpret_cast<TDialog*>(lParam));
  TDialog* dialog = DialogOf(hwnd);
  if (!dialog)
    return FALSE;
  if (msg == WM_NCDESTROY) {
    dialog->HWindow = nullptr;
    return FALSE;
  }
  TEventInfo info(msg, wParam);
  if (!dialog->Find(info))
    return FALSE;
  try {
    info.Entry->Dispatch(*dialog, wParam, lParam);
  } catch (const TXGdi&) {
  }
  return TRUE;
}

}  // namespace

int TDialog::Execute() {
  return int(DialogBoxParamA(win32platform::Instance(), GetResId(), OwnerOf(*this), DialogProc,
                             LPARAM(this)));
}
