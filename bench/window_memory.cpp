// The window's memory before and after a transform of a long text: opens the window, waits until
// its preview has loaded the start page and measures the resident memory, then transforms a text
// of the given length (1,000,000 characters unless told) in the given mode (0 spectrum to 3 four
// colours, the window's first mode unless told), waits until the preview has loaded that page too
// and measures again. Prints the window process's own figure and the figure of the window with
// the web engine's helper processes, and their ratios. Run under a virtual display (build with
// -DTAMRELA_BUILD_BENCH=ON; as root also QTWEBENGINE_DISABLE_SANDBOX=1):
//   xvfb-run -a -s "-screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb
//       build/bench/window_memory [characters [mode]]

#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include "../tests/app/window_controls.h"
#include "app/button_tab_widget.h"
#include "app/main_window.h"
#include "app/memory_use.h"
#include "app/preview_view.h"
#include "markup/coloring/random_source.h"

namespace {

// Resident memory of a process in KiB, from /proc; 0 when it is gone.
long residentKiB(const QString& pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
  return 0;
}

// The processes whose parent is `pid`, from /proc.
QStringList children(const QString& pid) {
  QStringList found;
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool number = false;
    entry.toInt(&number);
    if (!number) continue;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    const QByteArray line = stat.readAll();
    // "pid (name) state ppid ...": the name may hold spaces, so read after its closing bracket.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() > 1 && fields.at(1) == pid.toLatin1()) found << entry;
  }
  return found;
}

struct Memory {
  long own = 0;   // the window's process
  long tree = 0;  // with every process below it
};

Memory measure() {
  const QString self = QString::number(::getpid());
  Memory memory{residentKiB(self), 0};
  QStringList pending{self};
  while (!pending.isEmpty()) {
    const QString pid = pending.takeFirst();
    memory.tree += residentKiB(pid);
    pending += children(pid);
  }
  return memory;
}

QString russianText(qsizetype length) {
  const QString sample =
      QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю. ");
  QString text;
  text.reserve(length);
  while (text.size() < length) text += sample;
  text.truncate(length);
  return text;
}

// Lets the window and the page settle: events for a while, so that timers and the renderer's
// work after a load have run.
void settle() {
  QTest::qWait(3000);
}

bool waitForLoad(QSignalSpy& loads) {
  return !loads.isEmpty() || loads.wait(120000);
}

}  // namespace

int main(int argc, char* argv[]) {
  const qsizetype length = argc > 1 ? std::atol(argv[1]) : 1000000;
  const int mode = argc > 2 ? std::atoi(argv[2]) : static_cast<int>(tamrela::Mode::FourColor);
  QTemporaryDir home;
  qputenv("XDG_CACHE_HOME", home.path().toLocal8Bit());
  keepLargeBuffersForReuse();  // as the program does
  drawPreviewInSoftware();
  QApplication application(argc, argv);
  MainWindow form(std::make_unique<tamrela::SeededRandom>(1));
  std::unique_ptr<QSignalSpy> loads;
  QObject::connect(&form, &MainWindow::previewViewCreated, [&loads](QWebEngineView* view) {
    loads = std::make_unique<QSignalSpy>(view, &QWebEngineView::loadFinished);
  });
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  if (!QTest::qWaitFor([&loads] { return loads != nullptr; }, 30000) || !waitForLoad(*loads)) {
    std::fprintf(stderr, "the preview loaded no start page\n");
    return 1;
  }
  settle();
  const Memory idle = measure();

  modeTabs(form)->setCurrentIndex(mode);
  textLine(form)->setText(russianText(length));
  loads->clear();
  QTest::mouseClick(transformButton(form), Qt::LeftButton);
  const bool loaded = waitForLoad(*loads) && loads->first().first().toBool();
  settle();
  const Memory after = measure();
  std::printf("characters                        %12lld\n", static_cast<long long>(length));
  std::printf("markup characters                 %12lld\n",
              static_cast<long long>(markupLine(form)->text().size()));
  std::printf("preview loaded the page           %12s\n", loaded ? "yes" : "no");
  std::printf("window process, idle        (MiB) %12.1f\n", idle.own / 1024.0);
  std::printf("window process, after       (MiB) %12.1f\n", after.own / 1024.0);
  std::printf("window process, ratio             %12.2f\n", double(after.own) / idle.own);
  std::printf("with web engine helpers, idle (MiB) %10.1f\n", idle.tree / 1024.0);
  std::printf("with web engine helpers, after (MiB) %9.1f\n", after.tree / 1024.0);
  std::printf("with web engine helpers, ratio      %10.2f\n", double(after.tree) / idle.tree);
  return 0;
}
