#pragma once

// A line of text cut into short segments, each laid out on its own when first needed, so that
// showing, measuring or editing part of a long line costs what that part costs.

#include <memory>
#include <vector>

#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>

class QPaintDevice;

class LineSegments {
 public:
  // Segments are cut at grapheme cluster boundaries, after a space where one is near, and hold
  // at most this many UTF-16 units; a cluster longer than that is cut between code points.
  static constexpr qsizetype kMaxUnits = 256;
  // Layouts kept at most; past that, those far from the one just made go.
  static constexpr int kKeptLayouts = 256;

  // `text` is the line's text, owned by the caller and kept in step with replace().
  explicit LineSegments(const QString& text);
  ~LineSegments();
  LineSegments(const LineSegments&) = delete;
  LineSegments& operator=(const LineSegments&) = delete;

  // The font and device the layouts are made for; drops every layout.
  void setFont(const QFont& font, QPaintDevice* device);
  // Cuts the whole text anew.
  void reset();
  // The text has had `removed` units at `from` replaced by `inserted` units: only the segments
  // around the change are cut and laid out anew, the others keep their layouts.
  void replace(qsizetype from, qsizetype removed, qsizetype inserted);

  int count() const { return static_cast<int>(segments_.size()); }
  qsizetype start(int index) const;
  qsizetype end(int index) const;
  // The segment holding `position`; the end of the text is in the last segment.
  int indexAt(qsizetype position) const;

  // The segment's one-line layout and its width, made on first use.
  const QTextLayout& layout(int index) const;
  qreal width(int index) const;
  // How many segments hold a layout now.
  int layoutCount() const { return laidOut_; }
  // The position's x in its segment, and the position nearest to `x` in a segment.
  qreal xOf(qsizetype position) const;
  qsizetype positionAt(int index, qreal x) const;

  // The cluster boundary after and before `position`, found within its segment.
  qsizetype nextCluster(qsizetype position) const;
  qsizetype previousCluster(qsizetype position) const;
  // The boundary at or before `position`, within its segment: where a cursor given inside a
  // cluster goes.
  qsizetype clusterStartAt(qsizetype position) const;

  // Text being composed by an input method, shown at `position` with its formats; an empty
  // text removes it.
  void setPreedit(qsizetype position, const QString& preedit,
                  const QList<QTextLayout::FormatRange>& formats);
  qsizetype preeditPosition() const { return preeditAt_; }

 private:
  struct Segment;
  std::vector<std::unique_ptr<Segment>> cut(qsizetype from, qsizetype to) const;
  qsizetype preeditIn(int index) const;
  void dropLayout(qsizetype position);
  void dropLayoutsFarFrom(int index) const;

  const QString& text_;
  std::vector<std::unique_ptr<Segment>> segments_;
  QFont font_;
  QPaintDevice* device_ = nullptr;
  mutable int laidOut_ = 0;
  qsizetype preeditAt_ = -1;
  QString preedit_;
  QList<QTextLayout::FormatRange> preeditFormats_;
};
