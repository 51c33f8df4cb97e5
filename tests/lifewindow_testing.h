// Helpers for the field window's tests: a field window on the screen of its own that records
// the update area of each paint, the screen's pixels, rectangles as values, and the blits.

#ifndef CELLARION_TESTS_LIFEWINDOW_TESTING_H
#define CELLARION_TESTS_LIFEWINDOW_TESTING_H

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/testing/testing.h"
#include "window/lifewindow.h"

void PrintTo(const TRect& rect, std::ostream* out);
void PrintTo(const TBlitRecord& blit, std::ostream* out);
bool operator==(const TBlitRecord& a, const TBlitRecord& b);

namespace lifewindowtest {

constexpr DWORD kWhite = 0xFFFFFF;
constexpr DWORD kBlack = 0x000000;
constexpr int kClientWidth = 640;
constexpr int kClientHeight = 400;

// A field window shown as a borderless top-level window of 640 x 400 client pixels, room for
// the default field and its counter line. Every paint appends the update area it was asked for.
class TTestLifeWindow : public TLifeWindow {
 public:
  TTestLifeWindow();
  // Creates the screen object and paints it, so that the update area starts empty.
  void Show();

  std::vector<std::vector<TRect>> Paints;

 protected:
  void EvPaint();

  DECLARE_RESPONSE_TABLE(TTestLifeWindow);
};

// A plain window of the same size that draws one text at its client's top-left corner with the
// context's defaults, to compare the counter line with.
class TTextWindow : public TWindow {
 public:
  explicit TTextWindow(std::string text);
  void Paint(TDC& dc, bool erase, TRect& rect) override;

 private:
  std::string Text;
};

// The client pixels of a window as a person sees them.
struct TScreen {
  int Width = 0;
  int Height = 0;
  std::vector<DWORD> Pixels;

  DWORD At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
  // The pixels of the rectangle, row by row.
  std::vector<DWORD> Area(const TRect& rect) const;
};

TScreen Grab(HWND window);

// The pixels of a rectangle of the given size at the top-left corner of a window that shows
// nothing but the text, drawn there with a context's defaults.
std::vector<DWORD> TextImage(const std::string& text, int width, int height);

// The background colour of a plain window that paints nothing: the system window colour.
DWORD WindowBackground();

// Whether the screen shows the field's cells inside area, white where live and black where dead,
// one pixel per cell from the client's top-left corner.
::testing::AssertionResult ShowsField(const TScreen& screen, const TLifeGame& game,
                                      const TRect& area);

// The pixels of the window's counter line as they are on the screen now.
std::vector<DWORD> CounterOnScreen(const TLifeWindow& window);

// Sends the command as a menu does.
void Command(HWND window, UINT id);

// Takes every message posted to the window from the queue, oldest first.
std::vector<MSG> TakePosted(HWND window);

// The update area of the window, as disjoint rectangles.
std::vector<TRect> UpdateArea(HWND window);

// The blit that draws the strip (L, T, R, B) of the field straight from its Cells plane.
TBlitRecord StripBlit(const TLifeGame& game, const TRect& strip);

// Records the blits while it lives.
class TBlitRecorder {
 public:
  TBlitRecorder() { RecordBlits(&Blits); }
  ~TBlitRecorder() { RecordBlits(nullptr); }
  TBlitRecorder(const TBlitRecorder&) = delete;
  TBlitRecorder& operator=(const TBlitRecorder&) = delete;

  std::vector<TBlitRecord> Blits;
};

// Answers every message box and dialog with OK while it lives, and keeps what was shown.
class TModalRecorder {
 public:
  TModalRecorder();
  ~TModalRecorder();
  TModalRecorder(const TModalRecorder&) = delete;
  TModalRecorder& operator=(const TModalRecorder&) = delete;

  std::vector<TModalInfo> Shown;
};

// The draw that follows the first n draws after SRand(seed).
int DrawAfter(unsigned seed, int n);

// The walk of one Shift move from a point, read from the generator after SRand(seed) as the
// window reads it: an x step and then a y step after every point, then the continuation test.
struct TWalk {
  std::vector<TPoint> Points;
  int Draws = 0;
};

TWalk SprayWalk(unsigned seed, TPoint point);

// A UTF-8 literal as the bytes that DecodeText gives.
inline std::string Utf8(const char8_t* text) {
  return reinterpret_cast<const char*>(text);
}

}  // namespace lifewindowtest

#endif  // CELLARION_TESTS_LIFEWINDOW_TESTING_H
