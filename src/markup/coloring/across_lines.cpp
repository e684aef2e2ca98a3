#include "markup/coloring/across_lines.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>

#include "markup/coloring/mode_spans.h"
#include "markup/errors.h"
#include "markup/text/display_width.h"

namespace tamrela {

AcrossLinesColorer::AcrossLinesColorer(std::size_t characters, const CheckedSettings& settings,
                                       RandomSource& random)
    : AcrossLinesColorer(BlockShape{.places = characters}, settings, random) {}

AcrossLinesColorer::AcrossLinesColorer(const BlockShape& shape, const CheckedSettings& settings,
                                       RandomSource& random)
    : settings_(settings), shape_(shape), traits_(&LayoutOf(shape.layout)), seen_(shape.layout) {
  if (shape.places == 0) return;  // nothing to colour, and so not too short
  const int minimum = settings.minimumLength();
  if (shape.places < static_cast<std::size_t>(minimum)) throw TextTooShort(minimum);
  // A mode that can colour a stretch alone does so line by line when the characters are placed in
  // turn: a gradient giving every character its own colour would otherwise hold a span per
  // character.
  switch (traits_->placing) {
    case Placing::InTurn:
      makeSpansIn_ = TraitsOf(settings.mode()).makeSpansIn;
      break;
    case Placing::WhereShown:
      break;
  }
  if (makeSpansIn_) return;
  std::vector<std::size_t> starts;
  AppendModeSpans(spans_, starts, shape.places, settings, random);
}

std::span<const ColoredRun> AcrossLinesColorer::Next(std::string_view line, std::size_t row) {
  // A line that could not be coloured takes no places, so that Skip() can give it them.
  const BlockMeasure seen = seen_;
  try {
    characters_.Assign(line);
    switch (traits_->placing) {
      case Placing::InTurn:
        return NextInReadingOrder();
      case Placing::WhereShown:
        return NextAsSeen(line, row);
    }
  } catch (...) {
    seen_ = seen;
    throw;
  }
  throw std::invalid_argument("no placing " + std::to_string(static_cast<int>(traits_->placing)));
}

void AcrossLinesColorer::Skip(std::string_view line, std::size_t row) {
  switch (traits_->placing) {
    case Placing::WhereShown:
      seen_.Add(line, row);
      if (seen_.shape().places > shape_.places) {
        throw LinesOutgrowLayout("the lines are wider than were measured");
      }
      return;
    case Placing::InTurn: {
      const std::size_t count = CountCharacters(line);
      if (count > shape_.places - position_) {
        throw LinesOutgrowLayout("the lines hold more characters than were counted");
      }
      position_ += count;
      return;
    }
  }
}

bool AcrossLinesColorer::AllPlaced() const {
  switch (traits_->placing) {
    case Placing::InTurn:
      return position_ == shape_.places;
    case Placing::WhereShown:
      return seen_.shape().places == shape_.places && seen_.shape().firstRow == shape_.firstRow;
  }
  return false;
}

std::span<const ColoredRun> AcrossLinesColorer::NextInReadingOrder() {
  const std::size_t count = characters_.size();
  if (count > shape_.places - position_) {
    throw LinesOutgrowLayout("the lines hold more characters than were counted");
  }
  const std::size_t end = position_ + count;
  lineSpans_.clear();
  if (makeSpansIn_) {
    if (count > 0) makeSpansIn_(lineSpans_, shape_.places, position_, end, settings_);
    for (ColoredSpan& span : lineSpans_) {
      span.begin -= position_;
      span.end -= position_;
    }
  } else {
    SpansOfLine(end);
  }
  CutIntoRuns(characters_, lineSpans_, runs_, positions_, offsets_);
  FinishModeRuns(runs_, settings_, finished_);
  position_ = end;
  return runs_;
}

// The made spans that reach into the line from position_ up to `end`, cut to it.
void AcrossLinesColorer::SpansOfLine(std::size_t end) {
  // The spans are in order and the lines come in order: the search goes on where it stopped.
  while (firstSpan_ < spans_.size() && spans_[firstSpan_].end <= position_) ++firstSpan_;
  for (std::size_t k = firstSpan_; k < spans_.size() && spans_[k].begin < end; ++k) {
    const ColoredSpan& span = spans_[k];
    lineSpans_.push_back({span.color, std::max(span.begin, position_) - position_,
                          std::min(span.end, end) - position_});
  }
}

std::size_t AcrossLinesColorer::SpanHolding(std::size_t place, std::size_t from) const {
  if (from >= spans_.size() || spans_[from].begin > place) from = 0;  // past it: from the start
  while (from + 1 < spans_.size() && spans_[from].end <= place) ++from;
  return from;
}

// Each character takes the colour of its place by the layout (the column it starts in, or the
// diagonal through it); white space past a line's last shown character takes the last place's.
// A character's place never goes back along a line, and in the diagonal layout a line's first
// place never goes back from the line before's, so the search for its span goes on from the
// first span of the line before: each span is passed over once for all the lines.
std::span<const ColoredRun> AcrossLinesColorer::NextAsSeen(std::string_view line, std::size_t row) {
  seen_.Add(line, row);
  if (seen_.shape().places > shape_.places) {
    throw LinesOutgrowLayout("the lines are wider than were measured");
  }
  runs_.clear();
  if (line.empty()) return runs_;
  if (spans_.empty() || IsBlank(line)) {
    runs_.push_back({.text = line, .color = std::nullopt});
    return runs_;
  }
  positions_.resize(characters_.size() + 1);
  std::iota(positions_.begin(), positions_.end(), std::size_t{0});
  characters_.ByteOffsets(positions_, offsets_);
  const std::size_t down = row > shape_.firstRow ? row - shape_.firstRow : 0;
  const auto placeOf = traits_->place;
  lineSpans_.clear();
  std::size_t column = 0;
  std::size_t span = lineStartSpan_;
  for (std::size_t k = 0; k < characters_.size(); ++k) {
    const std::size_t place = std::min(placeOf(column, down), shape_.places - 1);
    span = SpanHolding(place, span);
    if (k == 0) lineStartSpan_ = span;
    if (!lineSpans_.empty() && lineSpans_.back().color == spans_[span].color) {
      ++lineSpans_.back().end;
    } else {
      lineSpans_.push_back({spans_[span].color, k, k + 1});
    }
    column = NextColumn(column, line.substr(offsets_[k], offsets_[k + 1] - offsets_[k]));
  }
  CutIntoRuns(characters_, lineSpans_, runs_, positions_, offsets_);
  FinishModeRuns(runs_, settings_, finished_);
  return runs_;
}

}  // namespace tamrela
