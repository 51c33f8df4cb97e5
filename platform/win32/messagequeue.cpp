// The layer's look at the message queue on Win32.
#include "platform/winapi.h"

// Only posted messages (and timers, which the program does not use): Win32's PeekMessage would
// also hand out input and, while a window is invalid, WM_PAINT, which PM_REMOVE never removes.
BOOL PeekMessage(MSG* msg, HWND window, UINT first, UINT last, UINT remove) {
  MSG dummy;
  return PeekMessageA(msg ? msg : &dummy, window, first, last, remove | PM_QS_POSTMESSAGE);
}
