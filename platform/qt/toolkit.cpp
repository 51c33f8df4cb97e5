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

// Debian's Qt 6.4 Wayland plugin can hang for ever in the destructor of its display: an event
// thread that it ends has left a read that the main thread prepared for it, and the other event
// thread then waits for that read. The windows are gone by now, and the connection to the desktop
// ends with the process, so on Wayland the application is left to the end of the process.
void StopQt() {
  DeleteDestroyedWidgets();
  if (QGuiApplication::platformName() == QLatin1String("wayland"))
    return;
  delete Made;
  Made = nullptr;
}

void DeleteDestroyedWidgets() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace qtplatform
