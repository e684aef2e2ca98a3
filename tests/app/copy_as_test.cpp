// The output line's "Копировать как" entries copy the last transform in another format, with the
// same colours; and the web engine shows the font and the HTML formats in the same colours.

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTranslator>
#include <QWebEnginePage>
#include <QWebEngineSettings>

#include <QRegularExpression>

#include "app/arrow_spin_box.h"
#include "app/color_value.h"
#include "app/language.h"
#include "app/last_transform.h"
#include "app/radio_group.h"
#include "markup/writing/destinations.h"
#include "markup/writing/formats.h"
#include "window_test_support.h"

using namespace Qt::StringLiterals;
using namespace window_test;
using tamrela::Format;
using tamrela::Mode;

namespace {

// Opens the output line's context menu as a right click does and runs `use` on it while it is
// shown; the menu is closed afterwards.
void withMarkupLineMenu(MainWindow& form, const std::function<void(QMenu*)>& use) {
  bool used = false;
  QTimer::singleShot(0, &form, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu != nullptr) {
      use(menu);
      used = true;
      menu->close();
    }
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, {5, 5},
                          markupLine(form)->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(markupLine(form), &event);
  QVERIFY2(used, "the context menu did not open");
}

QMenu* copyAsMenu(QMenu* menu) {
  return menu->findChild<QMenu*>(u"copyAsMenu"_s);
}

// Copies the last transform in the entry named `label` and returns the clipboard's text.
QString copyAs(MainWindow& form, const QString& label) {
  QApplication::clipboard()->clear();
  withMarkupLineMenu(form, [&](QMenu* menu) {
    for (QAction* action : copyAsMenu(menu)->actions()) {
      if (action->text() == label) action->trigger();
    }
  });
  return clipboardText();
}

// The engine's markup of the window's first transform of `request`, in `format`.
QString engineMarkup(const tamrela::MarkupRequest& request, Format format, int transforms = 1) {
  tamrela::SeededRandom random(kSeed);
  std::vector<tamrela::ColoredRun> runs;
  for (int k = 0; k < transforms; ++k) runs = tamrela::MakeColoredRuns(request, random);
  return QString::fromStdString(
      tamrela::WriteMarkup(runs, request.style, tamrela::testing::FormatOf(format)));
}

// Each text node's text and the colour the page computes for it, in order, neighbours of one
// colour joined: what a reader sees.
QString seenColours(QWebEnginePage& page, const QString& markup) {
  QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
  page.setHtml(u"<body>"_s + markup + u"</body>"_s);
  if (!loaded.wait(20000)) return u"<not loaded>"_s;
  std::optional<QString> seen;
  page.runJavaScript(
      uR"(
      (() => {
        const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
        const runs = [];
        for (let node = walker.nextNode(); node; node = walker.nextNode()) {
          const colour = getComputedStyle(node.parentElement).color;
          if (runs.length && runs[runs.length - 1][0] === colour) {
            runs[runs.length - 1][1] += node.data;
          } else {
            runs.push([colour, node.data]);
          }
        }
        return JSON.stringify(runs);
      })())"_s,
      [&seen](const QVariant& result) { seen = result.toString(); });
  if (!QTest::qWaitFor([&seen] { return seen.has_value(); }, 10000)) return u"<no answer>"_s;
  return seen.value_or(u"<no answer>"_s);
}

// The entries the menu has: every format but font, then the destinations with a label.
qsizetype menuEntries() {
  qsizetype entries = static_cast<qsizetype>(tamrela::kFormats.size()) - 1;
  for (const tamrela::DestinationInfo& info : tamrela::kDestinations) {
    if (!info.menuLabel.empty()) ++entries;
  }
  return entries;
}

}  // namespace

class CopyAsTest : public FreshHomeTest {
  Q_OBJECT

 private slots:
  void eachEntryCopiesTheLastTransformInItsFormat_data();
  void eachEntryCopiesTheLastTransformInItsFormat();
  void randomColoursAreNotDrawnAgain();
  void neighbouringRunsOfOneColourAreCopiedAsOne();
  void entriesWaitForATransform();
  void menuHasAnEntryForEveryFormatButFont();
  void discordEntryCopiesAFencedBlockInEightColours();
  void everyEntryHasItsEnglishLabel();
  void webEngineShowsFontAndHtmlInTheSameColours();
  void aPagesContrastIsKeptOnlyWhereTheFormatAsksForIt();
};

void CopyAsTest::eachEntryCopiesTheLastTransformInItsFormat_data() {
  QTest::addColumn<QString>("label");
  QTest::addColumn<Format>("format");
  QTest::newRow("html") << u"HTML с CSS"_s << Format::Html;
  QTest::newRow("bbcode") << u"BBCode"_s << Format::BbCode;
  QTest::newRow("ansi") << u"ANSI"_s << Format::Ansi;
  QTest::newRow("minimessage") << u"MiniMessage"_s << Format::MiniMessage;
  QTest::newRow("minimessage-gradient")
      << u"MiniMessage с <gradient>"_s << Format::MiniMessageGradient;
  QTest::newRow("legacy") << u"&&#RRGGBB"_s << Format::Legacy;
}

// The menu follows the engine's tables of formats and destinations: a format added there has
// its entry here, and so has a destination with a label.
void CopyAsTest::menuHasAnEntryForEveryFormatButFont() {
  auto form = openWindow();
  transform(*form, Mode::FourColor, u"Hello world"_s);
  qsizetype entries = -1;
  withMarkupLineMenu(*form, [&](QMenu* menu) { entries = copyAsMenu(menu)->actions().size(); });
  QVERIFY(menuEntries() > static_cast<qsizetype>(tamrela::kFormats.size()) - 1);
  QCOMPARE(entries, menuEntries());
}

// The Discord entry copies a code block fenced as ```ansi, the markup in the eight colours such
// blocks show (SGR 30..37), bold as the window's style has it, and a reset; the output line
// keeps the font markup.
void CopyAsTest::discordEntryCopiesAFencedBlockInEightColours() {
  auto form = openWindow();
  transform(*form, Mode::FourColor, u"Hello world"_s);
  const QString font = markupLine(*form)->text();
  const QString copied = copyAs(*form, u"Discord (блок ansi)"_s);
  QVERIFY2(copied.startsWith(u"```ansi\n"_s) && copied.endsWith(u"\x1B[0m\n```"_s),
           qPrintable(copied));
  const QString inside = copied.mid(8, copied.size() - 12);
  QString text;
  int colours = 0;
  for (qsizetype at = 0; at < inside.size();) {
    if (inside[at] != u'\x1B') {
      text += inside[at++];
      continue;
    }
    const qsizetype end = inside.indexOf(u'm', at);
    QVERIFY(end > at);
    const QString code = inside.mid(at + 2, end - at - 2);
    const int number = code.toInt();
    QVERIFY2(code == u"0"_s || code == u"1"_s || (number >= 30 && number <= 37), qPrintable(code));
    if (number >= 30) ++colours;
    at = end + 1;
  }
  QCOMPARE(text, u"Hello world"_s);
  QVERIFY(colours > 1);
  QCOMPARE(markupLine(*form)->text(), font);
}

// The labels live in the engine's table, away from the window's sources: a label that the
// translation tools did not find there would show in Russian on an English desktop.
void CopyAsTest::everyEntryHasItsEnglishLabel() {
  QTranslator english;
  QVERIFY(loadWindowTranslation(english, WindowLanguage::English));
  for (const tamrela::FormatInfo& info : tamrela::kFormats) {
    if (info.menuLabel.empty()) continue;
    const QString label =
        QString::fromUtf8(info.menuLabel.data(), static_cast<qsizetype>(info.menuLabel.size()));
    QVERIFY2(!english.translate("CopyAsMenu", info.menuLabel.data()).isEmpty(),
             qPrintable(label + u" has no English label"_s));
  }
  for (const tamrela::DestinationInfo& info : tamrela::kDestinations) {
    if (info.menuLabel.empty()) continue;
    QVERIFY2(!english.translate("CopyAsMenu", info.menuLabel.data()).isEmpty(),
             qPrintable(QString::fromUtf8(info.menuLabel.data()) + u" has no English label"_s));
  }
}

void CopyAsTest::eachEntryCopiesTheLastTransformInItsFormat() {
  QFETCH(QString, label);
  QFETCH(Format, format);
  auto form = openWindow();
  const QString text = u"Hello <colourful> world \U0001F44D\U0001F3FD"_s;
  transform(*form, Mode::FourColor, text);
  const tamrela::MarkupRequest request = defaultRequest(Mode::FourColor, text);
  QCOMPARE(markupLine(*form)->text(), engineMarkup(request, Format::Font));

  QCOMPARE(copyAs(*form, label), engineMarkup(request, format));
  // The output line and the preview keep the font markup.
  QCOMPARE(markupLine(*form)->text(), engineMarkup(request, Format::Font));
}

void CopyAsTest::randomColoursAreNotDrawnAgain() {
  auto form = openWindow();
  chooseMode(*form, Mode::Spectrum);
  schemeGroup(*form)->setItemIndex(0);  // random colours for every slot
  retypeText(textLine(*form), u"Chaos in nineteen slots and more"_s);
  QTest::mouseClick(transformButton(*form), Qt::LeftButton);
  tamrela::MarkupRequest request = defaultRequest(Mode::Spectrum, textLine(*form)->text());
  request.scheme = 0;

  const QString first = copyAs(*form, u"BBCode"_s);
  QCOMPARE(first, engineMarkup(request, Format::BbCode));
  QCOMPARE(copyAs(*form, u"BBCode"_s), first);
  // Copying drew nothing: the next transform makes the generator's second set of draws.
  QTest::mouseClick(transformButton(*form), Qt::LeftButton);
  QCOMPARE(markupLine(*form)->text(), engineMarkup(request, Format::Font, 2));
  QVERIFY(copyAs(*form, u"BBCode"_s) != first);
}

// With limit 1 each half of the three-colour mode is its start and its end colour, so the
// middle stop colours two neighbouring runs: the output line keeps a tag for each, the copies
// write the colour once.
void CopyAsTest::neighbouringRunsOfOneColourAreCopiedAsOne() {
  auto form = openWindow();
  chooseMode(*form, Mode::ThreeColor);
  for (ArrowSpinBox* box : limitBoxes(*form, Mode::ThreeColor)) box->setValue(1);
  transform(*form, Mode::ThreeColor, u"abcdef"_s);
  QCOMPARE(markupLine(*form)->text(),
           u"<B><font size=4 face=\"Times New Roman\"><font color=FF0000>ab</font>"
           "<font color=00FF00>c</font><font color=00FF00>de</font><font color=0000FF>f</font>"
           "</font></B>"_s);
  QCOMPARE(copyAs(*form, u"&&#RRGGBB"_s), u"&#FF0000&lab&#00FF00&lcde&#0000FF&lf&r"_s);
  QCOMPARE(copyAs(*form, u"BBCode"_s),
           u"[b][font=Times New Roman][size=4][color=#FF0000]ab[/color][color=#00FF00]cde[/color]"
           "[color=#0000FF]f[/color][/size][/font][/b]"_s);
}

void CopyAsTest::entriesWaitForATransform() {
  auto form = openWindow();
  withMarkupLineMenu(*form, [](QMenu* menu) {
    QVERIFY(copyAsMenu(menu) != nullptr);
    QVERIFY(!copyAsMenu(menu)->isEnabled());
    // Every format but the window's own font markup has an entry, disabled as well, and so has
    // every destination with a label.
    QCOMPARE(copyAsMenu(menu)->actions().size(), menuEntries());
  });
  transform(*form, Mode::TwoColor, u"Hi"_s);
  withMarkupLineMenu(*form, [](QMenu* menu) { QVERIFY(copyAsMenu(menu)->isEnabled()); });
  QTest::mouseClick(clearButton(*form), Qt::LeftButton);
  withMarkupLineMenu(*form, [](QMenu* menu) { QVERIFY(!copyAsMenu(menu)->isEnabled()); });
}

// Script runs here only to read the colours back; the window's preview runs none.
void CopyAsTest::webEngineShowsFontAndHtmlInTheSameColours() {
  QWebEnginePage page;
  page.settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
  tamrela::SeededRandom random(kSeed);
  int compared = 0;
  for (const Mode mode : {Mode::Spectrum, Mode::TwoColor, Mode::ThreeColor, Mode::FourColor}) {
    tamrela::MarkupRequest request =
        defaultRequest(mode, u"Colours & <tags> for every character, Ёжик \U0001F1F7\U0001F1FA"_s);
    request.scheme = 0;
    const std::vector<tamrela::ColoredRun> runs = tamrela::MakeColoredRuns(request, random);
    tamrela::OutputFormat font;
    font.escapeText = true;  // the page must show the text's own angle brackets as text
    tamrela::OutputFormat html;
    html.format = Format::Html;
    const QString fromFont =
        seenColours(page, QString::fromStdString(tamrela::WriteMarkup(runs, request.style, font)));
    const QString fromHtml =
        seenColours(page, QString::fromStdString(tamrela::WriteMarkup(runs, request.style, html)));
    QVERIFY2(fromFont.startsWith(u"[["_s), qPrintable(fromFont));
    QCOMPARE(fromHtml, fromFont);
    ++compared;
  }
  QCOMPARE(compared, 4);
}

// A copy whose format names a page and a contrast is brought to it; the window's own markup and
// the copies without one keep the transform's colours.
void CopyAsTest::aPagesContrastIsKeptOnlyWhereTheFormatAsksForIt() {
  const tamrela::MarkupRequest request = defaultRequest(Mode::FourColor, u"Dark on dark"_s);
  tamrela::SeededRandom random(kSeed);
  LastTransform last;
  const std::string font = last.make(request, random);
  QCOMPARE(QString::fromStdString(font), engineMarkup(request, Format::Font));
  tamrela::OutputFormat html;
  html.format = Format::Html;
  QCOMPARE(QString::fromStdString(last.markupIn(html)), engineMarkup(request, Format::Html));
  tamrela::OutputFormat onDark = html;
  onDark.contrast = tamrela::ContrastFloor{{0x1E, 0x1E, 0x1E}, 4.5};
  const std::string read = last.markupIn(onDark);
  const QRegularExpression code(u"#([0-9A-F]{6})"_s);
  int colours = 0;
  for (const QRegularExpressionMatch& match : code.globalMatch(QString::fromStdString(read))) {
    const QColor colour(u"#"_s + match.captured(1));
    QVERIFY2(tamrela::ContrastRatio(toRgb(colour), {0x1E, 0x1E, 0x1E}) >= 4.5,
             qPrintable(colour.name()));
    ++colours;
  }
  QVERIFY(colours > 0);
  QVERIFY(read != last.markupIn(html));
  QCOMPARE(last.markupIn(html), engineMarkup(request, Format::Html).toStdString());
}

WINDOW_TEST_MAIN(CopyAsTest)
#include "copy_as_test.moc"
