// The window's single-line edit: QLineEdit's editing on text of every kind, clusters kept whole,
// segments cut anew around each change only, and a view that keeps the cursor in sight.

#include <limits>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

#include "widgets/line_segments.h"
#include "widgets/text_line.h"

using namespace Qt::StringLiterals;

namespace {

// Texts are written as literals of whole characters, but positions and lengths in these tests
// count UTF-16 units, so one visible cluster can be many units long. The clusters below differ in
// how they are put together: joiners, regional indicator pairs, a modifier, a combining mark.
const QString kFamily =
    u"👨‍👩‍👧‍👦"_s;  // four emoji joined by three joiners: 11 units
// Two regional indicators of two units each, so the flag is 4 units and half of it is still a
// valid code point of 2.
const QString kFlag = u"🇷🇺"_s;
const QString kWave = u"👋🏽"_s;  // a hand with a skin tone
const QString kAccented = u"e\u0301"_s;
// Its longest cluster is the family of 11 units; longTextEditsLikeAString relies on that when it
// looks for a cluster's end in a slice of 20 units.
const QString kMixed =
    u"Привет 👋🏽 мир! 🇷🇺🇯🇵 семья 👨‍👩‍👧‍👦 漢字かな 한국어 café e\u0301 Hello 🎉👍🏿 "_s;

// `length` units of `pattern` repeated, cut at a cluster boundary at or before `length`.
QString repeated(const QString& pattern, qsizetype length) {
  // One copy more than the whole number that fits, so the string reaches past `length` and the
  // finder sees what follows the cut. For 20 units of an 8-unit pattern it makes 3 copies, 24
  // units, and cuts those.
  QString text = pattern.repeated(length / pattern.size() + 1);
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  finder.setPosition(length);
  // A cut inside a cluster moves back to that cluster's start, so the result may be a few units
  // shorter than asked. Callers take the real size from the string.
  if (!finder.isAtBoundary()) finder.toPreviousBoundary();
  text.truncate(finder.position());
  return text;
}

// Runs a script of keys: names of keys with C- (Ctrl) and S- (Shift) before them, and =text
// to type text, one cluster a key.
void runKeys(QWidget* widget, const QString& script) {
  static const QHash<QString, Qt::Key> keys = {
      {u"Left"_s, Qt::Key_Left}, {u"Right"_s, Qt::Key_Right},  {u"Home"_s, Qt::Key_Home},
      {u"End"_s, Qt::Key_End},   {u"BS"_s, Qt::Key_Backspace}, {u"Del"_s, Qt::Key_Delete},
      {u"A"_s, Qt::Key_A},       {u"Z"_s, Qt::Key_Z},          {u"Y"_s, Qt::Key_Y},
      {u"X"_s, Qt::Key_X},       {u"C"_s, Qt::Key_C},          {u"V"_s, Qt::Key_V}};
  // Spaces separate the steps, so a typed space has to be written as an underscore. A step is
  // taken by value because the modifier loop below shortens it.
  for (QString step : script.split(u' ', Qt::SkipEmptyParts)) {
    if (step.startsWith(u'=')) {
      const QString text = step.mid(1).replace(u'_', u' ');
      QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
      // toNextBoundary gives -1 after the last cluster, which ends the loop. Each cluster goes out
      // as the text of one key event with no key code of its own, so a flag or a family arrives
      // whole, as from a real keyboard layout or emoji panel.
      for (qsizetype at = 0, next = finder.toNextBoundary(); next > 0;
           at = next, next = finder.toNextBoundary())
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(at, next - at),
                            Qt::NoModifier);
      continue;
    }
    Qt::KeyboardModifiers modifiers;
    // Strips one prefix per turn: "C-S-Left" loses "C-", then "S-", and leaves "Left" with Ctrl
    // and Shift set. A first letter other than C counts as Shift.
    while (step.size() > 2 && step.at(1) == u'-') {
      modifiers |= step.at(0) == u'C' ? Qt::ControlModifier : Qt::ShiftModifier;
      step = step.mid(2);
    }
    // An unknown key name fails the test here. The check returns from this helper alone, so the
    // calling test runs on to its own checks.
    QVERIFY2(keys.contains(step), qPrintable(step));
    QTest::keyClick(widget, keys.value(step), modifiers);
  }
}

// Every cluster boundary of `text`, by a finder over the whole of it.
QList<qsizetype> clusterBoundaries(const QString& text) {
  // Zero is put in by hand because the finder reports boundaries after its start. For "x" and a
  // flag the list is 0, 1, 5; for an empty text it is just 0. The last entry is thus the text's
  // size, which callers use as the end position.
  QList<qsizetype> boundaries{0};
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
    boundaries.append(at);
  return boundaries;
}

// The segments cover the text in order and hold no more than their limit; each starts at a
// cluster boundary, or between code points inside a cluster longer than the limit.
void checkSegments(const LineSegments& segments, const QString& text) {
  const QList<qsizetype> boundaries = clusterBoundaries(text);
  // Each segment has to start where the one before it ended, so gaps and overlaps both show as a
  // wrong start. The comparison after the loop makes sure the last one reaches the text's end.
  qsizetype expectedStart = 0;
  for (int index = 0; index < segments.count(); ++index) {
    const qsizetype start = segments.start(index);
    QCOMPARE(start, expectedStart);
    // upper_bound finds the first boundary past `start`, so the entry before it is the last one at
    // or before `start`. With boundaries 0, 1, 5 and a start of 3 these are 5 and 1: the start
    // lies inside the cluster from 1 to 5.
    const auto after = std::upper_bound(boundaries.begin(), boundaries.end(), start);
    const bool atBoundary = after != boundaries.begin() && *(after - 1) == start;
    // A cluster longer than the limit cannot fit in one segment, so a cut inside it is allowed,
    // but not between the two halves of a surrogate pair.
    const bool inLongCluster = after != boundaries.end() && after != boundaries.begin() &&
                               *after - *(after - 1) > LineSegments::kMaxUnits &&
                               !text.at(start).isLowSurrogate();
    QVERIFY2(atBoundary || inLongCluster, qPrintable(QString::number(index)));
    QVERIFY(segments.end(index) - start <= LineSegments::kMaxUnits);
    expectedStart = segments.end(index);
  }
  QCOMPARE(expectedStart, text.size());
}

}  // namespace

// Qt Test runs each private slot as a test, with init before it and cleanup after it, and does so
// for each row when a slot of the same name ending in _data fills a table. Tests therefore share
// no widget state, though they do share the application's clipboard, so a test that pastes sets it
// first.
class TextLineTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void editKeys_data();
  void editKeys();
  void movesAndDeletesKeepClustersWhole();
  void undoAndRedo();
  void pasteKeepsLineBreaks();
  void maxLengthCutsInsertedText();
  void readOnlyRefusesEdits();
  void signalsFollowQLineEdit();
  void segmentsAfterEdits_data();
  void segmentsAfterEdits();
  void layoutsAreDroppedFarFromUse();
  void longTextEditsLikeAString_data();
  void longTextEditsLikeAString();
  void viewKeepsTheCursorInSight_data();
  void viewKeepsTheCursorInSight();
  void mouseClickPlacesAndDoubleClickSelectsAWord();
  void tabFocusSelectsAll();
  void contextMenuEntries();
  void inputMethodCommitAndPreedit();
  void inputMethodFaultsAsSeen_data();
  void inputMethodFaultsAsSeen();
  void accessibleTextAndCursor();

 private:
  std::unique_ptr<QWidget> window_;
  // Owned by window_ as its child, so it is valid from init until cleanup destroys the window, and
  // must not be deleted on its own.
  TextLine* line_ = nullptr;
};

void TextLineTest::init() {
  window_ = std::make_unique<QWidget>();
  auto* layout = new QVBoxLayout(window_.get());
  line_ = new TextLine(window_.get());
  line_->setObjectName(u"line"_s);
  layout->addWidget(line_);
  // The narrow window makes the longer texts wider than the view, which the tests of scrolling
  // need.
  window_->resize(240, 40);
  window_->show();
  window_->activateWindow();
  // Keyboard focus takes effect in the active window, so the wait comes before setFocus. Without
  // it the focus checks would depend on the window system's timing.
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  // The reason matters: focus by Tab selects all the text, as tabFocusSelectsAll checks, and the
  // tests need to start without a selection.
  line_->setFocus(Qt::OtherFocusReason);
}

void TextLineTest::cleanup() {
  window_.reset();
}

void TextLineTest::editKeys_data() {
  QTest::addColumn<QString>("text");
  // Both cursor columns count UTF-16 units from the start of the text, not clusters.
  QTest::addColumn<int>("cursor");
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QString>("expected");
  QTest::addColumn<int>("expectedCursor");
  QTest::addColumn<QString>("selected");

  const QString family = u"a"_s + kFamily + u"b"_s;
  // With "a" at unit 0, the family takes units 1 to 12, so one key has to jump 11 units in either
  // direction.
  QTest::newRow("right over a family") << family << 1 << u"Right"_s << family << 12 << QString();
  QTest::newRow("left over a family") << family << 12 << u"Left"_s << family << 1 << QString();
  // The text is 1 + 4 + 4 = 9 units. Two flags side by side are four regional indicators in a row,
  // which must be taken as pairs: the cursor goes 9, 5, 1.
  QTest::newRow("left over two flags") << u"x"_s + kFlag + u"🇯🇵"_s << 9 << u"Left Left"_s
                                       << u"x"_s + kFlag + u"🇯🇵"_s << 1 << QString();
  QTest::newRow("delete takes a family whole")
      << family << 1 << u"Del"_s << u"ab"_s << 1 << QString();
  QTest::newRow("delete takes an accented letter whole")
      << kAccented + u"x"_s << 0 << u"Del"_s << u"x"_s << 0 << QString();
  // Backspace and Delete differ on purpose here: Delete takes the whole cluster ahead, while
  // Backspace takes the last code point behind the cursor. The skin tone is 2 units, so the cursor
  // goes from 4 to 2 and the bare hand stays.
  QTest::newRow("backspace takes the skin tone alone")
      << kWave << 4 << u"BS"_s << u"👋"_s << 2 << QString();
  QTest::newRow("backspace takes the accent alone")
      << kAccented << 2 << u"BS"_s << u"e"_s << 1 << QString();
  QTest::newRow("backspace takes half a flag") << kFlag << 4 << u"BS"_s << u"🇷"_s << 2 << QString();
  QTest::newRow("shift-right selects a cluster")
      << kAccented + u"x"_s << 0 << u"S-Right"_s << kAccented + u"x"_s << 2 << kAccented;
  QTest::newRow("shift-left selects a flag")
      << u"ab"_s + kFlag << 6 << u"S-Left"_s << u"ab"_s + kFlag << 2 << kFlag;
  // The selection runs from 2 to 4 with the cursor at 2. A plain Left drops it and stays at 2
  // instead of moving on to 1; in the next row Right goes to the far end, 4, and not to 3.
  QTest::newRow("left ends a selection at its start")
      << u"abcdef"_s << 4 << u"S-Left S-Left Left"_s << u"abcdef"_s << 2 << QString();
  QTest::newRow("right ends a selection at its end")
      << u"abcdef"_s << 4 << u"S-Left S-Left Right"_s << u"abcdef"_s << 4 << QString();
  QTest::newRow("ctrl-right goes to the next word")
      << u"hello world foo"_s << 0 << u"C-Right"_s << u"hello world foo"_s << 6 << QString();
  // From the end at 15 the first jump goes to the start of "foo" at 12, the second to the start of
  // "world" at 6.
  QTest::newRow("ctrl-left goes to the word's start")
      << u"hello world foo"_s << 15 << u"C-Left C-Left"_s << u"hello world foo"_s << 6 << QString();
  // The first jump stops at the comma, unit 6, the second at the next word, unit 8. Were the comma
  // no stop, two jumps would reach the end at 11.
  QTest::newRow("ctrl-right stops at punctuation")
      << u"Привет, мир"_s << 0 << u"C-Right C-Right"_s << u"Привет, мир"_s << 8 << QString();
  QTest::newRow("ctrl-shift-left selects a word")
      << u"Привет мир"_s << 10 << u"C-S-Left"_s << u"Привет мир"_s << 7 << u"мир"_s;
  QTest::newRow("ctrl-backspace deletes a word")
      << u"Привет мир"_s << 10 << u"C-BS"_s << u"Привет "_s << 7 << QString();
  // Units 0 to 7 go: the six letters and the space after them, so what is left starts with the
  // next word.
  QTest::newRow("ctrl-delete deletes a word and its spaces")
      << u"Привет мир"_s << 0 << u"C-Del"_s << u"мир"_s << 0 << QString();
  QTest::newRow("home and end") << u"漢字かな"_s << 2 << u"Home =x End =y"_s << u"x漢字かなy"_s << 6
                                << QString();
  QTest::newRow("shift-home selects to the start")
      << u"한국어"_s << 2 << u"S-Home"_s << u"한국어"_s << 0 << u"한국"_s;
  QTest::newRow("typing replaces the selection")
      << kMixed << 0 << u"C-A =ok"_s << u"ok"_s << 2 << QString();
  // After the first half the text is three regional indicators, which pair anew so that the cursor
  // at 2 stands inside a cluster. It must stay there and not snap to a boundary, or the second
  // half would land in the wrong place and the two would not make a flag.
  QTest::newRow("typing a flag's halves before a flag")
      << kFlag << 0 << u"=🇯 =🇵"_s << u"🇯🇵"_s + kFlag << 4 << QString();
  QTest::newRow("typing emoji between clusters")
      << kFlag + kWave << 4 << u"=🎉"_s << kFlag + u"🎉"_s + kWave << 6 << QString();
  QTest::newRow("select all, then delete")
      << kMixed << 3 << u"C-A Del"_s << QString() << 0 << QString();
  // Each deleting and moving key must do nothing on an empty text and leave the line fit for
  // typing.
  QTest::newRow("empty text") << QString() << 0 << u"BS Del Left Right C-BS =a"_s << u"a"_s << 1
                              << QString();
}

void TextLineTest::editKeys() {
  QFETCH(QString, text);
  QFETCH(int, cursor);
  QFETCH(QString, keys);
  QFETCH(QString, expected);
  QFETCH(int, expectedCursor);
  QFETCH(QString, selected);
  // The text goes in before the cursor, since setText moves the cursor to the end.
  line_->setText(text);
  line_->setCursorPosition(cursor);
  runKeys(line_, keys);
  QCOMPARE(line_->text(), expected);
  QCOMPARE(line_->cursorPosition(), expectedCursor);
  QCOMPARE(line_->selectedText(), selected);
  QCOMPARE(line_->hasSelectedText(), !selected.isEmpty());
}

// Right walks every cluster boundary of a long mixed text in order, Left walks them back, and
// Delete at each boundary takes exactly the cluster after it.
void TextLineTest::movesAndDeletesKeepClustersWhole() {
  const QString text = repeated(kMixed, 700);  // several segments
  const QList<qsizetype> boundaries = clusterBoundaries(text);
  line_->setText(text);
  line_->setCursorPosition(0);
  // Starts at 1 because the cursor already stands on boundary 0; the walk back starts one before
  // the last for the same reason. The index is signed, so the downward loop can end below zero.
  for (qsizetype index = 1; index < boundaries.size(); ++index) {
    QTest::keyClick(line_, Qt::Key_Right);
    QCOMPARE(line_->cursorPosition(), boundaries.at(index));
  }
  for (qsizetype index = boundaries.size() - 2; index >= 0; --index) {
    QTest::keyClick(line_, Qt::Key_Left);
    QCOMPARE(line_->cursorPosition(), boundaries.at(index));
  }
  // The text is set again in each round, so a deletion does not move the boundaries that later
  // rounds use. Every seventh cluster is tried.
  for (qsizetype index = 0; index + 1 < boundaries.size(); index += 7) {
    line_->setText(text);
    line_->setCursorPosition(static_cast<int>(boundaries.at(index)));
    QTest::keyClick(line_, Qt::Key_Delete);
    QCOMPARE(line_->text(), QString(text).remove(boundaries.at(index),
                                                 boundaries.at(index + 1) - boundaries.at(index)));
  }
}

// Typing makes one step until the cursor moves; undo brings the text and the cursor back, and
// redo does it again; a new text forgets the steps.
void TextLineTest::undoAndRedo() {
  line_->setText(u"abc"_s);
  // Left between the two runs of typing splits them into two undo steps: "xyz" at the end, then
  // "q" put in at 5.
  runKeys(line_, u"=xyz Left =q"_s);
  QCOMPARE(line_->text(), u"abcxyqz"_s);
  line_->undo();
  QCOMPARE(line_->text(), u"abcxyz"_s);
  // The cursor returns to where it stood before "q" was typed, which is 5 and not the end of the
  // text.
  QCOMPARE(line_->cursorPosition(), 5);
  line_->undo();
  QCOMPARE(line_->text(), u"abc"_s);
  QCOMPARE(line_->cursorPosition(), 3);
  // The text given by setText is the floor of the history: undo stops at "abc" and does not empty
  // the line.
  QVERIFY(!line_->isUndoAvailable());
  runKeys(line_, u"C-S-Z"_s);
  QCOMPARE(line_->text(), u"abcxyz"_s);
  QCOMPARE(line_->cursorPosition(), 6);
  // Two Backspaces in a row make one step, so a single undo brings back both letters.
  runKeys(line_, u"BS BS C-Z"_s);
  QCOMPARE(line_->text(), u"abcxyz"_s);
  runKeys(line_, u"C-A Del C-Z"_s);
  QCOMPARE(line_->text(), u"abcxyz"_s);
  // Undoing the removal of a selection brings back the selection along with the text.
  QCOMPARE(line_->selectedText(), u"abcxyz"_s);
  // Unlike setText, clear is an edit that undo takes back; the setText below it then empties both
  // the undo and the redo history.
  line_->clear();
  QVERIFY(line_->text().isEmpty());
  line_->undo();
  QCOMPARE(line_->text(), u"abcxyz"_s);
  line_->setText(u"new"_s);
  QVERIFY(!line_->isUndoAvailable() && !line_->isRedoAvailable());
}

// QLineEdit keeps pasted line breaks in its text (and shows them as spaces); so does the line.
void TextLineTest::pasteKeepsLineBreaks() {
  QApplication::clipboard()->setText(u"one\ntwo\r\nthree"_s);
  line_->setText(u"[]"_s);
  line_->setCursorPosition(1);
  runKeys(line_, u"C-V"_s);
  QCOMPARE(line_->text(), u"[one\ntwo\r\nthree]"_s);
  // The clipboard text is 3 + 1 + 3 + 2 + 5 = 14 units, with the carriage return and line feed
  // both counted, and it goes in after the bracket at 1.
  QCOMPARE(line_->cursorPosition(), 15);
  line_->undo();
  QCOMPARE(line_->text(), u"[]"_s);
}

void TextLineTest::maxLengthCutsInsertedText() {
  line_->setMaxLength(5);
  line_->setText(u"abcdefgh"_s);
  QCOMPARE(line_->text(), u"abcde"_s);
  line_->setSelection(1, 2);
  QApplication::clipboard()->setText(u"XYZW"_s);
  line_->paste();
  // Replacing "bc" leaves three units, so two of the four pasted ones fit under the limit of 5.
  // The rest of the paste is cut, not the text after the cursor.
  QCOMPARE(line_->text(), u"aXYde"_s);
  line_->setMaxLength(std::numeric_limits<int>::max());
  // The insert lands at 3, right after "XY", so this also checks that the cut paste left the
  // cursor at the end of what went in.
  line_->insert(u"long"_s);
  QCOMPARE(line_->text(), u"aXYlongde"_s);
}

void TextLineTest::readOnlyRefusesEdits() {
  line_->setText(u"fixed text"_s);
  line_->setReadOnly(true);
  QApplication::clipboard()->setText(u"pasted"_s);
  // Each way to change the text by keys is tried from a place where it would have something to act
  // on: End before Backspace, Home before Delete.
  runKeys(line_, u"End BS =x C-V Home Del C-Del"_s);
  QCOMPARE(line_->text(), u"fixed text"_s);
  runKeys(line_, u"C-A C-C"_s);
  QCOMPARE(QApplication::clipboard()->text(), u"fixed text"_s);
  line_->cut();
  QCOMPARE(line_->text(), u"fixed text"_s);
}

// textEdited only for the user's edits, textChanged for every change, the cursor's old and new
// positions, and Enter's returnPressed.
void TextLineTest::signalsFollowQLineEdit() {
  QSignalSpy changed(line_, &TextLine::textChanged);
  QSignalSpy edited(line_, &TextLine::textEdited);
  QSignalSpy moved(line_, &TextLine::cursorPositionChanged);
  QSignalSpy selection(line_, &TextLine::selectionChanged);
  QSignalSpy entered(line_, &TextLine::returnPressed);
  line_->setText(u"ab"_s);
  QCOMPARE(changed.size(), 1);
  QCOMPARE(edited.size(), 0);
  // takeFirst removes the signal from the spy, so the later count of moves starts from zero.
  QCOMPARE(moved.takeFirst(), (QVariantList{0, 2}));
  runKeys(line_, u"=c S-Left"_s);
  QCOMPARE(changed.size(), 2);
  QCOMPARE(edited.size(), 1);
  QCOMPARE(edited.last().first().toString(), u"abc"_s);
  // Typing "c" moves the cursor from 2 to 3 and Shift+Left moves it back to 2. The second move
  // also makes the selection, hence one selectionChanged.
  QCOMPARE(moved.size(), 2);
  QCOMPARE(selection.size(), 1);
  QTest::keyClick(line_, Qt::Key_Return);
  QCOMPARE(entered.size(), 1);
  line_->setText(u"ab"_s);
  // The new text drops the selected "c", and that counts as a change of the selection too.
  QCOMPARE(selection.size(), 2);
}

void TextLineTest::segmentsAfterEdits_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<qsizetype>("from");
  QTest::addColumn<qsizetype>("removed");
  QTest::addColumn<QString>("inserted");
  // Sizes are given in multiples of the limit, so the rows still span several segments if
  // kMaxUnits changes. The fixed positions further down do not follow it and would need a new
  // look.
  const QString plain = repeated(u"abc def "_s, 3 * LineSegments::kMaxUnits);
  const QString mixed = repeated(kMixed, 3 * LineSegments::kMaxUnits);
  const QString oneSegment = plain.left(LineSegments::kMaxUnits);
  const QString flags = kFlag.repeated(200);
  QTest::newRow("empty text, insert") << QString() << qsizetype{0} << qsizetype{0} << u"x"_s;
  QTest::newRow("one segment, to empty")
      << oneSegment << qsizetype{0} << oneSegment.size() << QString();
  // The text already fills a segment to the limit, so one more unit has to lead to a second
  // segment.
  QTest::newRow("one segment, one more unit")
      << oneSegment << oneSegment.size() << qsizetype{0} << u"y"_s;
  QTest::newRow("one segment, first unit") << oneSegment << qsizetype{0} << qsizetype{1} << u"Z"_s;
  // The row with the combining mark below takes 256 as a segment's start, so these changes fall
  // one unit before such a cut, on it and one after it.
  for (const qsizetype at : {qsizetype{255}, qsizetype{256}, qsizetype{257}}) {
    QTest::addRow("plain, insert at %lld", static_cast<long long>(at))
        << plain << at << qsizetype{0} << u"inserted "_s;
    QTest::addRow("plain, remove at %lld", static_cast<long long>(at))
        << plain << at << qsizetype{1} << QString();
  }
  // The two emoji take units 255 to 257 and 257 to 259. A joiner put in at 257 makes them one
  // cluster of 5 units, from 255 to 260, so a segment may no longer start between them.
  QTest::newRow("a joiner that joins two segments' emoji")
      << u"x"_s.repeated(255) + u"👨"_s + u"👩"_s + u"y"_s.repeated(300) << qsizetype{257}
      << qsizetype{0} << u"\u200D"_s;
  // The mark joins the space before it, at unit 255, so 256 stops being a boundary though nothing
  // before it was changed. Cutting anew from the change onwards would not be enough.
  QTest::newRow("a combining mark at a segment's start")
      << plain << qsizetype{256} << qsizetype{0} << u"\u0301"_s;
  // Regional indicators pair from the start of their run, so one more at the front shifts the
  // pairs in all 800 units after it. The new cut has to go on as far as the boundaries differ, not
  // just to the next segment. The next row does the reverse.
  QTest::newRow("half a flag shifts a run of flags")
      << flags << qsizetype{0} << qsizetype{0} << u"🇯"_s;
  QTest::newRow("half a flag taken from a run of flags")
      << u"🇯"_s + flags << qsizetype{0} << qsizetype{2} << QString();
  // A letter with its marks is a single cluster of 2,001 units, far longer than a segment, so
  // these rows rest on the rule in checkSegments that allows cuts inside such a cluster.
  const QString marks = u"a"_s + u"\u0301"_s.repeated(2000);
  QTest::newRow("a letter under 2,000 marks") << marks << marks.size() << qsizetype{0} << u"b"_s;
  // The typed letter ends the first cluster at 1000 and takes the marks after it as its own, so
  // one long cluster becomes two.
  QTest::newRow("a letter typed inside 2,000 marks")
      << marks << qsizetype{1000} << qsizetype{0} << u"b"_s;
  // Of 2,001 units 101 stay, so what needed many cuts is now a short cluster.
  QTest::newRow("most of 2,000 marks taken")
      << marks << qsizetype{10} << qsizetype{1900} << QString();
  QTest::newRow("a mark joined to 2,000 marks")
      << marks << marks.size() << qsizetype{0} << u"\u0301"_s;
  // The thumbs and their joiners form one cluster from unit 1 to 3003, since a joiner between two
  // emoji lets no boundary in. Three more units at the end stretch that same cluster to 3006.
  const QString joined = u"x👍"_s + u"\u200D👍"_s.repeated(1000);
  QTest::newRow("a thumb joined to 1,000 joined")
      << joined << joined.size() << qsizetype{0} << u"\u200D👍"_s;
  QTest::newRow("a joiner taken from inside 1,000 joined")
      << joined << qsizetype{1501} << qsizetype{1} << QString();
  QTest::newRow("mixed, replace across segments")
      << mixed << qsizetype{200} << qsizetype{400} << kFamily + kWave;
  QTest::newRow("mixed, paste a long text in the middle")
      << mixed << qsizetype{300} << qsizetype{0} << repeated(kMixed, 5000);
}

// Cut anew around a change, the segments hold as if the whole text had been cut.
void TextLineTest::segmentsAfterEdits() {
  QFETCH(QString, text);
  QFETCH(qsizetype, from);
  QFETCH(qsizetype, removed);
  QFETCH(QString, inserted);
  QString held = text;
  LineSegments segments(held);
  segments.setFont(line_->font(), line_);
  // Asks for each width before the change, so that layouts and widths of the old text exist and
  // any left standing after the change would be found by the comparison below.
  for (int index = 0; index < segments.count(); ++index) segments.width(index);
  checkSegments(segments, held);
  // The string changes first, then the segments are told. replace gets the place and two lengths
  // but no text, so it has to read the new text from `held`, which must also outlive the segments.
  held.replace(from, removed, inserted);
  segments.replace(from, removed, inserted.size());
  checkSegments(segments, held);
  QVERIFY(segments.layoutCount() <= LineSegments::kKeptLayouts);
  // The cuts alone could be right while a segment still holds the layout of its old text, so each
  // layout's text is compared with its piece of the string.
  for (int index = 0; index < segments.count(); ++index) {
    QString shown = held.mid(segments.start(index), segments.end(index) - segments.start(index));
    QCOMPARE(segments.layout(index).text(), shown);
  }
}

// Walking a long text lays out the segments on the way, but keeps only a bounded number of
// layouts; widths stay known, and the view still follows the cursor.
void TextLineTest::layoutsAreDroppedFarFromUse() {
  QString text = repeated(kMixed, 200'000);
  LineSegments segments(text);
  segments.setFont(line_->font(), line_);
  // Without more segments than layouts may be kept, the bound checked in the loop would hold by
  // itself and prove nothing.
  QVERIFY(segments.count() > 2 * LineSegments::kKeptLayouts);
  for (int index = 0; index < segments.count(); ++index) {
    QVERIFY(segments.width(index) > 0);
    QVERIFY(segments.layoutCount() <= LineSegments::kKeptLayouts);
  }
  // The walk has ended far from segment 0. Asking for its layout again must give a single line and
  // leave its width as it was, or positions along the line would shift as layouts come and go.
  const qreal width = segments.width(0);
  QVERIFY(segments.layout(0).lineCount() == 1);
  QCOMPARE(segments.width(0), width);
}

void TextLineTest::longTextEditsLikeAString_data() {
  QTest::addColumn<double>("place");
  QTest::newRow("start") << 0.0;
  QTest::newRow("middle") << 0.5;
  QTest::newRow("end") << 1.0;
}

// 300,000 units of mixed text: typing, Backspace, Delete and a paste at the start, the middle
// and the end give the text a string would.
void TextLineTest::longTextEditsLikeAString() {
  QFETCH(double, place);
  QString expected = repeated(kMixed, 300'000);
  // Raised before setText, because setText cuts its text to the limit in force.
  line_->setMaxLength(std::numeric_limits<int>::max());
  line_->setText(expected);
  const QList<qsizetype> boundaries = clusterBoundaries(expected);
  // The place scales to an index into the boundaries, so 0.0 gives the start, 1.0 the text's end,
  // and 0.5 a whole cluster's edge near the middle.
  qsizetype at = boundaries.at(static_cast<qsizetype>(place * (boundaries.size() - 1)));
  line_->setCursorPosition(static_cast<int>(at));
  runKeys(line_, u"=ab🇷🇺"_s);
  expected.insert(at, u"ab🇷🇺"_s);
  // Two letters and a flag are 2 + 4 = 6 units. The Backspace after them takes half the flag, 2
  // units, as in editKeys.
  at += 6;
  QCOMPARE(line_->text(), expected);
  runKeys(line_, u"BS"_s);
  expected.remove(at - 2, 2);
  at -= 2;
  QCOMPARE(line_->text(), expected);
  QApplication::clipboard()->setText(kMixed);
  runKeys(line_, u"C-V"_s);
  expected.insert(at, kMixed);
  at += kMixed.size();
  QCOMPARE(line_->text(), expected);
  QCOMPARE(line_->cursorPosition(), at);
  if (at < expected.size()) {
    runKeys(line_, u"Del"_s);
    // Entry 1 is the end of the first cluster in the slice, that is, the length Delete should
    // take. A slice of 20 units is enough, and spares a second pass over the whole text.
    const QList<qsizetype> after = clusterBoundaries(expected.mid(at, 20));
    expected.remove(at, after.at(1));
    QCOMPARE(line_->text(), expected);
  }
  QVERIFY(line_->contentsRect().contains(line_->cursorRect()));
}

void TextLineTest::viewKeepsTheCursorInSight_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("keys");
  QTest::newRow("end of a long mixed text") << repeated(kMixed, 300'000) << u"End"_s;
  QTest::newRow("home after end") << repeated(kMixed, 300'000) << u"End Home"_s;
  // Underscores stand for spaces here too; a real space would split the text into separate steps.
  QTest::newRow("typing past the right edge")
      << QString()
      << u"=Привет_👋🏽_мир!_🇷🇺🇯🇵_семья_"
         u"👨‍👩‍👧‍👦_漢字かな_한국어_café"_s;
  QTest::newRow("back to the start by keys")
      << QString() << u"=a_long_line_of_words_past_the_edge_of_the_view Home Right Right"_s;
  QTest::newRow("left from the end of a long text")
      << repeated(kMixed, 5000) << u"End C-Left C-Left C-Left C-Left C-Left C-Left"_s;
  QTest::newRow("deleting at the end") << repeated(kMixed, 5000) << u"End C-BS C-BS C-BS"_s;
  // In right-to-left text the start of the text lies on the right, so Home and End lead to the
  // opposite edges.
  QTest::newRow("right-to-left text alone") << u"مرحبا بالعالم"_s << u"End Home Right End"_s;
  QTest::newRow("typing right-to-left text") << QString() << u"=مرحبا"_s;
}

// After each key the cursor stands inside the line's text area.
void TextLineTest::viewKeepsTheCursorInSight() {
  QFETCH(QString, text);
  QFETCH(QString, keys);
  line_->setMaxLength(std::numeric_limits<int>::max());
  line_->setText(text);
  // setText leaves the cursor at the end, so this brings the view back to the start before the
  // first key.
  line_->setCursorPosition(0);
  // One step goes in at a time, so a failure names the step that lost the cursor. A step of typed
  // text is checked once, after its last cluster.
  for (const QString& key : keys.split(u' ')) {
    runKeys(line_, key);
    QVERIFY2(line_->textArea().contains(line_->cursorRect()),
             qPrintable(u"after %1: %2 outside"_s.arg(key).arg(line_->cursorRect().x())));
  }
  // A narrower line can leave the cursor outside with no key pressed, so the view must follow a
  // resize as well. The layout passes the new size on later, hence the wait before the check.
  window_->resize(120, 40);
  QTRY_COMPARE(line_->width() < 120, true);
  QVERIFY(line_->textArea().contains(line_->cursorRect()));
  // Painting goes through its own path over the segments in view; grab makes it run for each of
  // these texts.
  QVERIFY(!line_->grab().isNull());
}

void TextLineTest::mouseClickPlacesAndDoubleClickSelectsAWord() {
  line_->setText(u"alpha beta gamma"_s);
  line_->setCursorPosition(0);
  const QRect area = line_->textArea();
  // A click to the right of the last letter puts the cursor at the text's end, 16; one at the left
  // edge puts it at 0.
  QTest::mouseClick(line_, Qt::LeftButton, {}, QPoint(area.right() - 1, area.center().y()));
  QCOMPARE(line_->cursorPosition(), 16);
  QTest::mouseClick(line_, Qt::LeftButton, {}, QPoint(area.left(), area.center().y()));
  QCOMPARE(line_->cursorPosition(), 0);
  // Unit 7 is the "e" of "beta", which covers units 6 to 10, so the click falls inside the word
  // and not at its edge.
  const QPoint inBeta = line_->characterRect(7).center();
  QTest::mouseDClick(line_, Qt::LeftButton, {}, inBeta);
  QCOMPARE(line_->selectedText(), u"beta"_s);
  QTest::mouseClick(line_, Qt::LeftButton, {}, inBeta);  // the third click
  QCOMPARE(line_->selectedText(), u"alpha beta gamma"_s);
  // The delay outlasts the double-click interval, so this click starts a new count instead of
  // going on from the third one. It sets the cursor to 0, the anchor for the Shift click.
  QTest::mouseClick(line_, Qt::LeftButton, {}, QPoint(area.left(), area.center().y()),
                    QApplication::doubleClickInterval() + 50);
  // The left edge of unit 5, the space, is the end of "alpha", so the selection runs from 0 to 5.
  QTest::mouseClick(line_, Qt::LeftButton, Qt::ShiftModifier, line_->characterRect(5).topLeft());
  QCOMPARE(line_->selectedText(), u"alpha"_s);
}

// Tab into the line selects all its text, as the window expects of its lines; leaving drops the
// selection, and a click keeps the text unselected.
void TextLineTest::tabFocusSelectsAll() {
  auto* other = new TextLine(window_.get());
  window_->layout()->addWidget(other);
  other->show();
  other->setText(u"second line"_s);
  QWidget::setTabOrder(line_, other);
  line_->setText(u"first line"_s);
  // Focus given by the program must not select; only after this is seen does Tab show that its
  // reason makes the difference.
  line_->setFocus(Qt::OtherFocusReason);
  QVERIFY(!line_->hasSelectedText());
  QTest::keyClick(line_, Qt::Key_Tab);
  QVERIFY(other->hasFocus());
  QCOMPARE(other->selectedText(), u"second line"_s);
  QTest::keyClick(other, Qt::Key_Backtab, Qt::ShiftModifier);
  QVERIFY(line_->hasFocus());
  QCOMPARE(line_->selectedText(), u"first line"_s);
  // Leaving the line by Backtab has to drop the selection that Tab made in it.
  QVERIFY(!other->hasSelectedText());
}

// QLineEdit's entries with their shortcuts, enabled as the line stands; a read-only line offers
// copying and selecting only.
void TextLineTest::contextMenuEntries() {
  QApplication::clipboard()->setText(u"clip"_s);
  line_->setText(u"text"_s);
  // The typed letter gives Undo something to take back, while Redo stays off. The text is now
  // "texts", and the selection below turns on Cut, Copy and Delete.
  runKeys(line_, u"=s"_s);
  line_->setSelection(0, 2);
  // The caller owns the menu it gets, so it is held in a unique_ptr, and reset further down
  // deletes the first one.
  std::unique_ptr<QMenu> menu(line_->createStandardContextMenu());
  QStringList entries;
  for (const QAction* action : menu->actions())
    entries.append(action->isSeparator()
                       ? u"-"_s
                       : action->text() + (action->isEnabled() ? u""_s : u" (off)"_s));
  const auto shortcut = [](QKeySequence::StandardKey key) {
    return u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
  };
  QCOMPARE(entries, (QStringList{u"&Undo"_s + shortcut(QKeySequence::Undo),
                                 u"&Redo"_s + shortcut(QKeySequence::Redo) + u" (off)"_s, u"-"_s,
                                 u"Cu&t"_s + shortcut(QKeySequence::Cut),
                                 u"&Copy"_s + shortcut(QKeySequence::Copy),
                                 u"&Paste"_s + shortcut(QKeySequence::Paste), u"Delete"_s, u"-"_s,
                                 u"Select All"_s + shortcut(QKeySequence::SelectAll)}));
  // Counting from 0 with the separators included, entry 6 is Delete. It takes the selected "te"
  // from "texts" and leaves "xts".
  menu->actions().at(6)->trigger();  // Delete
  QCOMPARE(line_->text(), u"xts"_s);
  line_->setReadOnly(true);
  menu.reset(line_->createStandardContextMenu());
  entries.clear();
  for (const QAction* action : menu->actions())
    if (!action->isSeparator()) entries.append(action->text().section(u'\t', 0, 0));
  // The names are compared without shortcuts or state: the entries that change text must be absent
  // here, not merely disabled.
  QCOMPARE(entries, (QStringList{u"&Copy"_s, u"Select All"_s}));
}

// A commit replaces the selection and joins the text; text being composed is shown but is not
// part of the text, and the input method sees a window of the text around the cursor.
void TextLineTest::inputMethodCommitAndPreedit() {
  line_->setText(u"Привет мир"_s);
  // Selects the last word, units 7 to 10. The commit puts two units in its place, which leaves the
  // cursor at 9.
  line_->setSelection(7, 3);
  QInputMethodEvent commit;
  commit.setCommitString(u"世界"_s);
  QApplication::sendEvent(line_, &commit);
  QCOMPARE(line_->text(), u"Привет 世界"_s);
  QCOMPARE(line_->cursorPosition(), 9);

  // Composed text cannot be seen through text(), so the pictures before and during composing are
  // compared to tell that it is drawn.
  const QImage before = line_->grab().toImage();
  QInputMethodEvent preedit(u"かな"_s, {});
  QApplication::sendEvent(line_, &preedit);
  QCOMPARE(line_->text(), u"Привет 世界"_s);
  QVERIFY(line_->grab().toImage() != before);
  QInputMethodEvent done;
  done.setCommitString(u"かな"_s);
  QApplication::sendEvent(line_, &done);
  QCOMPARE(line_->text(), u"Привет 世界かな"_s);

  QCOMPARE(line_->inputMethodQuery(Qt::ImSurroundingText).toString(), line_->text());
  QCOMPARE(line_->inputMethodQuery(Qt::ImCursorPosition).toInt(), 11);
  QVERIFY(line_->inputMethodQuery(Qt::ImEnabled).toBool());
  const QString longMixed = repeated(kMixed, 100'000);
  line_->setMaxLength(std::numeric_limits<int>::max());
  line_->setText(longMixed);
  const QList<qsizetype> boundaries = clusterBoundaries(longMixed);
  // Taken from the list of boundaries so that the cursor is set on a cluster's edge and the input
  // method is asked about a place where a cursor can stand.
  const qsizetype middle = boundaries.at(boundaries.size() / 2);
  line_->setCursorPosition(static_cast<int>(middle));
  const QString around = line_->inputMethodQuery(Qt::ImSurroundingText).toString();
  const int cursorInAround = line_->inputMethodQuery(Qt::ImCursorPosition).toInt();
  QVERIFY(around.size() < 2000);
  // The cursor is told relative to the window of text and not to the whole line. Both queries must
  // use the same window, or the input method would replace the wrong units.
  QVERIFY(cursorInAround > 0 && cursorInAround < around.size());
  // The window starts cursorInAround units before the cursor, so the same stretch cut from the
  // whole text must match it.
  QCOMPARE(longMixed.mid(middle - cursorInAround, around.size()), around);
}

// What an input method was seen to do to the line, and what must come of it: a click on the text
// being composed once put the cursor in the composed text's positions, past the end of the line
// (typing was lost, and Shift+Home then Backspace asked for a negative length and lost the line);
// a commit with a negative replacement length replaced a part of the text that undo then
// doubled. Steps: preedit=TEXT, commit=TEXT,START,LENGTH, click=start|end, or keys (runKeys).
void TextLineTest::inputMethodFaultsAsSeen_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("steps");
  QTest::addColumn<QString>("expected");
  QTest::addColumn<QString>("undone");
  // Longer than the "abc" it is composed after, so a position counted in it can lie past the end
  // of the line. Steps are split at spaces, so the composed text has none.
  const QString composed = u"preedit=かなかなかなかなかなかなかな"_s;
  QTest::newRow("a click on the composed text, then typing")
      << u"abc"_s << composed + u" click=end =x"_s << u"abcx"_s << u"abc"_s;
  QTest::newRow("a click on the composed text, then Shift+Home and Backspace")
      << u"abc"_s << composed + u" click=end S-Home BS"_s << QString() << u"abc"_s;
  // The click drops the composed text without adding it to the line, and puts the cursor at 0 for
  // the typing that follows.
  QTest::newRow("a click before the composed text")
      << u"abc"_s << composed + u" click=start =x"_s << u"xabc"_s << u"abc"_s;
  QTest::newRow("a move key while composing, then typing")
      << u"abc"_s << composed + u" Left =x"_s << u"abxc"_s << u"abc"_s;
  // START counts from the cursor: 11 - 5 = 6, the start of "world". A negative length replaces
  // nothing, so X is just put in there.
  QTest::newRow("a commit with a negative replacement length")
      << u"hello world"_s << u"commit=X,-5,-2"_s << u"hello Xworld"_s << u"hello world"_s;
  // The cursor stands at 3, and 40 units from there are cut to the 2 that exist, "lo".
  QTest::newRow("a commit replacing past the end")
      << u"hello"_s << u"Left Left commit=X,0,40"_s << u"helX"_s << u"hello"_s;
  // The start is held at 0 and the length of 2 still counts from there, so "he" goes.
  QTest::newRow("a commit replacing before the start")
      << u"hello"_s << u"Home commit=X,-40,2"_s << u"Xllo"_s << u"hello"_s;
  // One unit before the cursor at 3 is between the emoji's two units. The place moves back to 1,
  // so the pair is not torn apart.
  QTest::newRow("a commit inside a character of two units")
      << u"a👍"_s << u"commit=X,-1,0"_s << u"aX👍"_s << u"a👍"_s;
  // Half of the pair is named, units 2 to 3, and the range grows to the whole emoji, 1 to 3.
  QTest::newRow("a commit replacing half a character of two units")
      << u"a👍"_s << u"commit=X,-1,1"_s << u"aX"_s << u"a👍"_s;
}

void TextLineTest::inputMethodFaultsAsSeen() {
  QFETCH(QString, text);
  QFETCH(QString, steps);
  QFETCH(QString, expected);
  QFETCH(QString, undone);
  line_->setText(text);
  const QRect area = line_->textArea();
  for (const QString& step : steps.split(u' ')) {
    if (step.startsWith(u"preedit="_s)) {
      QInputMethodEvent preedit(step.mid(8), {});
      QApplication::sendEvent(line_, &preedit);
    } else if (step.startsWith(u"commit="_s)) {
      const QStringList parts = step.mid(7).split(u',');
      QInputMethodEvent commit;
      commit.setCommitString(parts.at(0), parts.at(1).toInt(), parts.at(2).toInt());
      QApplication::sendEvent(line_, &commit);
    } else if (step.startsWith(u"click="_s)) {
      // One unit inside the right edge, where the composed text is longer than the line's own
      // text; the left edge stands for the start.
      const int x = step.endsWith(u"end"_s) ? area.right() - 1 : area.left();
      QTest::mouseClick(line_, Qt::LeftButton, {}, QPoint(x, area.center().y()));
    } else {
      runKeys(line_, step);
    }
    // Checked after each step, so a cursor outside the text is caught when it happens, even if a
    // later step would bring it back in.
    QVERIFY2(line_->cursorPosition() >= 0 && line_->cursorPosition() <= line_->text().size(),
             qPrintable(u"after %1: cursor %2 in %3 units"_s.arg(step)
                            .arg(line_->cursorPosition())
                            .arg(line_->text().size())));
  }
  QCOMPARE(line_->text(), expected);
  while (line_->isUndoAvailable()) line_->undo();
  // Steps are undone until none are left, as a row may have made one or several. A commit that
  // recorded the wrong range would show here as doubled or missing text.
  QCOMPARE(line_->text(), undone);
}

// Assistive tools see an editable text: its text, cursor and selection, and edits through it.
void TextLineTest::accessibleTextAndCursor() {
  line_->setText(u"Привет 👋🏽"_s);
  line_->setSelection(0, 6);
  // The interface is kept and freed by Qt's accessibility cache, so the test must not delete it.
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(line_);
  QVERIFY(accessible != nullptr);
  QCOMPARE(accessible->role(), QAccessible::EditableText);
  QCOMPARE(accessible->text(QAccessible::Value), line_->text());
  QAccessibleTextInterface* text = accessible->textInterface();
  QVERIFY(text != nullptr);
  // Counted in units: six letters, a space and the hand of 4 units make 11. Assistive tools thus
  // use the same positions as cursorPosition.
  QCOMPARE(text->characterCount(), 11);
  QCOMPARE(text->text(7, 11), kWave);
  // The selection from 0 to 6 has its cursor at the far end, which is where setSelection leaves
  // it.
  QCOMPARE(text->cursorPosition(), 6);
  QCOMPARE(text->selectionCount(), 1);
  int start = -1;
  int end = -1;
  text->selection(0, &start, &end);
  QCOMPARE(start, 0);
  QCOMPARE(end, 6);
  // Moves the line's own cursor, so the change made through the interface is checked on the
  // widget.
  text->setCursorPosition(3);
  QCOMPARE(line_->cursorPosition(), 3);
  QVERIFY(text->characterRect(0).isValid());
  QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
  QVERIFY(editable != nullptr);
  // Edits go by position and not by cursor: the insert is at 0 though the cursor was set to 3.
  editable->insertText(0, u"«"_s);
  QCOMPARE(line_->text(), u"«Привет 👋🏽"_s);
  editable->deleteText(0, 1);
  QCOMPARE(line_->text(), u"Привет 👋🏽"_s);
}

// Makes the main function with a QApplication, which widgets need. The moc include must come after
// the class, since a Q_OBJECT class defined in a source file needs its generated code in the same
// file.
QTEST_MAIN(TextLineTest)
#include "text_line_test.moc"
