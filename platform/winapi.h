// The Win32 USER services that Cellarion calls, with their Win32 names and meanings.
//
// Implemented: the message queue (PostMessage, PeekMessage, SendMessage, PostQuitMessage), update
// areas (InvalidateRect, ValidateRect, GetUpdateRect, UpdateWindow), DestroyWindow, IsWindow,
// GetClientRect, message boxes, and the integer items of dialogs.
// Left out: everything else. Texts are 8-bit strings in code page 932 (Shift_JIS).
//
// On Win32 itself the services are Win32's own, as <windows.h> declares them, except the three
// at the end of this file: they keep the layer's meaning and are mapped to the layer's functions
// in the way <windows.h> maps its own names.
#pragma once

#include "platform/wintypes.h"

#ifndef _WIN32
// Queues a message for the window and returns at once. Messages are handled in the order they
// were posted; those queued for a window that is destroyed are discarded with it.
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Hands the message to the window's handlers at once and returns their result.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Ends the application's message loop with the given exit status.
void PostQuitMessage(int exitCode);

// Adds the rectangle (the whole client area when null), clipped to the client area, to the
// window's update area; with erase the background is filled before the next paint.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
// The bounding box of the update area; false when the area is empty.
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);
// Paints the window at once when its update area is not empty, and returns after the paint.
BOOL UpdateWindow(HWND window);

BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
BOOL GetClientRect(HWND window, RECT* rect);

// Ends a modal dialog or message box with the given result.
BOOL EndDialog(HWND dialog, int result);

BOOL SetDlgItemText(HWND dialog, int id, const char* text);
UINT GetDlgItemText(HWND dialog, int id, char* text, int size);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
#else
#undef PeekMessage
#define PeekMessage LayerPeekMessage
#undef MessageBox
#define MessageBox LayerMessageBox
#define GetDlgItemInt LayerGetDlgItemInt
#endif

// Looks at the oldest posted message for the window (any window when null) whose number lies in
// first..last (all when both are 0), and with PM_REMOVE takes it from the queue. Input and paint
// requests are not posted messages: Win32's own PeekMessage would return them too.
BOOL PeekMessage(MSG* msg, HWND window, UINT first, UINT last, UINT remove);

// Shows a modal message box owned by the window (none when null) and returns the button chosen.
// Tests see each box as it opens (testing.h).
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);

// Reads an edit item as a decimal number: leading blanks, a sign, then digits, up to the first
// other character. Text without digits reads as 0. A number beyond the 32-bit range reads as the
// nearest end of the range (the largest or smallest value), so that a caller that checks limits
// refuses it on the side it lies, where Win32 itself would give 0.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
