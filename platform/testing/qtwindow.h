// The Qt widget behind a window, for tests that drive it with real Qt input events, and how the
// layer shows what a window drew.
#pragma once

#include <chrono>
#include <functional>

#include "platform/wintypes.h"

class QWidget;

namespace qtplatform {

// The widget whose area is the window's client area (for a dialog, the dialog itself).
QWidget* WidgetOf(HWND window);

// Whether all that was drawn in the window has been put on the screen.
bool DrawingShown(HWND window);
// How long drawing that goes on waits to be shown, counted from now; zero restores the screen's
// refresh interval.
void SetShowingInterval(std::chrono::nanoseconds interval);
// The clock the layer times showings by, for tests; null restores the steady clock.
void SetShowingClock(std::function<std::chrono::steady_clock::time_point()> clock);
// How many times drawing has been put on the screen so far.
unsigned long ShowingCount();

}  // namespace qtplatform
