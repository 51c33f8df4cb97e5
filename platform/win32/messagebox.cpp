// Message boxes on Win32: its own, which a test's modal hook may answer.
#include "platform/win32/win32.h"
#include "platform/winapi.h"

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  if (win32platform::MessageBoxHook)
    return win32platform::MessageBoxHook(owner, text, caption, type);
  return MessageBoxA(owner, text, caption, type);
}
