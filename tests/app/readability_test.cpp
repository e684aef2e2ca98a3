// The window's own controls read in every palette: each stop panel's number in black or white,
// whichever stands out more on the panel's colour, and the selected mode's button apart from the
// others, in the default palette, Fusion's, the Windows style's and a dark scheme. Measured on the
// pixels the controls paint.

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <memory>

#include "app/button_tab_widget.h"
#include "app/color_panel.h"
#include "app/color_value.h"
#include "dark_palette.h"
#include "markup/color/contrast.h"
#include "markup/coloring/modes.h"

namespace {

double contrast(const QColor& x, const QColor& y) {
  return tamrela::ContrastRatio(toRgb(x), toRgb(y));
}

// The colour that covers most of `area` of `image`: a control's face, its caption aside.
QColor mostCommonColor(const QImage& image, const QRect& area) {
  QHash<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y) | 0xFF000000];
  QRgb best = 0;
  int most = -1;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    if (it.value() > most) {
      most = it.value();
      best = it.key();
    }
  }
  return QColor::fromRgb(best);
}

// The pixel of `area` that stands out most from `face`: the heart of a caption's strokes.
QColor mostDistinctColor(const QImage& image, const QRect& area, const QColor& face) {
  QColor best = face;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor pixel = QColor::fromRgb(image.pixel(x, y));
      if (contrast(pixel, face) > contrast(best, face)) best = pixel;
    }
  }
  return best;
}

}  // namespace

class ReadabilityTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void stopNumbersRead_data();
  void stopNumbersRead();
  void selectedModeStandsApart_data();
  void selectedModeStandsApart();

 private:
  void addPaletteRows();
  void usePaletteOfRow();

  QString styleName_;
  QPalette palette_;
};

void ReadabilityTest::init() {
  styleName_ = QApplication::style()->name();
  palette_ = QApplication::palette();
}

void ReadabilityTest::cleanup() {
  QApplication::setStyle(QStyleFactory::create(styleName_));
  QApplication::setPalette(palette_);
}

void ReadabilityTest::addPaletteRows() {
  QTest::addColumn<QString>("style");
  QTest::addColumn<bool>("dark");
  QTest::newRow("default") << QString() << false;
  QTest::newRow("fusion") << QStringLiteral("Fusion") << false;
  QTest::newRow("windows") << QStringLiteral("Windows") << false;
  QTest::newRow("fusion, dark") << QStringLiteral("Fusion") << true;
}

void ReadabilityTest::usePaletteOfRow() {
  QFETCH(QString, style);
  QFETCH(bool, dark);
  if (!style.isEmpty()) {
    QStyle* chosen = QStyleFactory::create(style);
    if (chosen == nullptr) QSKIP("the style is not built into this Qt");
    QApplication::setStyle(chosen);
    QApplication::setPalette(chosen->standardPalette());
  }
  if (dark) QApplication::setPalette(darkPalette());
}

void ReadabilityTest::stopNumbersRead_data() {
  addPaletteRows();
}

// Every default stop of every mode, the colours a user reported unreadable, and the hue circle
// at full and half brightness with greys between: the caption reads at 4.5:1 or more, which black
// or white always reaches.
void ReadabilityTest::stopNumbersRead() {
  usePaletteOfRow();
  QList<QColor> colors = {Qt::yellow, Qt::green, QColor(0x00, 0x80, 0x00),
                          Qt::blue,   Qt::white, Qt::black};
  for (const tamrela::ModeTraits& mode : tamrela::kModeTable) {
    for (int k = 0; k < mode.stopCount; ++k) {
      const tamrela::Rgb stop = mode.defaultStops[static_cast<std::size_t>(k)];
      colors.append(QColor(stop.red, stop.green, stop.blue));
    }
  }
  for (int hue = 0; hue < 360; hue += 15) {
    colors.append(QColor::fromHsv(hue, 255, 255));
    colors.append(QColor::fromHsv(hue, 255, 128));
  }
  for (int grey = 0; grey <= 255; grey += 17) colors.append(QColor(grey, grey, grey));
  for (const QColor& color : colors) {
    ColorPanel panel(QStringLiteral("4"), toRgb(color));
    panel.resize(48, 32);
    const QImage image = panel.grab().toImage();
    const QRect inside = image.rect().adjusted(3, 3, -3, -3);
    const QColor face = mostCommonColor(image, inside);
    QCOMPARE(face.name(), color.name());
    const QColor caption = mostDistinctColor(image, inside, face);
    QVERIFY2(contrast(caption, face) >= 4.5,
             qPrintable(QStringLiteral("%1 on %2: %3:1")
                            .arg(caption.name(), color.name())
                            .arg(contrast(caption, face), 0, 'f', 2)));
  }
}

void ReadabilityTest::selectedModeStandsApart_data() {
  addPaletteRows();
}

// The selected button's face differs from every other button's at 1.5:1 or more, and its caption
// reads on it.
void ReadabilityTest::selectedModeStandsApart() {
  usePaletteOfRow();
  ButtonTabWidget tabs;
  for (const char* caption : {"Spectrum", "2 colours", "3 colours", "4 colours", "Gradient"})
    tabs.addTab(new QWidget, QString::fromLatin1(caption));
  tabs.setCurrentIndex(2);
  tabs.resize(600, 120);
  tabs.show();
  QVERIFY(QTest::qWaitForWindowExposed(&tabs));
  auto* bar = qobject_cast<ButtonTabBar*>(tabs.tabBar());
  QVERIFY(bar != nullptr);
  const QImage image = bar->grab().toImage();
  const auto faceOf = [&](int index) {
    return mostCommonColor(image, bar->buttonRect(index).adjusted(3, 3, -3, -3));
  };
  const QColor selected = faceOf(2);
  for (int index = 0; index < bar->count(); ++index) {
    if (index == 2) continue;
    QVERIFY2(contrast(selected, faceOf(index)) >= 1.5,
             qPrintable(QStringLiteral("selected %1, button %2 %3")
                            .arg(selected.name())
                            .arg(index)
                            .arg(faceOf(index).name())));
  }
  const QRect place = bar->buttonRect(2).adjusted(3, 3, -3, -3);
  const QColor caption = mostDistinctColor(image, place, selected);
  QVERIFY2(contrast(caption, selected) >= 3,
           qPrintable(caption.name() + QStringLiteral(" on ") + selected.name()));
}

QTEST_MAIN(ReadabilityTest)
#include "readability_test.moc"
