// The Field Size command of the field window.
#include "dialogs/fieldsizedialog.h"
#include "window/lifewindow.h"

// Asks for a new size and rebuilds the field empty at that size; the counter keeps its value.
// Without memory for the new field the old one is already gone, so the window is destroyed and
// the frame, told of it, ends the program.
void TLifeWindow::CmFieldSize() {
  TFieldSizeDialog dialog(this, Game.Width, Game.Height);
  if (dialog.Execute() != IDOK) {
    return;
  }
  Running = 0;
  try {
    Game.Resize(dialog.FieldWidth, dialog.FieldHeight);
  } catch (const xalloc&) {
    ShowOutOfMemory();
    Destroy();
    return;
  }
  LayoutGenerationRect();
  InvalidateRect(HWindow, nullptr, TRUE);
}
