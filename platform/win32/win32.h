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

// Called for WM_ERASEBKGND: true when the message only asks, for a test, whether the window's
// update area is to be erased (GetUpdateErase), and must not erase.
bool AnswerEraseProbe(HWND window);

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

// Lets the test's modal hook (testing.h) see the modal box or dialog `window`, once it is shown.
void WatchModal(HWND window, HWND owner, bool isMessageBox, const std::string& text,
                const std::string& caption, UINT type);
bool ModalHookSet();

}  // namespace win32platform
