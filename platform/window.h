// TWindow: a window object and, once it is created, its screen object (HWindow).
//
// Implemented: creation of the screen object, the response-table dispatch of messages, the idle
// hook, painting through the virtual Paint, closing and destruction, message boxes.
// Left out: scrolling, children other than a frame's client, and every service the program does
// not use.
#pragma once

#include "platform/geometry.h"
#include "platform/responsetable.h"
#include "platform/winapi.h"

class TDC;

// How a window's screen object is made: style, position and size in its parent's client pixels.
struct TWindowAttr {
  DWORD Style;
  int X, Y, W, H;
};

class TWindow {
 public:
  // A child window, visible, at 0, 0 with size 0, 0: set Attr before Create for another.
  explicit TWindow(TWindow* parent = nullptr, const char* title = nullptr);
  // Destroys the screen object if it still exists.
  virtual ~TWindow();
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  // Creates the screen object; SetupWindow runs once it exists. Returns false on failure.
  virtual bool Create();
  virtual void SetupWindow() {}
  // Destroys the screen object. HWindow is null afterwards.
  void Destroy();
  virtual bool CanClose() { return true; }

  // Called by the application's idle processing; returns whether more idle time is wanted.
  virtual bool IdleAction(long idleCount);
  // Draws what lies in rect, the bounding box of the update area; dc is clipped to that area.
  virtual void Paint(TDC& dc, bool erase, TRect& rect);
  // Finds the response-table entry for the message: this class's table, then its base's.
  virtual bool Find(TEventInfo& info);

  // Runs the handler that Find gives for the message, or DefaultProcessing when there is none.
  virtual LRESULT HandleMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
  virtual LRESULT DefaultProcessing(UINT msg, WPARAM wParam, LPARAM lParam);

  int MessageBox(const char* text, const char* caption = nullptr, UINT type = MB_OK);
  TWindow* GetParent() const { return Parent; }
  void SetParent(TWindow* parent) { Parent = parent; }
  const char* GetTitle() const { return Title; }

  HWND HWindow = nullptr;
  TWindowAttr Attr;

 protected:
  void EvPaint();
  void EvClose();
  void EvDestroy();

 private:
  TWindow* Parent;
  const char* Title;
  static const TResponseTableEntry ResponseTable[];
};
