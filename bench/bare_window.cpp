// The floor of the start-up benchmark: a program that links only Qt Widgets and shows an empty
// window of the main window's size, nothing else. bench/window_startup.sh times it beside the
// program's window.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("bare"));
  window.setFixedSize(348, 376);
  window.show();
  return QApplication::exec();
}
