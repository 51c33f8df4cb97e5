// The image behind a window's client area, and how it reaches the screen. Internal to platform/qt.
//
// A client widget's image is the part of its top-level widget's backing store that the widget
// covers, so a paint writes the very pixels that Qt puts on the screen and nothing copies them
// again. Until the top-level has a backing store that covers the widget, and wherever the backing
// store keeps no image between paints (Wayland), the image is one of the window's own, which the
// widget's paint event copies out.
//
// Drawing stays synchronous: when a paint returns, what it drew is in the image, or as bits in
// the window's bit layer (bitlayer.h), which become pixels as the image is read or shown. Putting
// them on the screen is what costs, so the drawn area waits and goes to the screen at most once per
// refresh interval of the screen while drawing goes on, and not before the program has gone on for
// as long as the last showing took (so that a large window's showings never take more than about
// half of the time), and at once whenever the event loop is about to wait for input, as a
// compositing desktop shows the latest state at each refresh. A
// change waits at most a refresh interval and whatever the program does before it next draws.
// Drawing does not wait for the window system to have read the pixels it was last given, so while
// drawing goes on a showing may mix two successive states; the showing after the last drawing is
// exact.
#pragma once

#include <QRegion>
#include <chrono>
#include <functional>

#include "platform/wintypes.h"

namespace qtplatform {

// When drawing was last put on the screen, how long that took, and how many times it has been.
struct TShowingTimes {
  std::chrono::steady_clock::time_point Last = std::chrono::steady_clock::time_point::min();
  std::chrono::nanoseconds Took{0};
  unsigned long Count = 0;
  // How long drawing that goes on waits to be shown; zero: the screen's refresh interval.
  std::chrono::nanoseconds Interval{0};
  // The clock showings are timed by; null: the steady clock. Tests set both.
  std::function<std::chrono::steady_clock::time_point()> Clock;

  std::chrono::steady_clock::time_point Now() const;
};
extern TShowingTimes Showing;

// Sizes the image to the client widget, keeping what it shows; new parts become invalid.
void ResizeSurface(HWND window);
// Makes the image the backing store's part under the widget when there is one. When the backing
// store has changed under it, what the image showed is lost: the client area is filled with the
// background and invalidated with erase, as a window system does when it exposes a window.
void PrepareSurface(HWND window);
// Turns the bits waiting in the window's bit layer into pixels of its image.
void ExpandBits(HWND window);
// Whether the image is the part of the backing store that a paint of the widget writes to.
bool SurfaceIsBackingStore(HWND window);

// Takes note that area, in client pixels, was drawn on the window's image. It waits to be shown,
// and is shown at once when the screen was last given pixels a refresh interval ago, and at least
// as long ago as that showing took.
void DrawingDone(HWND window, const QRegion& area);
// Puts every window's drawn area on the screen now.
void ShowDrawnWindows();

}  // namespace qtplatform
