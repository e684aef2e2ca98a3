// The line editor under random operations: keys, clicks and drags, double clicks, input method
// composition and commits with any replacement range, undo and redo, paste, cut, the public
// setters and resizes, on texts of flags, joined emoji, marks (some in clusters longer than a
// segment), CJK, right-to-left letters and line breaks. After each operation the line is held to
// a simple model: its text is the model's; its cursor and selection lie inside the text, never
// inside a character of two units, and after a move never inside a cluster (but between code
// points of a cluster longer than a segment, which the line cuts); the view shows the cursor;
// undo gives back texts the line held, and at the end undoing every step gives back the first
// text and redoing them the last.
//
// Each run is a seed: its operations follow from it alone. The normal run takes a few seeds;
// TAMRELA_RANDOM_SECONDS=N runs seeds one after another for N seconds (scripts/fuzz.sh), and
// TAMRELA_RANDOM_SEED=S runs seed S alone, to repeat a failure.

#include <algorithm>
#include <chrono>
#include <random>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QSet>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTextCharFormat>

#include "widgets/line_segments.h"
#include "widgets/text_line.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kOperationsPerSeed = 300;

// Pieces of text the operations type, paste and commit.
QStringList textPieces() {
  return {u"a"_s,
          u"b c"_s,
          u" "_s,
          u"e\u0301"_s,
          u"\u0301"_s,
          u"\u0302\u0303"_s,
          u"🇷"_s,
          u"🇺"_s,
          u"🇷🇺🇯🇵"_s,
          u"👍"_s,
          u"\u200D"_s,
          u"👍🏽"_s,
          u"👨‍👩‍👧‍👦"_s,
          u"漢字"_s,
          u"한국어"_s,
          u"مرحبا"_s,
          u"Привет, мир!"_s,
          u"x\ny"_s,
          u"\t"_s};
}

// Rare long pieces: one cluster of marks and one of joined emoji, each longer than a segment.
QString longPiece(int which) {
  return which == 0 ? u"o"_s + u"\u0301"_s.repeated(LineSegments::kMaxUnits + 90)
                    : u"👍"_s + u"\u200D👍"_s.repeated(LineSegments::kMaxUnits / 2 + 40);
}

// The cluster boundaries of a text, by a finder over the whole of it.
QList<qsizetype> boundariesOf(const QString& text) {
  QList<qsizetype> boundaries{0};
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
    boundaries.append(at);
  return boundaries;
}

bool splitsPair(const QString& text, qsizetype position) {
  return position > 0 && position < text.size() && text.at(position).isLowSurrogate() &&
         text.at(position - 1).isHighSurrogate();
}

// Where a cursor may stand after a move: at a cluster boundary, or between code points inside a
// cluster longer than a segment. After an edit it stands right after the inserted text, which
// may have joined the cluster after it (half a flag before a flag), but never inside a code
// point.
bool isCursorPlace(const QString& text, const QList<qsizetype>& boundaries, qsizetype position,
                   bool moved) {
  if (position < 0 || position > text.size() || splitsPair(text, position)) return false;
  if (!moved) return true;
  const auto after = std::upper_bound(boundaries.begin(), boundaries.end(), position);
  if (*(after - 1) == position) return true;
  return after != boundaries.end() && *after - *(after - 1) > LineSegments::kMaxUnits;
}

class RandomEditing {
 public:
  RandomEditing(TextLine* line, QWidget* window, unsigned seed)
      : line_(line), window_(window), random_(seed) {}

  // Runs the operations; on the first broken rule, returns what broke, after which operation.
  QString run(int operations) {
    QString start;
    for (int index = random_() % 4; index > 0; --index) start += piece();
    line_->setText(start);
    text_ = start;
    seen_ = {start};
    preedit_.clear();
    for (int index = 0; index < operations; ++index) {
      const QString textBefore = line_->text();
      const qsizetype cursorBefore = line_->cursorPosition();
      const qsizetype anchorBefore = anchorOf(*line_);
      const QString done = step();
      log_.append(done);
      // A cursor or an anchor that a move placed is held to the places of a move.
      const bool kept = line_->text() == textBefore && !editing_;
      const bool cursorMoved = kept && line_->cursorPosition() != cursorBefore;
      const bool anchorMoved = kept && anchorOf(*line_) != anchorBefore;
      if (const QString broken = check(cursorMoved, anchorMoved); !broken.isEmpty())
        return u"operation %1 (%2): %3"_s.arg(index).arg(done, broken);
    }
    const QString last = line_->text();
    int undone = 0;
    for (; line_->isUndoAvailable(); ++undone) line_->undo();
    if (line_->text() != start)
      return u"undoing every step: %1, not %2"_s.arg(shown(line_->text()), shown(start));
    for (; undone > 0; --undone) line_->redo();
    if (line_->text() != last)
      return u"redoing every step: %1, not %2"_s.arg(shown(line_->text()), shown(last));
    return {};
  }

  QStringList log() const { return log_; }

 private:
  int below(int count) { return static_cast<int>(random_() % static_cast<unsigned>(count)); }

  QString piece() {
    if (below(40) == 0) return longPiece(below(2));
    const QStringList pieces = textPieces();
    return pieces.at(below(static_cast<int>(pieces.size())));
  }

  static QString shown(const QString& text) {
    QString codes;
    for (const QChar character : text.left(40))
      codes += QString::number(character.unicode(), 16) + u' ';
    return u"[%1 units: %2]"_s.arg(text.size()).arg(codes);
  }

  QPoint randomPlace() {
    const QRect area = line_->rect();
    return {below(area.width() + 40) - 20, area.center().y()};
  }

  // The model's selection, replaced by `inserted`, as typing, a paste and a commit replace it.
  void replaceSelection(const QString& inserted) {
    const qsizetype from = std::min(cursor_, anchor_);
    text_.replace(from, std::abs(cursor_ - anchor_), inserted);
  }

  // One operation on the line and the same on the model; what it was, for the log.
  QString step() {
    cursor_ = line_->cursorPosition();
    anchor_ =
        line_->hasSelectedText()
            ? (line_->selectionStart() == cursor_ ? line_->selectionEnd() : line_->selectionStart())
            : cursor_;
    // A move is held to the places of a move; an edit, undo and redo leave the cursor where the
    // text they put in ends (or where it stood before).
    editing_ = true;
    const QString composedBefore = preedit_;
    const bool composing = !composedBefore.isEmpty();
    // Every operation but a resize and the input method's own ends a composition.
    preedit_.clear();
    switch (below(22)) {
      case 0:
      case 1: {
        QString typed = piece();
        typed.remove(u'\n').remove(u'\t');
        if (typed.isEmpty() || typed.size() > 16) typed = u"k"_s;
        QTest::sendKeyEvent(QTest::Click, line_, Qt::Key_unknown, typed, Qt::NoModifier);
        replaceSelection(typed);
        return u"type %1"_s.arg(shown(typed));
      }
      case 2: {
        QString pasted;
        for (int count = 1 + below(3); count > 0; --count) pasted += piece();
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(line_, Qt::Key_V, Qt::ControlModifier);
        replaceSelection(pasted);
        return u"paste %1"_s.arg(shown(pasted));
      }
      case 3: {
        QTest::keyClick(line_, Qt::Key_Backspace);
        if (cursor_ != anchor_) {
          replaceSelection({});
        } else if (cursor_ > 0) {
          qsizetype from = cursor_ - 1;
          if (from > 0 && text_.at(from).isLowSurrogate() && text_.at(from - 1).isHighSurrogate())
            --from;
          text_.remove(from, cursor_ - from);
        }
        return u"Backspace"_s;
      }
      case 4: {
        QTest::keyClick(line_, Qt::Key_Delete);
        if (cursor_ != anchor_) {
          replaceSelection({});
          return u"Delete"_s;
        }
        // The cluster after the cursor; in a cluster the line cuts, a part of it.
        const QList<qsizetype> boundaries = boundariesOf(text_);
        const auto next = std::upper_bound(boundaries.begin(), boundaries.end(), cursor_);
        if (next == boundaries.end()) return u"Delete at the end"_s;
        const qsizetype taken = text_.size() - line_->text().size();
        const bool longCluster = *next - *(next - 1) > LineSegments::kMaxUnits;
        text_.remove(cursor_, longCluster && taken > 0 && cursor_ + taken <= *next
                                  ? taken
                                  : *next - cursor_);
        return u"Delete"_s;
      }
      case 5: {
        const Qt::Key key = below(2) == 0 ? Qt::Key_Left : Qt::Key_Right;
        const Qt::KeyboardModifiers modifiers =
            (below(2) == 0 ? Qt::ShiftModifier : Qt::NoModifier) |
            (below(3) == 0 ? Qt::ControlModifier : Qt::NoModifier);
        QTest::keyClick(line_, key, modifiers);
        editing_ = false;
        return u"arrow"_s;
      }
      case 6:
        QTest::keyClick(line_, below(2) == 0 ? Qt::Key_Home : Qt::Key_End,
                        below(2) == 0 ? Qt::ShiftModifier : Qt::NoModifier);
        editing_ = false;
        return u"Home or End"_s;
      case 7: {
        const QPoint place = randomPlace();
        QTest::mouseClick(line_, Qt::LeftButton, below(3) == 0 ? Qt::ShiftModifier : Qt::NoModifier,
                          place);
        editing_ = false;
        return u"click at %1%2"_s.arg(place.x()).arg(composing ? u" while composing"_s : QString());
      }
      case 8: {
        const QPoint from = randomPlace();
        const QPoint to = randomPlace();
        QTest::mousePress(line_, Qt::LeftButton, {}, from);
        QTest::mouseMove(line_, to);
        QTest::mouseRelease(line_, Qt::LeftButton, {}, to);
        editing_ = false;
        return u"drag from %1 to %2"_s.arg(from.x()).arg(to.x());
      }
      case 9:
        QTest::mouseDClick(line_, Qt::LeftButton, {}, randomPlace());
        editing_ = false;
        return u"double click"_s;
      case 10:
      case 11: {
        // Text being composed, with the input method's cursor anywhere, even outside it.
        const QString composed = piece().left(12);
        QList<QInputMethodEvent::Attribute> attributes{
            {QInputMethodEvent::Cursor, below(static_cast<int>(composed.size()) + 6) - 3, 1}};
        if (below(2) == 0) {
          QTextCharFormat format;
          format.setFontUnderline(true);
          attributes.append(
              {QInputMethodEvent::TextFormat, 0, static_cast<int>(composed.size()), format});
        }
        QInputMethodEvent event(composed, attributes);
        QApplication::sendEvent(line_, &event);
        if (cursor_ != anchor_ && composed != composedBefore) replaceSelection({});
        preedit_ = composed;
        return u"compose %1"_s.arg(shown(composed));
      }
      case 12: {
        // A commit replacing any range around the cursor, as input methods can send them.
        const QString committed = below(4) == 0 ? QString() : piece().left(12);
        const int start = below(31) - 15;
        const int length = below(31) - 10;
        // Sometimes with a selection the input method sets afterwards, anywhere.
        QList<QInputMethodEvent::Attribute> attributes;
        if (below(3) == 0) {
          const int size = static_cast<int>(text_.size() + committed.size());
          attributes.append(
              {QInputMethodEvent::Selection, below(size + 7) - 3, below(size + 7) - 3, {}});
        }
        QInputMethodEvent event(QString(), attributes);
        event.setCommitString(committed, start, length);
        QApplication::sendEvent(line_, &event);
        const bool input = !committed.isEmpty() || composing || length > 0;
        if (input && cursor_ != anchor_) {
          replaceSelection({});
          cursor_ = anchor_ = std::min(cursor_, anchor_);
        }
        if (!committed.isEmpty() || length > 0) {
          // Bounded to the text, and widened to whole characters of two units.
          qsizetype from = std::clamp<qsizetype>(cursor_ + start, 0, text_.size());
          qsizetype to = std::clamp<qsizetype>(from + std::max(0, length), from, text_.size());
          const bool empty = to == from;
          if (splitsPair(text_, from)) --from;
          if (empty) to = from;
          if (splitsPair(text_, to)) ++to;
          text_.replace(from, to - from, committed);
        }
        return u"commit %1 at %2, %3"_s.arg(shown(committed)).arg(start).arg(length);
      }
      case 13:
      case 14: {
        const QString before = line_->text();
        const bool undo = below(3) != 0;
        const bool available = undo ? line_->isUndoAvailable() : line_->isRedoAvailable();
        QTest::keyClick(line_, Qt::Key_Z,
                        undo ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
        text_ = line_->text();
        if (!seen_.contains(text_)) return u"undo or redo: a text the line never held"_s;
        if (undo && available && below(2) == 0) {
          QTest::keyClick(line_, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
          if (line_->text() != before) return u"redo after undo: not the text before"_s;
          text_ = before;
        }
        return undo ? u"undo"_s : u"redo"_s;
      }
      case 15:
        QTest::keyClick(line_, Qt::Key_A, Qt::ControlModifier);
        editing_ = false;
        return u"select all"_s;
      case 16:
        QTest::keyClick(line_, Qt::Key_X, Qt::ControlModifier);
        if (cursor_ != anchor_) replaceSelection({});
        return u"cut"_s;
      case 17: {
        const int start = below(static_cast<int>(text_.size()) + 5) - 2;
        const int length = below(21) - 10;
        if (below(2) == 0) {
          line_->setCursorPosition(start);
        } else {
          line_->setSelection(start, length);
        }
        editing_ = false;
        return u"set cursor or selection %1, %2"_s.arg(start).arg(length);
      }
      case 18: {
        // Ctrl+Backspace takes a word before the cursor, or the selection.
        QTest::keyClick(line_, Qt::Key_Backspace, Qt::ControlModifier);
        const QString now = line_->text();
        if (cursor_ != anchor_) {
          replaceSelection({});
        } else {
          const qsizetype taken = text_.size() - now.size();
          if (taken >= 0 && taken <= cursor_) text_.remove(cursor_ - taken, taken);
        }
        return u"Ctrl+Backspace"_s;
      }
      case 19:
        // The focus goes to another widget and comes back.
        window_->setFocus(Qt::OtherFocusReason);
        line_->setFocus(below(2) == 0 ? Qt::TabFocusReason : Qt::MouseFocusReason);
        editing_ = false;
        return u"focus away and back"_s;
      default: {
        preedit_ = composedBefore;
        const int width = 30 + below(500);
        line_->resize(width, line_->height());
        if (below(4) == 0) line_->grab();
        editing_ = false;
        return u"resize to %1"_s.arg(width);
      }
    }
  }

  // The end of the selection that is not the cursor.
  static qsizetype anchorOf(const TextLine& line) {
    if (!line.hasSelectedText()) return line.cursorPosition();
    return line.selectionStart() == line.cursorPosition() ? line.selectionEnd()
                                                          : line.selectionStart();
  }

  QString check(bool cursorMoved, bool anchorMoved) {
    const QString text = line_->text();
    if (text != text_) return u"text %1, the model's %2"_s.arg(shown(text), shown(text_));
    seen_.insert(text);
    const QList<qsizetype> boundaries = boundariesOf(text);
    const qsizetype cursor = line_->cursorPosition();
    if (!isCursorPlace(text, boundaries, cursor, cursorMoved))
      return u"cursor %1 in %2"_s.arg(cursor).arg(shown(text));
    if (line_->hasSelectedText()) {
      const qsizetype start = line_->selectionStart();
      const qsizetype end = line_->selectionEnd();
      if (start >= end || (start != cursor && end != cursor) ||
          !isCursorPlace(text, boundaries, anchorOf(*line_), anchorMoved))
        return u"selection %1 to %2, cursor %3, in %4"_s.arg(start).arg(end).arg(cursor).arg(
            shown(text));
      if (line_->selectedText() != text.mid(start, end - start)) return u"selected text"_s;
    }
    // The view follows the cursor wherever it goes, to the pixel that its scrolling by whole
    // pixels allows. (Not while composing: Qt's layout puts a right-to-left text being composed
    // in an empty line left of its start.)
    const QRect area = line_->textArea().adjusted(-1, 0, 1, 0);
    const QRect drawn = line_->cursorRect();
    if (preedit_.isEmpty() && area.width() > 8 &&
        (drawn.left() < area.left() || drawn.right() > area.right()))
      return u"cursor %1 drawn at %2, outside %3 to %4, in %5"_s.arg(cursor)
          .arg(drawn.x())
          .arg(area.left())
          .arg(area.right())
          .arg(shown(text));
    return {};
  }

  TextLine* line_;
  QWidget* window_;
  std::mt19937 random_;
  QString text_;
  qsizetype cursor_ = 0;
  qsizetype anchor_ = 0;
  QString preedit_;
  bool editing_ = false;
  QSet<QString> seen_;
  QStringList log_;
};

}  // namespace

class TextLineRandomTest : public QObject {
  Q_OBJECT

 private slots:
  void randomOperationsKeepTheModel();
};

void TextLineRandomTest::randomOperationsKeepTheModel() {
  QWidget window;
  window.setFocusPolicy(Qt::StrongFocus);
  auto* line = new TextLine(&window);
  line->setMaxLength(std::numeric_limits<int>::max());
  line->setGeometry(0, 0, 300, 30);
  window.resize(700, 40);
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  line->setFocus(Qt::OtherFocusReason);

  const QByteArray seedText = qgetenv("TAMRELA_RANDOM_SEED");
  const int seconds = qEnvironmentVariableIntValue("TAMRELA_RANDOM_SECONDS");
  const auto began = std::chrono::steady_clock::now();
  const auto until = began + std::chrono::seconds(seconds);
  unsigned seed = seedText.isEmpty() ? 1 : seedText.toUInt();
  int seeds = 0;
  do {
    RandomEditing editing(line, &window, seed);
    const QString broken = editing.run(kOperationsPerSeed);
    if (!broken.isEmpty()) {
      const QStringList log = editing.log();
      qWarning("%s", qPrintable(log.mid(std::max<qsizetype>(0, log.size() - 12)).join(u'\n')));
      QFAIL(qPrintable(u"seed %1, %2"_s.arg(seed).arg(broken)));
    }
    ++seed;
    ++seeds;
  } while (seedText.isEmpty() &&
           (seconds > 0 ? std::chrono::steady_clock::now() < until : seeds < 8));
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  qInfo("%d seeds of %d operations in %.1f s: %.0f operations a second", seeds, kOperationsPerSeed,
        took, seeds * kOperationsPerSeed / std::max(took, 1e-3));
}

QTEST_MAIN(TextLineRandomTest)
#include "text_line_random_test.moc"
