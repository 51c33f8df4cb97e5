// The tests' modal hook on Win32. A dialog or message box is watched from a thread timer, which
// its own modal loop dispatches: once the window is shown, the hook runs inside that loop, as a
// person would answer it. A message box's window is found as it is created, through a
// computer-based-training hook.
#include <functional>
#include <map>

#include "platform/testing/testing.h"
#include "platform/win32/win32.h"

namespace {

std::function<void(const TModalInfo&)> ModalHook;
std::map<UINT_PTR, TModalInfo> Watched;  // by the id of the timer that watches it

bool BoxPending = false;
TModalInfo PendingBox;

void CALLBACK ModalTimer(HWND, UINT, UINT_PTR id, DWORD) {
  auto it = Watched.find(id);
  if (it != Watched.end() && IsWindow(it->second.Window) && !IsWindowVisible(it->second.Window))
    return;
  KillTimer(nullptr, id);
  if (it == Watched.end())
    return;
  TModalInfo info = it->second;
  Watched.erase(it);
  auto hook = ModalHook;
  if (hook && IsWindow(info.Window))
    hook(info);
}

void WatchModal(const TModalInfo& info) {
  UINT_PTR id = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, ModalTimer);
  Watched[id] = info;
}

void WatchDialog(HWND dialog, HWND owner) {
  char caption[256] = "";
  GetWindowTextA(dialog, caption, sizeof caption);
  WatchModal(TModalInfo{dialog, owner, false, "", caption, 0});
}

// The first top-level window made while a box is pending is that box.
LRESULT CALLBACK BoxCreation(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && BoxPending &&
      !(reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs->style & WS_CHILD)) {
    BoxPending = false;
    TModalInfo box = PendingBox;
    box.Window = HWND(wParam);
    WatchModal(box);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

int WatchedMessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  PendingBox = TModalInfo{nullptr, owner, true, text ? text : "", caption ? caption : "", type};
  BoxPending = true;
  HHOOK hook = SetWindowsHookExA(WH_CBT, BoxCreation, nullptr, GetCurrentThreadId());
  int result = MessageBoxA(owner, text, caption, type);
  UnhookWindowsHookEx(hook);
  BoxPending = false;
  return result;
}

}  // namespace

void SetModalHook(std::function<void(const TModalInfo&)> hook) {
  ModalHook = std::move(hook);
  win32platform::DialogHook = ModalHook ? &WatchDialog : nullptr;
  win32platform::MessageBoxHook = ModalHook ? &WatchedMessageBox : nullptr;
}
