// Start-up of the window against a bare Qt widget window: prints the wall-clock time (ns since
// the epoch) at which the window was first painted and, for the program's window, when its
// preview view was made. bench/window_startup.sh runs it under a virtual display and turns the
// times into figures from process start.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <QWidget>

#include "app/main_window.h"
#include "markup/random_source.h"

namespace {

long long now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

int main(int argc, char* argv[]) {
  const bool bare = argc > 1 && std::strcmp(argv[1], "--bare") == 0;
  QTemporaryDir home;
  qputenv("XDG_CACHE_HOME", home.path().toLocal8Bit());
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  if (bare) {
    QWidget window;
    window.resize(348, 376);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    std::printf("shown %lld\n", now());
    return 0;
  }
  MainWindow window(std::make_unique<tamrela::SeededRandom>(1));
  QObject::connect(&window, &MainWindow::previewViewCreated, [] {
    std::printf("preview %lld\n", now());
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  });
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  std::printf("shown %lld\n", now());
  std::fflush(stdout);
  return window.previewView != nullptr ? 0 : QApplication::exec();
}
