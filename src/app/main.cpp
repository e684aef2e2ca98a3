// The window program's start: a display to open on, what must be set before the application
// exists, the translations, then the window.

#include <cstdio>

#include <QApplication>

#include "app/language.h"
#include "app/main_window.h"
#include "app/memory_use.h"
#include "app/preview_view.h"

namespace {

// Without a display Qt would stop with a message about platform plugins; say what is missing.
bool haveDisplay() {
  return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
         !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char* argv[]) {
  if (!haveDisplay()) {
    std::fputs(
        "tamrela: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset).\n"
        "Start it from a desktop session, or without one under xvfb-run.\n",
        stderr);
    return 1;
  }
  keepLargeBuffersForReuse();
  drawPreviewInSoftware();
  QApplication application(argc, argv);
  QApplication::setApplicationVersion(QStringLiteral(TAMRELA_VERSION));
  installTranslations(application);
  // Lets the desktop match the window to its menu entry and icon (the Wayland app id).
  QGuiApplication::setDesktopFileName(QStringLiteral("tamrela"));
  MainWindow window;
  window.show();
  return QApplication::exec();
}
