// The parts of TDialog that do not depend on the window system.
#include "platform/dialog.h"

DEFINE_RESPONSE_TABLE1(TDialog, TWindow)
EV_COMMAND(IDOK, CmOk), EV_COMMAND(IDCANCEL, CmCancel), EV_WM_CLOSE, END_RESPONSE_TABLE;

TDialog::TDialog(TWindow* parent, const char* resId) : TWindow(parent), ResId(resId) {}

void TDialog::CmOk() {
  if (CanClose())
    EndDialog(HWindow, IDOK);
}

void TDialog::CmCancel() {
  EndDialog(HWindow, IDCANCEL);
}

void TDialog::EvClose() {
  CmCancel();
}
