/*
 * Registers the resources, then puts the field window in a frame and names its menu.
 */
#include "app/lifeapp.h"

#include "app/resources.h"
#include "platform/framewindow.h"
#include "window/lifewindow.h"

TLifeApp::TLifeApp() {
  UseResources(ProgramResources);
}

void TLifeApp::InitMainWindow() {
  auto* client = new TLifeWindow(nullptr);
  if (client->Game.Cells == nullptr) {
    // No frame has taken the window yet, so it is deleted here.
    delete client;
    return;
  }
  SetMainWindow(new TFrameWindow(nullptr, "Cellarion for Windows", client, false));
  GetMainWindow()->AssignMenu("MAIN");
}
