// The focus and the input methods of the line.

#include <algorithm>

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QTextCharFormat>

#include "widgets/text_line.h"

namespace {

// The text an input method sees around the cursor: enough for its corrections and predictions,
// and never the whole of a long line.
constexpr qsizetype kSurroundingUnits = 512;

bool splitsSurrogatePair(const QString& text, qsizetype position) {
  return position > 0 && position < text.size() && text.at(position).isLowSurrogate() &&
         text.at(position - 1).isHighSurrogate();
}

}  // namespace

// Tab, Backtab and a shortcut bring the focus with the whole text selected, as in QLineEdit.
void TextLine::focusInEvent(QFocusEvent* event) {
  const Qt::FocusReason reason = event->reason();
  if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
       reason == Qt::ShortcutFocusReason) &&
      !hasSelectedText())
    selectAll();
  restartBlinking();
  viewChanged();
  QWidget::focusInEvent(event);
}

// Leaving the line drops its selection, and with it the composition (Qt has asked the input method
// to commit it already), except for a menu or another window taking the focus.
void TextLine::focusOutEvent(QFocusEvent* event) {
  const Qt::FocusReason reason = event->reason();
  if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) deselect();
  blinkTimer_.stop();
  update();
  QWidget::focusOutEvent(event);
}

// A commit replaces the selection (and the range the input method names) as typing does; the
// text being composed is shown at the cursor with the input method's formats, underlined when it
// gives none. The range starts `replacementStart` units from the cursor and is read as
// QLineEdit reads it: a negative length replaces nothing, and the range ends at the text's ends.
void TextLine::inputMethodEvent(QInputMethodEvent* event) {
  if (readOnly_) {
    event->ignore();
    return;
  }
  const QString commit = event->commitString();
  const bool input =
      !commit.isEmpty() || event->preeditString() != preedit_ || event->replacementLength() > 0;
  // The range is counted from where the selection started, even when the selection's removal
  // joined what follows it to the cluster before and the cursor went past that cluster.
  qsizetype at = cursor_;
  if (input && hasSelectedText()) {
    at = std::min(cursor_, anchor_);
    removeSelection(EditHistory::Kind::Typing);
  }
  if (!commit.isEmpty() || event->replacementLength() > 0) {
    qsizetype from = std::clamp<qsizetype>(at + event->replacementStart(), 0, text_.size());
    qsizetype to =
        std::clamp<qsizetype>(from + std::max(0, event->replacementLength()), from, text_.size());
    // Never half of a character written as two units: an empty range moves to the character's
    // start, another takes the whole of the characters at its ends.
    const bool empty = to == from;
    if (splitsSurrogatePair(text_, from)) --from;
    if (empty) to = from;
    if (splitsSurrogatePair(text_, to)) ++to;
    const qsizetype room = std::max<qsizetype>(0, maxLength_ - (text_.size() - (to - from)));
    replaceText(from, to - from, cutToRoom(commit, room), EditHistory::Kind::Typing);
  }
  for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
    if (attribute.type != QInputMethodEvent::Selection) continue;
    const qsizetype anchor = std::clamp<qsizetype>(attribute.start, 0, text_.size());
    setCursorAndAnchor(
        std::clamp<qsizetype>(qsizetype{attribute.start} + attribute.length, 0, text_.size()),
        anchor);
  }
  showPreedit(*event);
  event->accept();
}

void TextLine::showPreedit(const QInputMethodEvent& event) {
  preedit_ = event.preeditString();
  const auto preeditSize = static_cast<int>(preedit_.size());
  preeditCursor_ = preeditSize;
  QList<QTextLayout::FormatRange> formats;
  const qsizetype inSegment = cursor_ - segments_.start(segments_.indexAt(cursor_));
  for (const QInputMethodEvent::Attribute& attribute : event.attributes()) {
    if (attribute.type == QInputMethodEvent::Cursor) {
      preeditCursor_ = std::clamp(attribute.start, 0, preeditSize);
    } else if (attribute.type == QInputMethodEvent::TextFormat) {
      const QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
      if (format.isValid())
        formats.append({static_cast<int>(inSegment) + attribute.start, attribute.length, format});
    }
  }
  if (formats.isEmpty() && !preedit_.isEmpty()) {
    QTextCharFormat underlined;
    underlined.setFontUnderline(true);
    formats.append({static_cast<int>(inSegment), static_cast<int>(preedit_.size()), underlined});
  }
  segments_.setPreedit(cursor_, preedit_, formats);
  viewChanged();
}

QVariant TextLine::inputMethodQuery(Qt::InputMethodQuery query) const {
  qsizetype from = std::max<qsizetype>(0, cursor_ - kSurroundingUnits);
  if (from > 0 && text_.at(from).isLowSurrogate()) --from;
  qsizetype to = std::min(text_.size(), cursor_ + kSurroundingUnits);
  if (to < text_.size() && text_.at(to).isLowSurrogate()) ++to;
  switch (query) {
    case Qt::ImEnabled:
      return isEnabled() && !readOnly_;
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle:
      return cursorRect();
    case Qt::ImFont:
      return font();
    case Qt::ImCursorPosition:
      return static_cast<int>(cursor_ - from);
    case Qt::ImAnchorPosition:
      return static_cast<int>(std::clamp(anchor_, from, to) - from);
    case Qt::ImSurroundingText:
      return text_.mid(from, to - from);
    case Qt::ImTextBeforeCursor:
      return text_.mid(from, cursor_ - from);
    case Qt::ImTextAfterCursor:
      return text_.mid(cursor_, to - cursor_);
    case Qt::ImCurrentSelection:
      return selectedText();
    case Qt::ImMaximumTextLength:
      return maxLength_;
    case Qt::ImReadOnly:
      return readOnly_;
    case Qt::ImHints:
      return static_cast<int>(inputMethodHints());
    default:
      return QWidget::inputMethodQuery(query);
  }
}
