// The window at rest: a focused line repaints its cursor on each blink. The window's text lines
// draw only the cursor's neighbourhood then, so they blink at any length; Qt's line edit (the face
// box's) measures and draws its whole text on every paint, so a long text there stills its cursor.
// With a long line the window must use next to no CPU while nobody touches it, and the long line
// must still edit, select and copy.

#include <algorithm>
#include <ctime>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPaintEvent>
#include <QStyleHints>

#include "app/arrow_spin_box.h"
#include "app/steady_caret.h"
#include "widgets/text_line.h"
#include "window_test_support.h"

using namespace window_test;
using namespace Qt::StringLiterals;
using tamrela::Mode;

namespace {

// The CPU time the whole process (every thread) has used so far, in seconds.
double processCpuSeconds() {
  timespec used{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
  return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

// Counts the paint events a widget receives, and the widest part of it one of them painted.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
  ~PaintCounter() override { widget_->removeEventFilter(this); }
  PaintCounter(const PaintCounter&) = delete;
  PaintCounter& operator=(const PaintCounter&) = delete;

  int count() const { return count_; }
  int widestPaint() const { return widest_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget_ && event->type() == QEvent::Paint) {
      ++count_;
      widest_ = std::max(widest_, static_cast<QPaintEvent*>(event)->rect().width());
    }
    return false;
  }

 private:
  QWidget* widget_;
  int count_ = 0;
  int widest_ = 0;
};

// Long enough for three blinks at Qt's usual flash time (a second, half of it shown), so that even
// a slow machine sees two of them.
constexpr int kBlinkWatch = 1600;

// How many paints the line gets in a while of idling with the focus in `control` (the line, or the
// combo box it edits), after the focus came there.
int paintsWhileIdle(QWidget* line, int milliseconds, QWidget* control = nullptr) {
  (control != nullptr ? control : line)->setFocus(Qt::OtherFocusReason);
  QTest::qWait(100);
  PaintCounter paints(line);
  QTest::qWait(milliseconds);
  return paints.count();
}

// Whether the line shows a cursor at its left end: the text starts with spaces, so the only pixels
// of the text's colour in the first few pixels of the text area are the cursor's.
bool showsCursorAtTheLeftEnd(QWidget* line) {
  const QImage image = line->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const qreal scale = image.devicePixelRatio();
  const QRgb ink = line->palette().color(QPalette::Text).rgb();
  const int margin = static_cast<int>(3 * scale);
  const int to = static_cast<int>(10 * scale);
  for (int y = margin; y < image.height() - margin; ++y)
    for (int x = margin; x < to; ++x)
      if (image.pixel(x, y) == ink) return true;
  return false;
}

}  // namespace

class IdleTest : public FreshHomeTest {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void idleAfterAMillionCharacterTransform();
  void textLinesBlinkAtAnyLength_data();
  void textLinesBlinkAtAnyLength();
  void faceBoxBlinksOnlyInShortTexts_data();
  void faceBoxBlinksOnlyInShortTexts();
  void faceBoxBlinksAgainWhenItsTextShrinks();
  void longLineStillEditsSelectsAndCopies();

 private:
  std::unique_ptr<MainWindow> form_;
  int userFlashTime_ = 0;
};

void IdleTest::init() {
  FreshHomeTest::init();
  userFlashTime_ = QGuiApplication::styleHints()->cursorFlashTime();
  QVERIFY2(userFlashTime_ >= 2, "the platform's cursor does not blink: nothing to test");
  form_ = openWindow();
}

void IdleTest::cleanup() {
  form_.reset();
  FreshHomeTest::cleanup();
}

// The transform leaves the focus in the output line with a million characters; from then on the
// line repaints only its blinking cursor, and the process uses next to no CPU. When a blink laid
// the whole line out anew it used about half a core here; the bound is a tenth of a core.
void IdleTest::idleAfterAMillionCharacterTransform() {
  MainWindow& form = *form_;
  std::optional<QSignalSpy> loads;
  if (previewView(form) != nullptr) loads.emplace(previewView(form), &QWebEngineView::loadFinished);
  chooseMode(form, Mode::FourColor);
  textLine(form)->setText(longText(1'000'000));
  QTest::mouseClick(transformButton(form), Qt::LeftButton);
  QVERIFY(markupLine(form)->hasFocus());
  QVERIFY(markupLine(form)->text().size() > 1'000'000);
  // The preview's load of the long page is work, not idling.
  if (loads) QVERIFY(!loads->isEmpty() || loads->wait(60000));
  QTest::qWait(1000);

  PaintCounter paints(markupLine(form));
  const double before = processCpuSeconds();
  constexpr double kIdleSeconds = 3.0;
  QTest::qWait(static_cast<int>(kIdleSeconds * 1000));
  const double used = processCpuSeconds() - before;
  qInfo("idle for %.1f s after the transform: %.3f s of CPU, %d paints of the output line",
        kIdleSeconds, used, paints.count());
  QVERIFY(paints.widestPaint() < markupLine(form)->width() / 2);
  QVERIFY2(used < 0.1 * kIdleSeconds, qPrintable(u"%1 s of CPU"_s.arg(used)));
}

void IdleTest::textLinesBlinkAtAnyLength_data() {
  QTest::addColumn<qsizetype>("length");
  QTest::newRow("empty") << qsizetype{0};
  QTest::newRow("a sentence") << qsizetype{40};
  QTest::newRow("a hundred thousand") << qsizetype{100'000};
}

// Both lines of the window blink whatever they hold, and a blink repaints the cursor's
// neighbourhood, not the line.
void IdleTest::textLinesBlinkAtAnyLength() {
  QFETCH(qsizetype, length);
  for (TextLine* line : {textLine(*form_), markupLine(*form_)}) {
    line->setText(longText(length));
    line->setFocus(Qt::OtherFocusReason);
    QTest::qWait(100);
    PaintCounter paints(line);
    QTest::qWait(kBlinkWatch);
    QVERIFY2(paints.count() >= 2,
             qPrintable(line->objectName() + u": %1 paints"_s.arg(paints.count())));
    QVERIFY2(paints.widestPaint() < line->width() / 2,
             qPrintable(line->objectName() + u": %1 pixels"_s.arg(paints.widestPaint())));
    QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), userFlashTime_);
  }
}

void IdleTest::faceBoxBlinksOnlyInShortTexts_data() {
  QTest::addColumn<qsizetype>("length");
  QTest::addColumn<bool>("blinks");
  QTest::newRow("empty") << qsizetype{0} << true;
  QTest::newRow("a sentence") << qsizetype{40} << true;
  QTest::newRow("at the limit") << SteadyCaretForLongLines::kLongLine << true;
  QTest::newRow("one past the limit") << SteadyCaretForLongLines::kLongLine + 1 << false;
  QTest::newRow("a hundred thousand") << qsizetype{100'000} << false;
}

// The face box's line edit blinks with a short text and stands still with a long one, and the
// focus anywhere else gives the user's flash time back.
void IdleTest::faceBoxBlinksOnlyInShortTexts() {
  QFETCH(qsizetype, length);
  QFETCH(bool, blinks);
  QLineEdit* line = faceBox(*form_)->lineEdit();
  line->setText(longText(length));
  const int paints = paintsWhileIdle(line, kBlinkWatch, faceBox(*form_));
  QVERIFY2(blinks ? paints >= 2 : paints == 0, qPrintable(u"%1 paints"_s.arg(paints)));
  sizeBox(*form_)->setFocus(Qt::OtherFocusReason);
  QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), userFlashTime_);
}

// A long face text that gets short while it has the focus blinks again, and one that grows long
// (a paste) stops.
void IdleTest::faceBoxBlinksAgainWhenItsTextShrinks() {
  QComboBox* box = faceBox(*form_);
  QLineEdit* line = box->lineEdit();
  line->setText(longText(SteadyCaretForLongLines::kLongLine * 2));
  QCOMPARE(paintsWhileIdle(line, kBlinkWatch, box), 0);
  retypeText(box, u"коротко"_s);
  QVERIFY(paintsWhileIdle(line, kBlinkWatch, box) >= 2);
  QApplication::clipboard()->setText(longText(SteadyCaretForLongLines::kLongLine));
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(line->text().size(), SteadyCaretForLongLines::kLongLine + 7);
  QCOMPARE(paintsWhileIdle(line, kBlinkWatch, box), 0);
}

// The cursor shows at once after a key, keys move it and edit the long line, and select-all and
// copy take the whole text.
void IdleTest::longLineStillEditsSelectsAndCopies() {
  TextLine* line = textLine(*form_);
  const QString text = u"      "_s + longText(SteadyCaretForLongLines::kLongLine * 4);
  line->setText(text);
  line->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(line, Qt::Key_Home);
  QTest::qWait(100);
  QVERIFY(showsCursorAtTheLeftEnd(line));

  QTest::keyClick(line, Qt::Key_End);
  QTest::keyClick(line, Qt::Key_Backspace);
  typeText(line, u"ё"_s);
  QTest::keyClick(line, Qt::Key_Home);
  QTest::keyClick(line, Qt::Key_Delete);
  const QString edited = text.mid(1, text.size() - 2) + u"ё"_s;
  QCOMPARE(line->text(), edited);
  QCOMPARE(line->cursorPosition(), 0);

  QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
  QCOMPARE(line->selectedText(), edited);
  QTest::keyClick(line, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(clipboardText(), edited);
}

WINDOW_TEST_MAIN(IdleTest)

#include "idle_test.moc"
