// Long lines of plain text are laid out without shaping, so that typing into them stays quick;
// anything that needs shaping to show right keeps it, and so do short lines.

#include <QFont>
#include <QLineEdit>
#include <QTest>

#include "app/long_line_shaping.h"
#include "window_test_support.h"

using namespace window_test;
using namespace Qt::StringLiterals;
using long_line_shaping::kLongText;

namespace {

bool shapes(const QLineEdit* line) {
  return (line->font().styleStrategy() & QFont::PreferNoShaping) == 0;
}

// `length` characters of `pattern`, repeated.
QString repeatedTo(const QString& pattern, qsizetype length) {
  QString text = pattern.repeated(length / pattern.size() + 1);
  text.truncate(length);
  return text;
}

}  // namespace

class LongLineTest : public FreshHomeTest {
  Q_OBJECT

 private slots:
  void whichTextsGoWithoutShaping_data();
  void whichTextsGoWithoutShaping();
  void inputLineFollowsItsText();
  void outputLineOfLongMarkupGoesWithoutShaping();
};

void LongLineTest::whichTextsGoWithoutShaping_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("skipped");
  const QString plain = longText(kLongText + 1);  // Cyrillic, Latin, digits, punctuation
  const auto withOne = [&plain](const QString& inserted) {
    return plain.left(kLongText / 2) + inserted + plain.mid(kLongText / 2);
  };
  QTest::newRow("long plain text") << plain << true;
  QTest::newRow("as long as the limit") << plain.left(kLongText) << false;
  QTest::newRow("short plain text") << u"Тамрела радует глаз"_s << false;
  QTest::newRow("empty") << QString() << false;
  QTest::newRow("long Greek, accented Latin, symbols")
      << repeatedTo(u"Καλημέρα, Łódź ŉ € → ™ — «ё» "_s, kLongText + 1) << true;
  QTest::newRow("a combining accent") << withOne(u"е\u0301"_s) << false;
  QTest::newRow("a Cyrillic combining mark") << withOne(u"\u0483"_s) << false;
  QTest::newRow("an emoji beyond the BMP") << withOne(u"😀"_s) << false;
  QTest::newRow("a flag") << withOne(u"🇷🇺"_s) << false;
  QTest::newRow("a variation selector") << withOne(u"\u2764\uFE0F"_s) << false;
  QTest::newRow("a zero width joiner") << withOne(u"a\u200Db"_s) << false;
  QTest::newRow("a zero width non-joiner") << withOne(u"a\u200Cb"_s) << false;
  QTest::newRow("Arabic") << withOne(u"مرحبا"_s) << false;
  QTest::newRow("Devanagari") << withOne(u"नमस्ते"_s) << false;
  QTest::newRow("Hebrew") << withOne(u"שלום"_s) << false;
  QTest::newRow("a lone surrogate") << withOne(QString(QChar(0xD83D))) << false;
}

void LongLineTest::whichTextsGoWithoutShaping() {
  QFETCH(QString, text);
  QFETCH(bool, skipped);
  QCOMPARE(long_line_shaping::canSkipShaping(text), skipped);
}

// The input line drops shaping when a paste makes it long, takes it back for the first character
// that needs it and for a short text, and otherwise keeps the window's face and size.
void LongLineTest::inputLineFollowsItsText() {
  auto form = openWindow();
  QLineEdit* line = textLine(*form);
  const QFont shaped = line->font();
  QVERIFY(shapes(line));

  const QString plain = longText(kLongText + 100);
  QApplication::clipboard()->setText(plain);
  line->setFocus();
  QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(line->text(), plain);
  QVERIFY(!shapes(line));
  QCOMPARE(line->font().family(), shaped.family());
  QCOMPARE(line->font().pixelSize(), shaped.pixelSize());

  QTest::keyClick(line, Qt::Key_A);
  QVERIFY(!shapes(line));
  typeText(line, u"🇷🇺"_s);
  QVERIFY(shapes(line));
  QCOMPARE(line->text(), plain + u"a🇷🇺"_s);
  // Backspace may take the flag's two halves one at a time.
  for (int key = 0; key < 2 && line->text().size() > plain.size() + 1; ++key)
    QTest::keyClick(line, Qt::Key_Backspace);
  QCOMPARE(line->text(), plain + u'a');
  QVERIFY(!shapes(line));

  retypeText(line, u"Тамрела"_s);
  QVERIFY(shapes(line));
  QCOMPARE(line->font(), shaped);
}

// The markup of a long plain text is laid out without shaping too; a short one is shaped.
void LongLineTest::outputLineOfLongMarkupGoesWithoutShaping() {
  auto form = openWindow();
  textLine(*form)->setText(longText(kLongText + 1));
  QTest::mouseClick(transformButton(*form), Qt::LeftButton);
  QVERIFY(markupLine(*form)->text().size() > kLongText);
  QVERIFY(!shapes(markupLine(*form)));

  transform(*form, tamrela::Mode::FourColor, u"Hello wonderful world"_s);
  QVERIFY(shapes(markupLine(*form)));
}

WINDOW_TEST_MAIN(LongLineTest)
#include "long_line_test.moc"
