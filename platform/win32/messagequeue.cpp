// Looking at the message queue on Win32.
#include "platform/win32/win32.h"
#include "platform/winapi.h"

namespace win32platform {

// Under Wine a look that first handles the window system's own events (another program taking
// the focus, say) can miss a message that is queued, so a miss is looked at again.
BOOL PeekQueued(MSG& msg, HWND window, UINT first, UINT last, UINT flags) {
  return PeekMessageA(&msg, window, first, last, flags) ||
         PeekMessageA(&msg, window, first, last, flags);
}

}  // namespace win32platform

// Only posted messages (and timers, which the program does not use): Win32's PeekMessage would
// also hand out input and, while a window is invalid, WM_PAINT, which PM_REMOVE never removes.
BOOL PeekMessage(MSG* msg, HWND window, UINT first, UINT last, UINT remove) {
  MSG dummy;
  return win32platform::PeekQueued(msg ? *msg : dummy, window, first, last,
                                   remove | PM_QS_POSTMESSAGE);
}
