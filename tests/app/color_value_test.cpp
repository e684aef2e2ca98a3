// The window's stop colours as Qt paints them: a plain colour as it is, a system colour as the
// palette's colour for the role nearest to its index in the window system's colour table, and an
// index the table does not hold as its unused entry.

#include <QPalette>
#include <QTest>

#include "app/color_value.h"

using enum QPalette::ColorGroup;
using enum QPalette::ColorRole;

namespace {

// A palette with a colour of its own for every role in every group, so that a system colour read
// from the wrong role or group shows.
QPalette distinctPalette() {
  QPalette palette;
  int next = 0;
  for (const QPalette::ColorGroup group : {Active, Inactive, Disabled}) {
    for (int role = 0; role < QPalette::NColorRoles; ++role, ++next)
      palette.setColor(group, static_cast<QPalette::ColorRole>(role), QColor(next, 255 - next, 99));
  }
  return palette;
}

}  // namespace

class ColorValueTest : public QObject {
  Q_OBJECT

 private slots:
  void systemColorIsThePalettesRole_data();
  void systemColorIsThePalettesRole();
  void plainColorIgnoresThePalette();
  void qtColorToRgbDropsAlpha();
};

void ColorValueTest::systemColorIsThePalettesRole_data() {
  QTest::addColumn<int>("index");
  QTest::addColumn<int>("group");
  QTest::addColumn<int>("role");
  QTest::newRow("highlight") << 13 << int{Active} << int{Highlight};
  QTest::newRow("highlighted text") << 14 << int{Active} << int{HighlightedText};
  QTest::newRow("button face") << 15 << int{Active} << int{Button};
  QTest::newRow("grey text") << 17 << int{Disabled} << int{Text};
  QTest::newRow("button text") << 18 << int{Active} << int{ButtonText};
  QTest::newRow("info background") << 24 << int{Active} << int{ToolTipBase};
  QTest::newRow("menu bar, the table's last") << 30 << int{Active} << int{Window};
  QTest::newRow("just past the table") << 31 << int{Active} << int{Window};
  QTest::newRow("far past the table") << 255 << int{Active} << int{Window};
  QTest::newRow("below the table") << -1 << int{Active} << int{Window};
}

void ColorValueTest::systemColorIsThePalettesRole() {
  QFETCH(int, index);
  QFETCH(int, group);
  QFETCH(int, role);
  const QPalette palette = distinctPalette();
  const QColor expected = palette.color(static_cast<QPalette::ColorGroup>(group),
                                        static_cast<QPalette::ColorRole>(role));
  const tamrela::Rgb rgb = resolveSystemColor(tamrela::SystemColor{index}, palette);
  QCOMPARE(QColor(rgb.red, rgb.green, rgb.blue), expected);
  QCOMPARE(toQColor(tamrela::SystemColor{index}, palette), expected);
}

void ColorValueTest::plainColorIgnoresThePalette() {
  QCOMPARE(toQColor(tamrela::Rgb{0x12, 0x34, 0x56}, distinctPalette()), QColor(0x12, 0x34, 0x56));
}

void ColorValueTest::qtColorToRgbDropsAlpha() {
  QVERIFY((toRgb(QColor(1, 2, 3, 0)) == tamrela::Rgb{1, 2, 3}));
  QVERIFY((toRgb(QColor::fromHsv(240, 255, 255, 10)) == tamrela::Rgb{0, 0, 255}));
}

QTEST_MAIN(ColorValueTest)
#include "color_value_test.moc"
