#include "widgets/text_line.h"

#include <algorithm>
#include <limits>

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethod>
#include <QStyleHints>

#include "widgets/text_line_accessible.h"

TextLine::TextLine(QWidget* parent) : QWidget(parent) {
  installTextLineAccessibility();
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setAttribute(Qt::WA_KeyCompression);
  setAttribute(Qt::WA_MacShowFocusRect);
  setCursor(Qt::IBeamCursor);
  setBackgroundRole(QPalette::Base);
  setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
  segments_.setFont(font(), this);
  connect(QGuiApplication::styleHints(), &QStyleHints::cursorFlashTimeChanged, this,
          &TextLine::restartBlinking);
}

TextLine::~TextLine() = default;

void TextLine::setMaxLength(int length) {
  maxLength_ = std::max(0, length);
  if (text_.size() > maxLength_) setText(text_);
}

void TextLine::setReadOnly(bool readOnly) {
  if (readOnly_ == readOnly) return;
  readOnly_ = readOnly;
  setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
  setCursor(readOnly ? Qt::ArrowCursor : Qt::IBeamCursor);
  restartBlinking();
  update();
}

QString TextLine::selectedText() const {
  return hasSelectedText() ? text_.mid(selectionStart(), selectionLength()) : QString();
}

int TextLine::selectionStart() const {
  return hasSelectedText() ? static_cast<int>(std::min(cursor_, anchor_)) : -1;
}

int TextLine::selectionEnd() const {
  return hasSelectedText() ? static_cast<int>(std::max(cursor_, anchor_)) : -1;
}

int TextLine::selectionLength() const {
  return hasSelectedText() ? static_cast<int>(std::abs(cursor_ - anchor_)) : -1;
}

void TextLine::setCursorPosition(int position) {
  finishComposition();
  moveCursor(std::clamp<qsizetype>(position, 0, text_.size()), false);
}

void TextLine::setSelection(int start, int length) {
  finishComposition();
  const qsizetype size = text_.size();
  if (start < 0 || start > size) return;
  const qsizetype anchor = start;
  const qsizetype cursor = std::clamp<qsizetype>(qsizetype{start} + length, 0, size);
  history_.separate();
  setCursorAndAnchor(cursor, anchor);
}

void TextLine::selectAll() {
  finishComposition();
  history_.separate();
  setCursorAndAnchor(text_.size(), 0);
}

void TextLine::deselect() {
  finishComposition();
  setCursorAndAnchor(cursor_, cursor_);
}

// A new text is not a step to undo: it starts a history of its own, as in QLineEdit.
void TextLine::setText(const QString& text) {
  if (!preedit_.isEmpty()) {
    preedit_.clear();
    segments_.setPreedit(-1, QString(), {});
  }
  const QString before = text_;
  const qsizetype oldCursor = cursor_;
  const bool hadSelection = hasSelectedText();
  text_ = text.left(maxLength_);
  segments_.reset();
  viewStart_ = 0;
  viewShift_ = 0;
  cursor_ = anchor_ = text_.size();
  history_.clear();
  if (QAccessible::isActive()) {
    QAccessibleTextUpdateEvent change(this, 0, before, text_);
    QAccessible::updateAccessibility(&change);
  }
  viewChanged();
  if (before != text_) emit textChanged(text_);
  if (hadSelection) emit selectionChanged();
  if (oldCursor != cursor_)
    emit cursorPositionChanged(static_cast<int>(oldCursor), static_cast<int>(cursor_));
}

// Emptying the line is a step that Undo takes back, as in QLineEdit.
void TextLine::clear() {
  finishComposition();
  if (text_.isEmpty()) return;
  anchor_ = 0;
  cursor_ = text_.size();
  replaceText(0, text_.size(), QString(), EditHistory::Kind::Other, false);
}

void TextLine::insert(const QString& text) {
  finishComposition();
  insertTyped(text, EditHistory::Kind::Other);
}

void TextLine::undo() {
  finishComposition();
  if (const auto change = history_.takeUndo()) applyChange(*change, false);
}

void TextLine::redo() {
  finishComposition();
  if (const auto change = history_.takeRedo()) applyChange(*change, true);
}

void TextLine::copy() const {
  if (hasSelectedText()) QGuiApplication::clipboard()->setText(selectedText());
}

void TextLine::cut() {
  if (!hasSelectedText() || readOnly_) return;
  finishComposition();
  copy();
  removeSelection(EditHistory::Kind::Other);
}

// Pasted line breaks stay in the text, as in QLineEdit, and show as spaces.
void TextLine::paste() {
  if (readOnly_) return;
  finishComposition();
  const QString pasted = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
  if (pasted.isEmpty() && !hasSelectedText()) return;
  history_.separate();
  insertTyped(pasted, EditHistory::Kind::Other);
}

// The typed or pasted text replaces the selection, cut where the line would grow past its
// maximum length.
void TextLine::insertTyped(const QString& text, EditHistory::Kind kind) {
  const qsizetype from = std::min(cursor_, anchor_);
  const qsizetype removed = std::abs(cursor_ - anchor_);
  const qsizetype room = std::max<qsizetype>(0, maxLength_ - (text_.size() - removed));
  const QString inserted = cutToRoom(text, room);
  if (inserted.isEmpty() && removed == 0) return;
  replaceText(from, removed, inserted, kind);
}

void TextLine::removeSelection(EditHistory::Kind kind) {
  if (!hasSelectedText()) return;
  replaceText(std::min(cursor_, anchor_), std::abs(cursor_ - anchor_), QString(), kind);
}

// Every change of the text goes through here: the string, the segments around the change, the
// history, the cursor after the inserted text, the view, then the signals in QLineEdit's order.
// The range is bounded to the text, so that what the history keeps is what was replaced. The
// cursor goes right after the inserted text even when that joined the cluster after it (half a
// flag typed before a flag), so that what is typed next follows it.
void TextLine::replaceText(qsizetype from, qsizetype removed, const QString& inserted,
                           EditHistory::Kind kind, bool edited) {
  from = std::clamp<qsizetype>(from, 0, text_.size());
  removed = std::clamp<qsizetype>(removed, 0, text_.size() - from);
  TextChange change{from, text_.mid(from, removed), inserted, cursor_, anchor_};
  const qsizetype oldCursor = cursor_;
  const bool hadSelection = hasSelectedText();
  text_.replace(from, removed, inserted);
  segments_.replace(from, removed, inserted.size());
  followChange(from, removed, inserted.size());
  cursor_ = anchor_ = from + inserted.size();
  if (QAccessible::isActive()) {
    if (!change.removed.isEmpty()) {
      QAccessibleTextRemoveEvent removal(this, static_cast<int>(from), change.removed);
      QAccessible::updateAccessibility(&removal);
    }
    if (!inserted.isEmpty()) {
      QAccessibleTextInsertEvent insertion(this, static_cast<int>(from), inserted);
      QAccessible::updateAccessibility(&insertion);
    }
  }
  history_.record(std::move(change), kind);
  viewChanged();
  if (edited) emit textEdited(text_);
  emit textChanged(text_);
  if (hadSelection) emit selectionChanged();
  if (oldCursor != cursor_)
    emit cursorPositionChanged(static_cast<int>(oldCursor), static_cast<int>(cursor_));
}

// Undo puts the removed text back and the cursor and selection where they stood before; redo
// does the change again.
void TextLine::applyChange(const TextChange& change, bool forward) {
  const QString& gone = forward ? change.removed : change.inserted;
  const QString& back = forward ? change.inserted : change.removed;
  const qsizetype oldCursor = cursor_;
  text_.replace(change.from, gone.size(), back);
  segments_.replace(change.from, gone.size(), back.size());
  followChange(change.from, gone.size(), back.size());
  if (forward) {
    cursor_ = anchor_ = change.from + back.size();
  } else {
    cursor_ = std::min(change.cursorBefore, text_.size());
    anchor_ = std::min(change.anchorBefore, text_.size());
  }
  if (QAccessible::isActive()) {
    QAccessibleTextUpdateEvent update(this, static_cast<int>(change.from), gone, back);
    QAccessible::updateAccessibility(&update);
  }
  viewChanged();
  emit textEdited(text_);
  emit textChanged(text_);
  emit selectionChanged();
  if (oldCursor != cursor_)
    emit cursorPositionChanged(static_cast<int>(oldCursor), static_cast<int>(cursor_));
}

void TextLine::moveCursor(qsizetype position, bool extend) {
  history_.separate();
  setCursorAndAnchor(position, extend ? anchor_ : position);
}

// The cursor and the anchor stay inside the text, and a place given inside a cluster goes to
// its start; an anchor left where it was stays, so that a selection from a cursor that typing
// left inside a cluster (half a flag before a flag) starts there.
void TextLine::setCursorAndAnchor(qsizetype cursor, qsizetype anchor) {
  cursor = segments_.clusterStartAt(cursor);
  if (anchor != anchor_) anchor = segments_.clusterStartAt(anchor);
  const qsizetype oldCursor = cursor_;
  const qsizetype oldStart = selectionStart();
  const qsizetype oldEnd = selectionEnd();
  cursor_ = cursor;
  anchor_ = anchor;
  const bool selectionMoved = selectionStart() != oldStart || selectionEnd() != oldEnd;
  if (oldCursor == cursor_ && !selectionMoved) return;
  viewChanged();
  if (QAccessible::isActive()) {
    if (selectionMoved) {
      QAccessibleTextSelectionEvent selection(this, selectionStart(), selectionEnd());
      selection.setCursorPosition(static_cast<int>(cursor_));
      QAccessible::updateAccessibility(&selection);
    } else {
      QAccessibleTextCursorEvent moved(this, static_cast<int>(cursor_));
      QAccessible::updateAccessibility(&moved);
    }
  }
  if (selectionMoved) emit selectionChanged();
  if (oldCursor != cursor_)
    emit cursorPositionChanged(static_cast<int>(oldCursor), static_cast<int>(cursor_));
}

// The X selection holds what the user selected last, on desktops that have one.
void TextLine::copyToSelectionClipboard() const {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (hasSelectedText() && clipboard->supportsSelection())
    clipboard->setText(selectedText(), QClipboard::Selection);
}

// The start of `text` that fits in `room` units, without half of a surrogate pair at its end.
QString TextLine::cutToRoom(const QString& text, qsizetype room) {
  if (room >= text.size()) return text;
  if (room > 0 && text.at(room - 1).isHighSurrogate()) --room;
  return text.left(std::max<qsizetype>(room, 0));
}

// A move or an edit from outside the input method first ends its composition, as QLineEdit's
// does: the input method is asked to commit what it composes, and what it leaves is dropped. A
// place in the line is then worked out on the text as it stands, never on the composed text
// shown in it.
void TextLine::finishComposition() {
  if (preedit_.isEmpty()) return;
  QGuiApplication::inputMethod()->commit();
  if (preedit_.isEmpty()) return;
  preedit_.clear();
  preeditCursor_ = 0;
  segments_.setPreedit(-1, QString(), {});
  viewChanged();
}
