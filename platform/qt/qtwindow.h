// The Qt widget behind a window, for tests that drive it with real Qt input events.
#pragma once

#include "platform/wintypes.h"

class QWidget;

// The widget whose area is the window's client area (for a dialog, the dialog itself).
QWidget* WidgetOf(HWND window);
