// The window system's double-click rule, applied by the layer itself, whatever the toolkit's own
// settings (its double-click distance and interval) are. Internal to platform/qt.
#pragma once

#include <QPoint>
#include <Qt>
#include <cstdint>

#include "platform/wintypes.h"

namespace qtplatform {

// Whether a press of the button, at the screen point and the time (in milliseconds) of the
// input event, is the second press of a double click in the window: the same button pressed in
// the same window as the press before, less than the double-click time (500 ms) after it, and
// inside the double-click rectangle (4 x 4 pixels) centred on it, that is less than half its
// width and half its height away. A press that is not a double click becomes the first press of
// the next one; the press after a double click starts over.
bool IsDoubleClick(HWND window, Qt::MouseButton button, QPoint screenPoint, std::uint64_t time);

}  // namespace qtplatform
