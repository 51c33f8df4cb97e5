// Mouse editing of the field window: the left button draws live cells, the right button dead
// ones, and Shift while dragging sprays a random walk around the pointer.
#include <algorithm>
#include <limits>

#include "window/lifewindow.h"
#include "window/random.h"

namespace {

bool InField(const TLifeGame& game, const TPoint& point) {
  return point.x >= 0 && point.x < game.Width && point.y >= 0 && point.y < game.Height;
}

TRect CellRect(const TPoint& point) {
  return TRect(point.x, point.y, point.x + 1, point.y + 1);
}

// Paints the cell before the handler returns, so a click shows at once.
void ShowCell(HWND window, const TPoint& point) {
  const TRect cell = CellRect(point);
  InvalidateRect(window, &cell, FALSE);
  UpdateWindow(window);
}

// Edits the cell at the point for the buttons held, the left one first; true when it edited.
bool EditCell(TLifeGame& game, UINT keys, const TPoint& point) {
  if (!InField(game, point)) {
    return false;
  }
  if ((keys & MK_LBUTTON) != 0) {
    game.SetCell(point.x, point.y);
    return true;
  }
  if ((keys & MK_RBUTTON) != 0) {
    game.ClearCell(point.x, point.y);
    return true;
  }
  return false;
}

int SprayStep() {
  return Rand() % 7 - 3;
}

void Include(TRect& area, const TRect& cell) {
  area = TRect(std::min(area.left, cell.left), std::min(area.top, cell.top),
               std::max(area.right, cell.right), std::max(area.bottom, cell.bottom));
}

}  // namespace

void TLifeWindow::EvLButtonDown(UINT, TPoint& point) {
  if (!InField(Game, point)) {
    return;
  }
  Game.SetCell(point.x, point.y);
  ShowCell(HWindow, point);
}

void TLifeWindow::EvRButtonDown(UINT, TPoint& point) {
  if (!InField(Game, point)) {
    return;
  }
  Game.ClearCell(point.x, point.y);
  ShowCell(HWindow, point);
}

// Without Shift the walk is the pointer's own point. Both steps are drawn after every point
// whether or not Shift is held, so the generator's sequence depends only on the messages. The
// walk ends when a step leaves the field to the left or the top; points past the right or the
// bottom edge are skipped. The edited cells are invalidated once and painted later.
void TLifeWindow::EvMouseMove(UINT keys, TPoint& pointer) {
  constexpr LONG kMax = std::numeric_limits<LONG>::max();
  constexpr LONG kMin = std::numeric_limits<LONG>::min();
  TRect edited(kMax, kMax, kMin, kMin);
  TPoint point = pointer;
  do {
    if (EditCell(Game, keys, point)) {
      Include(edited, CellRect(point));
    }
    point.x += SprayStep();
    point.y += SprayStep();
  } while ((keys & MK_SHIFT) != 0 && (Rand() & 0x3F) != 0 && point.x >= 0 && point.y >= 0);
  if (!edited.IsEmpty()) {
    InvalidateRect(HWindow, &edited, FALSE);
  }
}
