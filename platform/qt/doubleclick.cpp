#include "platform/qt/doubleclick.h"

#include <cstdlib>

namespace qtplatform {

namespace {

// Win32's defaults: SM_CXDOUBLECLK, SM_CYDOUBLECLK and GetDoubleClickTime.
constexpr int DoubleClickWidth = 4;
constexpr int DoubleClickHeight = 4;
constexpr std::uint32_t DoubleClickTime = 500;

struct TFirstPress {
  HWND Window = nullptr;
  Qt::MouseButton Button = Qt::NoButton;
  QPoint At;
  std::uint32_t Time = 0;
};

TFirstPress First;

}  // namespace

// Times are compared as Win32 compares its 32-bit message times, so that they may wrap.
bool IsDoubleClick(HWND window, Qt::MouseButton button, QPoint screenPoint, std::uint64_t time) {
  auto now = std::uint32_t(time);
  QPoint away = screenPoint - First.At;
  bool isDouble = window && First.Window == window && First.Button == button &&
                  std::uint32_t(now - First.Time) < DoubleClickTime &&
                  std::abs(away.x()) < DoubleClickWidth / 2 &&
                  std::abs(away.y()) < DoubleClickHeight / 2;
  First = isDouble ? TFirstPress{} : TFirstPress{window, button, screenPoint, now};
  return isDouble;
}

}  // namespace qtplatform
