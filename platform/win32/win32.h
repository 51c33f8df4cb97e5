// What the layer's Win32 implementation shares between its files. Internal to platform/win32.
#pragma once

#include <string>

#include "platform/wintypes.h"

class TWindow;

namespace win32platform {

// The window classes of the layer's windows: plain windows (and clients) and frames.
extern const char WindowClass[];
extern const char FrameClass[];

HINSTANCE Instance();
// Registers the window classes unless they are registered already.
void RegisterClasses();

// The window procedure of both classes: it ties each screen object to its window object and
// hands every message to that object's handlers.
LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
TWindow* WindowOf(HWND hwnd);
// Runs a handler, or the window's default processing. A failed GDI creation (TXGdi) ends only
// that message's handling, so the program goes on.
LRESULT Dispatch(TWindow& window, UINT msg, WPARAM wParam, LPARAM lParam);

// PeekMessageA, looking twice before it reports an empty queue.
BOOL PeekQueued(MSG& msg, HWND window, UINT first, UINT last, UINT flags);

// Set by a test that asks whether the window's update area is to be erased (GetUpdateErase):
// called for WM_ERASEBKGND, true when the message only answers that question and must not erase.
// Null in the program.
inline bool (*EraseProbeHook)(HWND window) = nullptr;

// While it lives, notes in *erased whether the window's background gets erased.
class TEraseWatch {
 public:
  TEraseWatch(HWND window, bool* erased);
  ~TEraseWatch();
  TEraseWatch(const TEraseWatch&) = delete;
  TEraseWatch& operator=(const TEraseWatch&) = delete;

  // Called by the window procedure for WM_ERASEBKGND.
  static void Note(HWND window);

 private:
  HWND Window;
  bool* Erased;
  TEraseWatch* Outer;
};

// Set while a test's modal hook (testing.h) is: the first is called as each dialog starts, the
// second shows each message box in place of MessageBoxA. Null in the program.
inline void (*DialogHook)(HWND dialog, HWND owner) = nullptr;
inline int (*MessageBoxHook)(HWND owner, const char* text, const char* caption,
                             UINT type) = nullptr;

}  // namespace win32platform
