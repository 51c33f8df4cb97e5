/*
 * Resolves SetProcessDPIAware at run time through a replaceable pointer, so the program needs no
 * import of it.
 */
#include "platform/win32/dpiawareness.h"

namespace win32platform {

namespace {

TSetProcessDpiAware LookUp() {
  HMODULE user32 = GetModuleHandleA("user32.dll");
  FARPROC proc = user32 ? GetProcAddress(user32, "SetProcessDPIAware") : nullptr;
  // GCC's -Wcast-function-type accepts void (*)() as a go-between for unlike function types; null
  // stays null.
  return reinterpret_cast<TSetProcessDpiAware>(reinterpret_cast<void (*)()>(proc));
}

}  // namespace

TSetProcessDpiAware (*FindSetProcessDpiAware)() = &LookUp;

void DeclareDpiAware() {
  if (TSetProcessDpiAware declare = FindSetProcessDpiAware())
    declare();
}

}  // namespace win32platform
