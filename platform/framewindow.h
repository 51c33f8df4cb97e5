// TFrameWindow: a top-level window with a caption, a menu from the program's resources, an icon
// and one client window that fills its client area.
//
// Menu commands go to the client window first and then to the frame. When the client's screen
// object is destroyed the frame closes itself, as if the user had closed it.
#pragma once

#include "platform/window.h"

class TFrameWindow : public TWindow {
 public:
  // The frame owns clientWnd and deletes it with itself. The window itself is made by Create.
  TFrameWindow(TWindow* parent, const char* title, TWindow* clientWnd = nullptr,
               bool shrinkToClient = false);
  ~TFrameWindow() override;

  // Names the menu resource; the menu is loaded when the screen object is made.
  bool AssignMenu(const char* menuName);
  // The icon resource of the frame; the program's icon 32000 unless set otherwise.
  void SetIcon(int iconId) { IconId = iconId; }

  bool Create() override;
  // On the first idle pass after messages were handled, gives the client its idle time.
  bool IdleAction(long idleCount) override;
  // A command goes to the client's handler when it has one, else to the frame's.
  LRESULT HandleMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) override;
  // True when the client or the frame has a handler for the command, which enables its item.
  bool HandlesCommand(UINT id);

  TWindow* GetClientWindow() const { return ClientWnd; }
  const char* GetMenuName() const { return MenuName; }
  int GetIconId() const { return IconId; }

 protected:
  LRESULT EvParentNotify(WPARAM wParam, LPARAM lParam);

 private:
  TWindow* ClientWnd;
  const char* MenuName = nullptr;
  int IconId = 32000;

  DECLARE_RESPONSE_TABLE(TFrameWindow);
};
