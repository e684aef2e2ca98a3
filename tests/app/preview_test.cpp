// The preview page the window writes on each command, byte for byte against the page built here
// from the engine's markup of the same seed, and its background; and the web view, which shows
// each new page, runs none of its script and may lose its renderer without harm to the window.

#include <cerrno>
#include <cstring>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "app/arrow_spin_box.h"
#include "app/error_box.h"
#include "window_test_support.h"

using namespace window_test;
using namespace Qt::StringLiterals;
using tamrela::Mode;

namespace {

// Answers the next colour dialog with `color`, or cancels it.
void answerColorDialog(const QColor& color, bool accept) {
  whenDialogOpens<QColorDialog>([color, accept](QColorDialog* dialog) {
    dialog->setCurrentColor(color);
    if (accept) {
      dialog->accept();
    } else {
      dialog->reject();
    }
  });
}

}  // namespace

class PreviewTest : public FreshHomeTest {
  Q_OBJECT

 private slots:
  void startUpWritesTheBackgroundPage();
  void transformWritesThreeLines_data();
  void transformWritesThreeLines();
  void markupWithLineBreaksStaysOneLine();
  void secondTransformReplacesTheFirst();
  void refusedThreeColourAfterNewWritesAnEmptyLine();
  void backgroundShowsFromTheNextPage();
  void cancelledBackgroundChangesNothing();
  void backgroundPreviewAfterTransformDropsTheMarkup();
  void emptyInputLeavesTheFileAlone();
  void failedWriteKeepsWhatTheTransformDid();
  void viewShowsEachNewPage();
  void viewRunsNoScript();
  void windowOutlivesTheViewsRenderer();
};

// The cache folder does not exist beforehand: the window makes it.
void PreviewTest::startUpWritesTheBackgroundPage() {
  auto form = openWindow();
  QCOMPARE(form->previewFile(), home().previewFile());
  QCOMPARE(fileBytes(home().previewFile()), kStartPage);
  QCOMPARE(kStartPage.size(), 29);
  QCOMPARE(form->pageBackground(), u"black"_s);
}

void PreviewTest::transformWritesThreeLines_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("text");
  QTest::newRow("spectrum") << 0 << u"Hello world"_s;
  QTest::newRow("two colours") << 1 << u"Hello world"_s;
  QTest::newRow("three colours, Cyrillic") << 2 << u"Привет, Тамрела!"_s;
  QTest::newRow("four colours, accents and emoji") << 3 << u"Ёжик в тумане 🌫️!"_s;
}

// UTF-8 without a byte-order mark, every line ending in CR LF.
void PreviewTest::transformWritesThreeLines() {
  QFETCH(int, mode);
  QFETCH(QString, text);
  auto form = openWindow();
  transform(*form, static_cast<Mode>(mode), text);
  const QString markup = firstMarkup(defaultRequest(static_cast<Mode>(mode), text));
  QCOMPARE(markupLine(*form)->text(), markup);
  QCOMPARE(fileBytes(home().previewFile()), markupPage("black", markup));
  QCOMPARE(form->previewPage().lines().size(), 3);
}

// Line breaks brought in by the snippet button reach the page inside its one markup line.
void PreviewTest::markupWithLineBreaksStaysOneLine() {
  auto form = openWindow();
  snippetsBox(*form)->setPlainText(u"Hello\nworld"_s);
  snippetsBox(*form)->selectAll();
  QTest::mouseClick(appendSnippetButton(*form), Qt::LeftButton);
  QCOMPARE(textLine(*form)->text(), u"Hello\r\nworld"_s);
  chooseMode(*form, Mode::TwoColor);
  QTest::mouseClick(transformButton(*form), Qt::LeftButton);

  const QString markup = firstMarkup(defaultRequest(Mode::TwoColor, u"Hello\r\nworld"_s));
  QVERIFY(markup.contains(u'\r') && markup.contains(u'\n'));
  QCOMPARE(fileBytes(home().previewFile()), markupPage("black", markup));
  QCOMPARE(form->previewPage().lines().size(), 3);
}

void PreviewTest::secondTransformReplacesTheFirst() {
  auto form = openWindow();
  transform(*form, Mode::TwoColor, u"A first and rather long line of text"_s);
  transform(*form, Mode::TwoColor, u"Short"_s);
  QCOMPARE(fileBytes(home().previewFile()), markupPage("black", markupLine(*form)->text()));
  QCOMPARE(form->previewPage().lines().size(), 3);
}

// A refused command still rewrites the page, with the output line as it stands: empty after
// "Новый".
void PreviewTest::refusedThreeColourAfterNewWritesAnEmptyLine() {
  auto form = openWindow();
  transform(*form, Mode::FourColor, u"Hello wonderful world"_s);
  QTest::mouseClick(clearButton(*form), Qt::LeftButton);
  transform(*form, Mode::ThreeColor, u"12345"_s);
  QCOMPARE(statusText(*form), u"пожайлуста введите больше символов (>=6)"_s);
  QCOMPARE(fileBytes(home().previewFile()), QByteArray("<body bgcolor=black>\r\n\r\n</body>\r\n"));
}

// A picked background is not shown at once; the next page carries it, without "#".
void PreviewTest::backgroundShowsFromTheNextPage() {
  auto form = openWindow();
  answerColorDialog(QColor(255, 0, 0), true);
  QTest::mouseClick(pickBackgroundButton(*form), Qt::LeftButton);
  QCOMPARE(form->pageBackground(), u"FF0000"_s);
  QCOMPARE(fileBytes(home().previewFile()), kStartPage);

  QTest::mouseClick(showBackgroundButton(*form), Qt::LeftButton);
  QCOMPARE(fileBytes(home().previewFile()), QByteArray("<body bgcolor=FF0000></body>\r\n"));

  transform(*form, Mode::TwoColor, u"Hello"_s);
  QCOMPARE(fileBytes(home().previewFile()), markupPage("FF0000", markupLine(*form)->text()));
}

void PreviewTest::cancelledBackgroundChangesNothing() {
  auto form = openWindow();
  answerColorDialog(QColor(0, 128, 0), false);
  QTest::mouseClick(pickBackgroundButton(*form), Qt::LeftButton);
  QCOMPARE(form->pageBackground(), u"black"_s);

  answerColorDialog(QColor(0x12, 0x34, 0xAB), true);
  QTest::mouseClick(pickBackgroundButton(*form), Qt::LeftButton);
  answerColorDialog(QColor(0, 128, 0), false);
  QTest::mouseClick(pickBackgroundButton(*form), Qt::LeftButton);
  QTest::mouseClick(showBackgroundButton(*form), Qt::LeftButton);
  QCOMPARE(fileBytes(home().previewFile()), QByteArray("<body bgcolor=1234AB></body>\r\n"));
}

void PreviewTest::backgroundPreviewAfterTransformDropsTheMarkup() {
  auto form = openWindow();
  transform(*form, Mode::FourColor, u"Hello wonderful world"_s);
  const QString markup = markupLine(*form)->text();
  QTest::mouseClick(showBackgroundButton(*form), Qt::LeftButton);
  QCOMPARE(fileBytes(home().previewFile()), kStartPage);
  QCOMPARE(markupLine(*form)->text(), markup);
  QCOMPARE(form->previewPage().lines().size(), 1);
}

void PreviewTest::emptyInputLeavesTheFileAlone() {
  std::unique_ptr<MainWindow> form;
  const bool viewLoads = openAndWaitForStartPage(form);
  QFile file(home().previewFile());
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("left by someone else");
  file.close();
  QSignalSpy loads(previewView(*form), &QWebEngineView::loadStarted);

  for (const Mode mode : {Mode::Spectrum, Mode::TwoColor, Mode::ThreeColor, Mode::FourColor}) {
    chooseMode(*form, mode);
    QTest::mouseClick(transformButton(*form), Qt::LeftButton);
  }
  QCOMPARE(fileBytes(home().previewFile()), QByteArray("left by someone else"));
  if (viewLoads) {
    QTest::qWait(200);
    QCOMPARE(loads.count(), 0);
  }
}

// A save that fails half-way is reported once; what the command did before the save stays done,
// and the next save works again. What the failed save leaves on disk is preview_file_test's.
void PreviewTest::failedWriteKeepsWhatTheTransformDid() {
  auto form = openWindow();
  transform(*form, Mode::FourColor, u"Hello wonderful world"_s);
  const QByteArray oldPage = fileBytes(home().previewFile());
  const QString longer = u"Hello wonderful world, "_s.repeated(20);
  QApplication::clipboard()->setText(u"before"_s);

  ShownBox shown;
  expectErrorBox(shown);
  {
    file_test::FileSizeLimit limit(static_cast<rlim_t>(oldPage.size()) + 8);
    transform(*form, Mode::FourColor, longer);
  }
  QCOMPARE(shown.count, 1);
  QCOMPARE(shown.text, u"Cannot write file "_s + home().previewFile() + u": "_s +
                           QString::fromLocal8Bit(std::strerror(EFBIG)) + u"."_s);

  const QString markup = markupLine(*form)->text();
  QVERIFY(markupPage("black", markup).size() > oldPage.size() + 8);
  QCOMPARE(clipboardText(), markup);
  QCOMPARE(statusText(*form), u"трансформация произведена успешно"_s);
  QCOMPARE(form->previewPage().lines().at(1), markup);

  QTest::mouseClick(transformButton(*form), Qt::LeftButton);
  QCOMPARE(fileBytes(home().previewFile()), markupPage("black", markupLine(*form)->text()));
}

// The view shows the file as it is after every save: the markup's text, Cyrillic included, on the
// page's background, and the background alone after the background preview.
void PreviewTest::viewShowsEachNewPage() {
  std::unique_ptr<MainWindow> form;
  if (!openAndWaitForStartPage(form)) QSKIP("the web engine does not load pages here");

  transform(*form, Mode::TwoColor, u"Hello world"_s);
  QTRY_COMPARE_WITH_TIMEOUT(pageContent(previewView(*form), false), u"Hello world"_s, 20000);
  const QString html = pageContent(previewView(*form), true);
  QVERIFY2(html.contains(u"bgcolor=\"black\""_s), qPrintable(html));
  QVERIFY2(html.contains(u"<font color=\"FF0000\">H</font>"_s), qPrintable(html));

  transform(*form, Mode::TwoColor, u"Тамрела"_s);
  QTRY_COMPARE_WITH_TIMEOUT(pageContent(previewView(*form), false), u"Тамрела"_s, 20000);

  QTest::mouseClick(showBackgroundButton(*form), Qt::LeftButton);
  QTRY_COMPARE_WITH_TIMEOUT(pageContent(previewView(*form), false), QString(), 20000);
  QVERIFY(pageContent(previewView(*form), true).contains(u"bgcolor=\"black\""_s));
}

// The user's text may hold script; with one colour for the whole text it reaches the page intact,
// and still does not run.
void PreviewTest::viewRunsNoScript() {
  std::unique_ptr<MainWindow> form;
  if (!openAndWaitForStartPage(form)) QSKIP("the web engine does not load pages here");
  QVERIFY(!previewView(*form)->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled));

  chooseMode(*form, Mode::TwoColor);
  limitBoxes(*form, tamrela::Mode::TwoColor).at(0)->setFocus();
  for (int step = 0; step < 19; ++step)
    QTest::keyClick(limitBoxes(*form, tamrela::Mode::TwoColor).at(0), Qt::Key_Down);
  QCOMPARE(limitBoxes(*form, tamrela::Mode::TwoColor).at(0)->value(), 1);
  // Limit 1 splits the text in two halves, each in one colour; the script stays in the first.
  const QString tail(40, u'x');
  retypeText(textLine(*form), u"<script>document.title='ran'</script>"_s + tail);
  QTest::mouseClick(transformButton(*form), Qt::LeftButton);
  QVERIFY(markupLine(*form)->text().contains(u"<script>document.title='ran'</script>"_s));

  QTRY_COMPARE_WITH_TIMEOUT(pageContent(previewView(*form), false), tail, 20000);
  QVERIFY(previewView(*form)->title() != u"ran"_s);
}

// The page is drawn by a process of its own; when that process dies, the window goes on working.
void PreviewTest::windowOutlivesTheViewsRenderer() {
  std::unique_ptr<MainWindow> form;
  if (!openAndWaitForStartPage(form)) QSKIP("the web engine does not load pages here");
  QSignalSpy ended(previewView(*form)->page(), &QWebEnginePage::renderProcessTerminated);
  previewView(*form)->load(QUrl(u"chrome://crash"_s));
  if (!ended.wait(30000)) QSKIP("the web engine's renderer could not be stopped here");

  transform(*form, Mode::FourColor, u"Hello wonderful world"_s);
  const QString markup = firstMarkup(defaultRequest(Mode::FourColor, u"Hello wonderful world"_s));
  QCOMPARE(markupLine(*form)->text(), markup);
  QCOMPARE(clipboardText(), markup);
  QCOMPARE(fileBytes(home().previewFile()), markupPage("black", markup));
  QTRY_COMPARE_WITH_TIMEOUT(pageContent(previewView(*form), false), u"Hello wonderful world"_s,
                            20000);
}

WINDOW_TEST_MAIN(PreviewTest)
#include "preview_test.moc"
