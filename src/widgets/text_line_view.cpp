// What the line shows: the frame of the desktop's line edit, the segments in view, the selection
// and the cursor, and the view that follows the cursor as QLineEdit's does.

#include <algorithm>
#include <cmath>

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>

#include "widgets/text_line.h"

namespace {

// QLineEdit's margins between the frame's contents and the text.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;
// How many segments a walk over the line (to place the view, to find a click, to paint) goes
// through at most: far more than a view ever shows of text whose clusters take room, while a run
// of segments that show next to nothing (marks on marks by the thousand) would otherwise be
// walked, and laid out, to its end for every key and every blink of the cursor.
constexpr int kWalkedSegments = 64;

}  // namespace

void TextLine::initStyleOption(QStyleOptionFrame* option) const {
  option->initFrom(this);
  option->rect = contentsRect();
  option->lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, option, this);
  option->midLineWidth = 0;
  option->state |= QStyle::State_Sunken;
  if (readOnly_) option->state |= QStyle::State_ReadOnly;
  option->features = QStyleOptionFrame::None;
}

QRect TextLine::textArea() const {
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
  return contents.adjusted(kHorizontalMargin, 0, -kHorizontalMargin, 0);
}

// The text's baseline: the font's line centred in the text area, as QLineEdit places it.
int TextLine::baseline() const {
  const QRect area = textArea();
  const QFontMetrics metrics = fontMetrics();
  return area.top() + (area.height() - metrics.height() + 1) / 2 + metrics.ascent();
}

TextLine::ViewPoint TextLine::pointOf(qsizetype position) const {
  return {segments_.indexAt(position), segments_.xOf(position)};
}

// The cursor's point; while an input method composes, the cursor within the composed text.
TextLine::ViewPoint TextLine::cursorPoint() const {
  const int index = segments_.indexAt(cursor_);
  const auto inSegment = static_cast<int>(cursor_ - segments_.start(index)) + preeditCursor_;
  return {index, segments_.layout(index).lineAt(0).cursorToX(inSegment)};
}

// The view's start is a segment's start unless the segments were cut anew since; a segment
// starts at its left edge whatever its direction, where a right-to-left run's first position
// lies on its right. A segment cut anew can be narrower than the shift kept from before: the
// point is then in the segments after it.
TextLine::ViewPoint TextLine::viewPoint() const {
  const qsizetype position = std::min(viewStart_, text_.size());
  ViewPoint point{segments_.indexAt(position), viewShift_};
  if (position != segments_.start(point.segment)) point.x += segments_.xOf(position);
  for (int walked = 0; point.segment + 1 < segments_.count() &&
                       point.x > segments_.width(point.segment) && walked < kWalkedSegments;
       ++walked)
    point.x -= segments_.width(point.segment++);
  return point;
}

// Whole pixels, as QLineEdit scrolls, so that glyphs are drawn as they would be there.
void TextLine::setViewPoint(ViewPoint point) const {
  viewStart_ = segments_.start(point.segment);
  viewShift_ = std::round(point.x);
}

// The point `distance` pixels left of `point`, laying out only the segments walked over.
TextLine::ViewPoint TextLine::back(ViewPoint point, qreal distance) const {
  for (int walked = 0; point.x < distance && point.segment > 0 && walked < kWalkedSegments;
       ++walked) {
    distance -= point.x;
    --point.segment;
    point.x = segments_.width(point.segment);
  }
  point.x = std::max<qreal>(0, point.x - distance);
  return point;
}

// Whether `to` lies at most `distance` pixels right of `from`, walking back from `to`.
bool TextLine::within(ViewPoint from, ViewPoint to, qreal distance) const {
  if (to.segment - from.segment > kWalkedSegments) return false;
  qreal walked = to.x;
  for (int segment = to.segment - 1; segment >= from.segment && walked - from.x <= distance;
       --segment) {
    if (segment == from.segment) return walked + segments_.width(segment) - from.x <= distance;
    walked += segments_.width(segment);
  }
  return to.segment == from.segment && to.x - from.x <= distance;
}

// How far the end of the text lies right of `from`; past `limit`, any value above it.
qreal TextLine::distanceToEnd(ViewPoint from, qreal limit) const {
  qreal distance = segments_.width(from.segment) - from.x;
  const int last = std::min(segments_.count() - 1, from.segment + kWalkedSegments);
  for (int segment = from.segment + 1; segment <= last && distance <= limit; ++segment)
    distance += segments_.width(segment);
  return last < segments_.count() - 1 ? std::max(distance, limit + 1) : distance;
}

// How far `to` lies right of `from`, for points a view apart.
qreal TextLine::offsetBetween(ViewPoint from, ViewPoint to) const {
  qreal offset = to.x - from.x;
  for (int segment = from.segment; segment < to.segment; ++segment)
    offset += segments_.width(segment);
  for (int segment = to.segment; segment < from.segment; ++segment)
    offset -= segments_.width(segment);
  return offset;
}

// QLineEdit's rules: a cursor left of the view brings the view's left edge to it, one right of it
// brings the right edge; and while text is hidden on the left, no room is left empty on the
// right.
void TextLine::scrollToCursor() const {
  if (!viewStale_) return;
  viewStale_ = false;
  const qreal room = std::max(0, textArea().width() - 1);
  ViewPoint view = viewPoint();
  const ViewPoint shown = cursorPoint();
  if (shown.segment < view.segment || (shown.segment == view.segment && shown.x < view.x)) {
    view = shown;
  } else if (!within(view, shown, room)) {
    view = back(shown, room);
  }
  const qreal used = distanceToEnd(view, room);
  if (used < room) view = back(view, room - used);
  setViewPoint(view);
}

void TextLine::viewChanged() {
  viewStale_ = true;
  update();
  updateMicroFocus();
}

// The view's start follows the text around a change, so that what is shown stays in place.
void TextLine::followChange(qsizetype from, qsizetype removed, qsizetype inserted) {
  if (viewStart_ >= from + removed) {
    viewStart_ += inserted - removed;
  } else if (viewStart_ > from) {
    viewStart_ = from;
  }
}

// The text position under a point of the widget; beyond the view's edges, the text that lies
// there (dragging scrolls by placing the cursor out of the view).
qsizetype TextLine::positionAt(QPoint place) const {
  scrollToCursor();
  ViewPoint point = viewPoint();
  point.x += place.x() - textArea().left();
  for (int walked = 0; point.x < 0 && point.segment > 0 && walked < kWalkedSegments; ++walked)
    point.x += segments_.width(--point.segment);
  for (int walked = 0; point.segment + 1 < segments_.count() &&
                       point.x > segments_.width(point.segment) && walked < kWalkedSegments;
       ++walked)
    point.x -= segments_.width(point.segment++);
  return segments_.positionAt(point.segment, point.x);
}

QRect TextLine::cursorRect() const {
  scrollToCursor();
  const qreal x = textArea().left() + offsetBetween(viewPoint(), cursorPoint());
  const QFontMetrics metrics = fontMetrics();
  const int width = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
  return {static_cast<int>(std::floor(x)), baseline() - metrics.ascent(), std::max(1, width),
          metrics.height()};
}

// Only the segments in view, and of them only those in the part to paint, are drawn: a blink of
// the cursor draws the segment it stands in.
void TextLine::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
  const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
  painter.setClipRect(contents & event->rect());
  scrollToCursor();
  const ViewPoint view = viewPoint();
  const QRect area = textArea();
  qreal x = area.left() - view.x;
  const int last = std::min(segments_.count() - 1, view.segment + kWalkedSegments);
  for (int index = view.segment; index <= last && x <= contents.right(); ++index) {
    const qreal width = segments_.width(index);
    if (x + width >= event->rect().left() - 1 && x <= event->rect().right() + 1)
      drawSegment(painter, index, x);
    x += width;
  }
}

void TextLine::drawSegment(QPainter& painter, int index, qreal x) const {
  const QTextLayout& layout = segments_.layout(index);
  // The segment's own ascent is rounded, as QLineEdit rounds its line's.
  const QPointF at(x, baseline() - qRound(layout.lineAt(0).ascent()));
  const qsizetype start = segments_.start(index);
  const qsizetype end = segments_.end(index);
  const QPalette colors = palette();
  QList<QTextLayout::FormatRange> selections;
  if (hasSelectedText() && selectionStart() < end && selectionEnd() > start) {
    QTextLayout::FormatRange selected;
    selected.start = static_cast<int>(std::max<qsizetype>(selectionStart(), start) - start);
    selected.length =
        static_cast<int>(std::min<qsizetype>(selectionEnd(), end) - start) - selected.start;
    selected.format.setBackground(colors.brush(QPalette::Highlight));
    selected.format.setForeground(colors.brush(QPalette::HighlightedText));
    selections.append(selected);
  }
  painter.setPen(colors.text().color());
  layout.draw(&painter, at, selections);
  const bool cursorHere = segments_.indexAt(cursor_) == index;
  if (cursorHere && cursorShown_ && hasFocus() && !readOnly_) {
    const int width = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    layout.drawCursor(&painter, at, static_cast<int>(cursor_ - start) + preeditCursor_, width);
  }
}

QRect TextLine::characterRect(int position) const {
  if (position < 0 || position >= text_.size()) return {};
  scrollToCursor();
  const ViewPoint view = viewPoint();
  const ViewPoint start = pointOf(position);
  const qreal room = textArea().width();
  if (start.segment < view.segment || !within(view, start, room)) return {};
  const qreal left = textArea().left() + offsetBetween(view, start);
  const qreal right =
      textArea().left() + offsetBetween(view, pointOf(segments_.nextCluster(position)));
  const QFontMetrics metrics = fontMetrics();
  return QRectF(left, baseline() - metrics.ascent(), std::max<qreal>(1, right - left),
                metrics.height())
      .toAlignedRect();
}

QRect TextLine::cursorUpdateRect() const {
  return cursorRect().adjusted(-4, -1, 4, 1);
}

// The cursor shows at once after each key or click, then blinks at the desktop's flash time
// (none: it stands still); a blink repaints the cursor's rectangle only.
void TextLine::restartBlinking() {
  const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
  cursorShown_ = true;
  if (hasFocus() && !readOnly_ && flashTime >= 2) {
    blinkTimer_.start(flashTime / 2, this);
  } else {
    blinkTimer_.stop();
  }
  update(cursorUpdateRect());
}

void TextLine::timerEvent(QTimerEvent* event) {
  if (event->timerId() == blinkTimer_.timerId()) {
    cursorShown_ = !cursorShown_;
    update(cursorUpdateRect());
  } else if (event->timerId() == tripleClickTimer_.timerId()) {
    tripleClickTimer_.stop();
  } else {
    QWidget::timerEvent(event);
  }
}

// QLineEdit's sizes: room for 17 x's and the font's height, in the style's frame.
QSize TextLine::sizeHint() const {
  ensurePolished();
  const QFontMetrics metrics = fontMetrics();
  const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
  const int height = std::max(metrics.height(), std::max(14, iconSize - 2)) + 2 * kVerticalMargin;
  const int width = metrics.horizontalAdvance(u'x') * 17 + 2 * kHorizontalMargin;
  QStyleOptionFrame option;
  initStyleOption(&option);
  return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

QSize TextLine::minimumSizeHint() const {
  ensurePolished();
  const QFontMetrics metrics = fontMetrics();
  const int height = metrics.height() + std::max(2 * kVerticalMargin, metrics.leading());
  QStyleOptionFrame option;
  initStyleOption(&option);
  return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(metrics.maxWidth(), height),
                                   this);
}

// A narrower view may leave the cursor out of it, a wider one room to show more.
void TextLine::resizeEvent(QResizeEvent* event) {
  viewChanged();
  QWidget::resizeEvent(event);
}

void TextLine::changeEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
      segments_.setFont(font(), this);
      updateGeometry();
      viewChanged();
      break;
    case QEvent::PaletteChange:
    case QEvent::EnabledChange:
    case QEvent::ActivationChange:
      update();
      break;
    default:
      break;
  }
  QWidget::changeEvent(event);
}
