// The keys of the line, as QLineEdit reads them: the platform's standard key sequences first,
// then Backspace, then text.

#include <QKeyEvent>

#include "widgets/text_line.h"

namespace {

// Text a key types into the line, by QLineEdit's rules: formatting characters (joiners, marks of
// direction) even with Ctrl, otherwise printable text without Ctrl.
bool isTypedText(const QKeyEvent* event) {
  const QString text = event->text();
  if (text.isEmpty()) return false;
  const QChar first = text.at(0);
  if (first.category() == QChar::Other_Format) return true;
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier))
    return false;
  if (first.isPrint() || first.category() == QChar::Other_PrivateUse) return true;
  return first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate();
}

// The keys that move the cursor: where to, and whether they extend the selection.
enum class Move { NextChar, PreviousChar, NextWord, PreviousWord, Start, End };

struct MoveKey {
  QKeySequence::StandardKey key;
  Move move;
  bool extend;
};

constexpr MoveKey kMoveKeys[] = {
    {QKeySequence::MoveToNextChar, Move::NextChar, false},
    {QKeySequence::MoveToPreviousChar, Move::PreviousChar, false},
    {QKeySequence::SelectNextChar, Move::NextChar, true},
    {QKeySequence::SelectPreviousChar, Move::PreviousChar, true},
    {QKeySequence::MoveToNextWord, Move::NextWord, false},
    {QKeySequence::MoveToPreviousWord, Move::PreviousWord, false},
    {QKeySequence::SelectNextWord, Move::NextWord, true},
    {QKeySequence::SelectPreviousWord, Move::PreviousWord, true},
    {QKeySequence::MoveToStartOfLine, Move::Start, false},
    {QKeySequence::MoveToEndOfLine, Move::End, false},
    {QKeySequence::MoveToStartOfBlock, Move::Start, false},
    {QKeySequence::MoveToEndOfBlock, Move::End, false},
    {QKeySequence::MoveToStartOfDocument, Move::Start, false},
    {QKeySequence::MoveToEndOfDocument, Move::End, false},
    {QKeySequence::SelectStartOfLine, Move::Start, true},
    {QKeySequence::SelectEndOfLine, Move::End, true},
    {QKeySequence::SelectStartOfBlock, Move::Start, true},
    {QKeySequence::SelectEndOfBlock, Move::End, true},
    {QKeySequence::SelectStartOfDocument, Move::Start, true},
    {QKeySequence::SelectEndOfDocument, Move::End, true},
};

constexpr QKeySequence::StandardKey kEditKeys[] = {
    QKeySequence::Undo,
    QKeySequence::Redo,
    QKeySequence::SelectAll,
    QKeySequence::Copy,
    QKeySequence::Cut,
    QKeySequence::Paste,
    QKeySequence::Delete,
    QKeySequence::DeleteStartOfWord,
    QKeySequence::DeleteEndOfWord,
    QKeySequence::DeleteEndOfLine,
    QKeySequence::DeleteCompleteLine,
};

// Whether the line takes the key: text, Backspace, its editing keys and its moves.
bool isLineKey(const QKeyEvent* event) {
  bool ours = isTypedText(event) || event->key() == Qt::Key_Backspace;
  for (const QKeySequence::StandardKey standard : kEditKeys)
    ours = ours || event->matches(standard);
  for (const MoveKey& move : kMoveKeys) ours = ours || event->matches(move.key);
  return ours;
}

}  // namespace

// A key of the line's that reaches it while an input method composes is not the input
// method's: the composition ends before the key moves or edits.
void TextLine::keyPressEvent(QKeyEvent* event) {
  if (isLineKey(event)) finishComposition();
  if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) {
    emit returnPressed();
    emit editingFinished();
    event->ignore();  // a dialog's default button still gets it
    return;
  }
  if (runStandardKey(event) || runMoveKey(event) || runDeleteKey(event)) {
    restartBlinking();
    event->accept();
    return;
  }
  if (!readOnly_ && isTypedText(event)) {
    insertTyped(event->text(), EditHistory::Kind::Typing);
    restartBlinking();
    event->accept();
    return;
  }
  event->ignore();
}

// The line takes its editing keys before the window's shortcuts can, as QLineEdit does.
bool TextLine::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    if (isLineKey(static_cast<QKeyEvent*>(event))) {
      event->accept();
      return true;
    }
  }
  return QWidget::event(event);
}

bool TextLine::runStandardKey(QKeyEvent* event) {
  if (event->matches(QKeySequence::Undo)) {
    if (!readOnly_) undo();
  } else if (event->matches(QKeySequence::Redo)) {
    if (!readOnly_) redo();
  } else if (event->matches(QKeySequence::SelectAll)) {
    selectAll();
    copyToSelectionClipboard();
  } else if (event->matches(QKeySequence::Copy)) {
    copy();
  } else if (event->matches(QKeySequence::Cut)) {
    cut();
  } else if (event->matches(QKeySequence::Paste)) {
    paste();
  } else {
    return false;
  }
  return true;
}

// Left and Right with a selection and no Shift go to its start and end; otherwise the cursor
// moves a cluster, a word or to an end.
bool TextLine::runMoveKey(QKeyEvent* event) {
  for (const MoveKey& key : kMoveKeys) {
    if (!event->matches(key.key)) continue;
    qsizetype to = cursor_;
    switch (key.move) {
      case Move::NextChar:
        to = hasSelectedText() && !key.extend ? selectionEnd() : segments_.nextCluster(cursor_);
        break;
      case Move::PreviousChar:
        to = hasSelectedText() && !key.extend ? selectionStart()
                                              : segments_.previousCluster(cursor_);
        break;
      case Move::NextWord:
        to = nextWord(cursor_);
        break;
      case Move::PreviousWord:
        to = previousWord(cursor_);
        break;
      case Move::Start:
        to = 0;
        break;
      case Move::End:
        to = text_.size();
        break;
    }
    moveCursor(to, key.extend);
    if (key.extend) copyToSelectionClipboard();
    return true;
  }
  return false;
}

bool TextLine::runDeleteKey(QKeyEvent* event) {
  if (event->matches(QKeySequence::Delete)) {
    if (!readOnly_) deleteForward();
  } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
    if (readOnly_) return true;
    if (!hasSelectedText()) moveCursor(previousWord(cursor_), true);
    removeSelection(EditHistory::Kind::Other);
  } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
    if (readOnly_) return true;
    if (!hasSelectedText()) moveCursor(nextWord(cursor_), true);
    removeSelection(EditHistory::Kind::Other);
  } else if (event->matches(QKeySequence::DeleteEndOfLine) ||
             event->matches(QKeySequence::DeleteCompleteLine)) {
    if (readOnly_) return true;
    const bool whole = event->matches(QKeySequence::DeleteCompleteLine);
    const qsizetype from = whole ? 0 : cursor_;
    setSelection(static_cast<int>(from), static_cast<int>(text_.size() - from));
    copy();
    removeSelection(EditHistory::Kind::Other);
  } else if (event->key() == Qt::Key_Backspace && !(event->modifiers() & Qt::ControlModifier)) {
    if (!readOnly_) backspace();
  } else {
    return false;
  }
  return true;
}

// Backspace takes one code point, so that a mark typed on a letter goes alone; Delete takes the
// whole cluster after the cursor.
void TextLine::backspace() {
  if (hasSelectedText()) {
    removeSelection(EditHistory::Kind::DeleteBackward);
    return;
  }
  if (cursor_ == 0) return;
  qsizetype from = cursor_ - 1;
  if (from > 0 && text_.at(from).isLowSurrogate() && text_.at(from - 1).isHighSurrogate()) --from;
  replaceText(from, cursor_ - from, QString(), EditHistory::Kind::DeleteBackward);
}

void TextLine::deleteForward() {
  if (hasSelectedText()) {
    removeSelection(EditHistory::Kind::DeleteForward);
    return;
  }
  const qsizetype next = segments_.nextCluster(cursor_);
  if (next > cursor_)
    replaceText(cursor_, next - cursor_, QString(), EditHistory::Kind::DeleteForward);
}

// The word separators of Qt's text layout, which QLineEdit's word moves stop at.
bool TextLine::atWordSeparator(qsizetype position) const {
  switch (text_.at(position).unicode()) {
    case '.':
    case ',':
    case '?':
    case '!':
    case '@':
    case '#':
    case '$':
    case ':':
    case ';':
    case '-':
    case '<':
    case '>':
    case '[':
    case ']':
    case '(':
    case ')':
    case '{':
    case '}':
    case '=':
    case '/':
    case '+':
    case '%':
    case '&':
    case '^':
    case '*':
    case '\'':
    case '"':
    case '`':
    case '~':
    case '|':
    case '\\':
      return true;
    default:
      return false;
  }
}

// A word move walks the characters next to the cursor, as Qt's text layout does for QLineEdit:
// over a run of separators or of word characters, then over the spaces after it.
qsizetype TextLine::nextWord(qsizetype position) const {
  const qsizetype size = text_.size();
  if (position >= size) return size;
  if (atWordSeparator(position)) {
    ++position;
    while (position < size && atWordSeparator(position)) ++position;
  } else {
    while (position < size && !text_.at(position).isSpace() && !atWordSeparator(position))
      ++position;
  }
  while (position < size && text_.at(position).isSpace()) ++position;
  return position;
}

qsizetype TextLine::previousWord(qsizetype position) const {
  if (position <= 0) return 0;
  while (position > 0 && text_.at(position - 1).isSpace()) --position;
  if (position > 0 && atWordSeparator(position - 1)) {
    --position;
    while (position > 0 && atWordSeparator(position - 1)) --position;
  } else {
    while (position > 0 && !text_.at(position - 1).isSpace() && !atWordSeparator(position - 1))
      --position;
  }
  return position;
}

// A double click selects the word under it without the spaces after it.
void TextLine::selectWordAt(qsizetype position) {
  const qsizetype next = std::min(position + 1, text_.size());
  const qsizetype start = previousWord(next);
  qsizetype end = nextWord(start);
  while (end > position && end > start && text_.at(end - 1).isSpace()) --end;
  history_.separate();
  setCursorAndAnchor(end, start);
}
