// Response tables: each window class lists the messages it handles, in order, with the member
// function that handles each. A window's virtual Find searches its own class's table first and
// then its base class's, so a derived class handles a message before its base does.
//
//   class TMyWindow : public TWindow {
//     void CmGo();
//     DECLARE_RESPONSE_TABLE(TMyWindow);
//   };
//   DEFINE_RESPONSE_TABLE1(TMyWindow, TWindow)
//     EV_COMMAND(CM_GO, CmGo),
//   END_RESPONSE_TABLE;
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "platform/wintypes.h"

class TWindow;

using TDispatcher = LRESULT (*)(TWindow& window, WPARAM wParam, LPARAM lParam);

// One entry: a message number and, for WM_COMMAND, the notification code and command id.
struct TResponseTableEntry {
  UINT Msg;
  UINT NotifyCode;
  UINT Id;
  TDispatcher Dispatch;
};

// The question a lookup answers: which entry handles this message? Find fills in Entry.
struct TEventInfo {
  TEventInfo(UINT msg, WPARAM wParam = 0)
      : Msg(msg),
        NotifyCode(msg == WM_COMMAND ? HIWORD(wParam) : 0),
        Id(msg == WM_COMMAND ? LOWORD(wParam) : 0) {}

  UINT Msg;
  UINT NotifyCode;
  UINT Id;
  const TResponseTableEntry* Entry = nullptr;
};

// Searches one table, which ends with an entry whose Dispatch is null.
bool SearchEntries(const TResponseTableEntry* table, TEventInfo& info);

// The dispatchers unpack a message's parameters into the handler's arguments.
namespace dispatch {

template <class T, void (T::*Handler)()>
LRESULT Void(TWindow& window, WPARAM, LPARAM) {
  (static_cast<T&>(window).*Handler)();
  return 0;
}

// Mouse messages carry the key-state flags in wParam and the client point in lParam, x in the
// low word and y in the high word, both signed: a drag outside the window gives negative values.
template <class T, void (T::*Handler)(UINT, TPoint&)>
LRESULT Mouse(TWindow& window, WPARAM wParam, LPARAM lParam) {
  TPoint point(std::int16_t(LOWORD(lParam)), std::int16_t(HIWORD(lParam)));
  (static_cast<T&>(window).*Handler)(UINT(wParam), point);
  return 0;
}

template <class T, LRESULT (T::*Handler)(WPARAM, LPARAM)>
LRESULT Message(TWindow& window, WPARAM wParam, LPARAM lParam) {
  return (static_cast<T&>(window).*Handler)(wParam, lParam);
}

}  // namespace dispatch

#define DECLARE_RESPONSE_TABLE(cls)                 \
 private:                                           \
  using TMyClass = cls;                             \
  static const TResponseTableEntry ResponseTable[]; \
                                                    \
 public:                                            \
  bool Find(TEventInfo& info) override

#define DEFINE_RESPONSE_TABLE1(cls, base)                          \
  bool cls::Find(TEventInfo& info) {                               \
    return SearchEntries(ResponseTable, info) || base::Find(info); \
  }                                                                \
  const TResponseTableEntry cls::ResponseTable[] = {
#define END_RESPONSE_TABLE \
  { 0, 0, 0, nullptr }     \
  }

#define EV_COMMAND(id, method) \
  { WM_COMMAND, 0, id, &dispatch::Void<TMyClass, &TMyClass::method> }
#define EV_MESSAGE(msg, method) \
  { msg, 0, 0, &dispatch::Message<TMyClass, &TMyClass::method> }
#define EV_WM_LBUTTONDOWN \
  { WM_LBUTTONDOWN, 0, 0, &dispatch::Mouse<TMyClass, &TMyClass::EvLButtonDown> }
#define EV_WM_RBUTTONDOWN \
  { WM_RBUTTONDOWN, 0, 0, &dispatch::Mouse<TMyClass, &TMyClass::EvRButtonDown> }
#define EV_WM_MOUSEMOVE \
  { WM_MOUSEMOVE, 0, 0, &dispatch::Mouse<TMyClass, &TMyClass::EvMouseMove> }
#define EV_WM_PAINT \
  { WM_PAINT, 0, 0, &dispatch::Void<TMyClass, &TMyClass::EvPaint> }
#define EV_WM_CLOSE \
  { WM_CLOSE, 0, 0, &dispatch::Void<TMyClass, &TMyClass::EvClose> }
#define EV_WM_DESTROY \
  { WM_DESTROY, 0, 0, &dispatch::Void<TMyClass, &TMyClass::EvDestroy> }
