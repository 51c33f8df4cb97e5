// TFrameWindow's screen object on Win32: an overlapped window with the menu and icon of the
// program's resources, whose client window fills its client area and takes its focus.
#include "platform/framewindow.h"

#include "platform/win32/win32.h"

namespace win32platform {

namespace {

void SizeClient(TFrameWindow& frame) {
  TWindow* client = frame.GetClientWindow();
  if (!client || !client->HWindow)
    return;
  RECT area;
  GetClientRect(frame.HWindow, &area);
  MoveWindow(client->HWindow, 0, 0, area.right, area.bottom, TRUE);
}

// Each item of a popup that opens is enabled when the client or the frame handles its command.
void EnableItems(TFrameWindow& frame, HMENU popup) {
  for (int i = 0, n = GetMenuItemCount(popup); i < n; ++i) {
    UINT id = GetMenuItemID(popup, i);
    if (id == UINT(-1))
      continue;
    EnableMenuItem(popup, id, MF_BYCOMMAND | (frame.HandlesCommand(id) ? MF_ENABLED : MF_GRAYED));
  }
}

}  // namespace

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* frame = static_cast<TFrameWindow*>(WindowOf(hwnd));
  if (frame) {
    TWindow* client = frame->GetClientWindow();
    if (msg == WM_SIZE)
      SizeClient(*frame);
    else if (msg == WM_SETFOCUS && client && client->HWindow)
      SetFocus(client->HWindow);
    else if (msg == WM_INITMENUPOPUP)
      EnableItems(*frame, HMENU(wParam));
  }
  return WindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace win32platform

using namespace win32platform;

// The frame is shown last, with the show command the program was started with; as it becomes
// active it gives the focus to its client.
bool TFrameWindow::Create() {
  if (HWindow)
    return true;
  RegisterClasses();
  HMENU menu = GetMenuName() ? LoadMenuA(Instance(), GetMenuName()) : nullptr;
  HWND parent = GetParent() ? GetParent()->HWindow : nullptr;
  if (!CreateWindowExA(0, FrameClass, GetTitle(), Attr.Style & ~WS_VISIBLE, Attr.X, Attr.Y, Attr.W,
                       Attr.H, parent, menu, Instance(), this))
    return false;
  if (GetIconId() != 32000) {
    HICON icon = LoadIconA(Instance(), MAKEINTRESOURCEA(GetIconId()));
    SendMessageA(HWindow, WM_SETICON, ICON_BIG, LPARAM(icon));
    SendMessageA(HWindow, WM_SETICON, ICON_SMALL, LPARAM(icon));
  }
  if (TWindow* client = GetClientWindow(); client && client->Create())
    SizeClient(*this);
  SetupWindow();
  if (Attr.Style & WS_VISIBLE)
    ShowWindow(HWindow, SW_SHOWDEFAULT);
  return HWindow != nullptr;
}
