// Opens the real window in the user's language, types an example in that language into it,
// transforms it and saves a picture of the window once the preview has loaded. Run it on a display
// (scripts/screenshot.sh uses Xvfb and sets the language). With --dark the window is shown in
// Fusion with a dark colour scheme, as many desktops set it.

#include <cstdio>
#include <string_view>

#include <QApplication>
#include <QColorDialog>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineView>

#include "app/button_tab_widget.h"
#include "app/language.h"
#include "app/main_window.h"
#include "app/preview_view.h"
#include "dark_palette.h"
#include "window_controls.h"

int main(int argc, char* argv[]) {
  const bool dark = argc == 3 && std::string_view(argv[1]) == "--dark";
  if (argc != 2 && !dark) {
    std::fputs("usage: tamrela-screenshot [--dark] OUTPUT.png\n", stderr);
    return 2;
  }
  drawPreviewInSoftware();
  QApplication application(argc, argv);
  if (dark) {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(darkPalette());
  }
  installTranslations(application);
  const QString output = QString::fromLocal8Bit(argv[argc - 1]);

  MainWindow form;
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  // The preview's view comes just after the first paint.
  (void)QTest::qWaitFor([&form] { return previewView(form) != nullptr; }, 10000);

  bool loaded = false;
  // A dark blue page background, chosen through the colour dialog as a user would.
  QTimer::singleShot(300, [] {
    if (auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
      dialog->setCurrentColor(QColor(0x10, 0x18, 0x48));
      dialog->accept();
    }
  });
  QTest::mouseClick(pickBackgroundButton(form), Qt::LeftButton);

  if (previewView(form) != nullptr)
    QObject::connect(previewView(form), &QWebEngineView::loadFinished,
                     [&loaded](bool ok) { loaded = ok; });
  // Typed key by key; QTest::keyClicks knows only Latin-1 keys.
  const QString example =
      requestedLanguage(QProcessEnvironment::systemEnvironment()) == WindowLanguage::English
          ? QStringLiteral("Hello! This is Tamrela in four colours")
          : QStringLiteral("Привет! Это Тамрела в четыре цвета");
  for (const QChar character : example)
    QTest::sendKeyEvent(QTest::Click, textLine(form), Qt::Key_unknown, QString(character),
                        Qt::NoModifier);
  QTest::mouseClick(transformButton(form), Qt::LeftButton);
  if (!QTest::qWaitFor([&loaded] { return loaded; }, 20000))
    std::fputs("tamrela-screenshot: the preview did not load\n", stderr);
  // Give the view time to paint the page it has loaded.
  QTest::qWait(1500);

  const QPixmap picture = form.screen()->grabWindow(0).copy(form.geometry());
  if (!picture.save(output)) {
    std::fprintf(stderr, "tamrela-screenshot: cannot write %s\n", argv[argc - 1]);
    return 1;
  }
  return loaded ? 0 : 3;
}
