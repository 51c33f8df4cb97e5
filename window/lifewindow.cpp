// The field window: construction, the response table and the run control.
#include "window/lifewindow.h"

#include <algorithm>
#include <cstring>

#include "platform/dc.h"
#include "window/counterline.h"

namespace {

constexpr int kRepaintBandRows = 16;

// The bounding box of the words changed in rows y to y + 15, over all 16 rows, or an empty
// rectangle when none changed. An empty row's range (Limit - 1, -1) never widens the box.
TRect ChangedBand(const TRangeSet& changed, int y) {
  const int end = std::min(y + kRepaintBandRows, changed.Count);
  int minFirst = changed.Limit;
  int maxLast = -1;
  for (int row = y; row < end; ++row) {
    minFirst = std::min(minFirst, changed.Ranges[row].First);
    maxLast = std::max(maxLast, changed.Ranges[row].Last);
  }
  if (maxLast < 0) {
    return TRect();
  }
  return TRect(32 * minFirst - 32, y, 32 * maxLast, y + kRepaintBandRows);
}

}  // namespace

// clang-format off
DEFINE_RESPONSE_TABLE1(TLifeWindow, TWindow)
  EV_WM_LBUTTONDOWN,
  EV_WM_MOUSEMOVE,
  EV_WM_RBUTTONDOWN,
  EV_COMMAND(CM_QUIT, CmQuit),
  EV_COMMAND(CM_START, CmStart),
  EV_COMMAND(CM_PAUSE, CmPause),
  EV_COMMAND(CM_STEP, CmStep),
  EV_COMMAND(CM_FIELDSIZE, CmFieldSize),
  EV_MESSAGE(WM_LIFE_STEP, EvLifeStep),
END_RESPONSE_TABLE;
// clang-format on

TLifeWindow::TLifeWindow(TWindow* parent) : TWindow(parent) {
  try {
    Game.Resize(480, 320);
  } catch (const xalloc&) {
    ShowOutOfMemory();
    return;
  }
  LayoutGenerationRect();
}

TLifeWindow::~TLifeWindow() = default;

// Requests the next generation while running. Once the screen object is gone there is nothing
// left to post to, and no generation may run.
bool TLifeWindow::IdleAction(long idleCount) {
  if (Running != 0 && HWindow != nullptr) {
    PostMessage(HWindow, WM_LIFE_STEP, 0, 0);
  }
  TWindow::IdleAction(idleCount);
  return true;
}

void TLifeWindow::CmQuit() {
  Destroy();
}

void TLifeWindow::CmStart() {
  Running = 1;
}

// While running, the counter is redrawn only every 16th generation; the full repaint brings it
// up to date.
void TLifeWindow::CmPause() {
  Running = 0;
  InvalidateRect(HWindow, nullptr, TRUE);
}

void TLifeWindow::CmStep() {
  StepAndRefresh();
}

LRESULT TLifeWindow::EvLifeStep(WPARAM, LPARAM) {
  StepAndRefresh();
  return 0;
}

// Repaints only the bands of 16 rows that the generation changed, and the counter every 16th
// generation while running and every step otherwise, then paints before returning so that the
// screen keeps up with the field.
void TLifeWindow::StepAndRefresh() {
  Game.NextGeneration();
  for (int y = 0; y < Game.Height; y += kRepaintBandRows) {
    const TRect band = ChangedBand(Game.Changed, y);
    if (!band.IsEmpty()) {
      InvalidateRect(HWindow, &band, FALSE);
    }
  }
  if ((Game.Generation & 0xF) == 0 || Running == 0) {
    InvalidateRect(HWindow, &GenerationRect, FALSE);
  }
  UpdateWindow(HWindow);
}

// The rectangle is measured once, for the widest count, so that it holds every count drawn in
// the default font. Before the screen object exists the context is that of the screen.
void TLifeWindow::LayoutGenerationRect() {
  const TCounterLine widest(2099999999L);
  TWindowDC dc(HWindow);
  const TSize extent = dc.GetTextExtent(widest.Text, static_cast<int>(std::strlen(widest.Text)));
  const int top = Game.Height + 5;
  GenerationRect = RECT{0, top, extent.cx, top + extent.cy};
}

void TLifeWindow::ShowOutOfMemory() {
  MessageBox("メモリが足りません。終了します。", "エラー", MB_OK);
}
