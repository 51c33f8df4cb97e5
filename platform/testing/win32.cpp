// The services for tests, on Win32.
#include "platform/testing/testing.h"

#include <vector>

#include "platform/win32/win32.h"

namespace {

// While a window's erase flag is probed, its background is not really erased.
HWND ProbedWindow = nullptr;
bool EraseAsked = false;

HRGN UpdateRegion(HWND window) {
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  GetUpdateRgn(window, region, FALSE);
  return region;
}

bool AnswerEraseProbe(HWND window) {
  if (window != ProbedWindow)
    return false;
  EraseAsked = true;
  return true;
}

}  // namespace

std::vector<RECT> GetUpdateRects(HWND window) {
  std::vector<RECT> rects;
  if (!IsWindow(window))
    return rects;
  HRGN region = UpdateRegion(window);
  DWORD size = GetRegionData(region, 0, nullptr);
  std::vector<char> data(size);
  auto* rgn = reinterpret_cast<RGNDATA*>(data.data());
  if (size && GetRegionData(region, size, rgn)) {
    auto* r = reinterpret_cast<const RECT*>(rgn->Buffer);
    rects.assign(r, r + rgn->rdh.nCount);
  }
  DeleteObject(region);
  return rects;
}

// Win32 tells whether an update area is to be erased only by erasing it: GetUpdateRect with
// erase sends WM_ERASEBKGND when, and only when, that is pending. The window procedure answers
// that message as done without drawing, and the area is then invalidated again, with erase.
bool GetUpdateErase(HWND window) {
  if (!IsWindow(window))
    return false;
  HRGN region = UpdateRegion(window);
  ProbedWindow = window;
  EraseAsked = false;
  win32platform::EraseProbeHook = &AnswerEraseProbe;
  GetUpdateRect(window, nullptr, TRUE);
  win32platform::EraseProbeHook = nullptr;
  ProbedWindow = nullptr;
  if (EraseAsked)
    RedrawWindow(window, nullptr, region, RDW_INVALIDATE | RDW_ERASE);
  DeleteObject(region);
  return EraseAsked;
}

// The pixels are copied from the window's screen context into a top-down 32-bit DIB, whose
// pixels read as 0x00RRGGBB.
std::vector<DWORD> GrabClientPixels(HWND window, int* width, int* height) {
  RECT area = {0, 0, 0, 0};
  if (IsWindow(window))
    GetClientRect(window, &area);
  *width = area.right;
  *height = area.bottom;
  std::vector<DWORD> pixels;
  if (area.right <= 0 || area.bottom <= 0)
    return pixels;
  BITMAPINFO info = {};
  info.bmiHeader = {
      sizeof(BITMAPINFOHEADER), area.right, -area.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  HDC screen = GetDC(window);
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ previous = SelectObject(memory, dib);
  BitBlt(memory, 0, 0, area.right, area.bottom, screen, 0, 0, SRCCOPY);
  GdiFlush();
  auto* p = static_cast<const DWORD*>(bits);
  for (std::size_t i = 0, n = std::size_t(area.right) * area.bottom; i < n; ++i)
    pixels.push_back(p[i] & 0xFFFFFF);
  SelectObject(memory, previous);
  DeleteDC(memory);
  DeleteObject(dib);
  ReleaseDC(window, screen);
  return pixels;
}

std::string DecodeText(const char* text) {
  int wide = MultiByteToWideChar(932, 0, text, -1, nullptr, 0);
  std::wstring utf16(wide, L'\0');
  MultiByteToWideChar(932, 0, text, -1, utf16.data(), wide);
  int bytes = WideCharToMultiByte(CP_UTF8, 0, utf16.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(bytes, '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.c_str(), -1, utf8.data(), bytes, nullptr, nullptr);
  utf8.resize(bytes > 0 ? bytes - 1 : 0);
  return utf8;
}

namespace {

void HandleWaitingMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

}  // namespace

// The input goes to the window under the pointer, so the pointer is put on the point and the
// window kept above every other while it is clicked: other programs' windows may share the
// screen. The inputs of one call are taken at one time.
void ClickLeft(HWND window, POINT at, int clicks) {
  if (!IsWindow(window))
    return;
  HWND top = GetAncestor(window, GA_ROOT);
  const UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  SetWindowPos(top, HWND_TOPMOST, 0, 0, 0, 0, keep);
  ClientToScreen(window, &at);
  SetCursorPos(at.x, at.y);
  HandleWaitingMessages();
  std::vector<INPUT> inputs;
  for (int i = 0; i < clicks; ++i) {
    for (DWORD flags : {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}) {
      INPUT input = {};
      input.type = INPUT_MOUSE;
      input.mi.dwFlags = flags;
      inputs.push_back(input);
    }
  }
  SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
  HandleWaitingMessages();
  SetWindowPos(top, HWND_NOTOPMOST, 0, 0, 0, 0, keep);
}

void ResizeByUser(HWND window, int dx, int dy) {
  RECT r;
  if (!GetWindowRect(window, &r))
    return;
  SetWindowPos(window, nullptr, 0, 0, r.right - r.left + dx, r.bottom - r.top + dy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  HandleWaitingMessages();
}

void StartToolkit() {
  win32platform::RegisterClasses();
}

void StopToolkit() {}
