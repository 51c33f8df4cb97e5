// Gives arbitrary bytes to the width item of the Field Size dialog as its text and reads the item
// with GetDlgItemInt as a signed number, as the dialog does. The value and the success flag must
// be what the number reading promises for the whole text the item holds: leading blanks, a sign,
// then digits up to the first other character; no digits read as 0, not translated; a number
// beyond the 32-bit range reads as the nearest end of the range. AddressSanitizer catches a read
// past the text.
//
// The dialog runs modally for the whole run: its modal loop hands control to libFuzzer's driver,
// which calls ReadOne for each input, so every input costs two item calls, not a dialog.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/resources.h"
#include "platform/dialog.h"
#include "platform/testing/testing.h"
#include "platform/winapi.h"

extern "C" int LLVMFuzzerRunDriver(int* argc, char*** argv,
                                   int (*callback)(const std::uint8_t* data, std::size_t size));

namespace {

constexpr int WidthItem = 111;

HWND Dialog = nullptr;

struct TReading {
  int Value;
  BOOL Translated;
};

// The text's number, worked out from its digits as a string, so that no arithmetic can overflow.
TReading Documented(const std::string& text) {
  std::size_t at = text.find_first_not_of(" \t");
  if (at == std::string::npos) {
    return {0, FALSE};
  }
  const bool negative = text[at] == '-';
  if (text[at] == '-' || text[at] == '+') {
    ++at;
  }
  const std::size_t end = std::min(text.find_first_not_of("0123456789", at), text.size());
  if (end == at) {
    return {0, FALSE};
  }
  const std::size_t first = std::min(text.find_first_not_of('0', at), end);
  const std::string digits = text.substr(first, end - first);
  if (digits.size() > 10) {
    return {negative ? INT_MIN : INT_MAX, TRUE};
  }
  const long long value = digits.empty() ? 0 : std::stoll(digits) * (negative ? -1 : 1);
  return {int(std::clamp<long long>(value, INT_MIN, INT_MAX)), TRUE};
}

// The whole text of the item, however long.
std::string ItemText() {
  std::vector<char> text(64);
  while (GetDlgItemText(Dialog, WidthItem, text.data(), int(text.size())) + 1 >= text.size()) {
    text.resize(2 * text.size());
  }
  return text.data();
}

int ReadOne(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  SetDlgItemText(Dialog, WidthItem, bytes.c_str());
  BOOL translated = 2;
  const int value = int(GetDlgItemInt(Dialog, WidthItem, &translated, TRUE));
  const std::string text = ItemText();
  const TReading expected = Documented(text);
  if (value != expected.Value || translated != expected.Translated) {
    std::fprintf(stderr, "\"%s\" read as %d, translated %d; expected %d, translated %d\n",
                 text.c_str(), value, translated, expected.Value, expected.Translated);
    std::abort();
  }
  return 0;
}

}  // namespace

// libFuzzer ends the process from inside the dialog's modal loop, so the toolkit and the dialog
// are never taken down; leaks are still looked for after each input, but not at the exit.
extern "C" const char* __lsan_default_options() {
  return "leak_check_at_exit=0";
}

// A new text can make Qt look up a font, and fontconfig keeps what it finds where LeakSanitizer
// does not see it.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

int main(int argc, char** argv) {
  UseResources(ProgramResources);
  StartToolkit();
  int result = 0;
  SetModalHook([&](const TModalInfo& info) {
    Dialog = info.Window;
    result = LLVMFuzzerRunDriver(&argc, &argv, &ReadOne);
    EndDialog(info.Window, IDCANCEL);
  });
  TDialog dialog(nullptr, "DIALOG_FIELDSIZE");
  dialog.Execute();
  SetModalHook(nullptr);
  StopToolkit();
  return result;
}
