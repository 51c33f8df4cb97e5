// TDialog: a modal dialog built from a dialog template of the program's resources.
//
// OK asks CanClose and ends the dialog with IDOK when it agrees; Cancel, Esc and the close box
// end it with IDCANCEL. Enter presses the default button.
#pragma once

#include "platform/window.h"

class TDialog : public TWindow {
 public:
  TDialog(TWindow* parent, const char* resId);

  // Makes the dialog from its template, calls SetupWindow, runs it modally over its parent and
  // returns the result it ended with.
  virtual int Execute();
  const char* GetResId() const { return ResId; }

 protected:
  void CmOk();
  void CmCancel();
  void EvClose();

 private:
  const char* ResId;

  DECLARE_RESPONSE_TABLE(TDialog);
};
