// TWindow's screen object on Win32: a window of the layer's window class, whose window procedure
// hands the messages to the window object's response tables.
#include "platform/window.h"

#include "platform/win32/win32.h"
#include "platform/xgdi.h"

namespace win32platform {

const char WindowClass[] = "CellarionWindow";
const char FrameClass[] = "CellarionFrame";

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

HINSTANCE Instance() {
  return GetModuleHandleA(nullptr);
}

// Both classes ask for double-click messages and fill the background with the system window
// colour. A frame's class carries the program's icon, which Windows also shows when minimized.
void RegisterClasses() {
  WNDCLASSA existing;
  if (GetClassInfoA(Instance(), WindowClass, &existing))
    return;
  WNDCLASSA wc = {};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = Instance();
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
  wc.lpszClassName = WindowClass;
  RegisterClassA(&wc);
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = FrameProc;
  wc.hIcon = LoadIconA(Instance(), MAKEINTRESOURCEA(32000));
  wc.lpszClassName = FrameClass;
  RegisterClassA(&wc);
}

namespace {
TEraseWatch* CurrentEraseWatch = nullptr;
}

TEraseWatch::TEraseWatch(HWND window, bool* erased)
    : Window(window), Erased(erased), Outer(CurrentEraseWatch) {
  CurrentEraseWatch = this;
}

TEraseWatch::~TEraseWatch() {
  CurrentEraseWatch = Outer;
}

void TEraseWatch::Note(HWND window) {
  for (TEraseWatch* w = CurrentEraseWatch; w; w = w->Outer)
    if (w->Window == window)
      *w->Erased = true;
}

TWindow* WindowOf(HWND hwnd) {
  return reinterpret_cast<TWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

LRESULT Dispatch(TWindow& window, UINT msg, WPARAM wParam, LPARAM lParam) {
  try {
    return window.HandleMessage(msg, wParam, lParam);
  } catch (const TXGdi&) {
    return 0;
  }
}

// The window object comes with the creation parameters; it loses its screen object with the
// last message the window receives.
LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* window = static_cast<TWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, LONG_PTR(window));
    window->HWindow = hwnd;
  }
  TWindow* window = WindowOf(hwnd);
  if (!window)
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  if (msg == WM_ERASEBKGND && EraseProbeHook && EraseProbeHook(hwnd))
    return TRUE;
  if (msg == WM_ERASEBKGND)
    TEraseWatch::Note(hwnd);
  LRESULT result = Dispatch(*window, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    window->HWindow = nullptr;
  }
  return result;
}

}  // namespace win32platform

using namespace win32platform;

namespace {

// The size of a window whose client area has the given size: a top-level window's frame and
// caption come around its client area, as the layer's other implementation places them.
SIZE WindowSize(DWORD style, int width, int height) {
  if ((style & WS_CHILD) || width == CW_USEDEFAULT || height == CW_USEDEFAULT)
    return SIZE{width, height};
  RECT r = {0, 0, width, height};
  AdjustWindowRectEx(&r, style, FALSE, 0);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// Shows the window, which fills it with its background colour, and leaves its whole area invalid
// with its background still to be erased, as the layer's windows start everywhere.
void Show(HWND window) {
  ShowWindow(window, SW_SHOW);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

}  // namespace

// A window without a parent cannot be a child window: it stands on its own as a popup, its
// client area the whole window. SetupWindow runs before the window is shown.
bool TWindow::Create() {
  if (HWindow)
    return true;
  RegisterClasses();
  HWND parent = Parent ? Parent->HWindow : nullptr;
  DWORD style = Attr.Style & ~WS_VISIBLE;
  if (!parent && (style & WS_CHILD))
    style = (style & ~WS_CHILD) | WS_POPUP;
  SIZE size = WindowSize(style, Attr.W, Attr.H);
  if (!CreateWindowExA(0, WindowClass, Title, style, Attr.X, Attr.Y, size.cx, size.cy, parent,
                       nullptr, Instance(), this))
    return false;
  SetupWindow();
  if (HWindow && (Attr.Style & WS_VISIBLE))
    Show(HWindow);
  return HWindow != nullptr;
}

LRESULT TWindow::DefaultProcessing(UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(HWindow, msg, wParam, lParam);
}
