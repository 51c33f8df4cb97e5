// The frame window's client as the user resizes the frame.
#include <gtest/gtest.h>

#include "platform/application.h"
#include "platform/framewindow.h"
#include "platform/testing/testing.h"
#include "platform/winapi.h"

namespace {

// Measures the client area before and after a simulated user resize of the frame and expects it to
// grow by the same amounts, so the space taken by the menu and borders cancels out.
SIZE ClientSize(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

TEST(FrameWindowSize, ClientFollowsTheFrameAsTheUserResizesIt) {
  TApplication app;
  auto* client = new TWindow;
  auto* frame = new TFrameWindow(nullptr, "Cellarion for Windows", client);
  // Style, size and menu are set before Create, so the first measurement already includes their
  // effect.
  frame->Attr = TWindowAttr{WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 400, 300};
  frame->AssignMenu("MAIN");
  app.SetMainWindow(frame);
  ASSERT_TRUE(frame->Create());
  const SIZE before = ClientSize(client->HWindow);

  ResizeByUser(frame->HWindow, 40, 30);

  const SIZE after = ClientSize(client->HWindow);
  EXPECT_EQ(after.cx, before.cx + 40);
  EXPECT_EQ(after.cy, before.cy + 30);
}

}  // namespace
