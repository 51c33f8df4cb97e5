#include "platform/qt/toolkit.h"

#include <QApplication>

#include "platform/qt/handles.h"
#include "platform/qt/interfacefont.h"
#include "platform/qt/nodisplay.h"

namespace qtplatform {

namespace {
int Argc = 1;
char ProgramName[] = "cellarion";
char* Argv[] = {ProgramName, nullptr};
QApplication* Made = nullptr;
}  // namespace

bool StartQt() {
  if (QCoreApplication::instance())
    return false;
  // One cell is one device pixel, whatever the screen's density.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  qunsetenv("QT_SCALE_FACTOR");
  qunsetenv("QT_SCREEN_SCALE_FACTORS");
  {
    TNoDisplayGuard guard;
    Made = new QApplication(Argc, Argv);
  }
  KeepLatinInterfaceFont();
  // A Wayland desktop knows a window's name and icon only from the desktop entry named by the
  // window's application id, which is the program file's name unless told otherwise.
  QGuiApplication::setDesktopFileName(QStringLiteral(CELLARION_APP_ID));
  return true;
}

void StopQt() {
  DeleteDestroyedWidgets();
  delete Made;
  Made = nullptr;
}

void DeleteDestroyedWidgets() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace qtplatform
