/*
 * Holds the application on the stack while its loop runs.
 */
#include "app/owlmain.h"

#include "app/lifeapp.h"

int OwlMain(int, char*[]) {
  TLifeApp app;
  return app.Run();
}
