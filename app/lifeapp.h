// TLifeApp: the application object. Its main window is a frame with the field window as client.
#pragma once

#include "platform/application.h"

class TLifeApp : public TApplication {
 public:
  // Hands the program's resources to the platform layer, which finds the menu and the dialog
  // template there.
  TLifeApp();

  // Creates the field window and the frame around it. When the field window could not get
  // memory for its field it has already said so; then no main window is set and Run ends at once.
  void InitMainWindow() override;
};
