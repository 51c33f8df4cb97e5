/*
 * For the guard's lifetime, Hold stands in for Qt's message handler and queues each message in
 * Held. A fatal message about a platform plugin ends the process, with the names read out of the
 * queue. Another fatal message, or the guard's end, restores the former handler and replays the
 * queue in order. Previous and Held are shared by the whole file, so only one guard may exist at a
 * time.
 */
#include "platform/qt/nodisplay.h"

#include <QRegularExpression>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace qtplatform {

namespace {

// Qt's logging context cannot be copied; its strings are Qt's own and outlive the guard.
struct THeldMessage {
  QtMsgType Type;
  const char* File;
  int Line;
  const char* Function;
  const char* Category;
  QString Text;
};

QtMessageHandler Previous = nullptr;
std::vector<THeldMessage> Held;

QString EnvironmentValue(const char* name) {
  return qEnvironmentVariableIsSet(name) ? qEnvironmentVariable(name) : QString();
}

// A variable set to nothing counts as unset. For example, "xcb" with DISPLAY=:1 gives X11 display
// ":1".
QString DescribePlatform(const QString& plugin) {
  if (plugin == QLatin1String("xcb")) {
    QString display = EnvironmentValue("DISPLAY");
    return display.isEmpty() ? QStringLiteral("X11 with DISPLAY unset")
                             : QStringLiteral("X11 display \"%1\"").arg(display);
  }
  if (plugin == QLatin1String("wayland")) {
    QString display = EnvironmentValue("WAYLAND_DISPLAY");
    return display.isEmpty() ? QStringLiteral("Wayland with WAYLAND_DISPLAY unset")
                             : QStringLiteral("Wayland display \"%1\"").arg(display);
  }
  return QStringLiteral("Qt platform \"%1\"").arg(plugin);
}

// Qt names each platform plugin it could not start in a message of its own before giving up.
QStringList TriedPlatforms() {
  static const QRegularExpression named(QStringLiteral("platform plugin \"([^\"]+)\""));
  QStringList tried;
  for (const THeldMessage& message : Held) {
    QRegularExpressionMatch match = named.match(message.Text);
    QString described = match.hasMatch() ? DescribePlatform(match.captured(1)) : QString();
    // Several messages may name the same plugin; it is listed once, in the order first met.
    if (!described.isEmpty() && !tried.contains(described))
      tried << described;
  }
  return tried;
}

[[noreturn]] void ExitForNoDisplay() {
  QByteArray tried = TriedPlatforms().join(QStringLiteral(", ")).toLocal8Bit();
  std::fprintf(stderr, "cellarion: no X11 or Wayland display could be opened (tried %s)\n",
               tried.isEmpty() ? "Qt's default platform" : tried.constData());
  // _Exit need not flush the C streams, so the line is pushed out first.
  std::fflush(stderr);
  // Qt is half made and its own cleanup would abort: leave without running it.
  std::_Exit(EXIT_FAILURE);
}

void ReleaseHeld() {
  // The former handler goes back before the replay; with Hold still installed, each message would
  // only be queued again.
  qInstallMessageHandler(Previous);
  std::vector<THeldMessage> held;
  held.swap(Held);
  for (const THeldMessage& message : held) {
    QMessageLogContext context(message.File, message.Line, message.Function, message.Category);
    qt_message_output(message.Type, context, message.Text);
  }
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  Held.push_back({type, context.file, context.line, context.function, context.category, text});
  if (type != QtFatalMsg)
    return;
  if (text.contains(QLatin1String("platform plugin")))
    ExitForNoDisplay();
  // Qt aborts after a fatal message, so the guard's destructor would never run: everything held
  // goes out now, the fatal message last.
  ReleaseHeld();
}

}  // namespace

TNoDisplayGuard::TNoDisplayGuard() {
  Held.clear();
  Previous = qInstallMessageHandler(Hold);
}

TNoDisplayGuard::~TNoDisplayGuard() {
  ReleaseHeld();
}

}  // namespace qtplatform
