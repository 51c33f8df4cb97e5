// Drawing: monochrome bitmaps copied to a window, the clipping of a paint to its update area,
// failed GDI creations, and text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/testing/testing.h"
#include "platform/winapi.h"
#include "platform/window.h"
#include "platform/xgdi.h"

namespace {

// The width is a multiple of 8, as TMono's scan lines need, and both sizes are multiples of 16, so
// the random test's coordinates can land on the edges.
constexpr int ClientWidth = 64;
constexpr int ClientHeight = 48;
constexpr DWORD White = 0xFFFFFF;
constexpr DWORD Black = 0x000000;
constexpr UINT WM_DRAW = WM_USER + 1;
constexpr UINT WM_NOTE = WM_USER + 2;

// A top-level window of 64 x 48 client pixels whose Paint runs the test's drawing. A posted
// WM_DRAW runs it too, on a context for the whole window.
class TDrawWindow : public TWindow {
 public:
  TDrawWindow() {
    Attr = TWindowAttr{WS_POPUP | WS_VISIBLE, 0, 0, ClientWidth, ClientHeight};
    Create();
  }

  void Paint(TDC& dc, bool, TRect& rect) override {
    Rect = rect;
    if (Draw)
      Draw(dc);
    // Reached only when the drawing returns; one that throws is not counted.
    ++Paints;
  }
  LRESULT DefaultProcessing(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_DRAW && Draw) {
      TWindowDC dc(HWindow);
      Draw(dc);
    }
    if (msg == WM_NOTE)
      ++Notes;
    return TWindow::DefaultProcessing(msg, wParam, lParam);
  }

  // Paints the rectangle (the whole client area when null) with the given drawing.
  void PaintWith(std::function<void(TDC&)> draw, const RECT* rect = nullptr) {
    // The drawing must be in place before UpdateWindow, which paints before it returns. It is
    // cleared afterwards because it may refer to locals of the test, which a later paint must not
    // touch. Passing FALSE for the erase keeps earlier pixels wherever the drawing leaves them
    // alone.
    Draw = std::move(draw);
    InvalidateRect(HWindow, rect, FALSE);
    UpdateWindow(HWindow);
    Draw = nullptr;
  }

  std::vector<DWORD> Pixels() const {
    int width = 0, height = 0;
    std::vector<DWORD> pixels = GrabClientPixels(HWindow, &width, &height);
    // Callers index the pixels with ClientWidth as the row length, so a window of another size
    // would make them compare the wrong points.
    EXPECT_EQ(width, ClientWidth);
    EXPECT_EQ(height, ClientHeight);
    return pixels;
  }

  std::function<void(TDC&)> Draw;
  TRect Rect;
  int Paints = 0;
  int Notes = 0;
};

// Monochrome scan lines of width / 8 bytes, the most significant bit leftmost.
struct TMono {
  int Width, Height;
  std::vector<BYTE> Bits;

  // For x = 13 in a bitmap 32 wide, the byte is 1 within the row and the mask is 0x80 >> 5 = 0x04.
  // Width must be a multiple of 8, or the row length would be cut short.
  bool Bit(int x, int y) const { return Bits[y * (Width / 8) + x / 8] & (0x80 >> (x % 8)); }
};

TMono Filled(int width, int height, BYTE value) {
  return TMono{width, height, std::vector<BYTE>(width / 8 * height, value)};
}

void Blit(TDC& dc, const TBitmap& bitmap, int dstX, int dstY, int width, int height, int srcX,
          int srcY) {
  TMemoryDC memory(dc);
  memory.SelectObject(bitmap);
  dc.BitBlt(dstX, dstY, width, height, memory, srcX, srcY, SRCCOPY);
  // The bitmap is taken out of the memory context before that context goes away, so the caller may
  // then destroy or reuse it.
  memory.RestoreBitmap();
}

void BlitWhole(TDC& dc, const TMono& mono, int dstX = 0, int dstY = 0) {
  TBitmap bitmap(mono.Width, mono.Height, 1, 1, mono.Bits.data());
  Blit(dc, bitmap, dstX, dstY, mono.Width, mono.Height, 0, 0);
}

void FillBlack(TDC& dc) {
  // Zero bits take the text colour, which is black by default, so a bitmap of zeros makes a black
  // fill.
  BlitWhole(dc, Filled(ClientWidth, ClientHeight, 0x00));
}

// Checks every client pixel against the expected colour at that point.
void ExpectPixels(const std::vector<DWORD>& pixels,
                  const std::function<DWORD(int, int)>& expected) {
  // The assertion leaves this function at the first wrong pixel, so a bad picture gives one
  // failure and not up to 3072. The calling test goes on.
  for (int y = 0; y < ClientHeight; ++y)
    for (int x = 0; x < ClientWidth; ++x)
      ASSERT_EQ(pixels[y * ClientWidth + x], expected(x, y)) << "at " << x << ", " << y;
}

class Gdi : public testing::Test {
 protected:
  // Both settings outlast a single test, and this runs even when an assertion has ended the test
  // early. Without it, later tests could meet failing creations or log into a vector that no
  // longer exists.
  void TearDown() override {
    FailGdiCreationAfter(-1);
    RecordBlits(nullptr);
  }

  TDrawWindow Window;
};

struct TBlitCase {
  int SrcX, SrcY, Width, Height;
};

TEST_F(Gdi, BlitDrawsOneBitsInTheBackgroundColourAndZeroBitsInTheTextColour) {
  const TMono source{
      32, 3, {0xA5, 0x0F, 0xF0, 0x3C, 0x5A, 0xC3, 0x81, 0x7E, 0xFF, 0x00, 0x69, 0x96}};
  // The cases start on and off byte boundaries. A start of 13 with width 19 ends exactly at the
  // last column, 32; start 5 with width 5 crosses from one byte into the next; start 1 with width
  // 6 stays inside one byte.
  const TBlitCase cases[] = {
      {0, 0, 32, 3}, {3, 0, 16, 3}, {8, 1, 16, 2}, {13, 0, 19, 3}, {5, 2, 5, 1}, {1, 0, 6, 3},
  };
  constexpr int dstX = 4, dstY = 5;
  for (const TBlitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "source x " << c.SrcX << ", width " << c.Width);
    Window.PaintWith([&](TDC& dc) {
      FillBlack(dc);
      TBitmap bitmap(source.Width, source.Height, 1, 1, source.Bits.data());
      Blit(dc, bitmap, dstX, dstY, c.Width, c.Height, c.SrcX, c.SrcY);
    });
    ExpectPixels(Window.Pixels(), [&](int x, int y) {
      TRect blit(dstX, dstY, dstX + c.Width, dstY + c.Height);
      if (!blit.Contains(TPoint(x, y)))
        return Black;
      // Maps a client point back to the source: with SrcX 13 and dstX 4, client x 10 shows source
      // column 13 + 10 - 4 = 19.
      return source.Bit(c.SrcX + x - dstX, c.SrcY + y - dstY) ? White : Black;
    });
  }
}

// Paints of random parts of the window, a third of them erasing first, each blitting random bits
// at a random place, and nothing read in between: every pixel shows the last bit that
// landed on it inside its paint's update area, or the background where an erase came after it.
// The pixels are read after every second paint.
TEST_F(Gdi, EveryPixelShowsTheLastBitBlittedOntoItInsideAnUpdateArea) {
  // An erasing paint with no drawing set shows the bare background, which is then read from one
  // pixel.
  InvalidateRect(Window.HWindow, nullptr, TRUE);
  UpdateWindow(Window.HWindow);
  const DWORD background = Window.Pixels()[0];
  // The fixed seed makes each run repeat the same paints, so a failure can be reproduced from its
  // paint number.
  std::mt19937 random(7);
  auto below = [&](int n) { return static_cast<int>(random() % n); };
  // A quarter of the places and sizes are 0, another quarter multiples of 16, so that edges meet.
  auto coordinate = [&](int n) {
    // The result lies from 0 to n inclusive. For n = 63 the second kind gives 0, 16, 32 or 48. n
    // may be 0, since below is then still called with 1 or more.
    const int kind = below(4);
    return kind == 0 ? 0 : kind == 1 ? 16 * below(n / 16 + 1) : below(n + 1);
  };
  std::vector<DWORD> expected(ClientWidth * ClientHeight, background);
  for (int paint = 0; paint < 400; ++paint) {
    TMono source = Filled(ClientWidth, ClientHeight, 0);
    for (BYTE& b : source.Bits)
      b = static_cast<BYTE>(random());
    const int left = coordinate(ClientWidth - 1), top = coordinate(ClientHeight - 1);
    // The rectangle is never empty and never leaves the window: with left 48, coordinate(15) gives
    // 0 to 15, so right lies from 49 to 64.
    const TRect update(left, top, ClientWidth - coordinate(ClientWidth - left - 1),
                       ClientHeight - coordinate(ClientHeight - top - 1));
    const bool erase = below(3) == 0;
    const int x = coordinate(ClientWidth - 1), y = coordinate(ClientHeight - 1);
    // Half of the blits have source and destination columns equal, so copies without a horizontal
    // shift are tested as often as arbitrary offsets.
    const int srcX = below(2) ? x : below(ClientWidth), srcY = below(ClientHeight);
    // The larger of the two starts limits the width, so neither the source nor the destination
    // runs past its edge. With x 10 and srcX 40 the width lies from 1 to 24.
    const int width =
        ClientWidth - std::max(x, srcX) - coordinate(ClientWidth - std::max(x, srcX) - 1);
    const int height =
        ClientHeight - std::max(y, srcY) - coordinate(ClientHeight - std::max(y, srcY) - 1);
    Window.Draw = [&](TDC& dc) {
      TBitmap bitmap(source.Width, source.Height, 1, 1, source.Bits.data());
      Blit(dc, bitmap, x, y, width, height, srcX, srcY);
    };
    InvalidateRect(Window.HWindow, &update, erase);
    UpdateWindow(Window.HWindow);
    // The model follows the order of a paint: inside the update area a blitted bit wins over the
    // erase, the erase covers the rest, and without an erase the old value stays.
    for (int py = update.top; py < update.bottom; ++py)
      for (int px = update.left; px < update.right; ++px)
        if (TRect(x, y, x + width, y + height).Contains(TPoint(px, py)))
          expected[py * ClientWidth + px] =
              source.Bit(srcX + px - x, srcY + py - y) ? White : Black;
        else if (erase)
          expected[py * ClientWidth + px] = background;
    if (paint % 2 == 1) {
      SCOPED_TRACE(testing::Message() << "after paint " << paint);
      ExpectPixels(Window.Pixels(), [&](int x, int y) { return expected[y * ClientWidth + x]; });
    }
  }
}

TEST_F(Gdi, PaintDrawsOnlyInsideTheUpdateArea) {
  Window.PaintWith(FillBlack);
  RECT first{10, 10, 20, 20};
  RECT second{30, 2, 34, 40};
  InvalidateRect(Window.HWindow, &first, FALSE);
  InvalidateRect(Window.HWindow, &second, FALSE);
  Window.Draw = [](TDC& dc) { BlitWhole(dc, Filled(ClientWidth, ClientHeight, 0xFF)); };
  UpdateWindow(Window.HWindow);
  // Paint is given the bounding box of both rectangles, while the drawing is clipped to the
  // rectangles themselves. The pixels between them, such as 25, 15, must therefore stay black.
  EXPECT_EQ(Window.Rect, TRect(10, 2, 34, 40));
  ExpectPixels(Window.Pixels(), [&](int x, int y) {
    TPoint p(x, y);
    return TRect(first).Contains(p) || TRect(second).Contains(p) ? White : Black;
  });
}

TEST_F(Gdi, BitmapKeepsACopyOfTheBitsItWasMadeFrom) {
  TMono mono = Filled(ClientWidth, ClientHeight, 0xFF);
  Window.PaintWith([&](TDC& dc) {
    FillBlack(dc);
    TBitmap bitmap(mono.Width, mono.Height, 1, 1, mono.Bits.data());
    // Clearing the source after the bitmap is made would turn the blit black if the bitmap still
    // read from it.
    std::fill(mono.Bits.begin(), mono.Bits.end(), 0x00);
    Blit(dc, bitmap, 0, 0, mono.Width, mono.Height, 0, 0);
  });
  ExpectPixels(Window.Pixels(), [](int, int) { return White; });
}

TEST_F(Gdi, BitmapScanLinesAreWidthOverEightBytes) {
  // Exactly height scan lines of 3 bytes, so that reading past them is caught.
  constexpr int width = 24, height = 3;
  // Three lines of 3 bytes make 9. A reader that padded each line to 4 bytes would look for the
  // second line at offset 4 instead of 3.
  auto bits = std::make_unique<BYTE[]>(width / 8 * height);
  const BYTE lines[] = {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xF0, 0x0F, 0xAA};
  std::memcpy(bits.get(), lines, sizeof lines);
  TMono expected{width, height, std::vector<BYTE>(std::begin(lines), std::end(lines))};
  Window.PaintWith([&](TDC& dc) {
    FillBlack(dc);
    TBitmap bitmap(width, height, 1, 1, bits.get());
    Blit(dc, bitmap, 0, 0, width, height, 0, 0);
  });
  ExpectPixels(Window.Pixels(), [&](int x, int y) {
    return x < width && y < height && expected.Bit(x, y) ? White : Black;
  });
}

TEST_F(Gdi, WindowContextDrawsOnTheWholeWindowOutsideAnyPaint) {
  Window.PaintWith(FillBlack);
  // The window has no border or caption, so window and client coordinates agree and the blit lands
  // at client 40, 30. Nothing has been invalidated, so no update area clips it.
  Window.Draw = [](TDC& dc) { BlitWhole(dc, Filled(8, 2, 0xFF), 40, 30); };
  SendMessage(Window.HWindow, WM_DRAW, 0, 0);
  ExpectPixels(Window.Pixels(), [](int x, int y) {
    return TRect(40, 30, 48, 32).Contains(TPoint(x, y)) ? White : Black;
  });
}

bool SameBlit(const TBlitRecord& a, const TBlitRecord& b) {
  return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height &&
         a.SrcX == b.SrcX && a.SrcY == b.SrcY && a.Bits == b.Bits;
}

TEST_F(Gdi, RecordBlitsLogsEveryBlitInOrderWhileSet) {
  TMono first = Filled(32, 4, 0x0F);
  TMono second = Filled(16, 2, 0xF0);
  std::vector<TBlitRecord> log;
  RecordBlits(&log);
  Window.PaintWith([&](TDC& dc) {
    TBitmap a(first.Width, first.Height, 1, 1, first.Bits.data());
    TBitmap b(second.Width, second.Height, 1, 1, second.Bits.data());
    Blit(dc, a, 1, 2, 30, 4, 2, 0);
    Blit(dc, b, 40, 9, 5, 1, 3, 1);
    Blit(dc, a, 0, 20, 8, 2, 0, 2);
  });
  RecordBlits(nullptr);
  // This blit comes after recording has stopped, so the size check below also shows that it was
  // not logged.
  Window.PaintWith([&](TDC& dc) { BlitWhole(dc, first); });
  // Bits is the address the bitmap was made from, not that of the bitmap's own copy, so the first
  // and third records share one address.
  const TBlitRecord expected[] = {
      {1, 2, 30, 4, 2, 0, first.Bits.data()},
      {40, 9, 5, 1, 3, 1, second.Bits.data()},
      {0, 20, 8, 2, 0, 2, first.Bits.data()},
  };
  ASSERT_EQ(log.size(), std::size(expected));
  for (size_t i = 0; i < log.size(); ++i)
    EXPECT_TRUE(SameBlit(log[i], expected[i])) << "blit " << i;
}

// Which of a sequence of bitmap (B) and memory-context (M) creations fail, for a count given to
// FailGdiCreationAfter: 'x' for a creation that raised TXGdi.
std::string CreationOutcomes(int successes, const char* sequence) {
  BYTE bits[4] = {};
  // Made before the countdown is set, so the countdown meets only the creations in the sequence.
  TWindowDC screen(nullptr);
  FailGdiCreationAfter(successes);
  std::string outcomes;
  for (const char* s = sequence; *s; ++s) {
    try {
      // Each object is destroyed as soon as its statement ends, so what counts is the number of
      // creations and not how many objects exist at once. The letter is added only when the
      // constructor returned.
      if (*s == 'B')
        TBitmap bitmap(16, 2, 1, 1, bits);
      else
        TMemoryDC memory(screen);
      outcomes += *s;
    } catch (const TXGdi&) {
      outcomes += 'x';
    }
  }
  FailGdiCreationAfter(-1);
  return outcomes;
}

TEST_F(Gdi, CreationsFailWithTXGdiOnceTheGivenNumberHaveSucceeded) {
  EXPECT_EQ(CreationOutcomes(-1, "BMBM"), "BMBM");
  EXPECT_EQ(CreationOutcomes(0, "BMBM"), "xxxx");
  EXPECT_EQ(CreationOutcomes(1, "BMBM"), "Bxxx");
  // Bitmaps and contexts share one count: B, M and B use up the three successes, then both M and B
  // fail.
  EXPECT_EQ(CreationOutcomes(3, "BMBMB"), "BMBxx");
  EXPECT_EQ(CreationOutcomes(-1, "MB"), "MB");
}

TEST_F(Gdi, FailedCreationInPaintEndsOnlyThatPaint) {
  Window.PaintWith(FillBlack);
  // The first strip's bitmap and context succeed, the second strip's bitmap fails.
  FailGdiCreationAfter(2);
  // Each BlitWhole makes a bitmap and then a memory context, so the first strip uses up both
  // successes. The two flags show that the exception left the drawing inside the second strip and
  // not before it.
  bool reachedSecondStrip = false;
  bool passedSecondStrip = false;
  Window.PaintWith([&](TDC& dc) {
    BlitWhole(dc, Filled(8, 4, 0xFF), 0, 0);
    reachedSecondStrip = true;
    BlitWhole(dc, Filled(8, 4, 0xFF), 16, 0);
    passedSecondStrip = true;
  });
  EXPECT_TRUE(reachedSecondStrip);
  EXPECT_FALSE(passedSecondStrip);
  // The update area is empty although the drawing threw. If it remained, the window would be asked
  // to paint again and again.
  EXPECT_FALSE(GetUpdateRect(Window.HWindow, nullptr, FALSE));
  ExpectPixels(Window.Pixels(), [](int x, int y) {
    return TRect(0, 0, 8, 4).Contains(TPoint(x, y)) ? White : Black;
  });

  FailGdiCreationAfter(-1);
  // With creations working again, the same window paints the strip that failed before.
  Window.PaintWith([](TDC& dc) { BlitWhole(dc, Filled(8, 4, 0xFF), 16, 0); });
  EXPECT_EQ(Window.Pixels()[16], White);
}

TEST_F(Gdi, FailedCreationInAPostedMessageLetsTheLoopGoOn) {
  TApplication app;
  FailGdiCreationAfter(0);
  // The drawing stays set, as both the sent and the posted WM_DRAW need it. The sent one runs and
  // fails at once, before the queue is pumped. The posted one fails in the pump, and the note
  // behind it must still arrive.
  Window.Draw = FillBlack;
  PostMessage(Window.HWindow, WM_DRAW, 0, 0);
  PostMessage(Window.HWindow, WM_NOTE, 0, 0);
  SendMessage(Window.HWindow, WM_DRAW, 0, 0);
  app.PumpWaitingMessages();
  EXPECT_EQ(Window.Notes, 1);
}

struct TInk {
  TRect Bounds;  // of the pixels that are not black
  int Dark = 0;  // pixels inside the bounds darker than mid grey
};

TInk InkOn(const std::vector<DWORD>& pixels) {
  // The bounds start inside out, so the first pixel that is not black sets all four sides: one at
  // 7, 11 gives (7, 11, 8, 12). With no such pixel they stay inverted and the second loop does not
  // run.
  TInk ink{TRect(ClientWidth, ClientHeight, 0, 0)};
  for (int y = 0; y < ClientHeight; ++y)
    for (int x = 0; x < ClientWidth; ++x) {
      if (pixels[y * ClientWidth + x] == Black)
        continue;
      ink.Bounds =
          TRect(std::min<int>(ink.Bounds.left, x), std::min<int>(ink.Bounds.top, y),
                std::max<int>(ink.Bounds.right, x + 1), std::max<int>(ink.Bounds.bottom, y + 1));
    }
  for (int y = ink.Bounds.top; y < ink.Bounds.bottom; ++y)
    for (int x = ink.Bounds.left; x < ink.Bounds.right; ++x)
      if ((pixels[y * ClientWidth + x] & 0xFF) < 0x80)
        ++ink.Dark;
  return ink;
}

TEST_F(Gdi, TextOutDrawsBlackTextOnOpaqueWhiteFillingItsExtentFromTheTopLeft) {
  constexpr int x = 7, y = 11;
  TSize extent;
  Window.PaintWith([&](TDC& dc) {
    // On black, the opaque white behind the letters shows up as ink, so the ink bounds measure the
    // whole text box and not just the glyphs.
    FillBlack(dc);
    extent = dc.GetTextExtent("Hil", 3);
    dc.TextOut(x, y, "Hil");
  });
  // Text reaching the window's edge would be clipped and the bounds would no longer show the true
  // extent.
  ASSERT_LT(x + extent.cx, ClientWidth);
  ASSERT_LT(y + extent.cy, ClientHeight);
  std::vector<DWORD> pixels = Window.Pixels();
  TInk ink = InkOn(pixels);
  EXPECT_EQ(ink.Bounds, TRect(x, y, x + extent.cx, y + extent.cy));
  EXPECT_EQ(pixels[y * ClientWidth + x], White);
  EXPECT_GT(ink.Dark, 0);
}

TEST_F(Gdi, TextOutWithALengthDrawsOnlyThatMany) {
  TSize whole, part;
  Window.PaintWith([&](TDC& dc) {
    FillBlack(dc);
    whole = dc.GetTextExtent("Hil", 3);
    part = dc.GetTextExtent("H", 1);
    dc.TextOut(0, 0, "Hil", 1);
  });
  // If one letter were as wide as the whole text, the check below could not tell whether the
  // length was obeyed.
  ASSERT_LT(part.cx, whole.cx);
  EXPECT_EQ(InkOn(Window.Pixels()).Bounds, TRect(0, 0, part.cx, part.cy));
}

TEST_F(Gdi, TextExtentIsPositiveGrowsWithTheTextAndIsTheSameOnEveryContext) {
  const char* texts[] = {"G", "Ge", "Generation:", "Generation:          0"};
  TWindowDC screen(nullptr);
  TWindowDC window(Window.HWindow);
  TSize previous;
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    int length = int(std::strlen(text));
    TSize extent = screen.GetTextExtent(text, length);
    EXPECT_GT(extent.cx, previous.cx);
    EXPECT_GT(extent.cy, 0);
    // The size starts at zero, so the first text has no height to match, and its width check
    // against zero shows that it is positive. Later texts must be wider but equally high.
    if (previous.cy) {
      EXPECT_EQ(extent.cy, previous.cy);
    }
    TSize onWindow = window.GetTextExtent(text, length);
    EXPECT_EQ(onWindow.cx, extent.cx);
    EXPECT_EQ(onWindow.cy, extent.cy);
    previous = extent;
  }
}

}  // namespace
