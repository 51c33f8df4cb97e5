// The posted messages' queue on Qt, as the message loop and the windows see it. Internal to
// platform/qt.
#pragma once

#include "platform/wintypes.h"

namespace qtplatform {

// Whether a posted message is waiting.
bool MessagesWaiting();
// Hands every waiting message to its window, oldest first, those posted meanwhile too.
void DispatchWaitingMessages();
void DiscardMessagesFor(HWND window);
// Whether PostQuitMessage was called since the last ClearQuit, and with which status.
bool QuitPosted(int* exitCode);
void ClearQuit();

}  // namespace qtplatform
