// Services for tests only: what a person would see and what the program asked the window system
// for, and a way to answer modal loops without blocking.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/gdihooks.h"
#include "platform/wintypes.h"

// A modal loop that has just started: a message box (Text set) or a dialog.
struct TModalInfo {
  HWND Window;
  HWND Owner;
  bool IsMessageBox;
  std::string Text;     // as the program gave it, in code page 932
  std::string Caption;  // likewise
  UINT Type;
};

// The hook runs inside each modal loop once its window is shown, as a person would see it. It
// ends the loop with EndDialog, or leaves it running for the user. Null removes the hook.
void SetModalHook(std::function<void(const TModalInfo&)> hook);

// The update area of the window as disjoint rectangles, and whether it is to be erased.
std::vector<RECT> GetUpdateRects(HWND window);
bool GetUpdateErase(HWND window);

// The window's client pixels as a person would see them, as 0x00RRGGBB, row by row.
std::vector<DWORD> GrabClientPixels(HWND window, int* width, int* height);

// Real input, through the window system as a person gives it: `clicks` presses and releases of
// the left button in quick succession at a client point of the window, so that two make a double
// click. The messages they give are handled before it returns.
void ClickLeft(HWND window, POINT at, int clicks);

// Makes a top-level window wider and taller by the given amounts, as the user does by dragging
// its border; the messages that sends are handled before it returns.
void ResizeByUser(HWND window, int dx, int dy);

// Makes the next creations of bitmaps and memory contexts fail after `successes` more have
// succeeded; a negative count lets every one succeed again.
void FailGdiCreationAfter(int successes);

// Decodes a code page 932 text into UTF-8, as the window system shows it.
std::string DecodeText(const char* text);

// Records every BitBlt while log is set; null stops recording.
void RecordBlits(std::vector<TBlitRecord>* log);

// Starts the window system for a test program that makes windows without a TApplication of its
// own for the whole run; StopToolkit ends it. A TApplication made in between uses it.
void StartToolkit();
void StopToolkit();
