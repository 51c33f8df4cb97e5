#include "dialogs/fieldsizedialog.h"

#include <cstdint>
#include <limits>

namespace {

constexpr std::int32_t MaxFieldSide = 4096;

// Rounds value up to the next multiple of step, towards positive infinity. A result beyond the
// 32-bit range cannot be stored; it becomes MaxFieldSide + 1, which is refused as too large just
// as the exact result would be.
std::int32_t RoundUp(std::int32_t value, std::int32_t step) {
  std::int64_t rounded = std::int64_t(value) + step - 1;
  rounded -= (rounded % step + step) % step;
  if (rounded > std::numeric_limits<std::int32_t>::max()) {
    return MaxFieldSide + 1;
  }
  return std::int32_t(rounded);
}

std::int32_t ReadEntry(HWND dialog, int id) {
  return std::int32_t(GetDlgItemInt(dialog, id, nullptr, TRUE));
}

}  // namespace

TFieldSizeDialog::TFieldSizeDialog(TWindow* parent, std::int32_t width, std::int32_t height)
    : TDialog(parent, "DIALOG_FIELDSIZE"), FieldWidth(width), FieldHeight(height) {}

TFieldSizeDialog::~TFieldSizeDialog() = default;

void TFieldSizeDialog::SetupWindow() {
  SetDlgItemInt(HWindow, IDC_FIELDWIDTH, UINT(FieldWidth), TRUE);
  SetDlgItemInt(HWindow, IDC_FIELDHEIGHT, UINT(FieldHeight), TRUE);
}

bool TFieldSizeDialog::CanClose() {
  FieldWidth = RoundUp(ReadEntry(HWindow, IDC_FIELDWIDTH), 32);
  FieldHeight = RoundUp(ReadEntry(HWindow, IDC_FIELDHEIGHT), 16);
  if (FieldWidth <= 0 || FieldHeight <= 0) {
    MessageBox("値が小さすぎます", "エラー", MB_OK);
    return false;
  }
  if (FieldWidth > MaxFieldSide || FieldHeight > MaxFieldSide) {
    MessageBox("値が大きすぎます", "エラー", MB_OK);
    return false;
  }
  return true;
}
