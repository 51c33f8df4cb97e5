// What the platform's handles stand for on Qt. Internal to platform/qt.
#pragma once

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <map>
#include <optional>
#include <vector>

#include "platform/qt/bitlayer.h"
#include "platform/wintypes.h"

class TWindow;

// Where a window's image lies in its top-level widget's backing store: the store's pixels, their
// size and line length, and the client area's top-left corner in them.
struct TStoreView {
  const uchar* Bits = nullptr;
  QSize Size;
  qsizetype BytesPerLine = 0;
  QPoint Offset;
};

// A window's screen object: the widget whose client area it is, the image behind that area
// (what the window has painted so far, see surface.h, with the bits of its bit layer over it),
// and its update area.
struct HWND__ {
  TWindow* Window = nullptr;  // null for boxes the layer makes on its own (message boxes)
  HWND Parent = nullptr;
  QPointer<QWidget> Widget;  // the whole window (a frame, a dialog, a plain window)
  QPointer<QWidget> Client;  // the widget whose area is the client area
  // A client widget of the layer's own forgets the ratio when it may have changed, so it is
  // looked up again only then; 0: unknown.
  bool KeepsPixelRatio = false;
  qreal PixelRatio = 0;
  QImage Surface;
  bool SurfaceIsView = false;  // Surface is the backing store's part at StoreView
  TStoreView StoreView;
  TBitLayer Bits;   // bits blitted onto Surface that it does not hold as pixels yet
  QRegion Unshown;  // drawn on Surface, not yet put on the screen
  QRegion Update;
  bool Erase = false;
  bool Destroying = false;
  bool IsChild = false;           // a child window tells its parent of its destruction
  bool Modal = false;             // a modal loop's window: its loop owns the widget and handle
  int EventDepth = 0;             // > 0 while the widget is delivering one of its own events
  std::map<int, QWidget*> Items;  // a dialog's controls by id
};

struct HBITMAP__ {
  QImage Image;  // monochrome, most significant bit leftmost
  const void* Bits = nullptr;
};

struct HDC__ {
  QImage* Target = nullptr;  // the surface drawn on; null for a memory context
  HWND Window = nullptr;     // whose surface it is, if any
  QRegion Clip;              // drawing is limited to it when Clipped
  bool Clipped = false;
  std::optional<QFont> Font;  // the application's font, taken when text is first drawn or measured
  COLORREF TextColor = 0x000000;
  COLORREF BkColor = 0xFFFFFF;
  const HBITMAP__* Selected = nullptr;
};

namespace qtplatform {

// Hands a message to its window's handlers. A failed GDI creation (TXGdi) ends only that
// message's handling, so the program goes on.
LRESULT Dispatch(HWND window, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

HWND NewHandle(TWindow* window, HWND parent, QWidget* widget, QWidget* client);
void ForgetHandle(HWND window);
bool IsLive(HWND window);
// Every live window, oldest first.
const std::vector<HWND>& LiveWindows();
// Paints every window whose update area is not empty.
void PaintPendingWindows();
QColor Color(COLORREF c);
// The system window colour: the background of a window's client area.
QColor WindowBackground();

// Counts handled messages, so the loop can tell a pass that handled one.
extern unsigned long DispatchedCount;

}  // namespace qtplatform
