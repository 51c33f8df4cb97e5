// Windows' update areas and painting, and the order in which windows are destroyed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/framewindow.h"
#include "platform/testing/testing.h"
#include "platform/winapi.h"
#include "platform/window.h"

namespace {

// The width must stay a multiple of 8, since FillBlack computes the bytes of a one-bit row as
// ClientWidth / 8.
constexpr int ClientWidth = 64;
constexpr int ClientHeight = 48;
constexpr UINT WM_NOTE = WM_USER + 1;
constexpr UINT WM_NOTE_AND_POST = WM_USER + 2;

// A top-level window of 64 x 48 client pixels that records its paints. Its update area starts
// empty, unlike a new window's, so that a test sees only what it invalidates itself.
class TPaintWindow : public TWindow {
 public:
  // Attr must be filled in before Create, which reads it, and ValidateRect must come after, when
  // there is a handle with an update area to empty.
  explicit TPaintWindow(std::string* log = nullptr) : Log(log) {
    Attr = TWindowAttr{WS_POPUP | WS_VISIBLE, 0, 0, ClientWidth, ClientHeight};
    Create();
    ValidateRect(HWindow, nullptr);
  }

  // Keeps the arguments of the latest paint and counts the paints. Draw runs last, after
  // everything is recorded, and may be empty, in which case the paint leaves the pixels as the
  // erasing left them.
  void Paint(TDC& dc, bool erase, TRect& rect) override {
    ++Paints;
    Erase = erase;
    Rect = rect;
    // Asked from inside Paint, to show whether the update area has already been emptied when
    // painting starts. A null box asks only whether anything is invalid.
    StillInvalid = GetUpdateRect(HWindow, nullptr, FALSE);
    if (Log)
      *Log += 'P';
    if (Draw)
      Draw(dc);
  }

  // Logs 'm' for each of the two test messages. WM_NOTE_AND_POST also queues a WM_NOTE, which is
  // not handled here and now but comes back through this method later with its own 'm'.
  LRESULT DefaultProcessing(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_NOTE_AND_POST)
      PostMessage(HWindow, WM_NOTE, 0, 0);
    if ((msg == WM_NOTE || msg == WM_NOTE_AND_POST) && Log)
      *Log += 'm';
    return TWindow::DefaultProcessing(msg, wParam, lParam);
  }

  std::string* Log;
  std::function<void(TDC&)> Draw;
  int Paints = 0;
  bool Erase = false;
  bool StillInvalid = false;
  TRect Rect;
};

// Which client pixels the rectangles cover.
std::vector<bool> Coverage(const std::vector<RECT>& rects) {
  // One flag per pixel, row by row, so two lists compare equal however their rectangles are split,
  // ordered or overlapped. The rectangles must already lie inside the client area: x = 64 would
  // mark the first pixel of the next row, and y = 48 would write past the end.
  std::vector<bool> covered(ClientWidth * ClientHeight);
  for (const RECT& r : rects)
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        covered[y * ClientWidth + x] = true;
  return covered;
}

// Fills the whole context with the text colour, black by default, through an all-zero bitmap.
void FillBlack(TDC& dc) {
  // One bit per pixel: 64 / 8 = 8 bytes a row, times 48 rows, gives 384 bytes. The bitmap is taken
  // out of the memory context again before either is destroyed.
  std::vector<BYTE> zeros(ClientWidth / 8 * ClientHeight);
  TBitmap bitmap(ClientWidth, ClientHeight, 1, 1, zeros.data());
  TMemoryDC memory(dc);
  memory.SelectObject(bitmap);
  dc.BitBlt(0, 0, ClientWidth, ClientHeight, memory, 0, 0, SRCCOPY);
  memory.RestoreBitmap();
}

// Of the four rectangles one fits, two are cut at the edges and one vanishes. The bounding box is
// still the whole client area, since the cut pieces touch (0, 0) and (64, 48), while the covered
// pixels are far fewer; hence the two separate checks.
TEST(UpdateArea, InvalidateRectAddsRectanglesClippedToTheClientArea) {
  TPaintWindow window;
  RECT inside{10, 10, 20, 22};
  RECT overhanging{56, 40, 100, 100};
  RECT outside{70, 0, 90, 10};
  RECT negative{-8, -8, 4, 3};
  for (const RECT* r : {&inside, &overhanging, &outside, &negative})
    InvalidateRect(window.HWindow, r, FALSE);
  std::vector<RECT> expected{inside, {56, 40, 64, 48}, {0, 0, 4, 3}};
  EXPECT_EQ(Coverage(GetUpdateRects(window.HWindow)), Coverage(expected));
  RECT box{};
  ASSERT_TRUE(GetUpdateRect(window.HWindow, &box, FALSE));
  EXPECT_EQ(TRect(box), TRect(0, 0, 64, 48));
}

TEST(UpdateArea, NullRectangleInvalidatesTheWholeClientArea) {
  TPaintWindow window;
  InvalidateRect(window.HWindow, nullptr, FALSE);
  EXPECT_EQ(Coverage(GetUpdateRects(window.HWindow)), Coverage({{0, 0, 64, 48}}));
}

// The rectangle starts at x = 64, one past the last column, so nothing is left after clipping. Its
// erase request must vanish with it, or a later invalidation without erasing would inherit the
// flag.
TEST(UpdateArea, RectangleOutsideTheClientAreaLeavesTheAreaEmpty) {
  TPaintWindow window;
  RECT outside{64, 0, 80, 48};
  InvalidateRect(window.HWindow, &outside, TRUE);
  RECT box{};
  EXPECT_FALSE(GetUpdateRect(window.HWindow, &box, FALSE));
  EXPECT_FALSE(GetUpdateErase(window.HWindow));
}

struct TEraseCase {
  std::vector<bool> Erases;
  bool Erase;
};

// The flag accumulates like a logical or: {true, false} still ends true, so a later request
// without erasing doesn't cancel an earlier one.
TEST(UpdateArea, EraseFlagIsSetWhenAnyInvalidationAskedForIt) {
  const TEraseCase cases[] = {
      {{false}, false},
      {{true}, true},
      {{false, false, false}, false},
      {{false, true, false}, true},
      {{true, false}, true},
  };
  for (const TEraseCase& c : cases) {
    TPaintWindow window;
    RECT r{1, 1, 5, 5};
    for (bool erase : c.Erases)
      InvalidateRect(window.HWindow, &r, erase);
    EXPECT_EQ(GetUpdateErase(window.HWindow), c.Erase) << c.Erases.size() << " invalidations";
  }
}

// Two separate areas give one paint, with the smallest rectangle around both: left 5 and top 6
// from the first, right 25 and bottom 35 from the second. The erase flag of the second applies to
// the whole paint, and both area and flag are cleared afterwards.
TEST(UpdateWindowPaint, PaintsAtOnceWithTheBoundingBoxAndTheEraseFlag) {
  TPaintWindow window;
  RECT first{5, 6, 10, 12};
  RECT second{20, 30, 25, 35};
  InvalidateRect(window.HWindow, &first, FALSE);
  InvalidateRect(window.HWindow, &second, TRUE);
  UpdateWindow(window.HWindow);
  EXPECT_EQ(window.Paints, 1);
  EXPECT_EQ(window.Rect, TRect(5, 6, 25, 35));
  EXPECT_TRUE(window.Erase);
  EXPECT_FALSE(window.StillInvalid);
  EXPECT_FALSE(GetUpdateRect(window.HWindow, nullptr, FALSE));
  EXPECT_FALSE(GetUpdateErase(window.HWindow));
}

TEST(UpdateWindowPaint, GivesNoEraseFlagWhenNoInvalidationAskedForIt) {
  TPaintWindow window;
  InvalidateRect(window.HWindow, nullptr, FALSE);
  UpdateWindow(window.HWindow);
  EXPECT_EQ(window.Paints, 1);
  EXPECT_EQ(window.Rect, TRect(0, 0, 64, 48));
  EXPECT_FALSE(window.Erase);
}

// Covers both ways to an empty area: one where nothing was invalidated, and one where validating
// the same rectangle takes it all back.
TEST(UpdateWindowPaint, DoesNotPaintAnEmptyUpdateArea) {
  TPaintWindow window;
  UpdateWindow(window.HWindow);
  RECT r{3, 3, 9, 9};
  InvalidateRect(window.HWindow, &r, FALSE);
  ValidateRect(window.HWindow, &r);
  UpdateWindow(window.HWindow);
  EXPECT_EQ(window.Paints, 0);
}

TEST(UpdateArea, NewWindowIsWhollyInvalidAndToBeErased) {
  // A plain TWindow, because TPaintWindow's constructor would already have validated the area
  // under test.
  TWindow fresh;
  fresh.Attr = TWindowAttr{WS_POPUP | WS_VISIBLE, 0, 0, ClientWidth, ClientHeight};
  ASSERT_TRUE(fresh.Create());
  EXPECT_EQ(Coverage(GetUpdateRects(fresh.HWindow)), Coverage({{0, 0, 64, 48}}));
  EXPECT_TRUE(GetUpdateErase(fresh.HWindow));
}

TEST(LoopPaint, PumpPaintsPendingAreasAfterThePostedMessages) {
  TApplication app;
  std::string log;
  // Declared after app and log, so it is destroyed before them and its pointer to log stays valid
  // throughout.
  TPaintWindow window(&log);
  RECT r{2, 2, 6, 6};
  InvalidateRect(window.HWindow, &r, FALSE);
  PostMessage(window.HWindow, WM_NOTE, 0, 0);
  PostMessage(window.HWindow, WM_NOTE, 0, 0);
  // Posting and invalidating only queue work; nothing is handled until the pump runs.
  EXPECT_EQ(log, "");
  app.PumpWaitingMessages();
  EXPECT_EQ(log, "mmP");
  EXPECT_EQ(window.Rect, TRect(2, 2, 6, 6));
  EXPECT_FALSE(GetUpdateRect(window.HWindow, nullptr, FALSE));
}

// The first 'm' is the message posted here, the second the one its handler posts while the pump is
// running. 'P' comes last, so the pump goes back to the queue before it paints, and it leaves the
// queue empty.
TEST(LoopPaint, PumpHandlesMessagesPostedByHandlersBeforePainting) {
  TApplication app;
  std::string log;
  TPaintWindow window(&log);
  InvalidateRect(window.HWindow, nullptr, FALSE);
  PostMessage(window.HWindow, WM_NOTE_AND_POST, 0, 0);
  app.PumpWaitingMessages();
  EXPECT_EQ(log, "mmP");
  EXPECT_FALSE(PeekMessage(nullptr, nullptr, 0, 0, PM_NOREMOVE));
}

TEST(LoopPaint, PumpWithNothingInvalidDoesNotPaint) {
  TApplication app;
  std::string log;
  TPaintWindow window(&log);
  PostMessage(window.HWindow, WM_NOTE, 0, 0);
  app.PumpWaitingMessages();
  app.PumpWaitingMessages();
  EXPECT_EQ(log, "m");
}

// The client pixels row by row from the top, so (x, y) is at y * ClientWidth + x. The size is
// checked here because the callers index with the constants.
std::vector<DWORD> Pixels(HWND window) {
  int width = 0, height = 0;
  std::vector<DWORD> pixels = GrabClientPixels(window, &width, &height);
  EXPECT_EQ(width, ClientWidth);
  EXPECT_EQ(height, ClientHeight);
  return pixels;
}

TEST(LoopPaint, AreaInvalidatedWithEraseShowsTheWindowColourBeforePaintDraws) {
  TPaintWindow fresh;
  // A window that has drawn nothing supplies the reference colour, so the test needn't assume one.
  const DWORD windowColour = Pixels(fresh.HWindow)[0];
  // If this colour were black, erased and painted pixels would look the same and the loop below
  // would prove nothing.
  ASSERT_NE(windowColour, 0x000000u);

  TPaintWindow window;
  // The first paint turns the whole client area black without erasing. Draw is then cleared, so
  // whatever changes in the second paint comes from the erasing alone.
  window.Draw = FillBlack;
  InvalidateRect(window.HWindow, nullptr, FALSE);
  UpdateWindow(window.HWindow);
  window.Draw = nullptr;
  RECT erased{8, 4, 24, 12};
  InvalidateRect(window.HWindow, &erased, TRUE);
  UpdateWindow(window.HWindow);

  std::vector<DWORD> pixels = Pixels(window.HWindow);
  for (int y = 0; y < ClientHeight; ++y)
    for (int x = 0; x < ClientWidth; ++x) {
      // Right and bottom are exclusive: columns 8 to 23 and rows 4 to 11 show the window colour,
      // and all other pixels must still be black.
      bool inside = TRect(erased).Contains(TPoint(x, y));
      ASSERT_EQ(pixels[y * ClientWidth + x], inside ? windowColour : 0x000000u)
          << "at " << x << ", " << y;
    }
}

// Windows that log, into one string, the notices and messages of their destruction.
class TLoggingWindow : public TWindow {
 public:
  // Only a window without a parent gets the popup style and size; a child keeps the attributes
  // TWindow gave it. The log must outlive the window, as the destructor still writes to it.
  TLoggingWindow(TWindow* parent, char name, std::string* log)
      : TWindow(parent), Name(name), Log(log) {
    if (!parent)
      Attr = TWindowAttr{WS_POPUP | WS_VISIBLE, 0, 0, ClientWidth, ClientHeight};
  }
  ~TLoggingWindow() override { *Log += '~'; }

  // Win32 also tells a parent of each child's creation; only destruction is logged.
  LRESULT EvParentNotify(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) != WM_DESTROY)
      return 0;
    *Log += 'N';
    NotifiedCode = LOWORD(wParam);
    NotifiedChild = HWND(lParam);
    return 0;
  }
  // Logs and looks at the handle before passing the message on, to show that the window still
  // exists while it handles its destruction.
  void EvDestroy() {
    *Log += Name;
    LiveDuringDestroy = IsWindow(HWindow);
    TWindow::EvDestroy();
  }

  char Name;
  std::string* Log;
  UINT NotifiedCode = 0;
  HWND NotifiedChild = nullptr;
  bool LiveDuringDestroy = false;

  DECLARE_RESPONSE_TABLE(TLoggingWindow);
};

// The table routes the two messages to the methods above; without an entry, a method here would
// not be called for its message.
DEFINE_RESPONSE_TABLE1(TLoggingWindow, TWindow)
EV_MESSAGE(WM_PARENTNOTIFY, EvParentNotify), EV_WM_DESTROY, END_RESPONSE_TABLE;

TEST(WindowDestruction, ChildNotifiesItsParentThenGetsDestroyThenLosesItsHandle) {
  std::string log;
  TLoggingWindow parent(nullptr, 'P', &log);
  ASSERT_TRUE(parent.Create());
  TLoggingWindow child(&parent, 'C', &log);
  ASSERT_TRUE(child.Create());
  // Kept aside because child.HWindow is null after the destruction.
  HWND handle = child.HWindow;

  DestroyWindow(handle);
  EXPECT_EQ(log, "NC");
  EXPECT_EQ(parent.NotifiedCode, WM_DESTROY);
  EXPECT_EQ(parent.NotifiedChild, handle);
  EXPECT_TRUE(child.LiveDuringDestroy);
  EXPECT_EQ(child.HWindow, nullptr);
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_TRUE(IsWindow(parent.HWindow));
}

// The reverse of destroying the child alone: the parent logs first, and no 'N' appears although
// the child goes too.
TEST(WindowDestruction, ParentIsDestroyedBeforeItsChildrenWithoutNotices) {
  std::string log;
  TLoggingWindow parent(nullptr, 'P', &log);
  ASSERT_TRUE(parent.Create());
  TLoggingWindow child(&parent, 'C', &log);
  ASSERT_TRUE(child.Create());
  parent.Destroy();
  EXPECT_EQ(log, "PC");
  EXPECT_EQ(parent.HWindow, nullptr);
  EXPECT_EQ(child.HWindow, nullptr);
}

// The log has '~' but no 'W': the screen object goes, yet this class's EvDestroy isn't run, its
// destructor body having finished first.
TEST(WindowDestruction, DeletingAWindowDestroysItsScreenObject) {
  std::string log;
  auto* window = new TLoggingWindow(nullptr, 'W', &log);
  ASSERT_TRUE(window->Create());
  HWND handle = window->HWindow;
  delete window;
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_EQ(log, "~");
}

// Here the client is still a whole object when its screen object goes, so 'C' precedes '~'. The
// frame owns the client, and after the delete only the saved handle may be used.
TEST(WindowDestruction, DeletingAFrameDestroysAndDeletesItsClient) {
  std::string log;
  auto* client = new TLoggingWindow(nullptr, 'C', &log);
  auto* frame = new TFrameWindow(nullptr, "Frame", client);
  ASSERT_TRUE(frame->Create());
  HWND clientHandle = client->HWindow;
  ASSERT_TRUE(IsWindow(clientHandle));
  delete frame;
  EXPECT_EQ(log, "C~");
  EXPECT_FALSE(IsWindow(clientHandle));
}

// Ownership doesn't depend on Create: the client is deleted all the same, and without a screen
// object there is no 'C'.
TEST(WindowDestruction, DeletingAFrameThatWasNeverCreatedDeletesItsClient) {
  std::string log;
  delete new TFrameWindow(nullptr, "Frame", new TLoggingWindow(nullptr, 'C', &log));
  EXPECT_EQ(log, "~");
}

}  // namespace
