#include "app/lifeapp.h"

#include "platform/framewindow.h"
#include "window/lifewindow.h"

void TLifeApp::InitMainWindow() {
  auto* client = new TLifeWindow(nullptr);
  if (client->Game.Cells == nullptr) {
    delete client;
    return;
  }
  SetMainWindow(new TFrameWindow(nullptr, "Cellarion for Windows", client, false));
  GetMainWindow()->AssignMenu("MAIN");
}
