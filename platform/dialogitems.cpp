// The integer items of dialogs, read the layer's way on every platform.
#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/winapi.h"

namespace {

// Leading blanks, a sign, then digits up to the first other character. Out of range reads as
// the nearest end of the range.
UINT ReadInteger(const char* text, bool isSigned, bool* translated) {
  while (*text == ' ' || *text == '\t')
    ++text;
  bool negative = isSigned && *text == '-';
  if (*text == '-' || *text == '+')
    ++text;
  *translated = *text >= '0' && *text <= '9';
  std::int64_t limit = isSigned ? (negative ? -std::int64_t(INT32_MIN) : INT32_MAX) : UINT32_MAX;
  std::int64_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text)
    value = std::min(value * 10 + (*text - '0'), limit);
  return UINT(negative ? -value : value);
}

// The item's whole text, however long; empty when there is no such edit item. A text that nearly
// fills the buffer may have been cut, perhaps inside a double-byte character: read it again with
// twice the room.
std::string ItemText(HWND dialog, int id) {
  for (std::string text(64, '\0');; text.resize(text.size() * 2)) {
    UINT length = GetDlgItemText(dialog, id, text.data(), int(text.size()));
    if (length + 2 < text.size()) {
      text.resize(length);
      return text;
    }
  }
}

}  // namespace

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  bool ok = false;
  UINT value = ReadInteger(ItemText(dialog, id).c_str(), isSigned, &ok);
  if (translated)
    *translated = ok;
  return ok ? value : 0;
}
