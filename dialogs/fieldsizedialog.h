// TFieldSizeDialog: asks for a new field width and height, rounds them up to the field's
// granularity and refuses values the field cannot take.
#pragma once

#include <cstdint>

#include "app/resourceids.h"
#include "platform/dialog.h"

class TFieldSizeDialog : public TDialog {
 public:
  TFieldSizeDialog(TWindow* parent, std::int32_t width, std::int32_t height);
  ~TFieldSizeDialog() override;

  // Shows FieldWidth and FieldHeight in the two edit fields.
  void SetupWindow() override;
  // Reads and rounds both entries into FieldWidth and FieldHeight, then refuses a value that is
  // too small or too large with a message box and keeps the dialog open.
  bool CanClose() override;

  std::int32_t FieldWidth;
  std::int32_t FieldHeight;
};
