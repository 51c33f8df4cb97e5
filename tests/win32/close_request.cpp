// The close request that a desktop's task bar sends to a window: WM_CLOSE posted to the top-level
// window of the given caption, for the parity run to give under Wine.
// Usage: close_request.exe CAPTION   (status 1 when no such window exists)
#include <windows.h>

int main(int argc, char** argv) {
  HWND window = argc == 2 ? FindWindowA(nullptr, argv[1]) : nullptr;
  return window && PostMessageA(window, WM_CLOSE, 0, 0) ? 0 : 1;
}
