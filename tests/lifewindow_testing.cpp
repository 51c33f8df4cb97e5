/*
 * Compares what a window shows with what it should show. Actual pixels come from Grab, while
 * expected ones come from the game's cells or from a second, simpler window that is created,
 * updated and grabbed in the same way. Expected random draws are replayed by reseeding the
 * generator with the seed the test gives.
 */
#include "tests/lifewindow_testing.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "platform/dc.h"
#include "window/random.h"

void PrintTo(const TRect& rect, std::ostream* out) {
  *out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}

void PrintTo(const TBlitRecord& blit, std::ostream* out) {
  *out << "{at " << blit.X << ", " << blit.Y << " size " << blit.Width << " x " << blit.Height
       << " from " << blit.SrcX << ", " << blit.SrcY << " bits " << blit.Bits << "}";
}

bool operator==(const TBlitRecord& a, const TBlitRecord& b) {
  // Bits is compared as an address, so equal pixel data at two places in memory makes two
  // different blits.
  return std::tie(a.X, a.Y, a.Width, a.Height, a.SrcX, a.SrcY, a.Bits) ==
         std::tie(b.X, b.Y, b.Width, b.Height, b.SrcX, b.SrcY, b.Bits);
}

namespace lifewindowtest {

// clang-format off
DEFINE_RESPONSE_TABLE1(TTestLifeWindow, TLifeWindow)
  EV_WM_PAINT,
END_RESPONSE_TABLE;
// clang-format on

TTestLifeWindow::TTestLifeWindow() {
  Attr = TWindowAttr{WS_POPUP | WS_VISIBLE, 0, 0, kClientWidth, kClientHeight};
}

void TTestLifeWindow::Show() {
  Create();
  UpdateWindow(HWindow);
  // EvPaint has recorded the first paint as well; dropping it leaves only the paints that the test
  // causes.
  Paints.clear();
}

void TTestLifeWindow::EvPaint() {
  // The area is read before the base class paints, because painting validates it and nothing would
  // be left to record.
  Paints.push_back(UpdateArea(HWindow));
  TWindow::EvPaint();
}

TTextWindow::TTextWindow(std::string text) : Text(std::move(text)) {
  Attr = TWindowAttr{WS_POPUP | WS_VISIBLE, 0, 0, kClientWidth, kClientHeight};
}

void TTextWindow::Paint(TDC& dc, bool, TRect&) {
  dc.TextOut(0, 0, Text.c_str());
}

std::vector<DWORD> TScreen::Area(const TRect& rect) const {
  std::vector<DWORD> area;
  // Right and bottom are exclusive. The rectangle must lie on the screen, since At does not check
  // its indexes.
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) {
      area.push_back(At(x, y));
    }
  }
  return area;
}

TScreen Grab(HWND window) {
  TScreen screen;
  screen.Pixels = GrabClientPixels(window, &screen.Width, &screen.Height);
  return screen;
}

std::vector<DWORD> TextImage(const std::string& text, int width, int height) {
  TTextWindow window(text);
  window.Create();
  UpdateWindow(window.HWindow);
  return Grab(window.HWindow).Area(TRect(0, 0, width, height));
}

DWORD WindowBackground() {
  TWindow window;
  window.Attr = TWindowAttr{WS_POPUP | WS_VISIBLE, 0, 0, 16, 16};
  window.Create();
  UpdateWindow(window.HWindow);
  return Grab(window.HWindow).At(8, 8);
}

::testing::AssertionResult ShowsField(const TScreen& screen, const TLifeGame& game,
                                      const TRect& area) {
  // The area is clipped to the field, so one that lies wholly outside has nothing to compare and
  // succeeds.
  for (int y = std::max<int>(area.top, 0); y < std::min<int>(area.bottom, game.Height); ++y) {
    for (int x = std::max<int>(area.left, 0); x < std::min<int>(area.right, game.Width); ++x) {
      const DWORD expected = game.GetCell(x, y) != 0 ? kWhite : kBlack;
      if (screen.At(x, y) != expected) {
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex
                                             << screen.At(x, y) << ", not " << expected;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

std::vector<DWORD> CounterOnScreen(const TLifeWindow& window) {
  return Grab(window.HWindow).Area(window.GenerationRect);
}

void Command(HWND window, UINT id) {
  SendMessage(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

std::vector<MSG> TakePosted(HWND window) {
  std::vector<MSG> posted;
  MSG msg;
  while (PeekMessage(&msg, window, 0, 0, PM_REMOVE)) {
    posted.push_back(msg);
  }
  return posted;
}

std::vector<TRect> UpdateArea(HWND window) {
  std::vector<TRect> area;
  for (const RECT& r : GetUpdateRects(window)) {
    area.emplace_back(r);
  }
  return area;
}

TBlitRecord StripBlit(const TLifeGame& game, const TRect& strip) {
  // Column 0 of a row lies 32 bits into it. For left 13 the byte is (13 + 32) / 8 = 5, which
  // starts at column 8, and the source offset 13 % 8 = 5 leads on to column 13.
  const std::uint8_t* bits = game.Cells + strip.top * game.Stride + (strip.left + 32) / 8;
  return TBlitRecord{strip.left, strip.top, strip.Width(), strip.Height(), strip.left % 8, 0, bits};
}

int DrawAfter(unsigned seed, int n) {
  SRand(seed);
  for (int i = 0; i < n; ++i) {
    Rand();
  }
  return Rand();
}

TWalk SprayWalk(unsigned seed, TPoint point) {
  SRand(seed);
  TWalk walk;
  const auto draw = [&walk] {
    ++walk.Draws;
    return Rand();
  };
  for (;;) {
    walk.Points.push_back(point);
    point.x += draw() % 7 - 3;
    point.y += draw() % 7 - 3;
    // The draw stands first in the condition, so it is taken even when the point has gone
    // negative. Each recorded point thus costs three draws, and the point that ends the walk is
    // not recorded.
    if ((draw() & 0x3F) == 0 || point.x < 0 || point.y < 0) {
      return walk;
    }
  }
}

TModalRecorder::TModalRecorder() {
  // The hook holds this object's address, so the destructor must remove it. Ending the dialog from
  // the hook keeps a test from waiting for a person.
  SetModalHook([this](const TModalInfo& info) {
    Shown.push_back(info);
    EndDialog(info.Window, IDOK);
  });
}

TModalRecorder::~TModalRecorder() {
  SetModalHook(nullptr);
}

}  // namespace lifewindowtest
