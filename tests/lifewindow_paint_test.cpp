// Painting of the field window: the strips cut at 64 KiB segments, the pixels a person sees, the
// counter line, and a paint that fails half-way.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/dc.h"
#include "tests/lifegame_testing.h"
#include "tests/lifewindow_testing.h"
#include "tests/placedplaneallocator.h"
#include "window/lifewindow.h"

namespace {

using lifewindowtest::CounterOnScreen;
using lifewindowtest::Grab;
using lifewindowtest::kBlack;
using lifewindowtest::kWhite;
using lifewindowtest::ShowsField;
using lifewindowtest::StripBlit;
using lifewindowtest::TBlitRecorder;
using lifewindowtest::TextImage;
using lifewindowtest::TPlacedPlaneAllocator;
using lifewindowtest::TScreen;
using lifewindowtest::TTestLifeWindow;

using lifewindowtest::kSegmentSize;
// Rows lie 68 bytes apart: 480 cells at eight to a byte fill 60 bytes, with four more bytes on
// either side. Cell 0 of row 240 is therefore in byte kRow240 + 4 and cell 479 in byte kRow240 +
// 63. The boundaries and columns in the cases below rest on this layout.
constexpr std::size_t kRow240 = 240 * 68;  // the first byte of row 240 of the default field

// Live cells all over the field, with every column and row of the field in use somewhere.
void SetPattern(TLifeGame& game) {
  for (int y = 0; y < game.Height; ++y) {
    for (int x = 0; x < game.Width; ++x) {
      // The sum makes a slanted pattern: (4, 6) is live because 12 + 30 = 42 is a multiple of 7,
      // and (1, 1) is dead because 8 is not. The other terms fill the left and right columns and
      // the bottom row, so a strip that stops one pixel short there loses live cells.
      if ((3 * x + 5 * y) % 7 == 0 || x == 0 || x == game.Width - 1 || y == game.Height - 1) {
        game.SetCell(x, y);
      }
    }
  }
}

// Turns the expected strips into the records a paint should leave, in the same order. The tests
// compare whole vectors, so a missing, extra or swapped strip fails as surely as a wrong one.
std::vector<TBlitRecord> BlitsOf(const TLifeGame& game, const std::vector<TRect>& strips) {
  std::vector<TBlitRecord> blits;
  for (const TRect& strip : strips) {
    blits.push_back(StripBlit(game, strip));
  }
  return blits;
}

// Right and bottom are exclusive, so column 480 and row 320 are the first outside the field.
const TRect kField(0, 0, 480, 320);
const TRect kClient(0, 0, lifewindowtest::kClientWidth, lifewindowtest::kClientHeight);

struct StripCase {
  const char* Name;
  // From byte 4 of a row on, byte b starts at column (b - 4) * 8, so byte 48 cuts at column 352.
  // With 0 the plane itself starts on a boundary, and its 68 * 320 = 21760 bytes end long before
  // the next.
  std::size_t Boundary;  // bytes from the start of the plane to a 64 KiB boundary
  TRect Paint;
  // The row that holds the boundary is a strip of its own between the rows above and below it, and
  // is cut in two where the boundary falls between painted cells.
  std::vector<TRect> Strips;  // in the order drawn
};

// GoogleTest prints a failing parameter through this overload. It finds it by argument-dependent
// lookup, so the function must stay in the namespace of the struct.
void PrintTo(const StripCase& c, std::ostream* out) {
  *out << c.Name;
}

class LifeWindowStrips : public ::testing::TestWithParam<StripCase> {};

TEST_P(LifeWindowStrips, CutThePaintAtTheSegmentBoundaryInOrder) {
  const StripCase& c = GetParam();
  // Must exist before the window, because the window's constructor already allocates the field.
  TPlacedPlaneAllocator allocator(c.Boundary);
  TTestLifeWindow window;
  // Makes sure that the plane lies where the case wants it; otherwise the expected cuts would mean
  // nothing.
  ASSERT_EQ(reinterpret_cast<std::uintptr_t>(window.Game.Cells + c.Boundary) % kSegmentSize, 0u);
  SetPattern(window.Game);
  window.Show();
  // Starts after Show, so that the records hold just the paint asked for below and not the
  // window's first one.
  TBlitRecorder recorder;

  // FALSE asks for no erase. UpdateWindow paints before it returns, so the records are complete
  // when they are compared.
  InvalidateRect(window.HWindow, &c.Paint, FALSE);
  UpdateWindow(window.HWindow);

  EXPECT_EQ(recorder.Blits, BlitsOf(window.Game, c.Strips));
  EXPECT_TRUE(ShowsField(Grab(window.HWindow), window.Game, kField));
}

// In the first case row 240 is cut at (48 - 4) * 8 = 352. Bytes 0 to 4 of the row lie at or before
// the byte of cell 0, and byte 64 follows that of cell 479, so one side of the cut would be empty
// and the row stays whole. When the paint ends at column 347, its last cell, 346, is in byte 47,
// right before the boundary; that piece is drawn to the end of the byte, column 352, while the
// strips above and below it stop at 347.
INSTANTIATE_TEST_SUITE_P(
    DefaultField, LifeWindowStrips,
    ::testing::Values(
        StripCase{"BoundaryAtByte48OfRow240",
                  kRow240 + 48,
                  kClient,
                  {{0, 0, 480, 240}, {0, 240, 352, 241}, {352, 240, 480, 241}, {0, 241, 480, 320}}},
        StripCase{"BoundaryJustPastTheByteOfCell479SplitsOffAnEmptyPiece",
                  kRow240 + 64,
                  kClient,
                  {{0, 0, 480, 240}, {0, 240, 480, 241}, {0, 241, 480, 320}}},
        StripCase{"BoundaryAtTheStartOfRow240",
                  kRow240,
                  kClient,
                  {{0, 0, 480, 240}, {0, 240, 480, 241}, {0, 241, 480, 320}}},
        StripCase{"BoundaryAtByte1OfRow240",
                  kRow240 + 1,
                  kClient,
                  {{0, 0, 480, 240}, {0, 240, 480, 241}, {0, 241, 480, 320}}},
        StripCase{"BoundaryAtByte2OfRow240",
                  kRow240 + 2,
                  kClient,
                  {{0, 0, 480, 240}, {0, 240, 480, 241}, {0, 241, 480, 320}}},
        StripCase{"BoundaryAtByte3OfRow240",
                  kRow240 + 3,
                  kClient,
                  {{0, 0, 480, 240}, {0, 240, 480, 241}, {0, 241, 480, 320}}},
        StripCase{"BoundaryAtByte4OfRow240TheByteOfCell0",
                  kRow240 + 4,
                  kClient,
                  {{0, 0, 480, 240}, {0, 240, 480, 241}, {0, 241, 480, 320}}},
        StripCase{"BoundaryAtByte5OfRow240SplitsAtColumn8",
                  kRow240 + 5,
                  kClient,
                  {{0, 0, 480, 240}, {0, 240, 8, 241}, {8, 240, 480, 241}, {0, 241, 480, 320}}},
        StripCase{"PartOfRow240BeforeTheBoundaryIsNotSplit",
                  kRow240 + 48,
                  {100, 230, 300, 250},
                  {{100, 230, 300, 240}, {100, 240, 300, 241}, {100, 241, 300, 250}}},
        StripCase{"PartOfRow240AcrossTheBoundarySplitsAtItsFirstBytePastIt",
                  kRow240 + 48,
                  {300, 239, 400, 242},
                  {{300, 239, 400, 240},
                   {300, 240, 352, 241},
                   {352, 240, 400, 241},
                   {300, 241, 400, 242}}},
        StripCase{"PieceBeforeABoundaryJustPastItsLastByteReachesTheNextWholeByte",
                  kRow240 + 48,
                  {300, 239, 347, 242},
                  {{300, 239, 347, 240}, {300, 240, 352, 241}, {300, 241, 347, 242}}},
        StripCase{"StripEndingExactlyAtTheBoundaryIsOneStrip",
                  kRow240,
                  {0, 200, 480, 240},
                  {{0, 200, 480, 240}}},
        StripCase{"PlaneWhollyInsideOneSegment", 0, kClient, {{0, 0, 480, 320}}}),
    [](const auto& info) { return std::string(info.param.Name); });

// A 4096 x 400 plane spans four segments. With one boundary at its start the others lie 16, 32
// and 48 bytes into rows 126, 252 and 378, and each of those rows splits the strips once more.
TEST(LifeWindowTallFieldStrips, CutThePaintAtEveryBoundaryInOrder) {
  TPlacedPlaneAllocator allocator(0, 6);
  TTestLifeWindow window;
  // The constructor has used the first placement for the default field. The plane that Resize
  // allocates needs its own, set before the call.
  allocator.PlaceNext(0);
  window.Game.Resize(4096, 400);
  // Resize leaves the counter's place to the caller. Left at row 325 it would lie over the 400
  // rows of the new field.
  window.LayoutGenerationRect();
  SetPattern(window.Game);
  window.Show();
  TBlitRecorder recorder;

  InvalidateRect(window.HWindow, nullptr, FALSE);
  UpdateWindow(window.HWindow);

  const TRect shown(0, 0, lifewindowtest::kClientWidth, 400);
  // A row takes 4096 / 8 + 8 = 520 bytes. Row 126 starts at byte 65520, so the boundary at 65536
  // is 16 bytes into it and cuts at column (16 - 4) * 8 = 96. The next two cut at (32 - 4) * 8 =
  // 224 and (48 - 4) * 8 = 352. The strips end at column 640 because the client area is no wider.
  EXPECT_EQ(recorder.Blits, BlitsOf(window.Game, {{0, 0, 640, 126},
                                                  {0, 126, 96, 127},
                                                  {96, 126, 640, 127},
                                                  {0, 127, 640, 252},
                                                  {0, 252, 224, 253},
                                                  {224, 252, 640, 253},
                                                  {0, 253, 640, 378},
                                                  {0, 378, 352, 379},
                                                  {352, 378, 640, 379},
                                                  {0, 379, 640, 400}}));
  EXPECT_TRUE(ShowsField(Grab(window.HWindow), window.Game, shown));
}

// A new field window on the screen, all cells dead and painted.
class LifeWindowPaint : public ::testing::Test {
 protected:
  void SetUp() override { Window.Show(); }

  HWND Handle() const { return Window.HWindow; }
  TRect Counter() const { return Window.GenerationRect; }

  TTestLifeWindow Window;
};

TEST_F(LifeWindowPaint, AKnownPatternShowsWhiteOnBlackOnePixelPerCellFromTheTopLeft) {
  SetPattern(Window.Game);
  // The pattern has already set the four corners. It leaves (31, 7) and (32, 7) dead, and these
  // two lie on either side of the edge between two 32-cell words, where a swapped byte or word
  // order would show.
  lifetest::SetCells(Window.Game, {{0, 0}, {479, 0}, {0, 319}, {479, 319}, {31, 7}, {32, 7}});

  InvalidateRect(Handle(), nullptr, FALSE);
  UpdateWindow(Handle());

  const TScreen screen = Grab(Handle());
  EXPECT_TRUE(ShowsField(screen, Window.Game, kField));
  EXPECT_EQ(screen.At(0, 0), kWhite);
  EXPECT_EQ(screen.At(479, 319), kWhite);
  EXPECT_EQ(screen.At(1, 1), kBlack);
}

TEST_F(LifeWindowPaint, EverythingOutsideTheFieldAndTheCounterShowsTheWindowColour) {
  const DWORD background = lifewindowtest::WindowBackground();
  const TScreen screen = Grab(Handle());
  for (int y = 0; y < screen.Height; ++y) {
    for (int x = 0; x < screen.Width; ++x) {
      // The counter is left out because it has a white background of its own, whatever the window
      // colour is.
      if (kField.Contains(TPoint(x, y)) || Counter().Contains(TPoint(x, y))) {
        continue;
      }
      ASSERT_EQ(screen.At(x, y), background) << "at (" << x << ", " << y << ")";
    }
  }
}

TEST_F(LifeWindowPaint, PauseErasesWhatWasDrawnAroundTheField) {
  const DWORD background = lifewindowtest::WindowBackground();
  {
    // The text starts 20 columns right of the field, where no strip is drawn, so nothing but an
    // erase can remove it.
    TWindowDC dc(Handle());
    dc.TextOut(500, 100, "stray text");
  }
  // The text must have reached the screen first, or the last check would hold even if Pause erased
  // nothing.
  ASSERT_NE(Grab(Handle()).Area({500, 100, 600, 120}), std::vector<DWORD>(100 * 20, background));

  lifewindowtest::Command(Handle(), CM_PAUSE);
  UpdateWindow(Handle());

  EXPECT_EQ(Grab(Handle()).Area({500, 100, 600, 120}), std::vector<DWORD>(100 * 20, background));
}

struct AreaCase {
  const char* Name;
  TRect Paint;
  // Empty when the rectangle misses the field: then not even an empty blit may be recorded.
  std::vector<TRect> Strips;
};

void PrintTo(const AreaCase& c, std::ostream* out) {
  *out << c.Name;
}

class LifeWindowPaintArea : public ::testing::TestWithParam<AreaCase> {};

// The cells are set after the first paint, so the screen shows them only where painted again.
// The plane lies wholly inside one segment, so no boundary splits the strips.
TEST_P(LifeWindowPaintArea, DrawsTheFieldPartOfThePaintRectangleOnly) {
  const AreaCase& c = GetParam();
  TPlacedPlaneAllocator allocator(0);
  TTestLifeWindow window;
  window.Show();
  // Taken while all cells are dead. Setting cells does not touch the screen, so a live cell shows
  // white only if the paint below drew it.
  const TScreen before = Grab(window.HWindow);
  SetPattern(window.Game);
  TBlitRecorder recorder;

  InvalidateRect(window.HWindow, &c.Paint, FALSE);
  UpdateWindow(window.HWindow);

  EXPECT_EQ(recorder.Blits, BlitsOf(window.Game, c.Strips));
  const TScreen after = Grab(window.HWindow);
  for (int y = 0; y < after.Height; ++y) {
    for (int x = 0; x < after.Width; ++x) {
      const bool shown = kField.Contains(TPoint(x, y)) && c.Paint.Contains(TPoint(x, y));
      // Outside the painted part of the field the old pixel must remain, even where the cell is
      // live by now.
      const DWORD expected = !shown                           ? before.At(x, y)
                             : window.Game.GetCell(x, y) != 0 ? kWhite
                                                              : kBlack;
      ASSERT_EQ(after.At(x, y), expected) << "at (" << x << ", " << y << ")";
    }
  }
}

// A rectangle that reaches past the field is cut to it: columns 448 to 512 become 448 to 480. With
// no boundary in the plane the columns are not rounded to bytes, so 3 to 13 stays as it is. A left
// edge at 480 or a top at 320 is already outside.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, LifeWindowPaintArea,
    ::testing::Values(
        AreaCase{"ReachingPastTheRightEdge", {448, 100, 512, 120}, {{448, 100, 480, 120}}},
        AreaCase{"ReachingPastTheBottomEdge", {10, 300, 50, 324}, {{10, 300, 50, 320}}},
        AreaCase{"TheLastCell", {479, 319, 480, 320}, {{479, 319, 480, 320}}},
        AreaCase{"OddColumns", {3, 10, 13, 11}, {{3, 10, 13, 11}}},
        AreaCase{"WhollyRightOfTheField", {480, 10, 600, 50}, {}},
        AreaCase{"WhollyBelowTheField", {0, 320, 100, 324}, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The 22 characters are the 11 of the label, a space, and ten places for the number, here nine
// blanks and the 0.
TEST_F(LifeWindowPaint, TheCounterAtGenerationZeroIsTheNumberRightAlignedInTenPlaces) {
  static_assert(sizeof("Generation:          0") == 23, "22 characters");
  EXPECT_EQ(CounterOnScreen(Window),
            TextImage("Generation:          0", Counter().Width(), Counter().Height()));
}

TEST_F(LifeWindowPaint, TheCounterIsBlackTextOnAnOpaqueWhiteBackground) {
  TWindowDC dc(Handle());
  // The counter starts at x = 0, so the width of the label is also the x where the blanks begin.
  // The 21 characters measured next end just before the digit, which leaves the area between the
  // two free of ink.
  const int numberStart = dc.GetTextExtent("Generation:", 11).cx;
  const int digitStart = dc.GetTextExtent("Generation:          ", 21).cx;
  const TScreen screen = Grab(Handle());

  const std::vector<DWORD> counter = screen.Area(Counter());
  // Some black must be there, or a counter filled with plain white would pass.
  EXPECT_NE(std::find(counter.begin(), counter.end(), kBlack), counter.end());
  const TRect blanks(numberStart, Counter().top, digitStart, Counter().bottom);
  ASSERT_FALSE(blanks.IsEmpty());
  EXPECT_EQ(screen.Area(blanks), std::vector<DWORD>(blanks.Width() * blanks.Height(), kWhite));
}

struct TouchCase {
  const char* Name;
  // A function, because the counter's size comes from measuring text and is not known until a
  // window exists.
  TRect (*Paint)(const TRect& counter);
  bool Draws;
};

void PrintTo(const TouchCase& c, std::ostream* out) {
  *out << c.Name;
}

class LifeWindowCounterTouch : public ::testing::TestWithParam<TouchCase> {};

// Paint is called with a context for the whole window, which draws unclipped: what it leaves
// out is left out by Paint itself.
TEST_P(LifeWindowCounterTouch, DrawsTheCounterOnlyWhenThePaintRectangleSharesAPixelWithIt) {
  static_assert(sizeof("Generation:          7") == 23, "22 characters");
  TTestLifeWindow window;
  window.Show();
  const TRect counter = window.GenerationRect;
  // Set directly, so nothing is repainted and the screen still shows 0. The digit on the screen
  // then tells whether Paint drew the line.
  window.Game.Generation = 7;

  TRect paint = GetParam().Paint(counter);
  {
    TWindowDC dc(window.HWindow);
    window.Paint(dc, false, paint);
  }

  const char* shown = GetParam().Draws ? "Generation:          7" : "Generation:          0";
  EXPECT_EQ(CounterOnScreen(window), TextImage(shown, counter.Width(), counter.Height()));
}

// Edges are exclusive, so a rectangle whose bottom equals the counter's top shares no row with it.
// With the top at 325 the first case covers rows 315 to 324 and the second adds row 325. A single
// shared pixel is enough to have the whole line drawn.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, LifeWindowCounterTouch,
    ::testing::Values(
        TouchCase{"BottomOnItsTop", [](const TRect& c) { return TRect(0, c.top - 10, 100, c.top); },
                  false},
        TouchCase{"BottomOneRowIntoIt",
                  [](const TRect& c) { return TRect(0, c.top - 10, 100, c.top + 1); }, true},
        TouchCase{"TopOnItsBottom",
                  [](const TRect& c) { return TRect(0, c.bottom, 100, c.bottom + 5); }, false},
        TouchCase{"TopOnItsLastRow",
                  [](const TRect& c) { return TRect(0, c.bottom - 1, 100, c.bottom + 5); }, true},
        TouchCase{"LeftOnItsRight",
                  [](const TRect& c) { return TRect(c.right, c.top, c.right + 9, c.bottom); },
                  false},
        TouchCase{"LeftOnItsLastColumn",
                  [](const TRect& c) { return TRect(c.right - 1, c.top, c.right + 9, c.bottom); },
                  true},
        TouchCase{"OnePixelInside",
                  [](const TRect& c) { return TRect(5, c.top + 2, 6, c.top + 3); }, true}),
    [](const auto& info) { return std::string(info.param.Name); });

// The field is painted white behind the window's back; a generation may repaint only the bands
// it changed, and the counter only on a multiple of 16.
TEST_F(LifeWindowPaint, AfterARunningGenerationOnlyTheChangedBandsChangeOnScreen) {
  // Two rows of three, which turn upright in the next generation, and a block of four, which does
  // not change. The block's band must therefore stay unpainted although it holds live cells.
  lifetest::SetCells(Window.Game, {{200, 100},
                                   {201, 100},
                                   {202, 100},
                                   {400, 200},
                                   {401, 200},
                                   {402, 200},
                                   {50, 50},
                                   {51, 50},
                                   {50, 51},
                                   {51, 51}});
  InvalidateRect(Handle(), nullptr, FALSE);
  UpdateWindow(Handle());
  lifewindowtest::Command(Handle(), CM_START);
  {
    // Set bits come out white. The bitmap is Width + 64 = 544 pixels wide, which is 68 bytes a row
    // and so matches the stride used for the buffer size.
    const std::vector<std::uint8_t> ones(static_cast<std::size_t>(Window.Game.Stride) * 320, 0xFF);
    TWindowDC dc(Handle());
    const TBitmap white(Window.Game.Width + 64, 320, 1, 1, ones.data());
    TMemoryDC memory(dc);
    memory.SelectObject(white);
    dc.BitBlt(0, 0, 480, 320, memory, 0, 0, SRCCOPY);
    memory.RestoreBitmap();
  }

  Window.StepAndRefresh();

  // The row at 200 to 202 becomes column 201, rows 99 to 101. That lies in the word of columns 192
  // to 223 and the band of rows 96 to 111. The other turns about (401, 200), in columns 384 to 415
  // and rows 192 to 207.
  const TRect bands[] = {{192, 96, 224, 112}, {384, 192, 416, 208}};
  const TScreen screen = Grab(Handle());
  for (const TRect& band : bands) {
    EXPECT_TRUE(ShowsField(screen, Window.Game, band));
  }
  for (int y = 0; y < 320; ++y) {
    for (int x = 0; x < 480; ++x) {
      if (!bands[0].Contains(TPoint(x, y)) && !bands[1].Contains(TPoint(x, y))) {
        // A band repainted without need would show here as black, since its dead cells would cover
        // the white.
        ASSERT_EQ(screen.At(x, y), kWhite) << "at (" << x << ", " << y << ")";
      }
    }
  }
  EXPECT_EQ(CounterOnScreen(Window),
            TextImage("Generation:          0", Counter().Width(), Counter().Height()));
}

struct FailureCase {
  // Two creations make one strip, so n successes leave n / 2 strips, rounded down: with 3 the
  // second strip has its bitmap but no memory context and is not drawn.
  int Successes;             // bitmaps and memory contexts made before one fails
  std::vector<TRect> Shown;  // the strips drawn before it
};

void PrintTo(const FailureCase& c, std::ostream* out) {
  *out << c.Successes << " successes";
}

class LifeWindowPaintFailure : public ::testing::TestWithParam<FailureCase> {};

// With the boundary 48 bytes into row 240 a full paint is four strips, each a bitmap and then a
// memory context. A failure ends the paint; what was drawn stays, and the next paint draws all.
TEST_P(LifeWindowPaintFailure, EndsThePaintKeepsTheStripsDrawnAndTheProgramGoesOn) {
  TPlacedPlaneAllocator allocator(kRow240 + 48);
  TTestLifeWindow window;
  window.Show();
  const TScreen before = Grab(window.HWindow);
  SetPattern(window.Game);

  FailGdiCreationAfter(GetParam().Successes);
  InvalidateRect(window.HWindow, nullptr, FALSE);
  UpdateWindow(window.HWindow);
  // Lifts the failure, so that it cannot reach the grab or the second paint.
  FailGdiCreationAfter(-1);

  const TScreen after = Grab(window.HWindow);
  for (int y = 0; y < 320; ++y) {
    for (int x = 0; x < 480; ++x) {
      bool shown = false;
      for (const TRect& strip : GetParam().Shown) {
        shown = shown || strip.Contains(TPoint(x, y));
      }
      const DWORD expected = !shown                           ? before.At(x, y)
                             : window.Game.GetCell(x, y) != 0 ? kWhite
                                                              : kBlack;
      ASSERT_EQ(after.At(x, y), expected) << "at (" << x << ", " << y << ")";
    }
  }

  InvalidateRect(window.HWindow, nullptr, FALSE);
  UpdateWindow(window.HWindow);
  EXPECT_TRUE(ShowsField(Grab(window.HWindow), window.Game, kField));
}

// With 6 successes three strips are drawn. The second and third are the two halves of row 240,
// given here as one rectangle because the test just asks which pixels are covered.
INSTANTIATE_TEST_SUITE_P(FailedCreations, LifeWindowPaintFailure,
                         ::testing::Values(FailureCase{0, {}}, FailureCase{1, {}},
                                           FailureCase{2, {{0, 0, 480, 240}}},
                                           FailureCase{3, {{0, 0, 480, 240}}},
                                           FailureCase{4, {{0, 0, 480, 240}, {0, 240, 352, 241}}},
                                           FailureCase{6, {{0, 0, 480, 240}, {0, 240, 480, 241}}}),
                         [](const auto& info) {
                           return std::to_string(info.param.Successes) + "Successes";
                         });

}  // namespace
