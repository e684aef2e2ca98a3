// Time from a click on "Перевести" to the finished output line, in every mode, for 1,000 and
// 100,000 characters of Russian text: reading the controls, the transform, the output line, the
// clipboard and the preview file. The preview's page load runs afterwards on its own and is not
// part of it. Runs without a display and writes the preview into a temporary folder.

#include <benchmark/benchmark.h>

#include <memory>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "../tests/app/window_controls.h"
#include "app/button_tab_widget.h"
#include "app/main_window.h"
#include "app/memory_use.h"
#include "app/preview_view.h"
#include "markup/coloring/random_source.h"

namespace {

QString russianText(int length) {
  const QString sample =
      QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю. ");
  QString text;
  while (text.size() < length) text += sample;
  text.truncate(length);
  return text;
}

void BM_TransformClick(benchmark::State& state) {
  MainWindow form(std::make_unique<tamrela::SeededRandom>(1));
  modeTabs(form)->setCurrentIndex(static_cast<int>(state.range(0)));
  textLine(form)->setText(russianText(static_cast<int>(state.range(1))));
  for (auto _ : state) {
    transformButton(form)->click();
    benchmark::DoNotOptimize(markupLine(form)->text().size());
    state.PauseTiming();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(1));
}
BENCHMARK(BM_TransformClick)
    ->ArgNames({"mode", "characters"})
    ->ArgsProduct({{0, 1, 2, 3}, {1000, 100000}})
    ->Unit(benchmark::kMillisecond);

// The same click on a shown window, until the output line has been painted; and one key typed
// into a long input line, until it has been painted. Run under a real display (X or a virtual
// one) for figures that include the painting: the offscreen platform paints into memory only.
void BM_ClickToPainted(benchmark::State& state) {
  MainWindow form(std::make_unique<tamrela::SeededRandom>(1));
  form.show();
  modeTabs(form)->setCurrentIndex(static_cast<int>(tamrela::Mode::FourColor));
  textLine(form)->setText(russianText(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    transformButton(form)->click();
    markupLine(form)->repaint();
    state.PauseTiming();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ClickToPainted)
    ->ArgName("characters")
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

// One key typed into a long input line as the keyboard sends it (press and release through the
// application), until the line has been painted; the character is taken out again untimed.
void BM_TypeKey(benchmark::State& state) {
  MainWindow form(std::make_unique<tamrela::SeededRandom>(1));
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) state.SkipWithError("the window was not shown");
  textLine(form)->setText(russianText(static_cast<int>(state.range(0))));
  textLine(form)->setFocus();
  QCoreApplication::processEvents();
  for (auto _ : state) {
    QTest::keyClick(textLine(form), Qt::Key_A);
    textLine(form)->repaint();
    state.PauseTiming();
    QTest::keyClick(textLine(form), Qt::Key_Backspace);
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  if (textLine(form)->text().size() != state.range(0))
    state.SkipWithError("the keys went elsewhere");
}
BENCHMARK(BM_TypeKey)->ArgName("characters")->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  qputenv("XDG_CACHE_HOME", home.path().toLocal8Bit());
  keepLargeBuffersForReuse();  // as the program does
  drawPreviewInSoftware();
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
