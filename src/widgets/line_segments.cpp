#include "widgets/line_segments.h"

#include <algorithm>
#include <cstdlib>

#include <QTextBoundaryFinder>
#include <QTextOption>

struct LineSegments::Segment {
  qsizetype start = 0;
  qsizetype length = 0;
  std::unique_ptr<QTextLayout> layout;  // null until first needed, and again once far from use
  qreal width = -1;                     // known once laid out, kept when the layout goes
};

namespace {

// Characters that a line shows as spaces, as Qt's own line edit does: control characters (line
// breaks among them: a line has none) and the separators, which would show as boxes.
QString shownText(QStringView text) {
  QString shown = text.toString();
  for (QChar& character : shown) {
    if ((character.unicode() < 0x20 && character != u'\t') || character == QChar::LineSeparator ||
        character == QChar::ParagraphSeparator || character == QChar::ObjectReplacementCharacter)
      character = QChar::Space;
  }
  return shown;
}

QTextBoundaryFinder clusterFinder(const QString& text, qsizetype from, qsizetype to) {
  return QTextBoundaryFinder(QTextBoundaryFinder::Grapheme, text.constData() + from, to - from);
}

// Whether `position` is a cluster boundary, given that `from` before it is one.
bool isClusterBoundary(const QString& text, qsizetype from, qsizetype position) {
  if (position >= text.size() || position <= from) return true;
  // The rules look at the characters before the boundary and at the one after it.
  QTextBoundaryFinder finder = clusterFinder(text, from, std::min(text.size(), position + 2));
  finder.setPosition(position - from);
  return finder.isAtBoundary();
}

bool splitsSurrogatePair(const QString& text, qsizetype position) {
  return position > 0 && position < text.size() && text.at(position).isLowSurrogate() &&
         text.at(position - 1).isHighSurrogate();
}

// Whether a segment may start at `position` inside a cluster: only a cluster longer than a
// segment is cut, and only between code points. No boundary in the segment's length before it,
// found from there on, says the cluster holding it began that far back at least.
bool isInsideLongCluster(const QString& text, qsizetype from, qsizetype position) {
  const qsizetype reach = position - LineSegments::kMaxUnits;
  if (reach < from || splitsSurrogatePair(text, position)) return false;
  QTextBoundaryFinder finder = clusterFinder(text, reach, std::min(text.size(), position + 2));
  const qsizetype next = finder.toNextBoundary();
  return next < 0 || reach + next > position;
}

}  // namespace

LineSegments::LineSegments(const QString& text) : text_(text) {
  reset();
}

LineSegments::~LineSegments() = default;

void LineSegments::setFont(const QFont& font, QPaintDevice* device) {
  font_ = font;
  device_ = device;
  for (const auto& segment : segments_) {
    segment->layout.reset();
    segment->width = -1;
  }
  laidOut_ = 0;
}

void LineSegments::reset() {
  segments_ = cut(0, text_.size());
  laidOut_ = 0;
  if (segments_.empty()) segments_.push_back(std::make_unique<Segment>());
}

// Pieces of at most kMaxUnits units, cut after the last space of a piece's second half or else
// at its last cluster boundary; a cluster longer than that (a letter under thousands of marks,
// emoji joined by the thousand) is cut every kMaxUnits units, between code points, so that no
// segment costs more than its share of the line. The finder walks the range once.
std::vector<std::unique_ptr<LineSegments::Segment>> LineSegments::cut(qsizetype from,
                                                                      qsizetype to) const {
  std::vector<std::unique_ptr<Segment>> pieces;
  if (to <= from) return pieces;
  const auto addPiece = [&pieces, from](qsizetype begin, qsizetype end) {
    auto piece = std::make_unique<Segment>();
    piece->start = from + begin;
    piece->length = end - begin;
    pieces.push_back(std::move(piece));
  };
  QTextBoundaryFinder finder = clusterFinder(text_, from, to);
  qsizetype pieceStart = 0;
  qsizetype lastBoundary = 0;
  qsizetype lastSpace = -1;
  for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
    if (at - pieceStart > kMaxUnits && lastBoundary > pieceStart) {
      const qsizetype end = lastSpace > pieceStart + kMaxUnits / 2 ? lastSpace : lastBoundary;
      addPiece(pieceStart, end);
      pieceStart = end;
    }
    while (at - pieceStart > kMaxUnits) {
      qsizetype end = pieceStart + kMaxUnits;
      if (splitsSurrogatePair(text_, from + end)) --end;
      addPiece(pieceStart, end);
      pieceStart = end;
    }
    if (text_.at(from + at - 1).isSpace()) lastSpace = at;
    lastBoundary = at;
  }
  if (pieceStart < to - from) addPiece(pieceStart, to - from);
  return pieces;
}

// The segments from the one before the change to the one after it are cut anew. A change can
// join the first cluster after it to the text before (a combining mark, a joiner), or pair a run
// of flags anew to its end (half a flag), so the range grows until its end is a place a segment
// may start; it grows by twice as many segments each time, so that a change whose effect reaches
// far costs what it changes, not what it changes times the segments.
void LineSegments::replace(qsizetype from, qsizetype removed, qsizetype inserted) {
  const qsizetype delta = inserted - removed;
  const int first = indexAt(std::max<qsizetype>(from - 1, 0));
  int last = indexAt(from + removed);
  const qsizetype begin = segments_[first]->start;
  qsizetype end = this->end(last) + delta;
  for (int more = 1; last + 1 < count() && !isClusterBoundary(text_, begin, end) &&
                     !isInsideLongCluster(text_, begin, end);
       more *= 2) {
    last = std::min(count() - 1, last + more);
    end = this->end(last) + delta;
  }
  auto pieces = cut(begin, end);
  for (int index = last + 1; index < count(); ++index) segments_[index]->start += delta;
  for (int index = first; index <= last; ++index)
    if (segments_[index]->layout) --laidOut_;
  segments_.erase(segments_.begin() + first, segments_.begin() + last + 1);
  segments_.insert(segments_.begin() + first, std::make_move_iterator(pieces.begin()),
                   std::make_move_iterator(pieces.end()));
  if (segments_.empty()) segments_.push_back(std::make_unique<Segment>());
}

qsizetype LineSegments::start(int index) const {
  return segments_[index]->start;
}

qsizetype LineSegments::end(int index) const {
  return segments_[index]->start + segments_[index]->length;
}

int LineSegments::indexAt(qsizetype position) const {
  const auto after =
      std::upper_bound(segments_.begin(), segments_.end(), position,
                       [](qsizetype at, const auto& segment) { return at < segment->start; });
  return std::max(0, static_cast<int>(after - segments_.begin()) - 1);
}

// Each layout is one line that never wraps; trailing spaces count in its width, since the next
// segment starts where they end.
const QTextLayout& LineSegments::layout(int index) const {
  Segment& segment = *segments_[index];
  if (segment.layout) return *segment.layout;
  segment.layout = std::make_unique<QTextLayout>(
      shownText(QStringView(text_).mid(segment.start, segment.length)), font_, device_);
  QTextLayout& layout = *segment.layout;
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  option.setTextDirection(Qt::LeftToRight);
  layout.setTextOption(option);
  layout.setCacheEnabled(true);
  if (preeditIn(index) >= 0) {
    layout.setPreeditArea(static_cast<int>(preeditAt_ - segment.start), preedit_);
    layout.setFormats(preeditFormats_);
  }
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  segment.width = line.isValid() ? line.naturalTextWidth() : 0;
  if (++laidOut_ > kKeptLayouts) dropLayoutsFarFrom(index);
  return layout;
}

// Scrolling through a long line would otherwise keep a layout of every segment it passed; the
// widths stay, so walking the line from a view needs no layout again.
void LineSegments::dropLayoutsFarFrom(int index) const {
  for (int other = 0; other < count(); ++other) {
    if (std::abs(other - index) > kKeptLayouts / 2 && segments_[other]->layout) {
      segments_[other]->layout.reset();
      --laidOut_;
    }
  }
}

qreal LineSegments::width(int index) const {
  if (segments_[index]->width < 0) layout(index);
  return segments_[index]->width;
}

// Where the text being composed stands in the segment's layout, or -1.
qsizetype LineSegments::preeditIn(int index) const {
  if (preeditAt_ < start(index) || preeditAt_ > end(index) || indexAt(preeditAt_) != index)
    return -1;
  return preeditAt_ - start(index);
}

// A composing segment's layout holds the composed text as well: positions after it are shifted
// by its length, and a place inside it is the text's position before it.
qreal LineSegments::xOf(qsizetype position) const {
  const int index = indexAt(position);
  qsizetype inLayout = position - start(index);
  const qsizetype composing = preeditIn(index);
  if (composing >= 0 && inLayout > composing) inLayout += preedit_.size();
  return layout(index).lineAt(0).cursorToX(static_cast<int>(inLayout));
}

qsizetype LineSegments::positionAt(int index, qreal x) const {
  qsizetype inLayout = layout(index).lineAt(0).xToCursor(x, QTextLine::CursorBetweenCharacters);
  const qsizetype composing = preeditIn(index);
  if (composing >= 0 && inLayout > composing)
    inLayout = std::max(composing, inLayout - preedit_.size());
  return std::clamp(start(index) + inLayout, start(index), end(index));
}

qsizetype LineSegments::clusterStartAt(qsizetype position) const {
  position = std::clamp<qsizetype>(position, 0, text_.size());
  const int index = indexAt(position);
  if (position == start(index) || position == end(index)) return position;
  QTextBoundaryFinder finder = clusterFinder(text_, start(index), end(index));
  finder.setPosition(position - start(index));
  if (finder.isAtBoundary()) return position;
  const qsizetype previous = finder.toPreviousBoundary();
  return previous < 0 ? start(index) : start(index) + previous;
}

qsizetype LineSegments::nextCluster(qsizetype position) const {
  if (position >= text_.size()) return text_.size();
  const int index = indexAt(position);
  QTextBoundaryFinder finder = clusterFinder(text_, start(index), end(index));
  finder.setPosition(position - start(index));
  const qsizetype next = finder.toNextBoundary();
  return next < 0 ? end(index) : start(index) + next;
}

qsizetype LineSegments::previousCluster(qsizetype position) const {
  if (position <= 0) return 0;
  const int index = indexAt(position - 1);
  QTextBoundaryFinder finder = clusterFinder(text_, start(index), end(index));
  finder.setPosition(position - start(index));
  const qsizetype previous = finder.toPreviousBoundary();
  return previous < 0 ? start(index) : start(index) + previous;
}

void LineSegments::dropLayout(qsizetype position) {
  if (position < 0 || position > text_.size()) return;
  Segment& segment = *segments_[indexAt(position)];
  if (segment.layout) --laidOut_;
  segment.layout.reset();
  segment.width = -1;
}

void LineSegments::setPreedit(qsizetype position, const QString& preedit,
                              const QList<QTextLayout::FormatRange>& formats) {
  dropLayout(preeditAt_);
  preeditAt_ = preedit.isEmpty() ? -1 : position;
  preedit_ = preedit;
  preeditFormats_ = formats;
  dropLayout(preeditAt_);
}
