#include "markup/across_lines.h"

#include <algorithm>
#include <stdexcept>

#include "markup/mode_spans.h"

namespace tamrela {

AcrossLinesColorer::AcrossLinesColorer(std::size_t characters, const CheckedSettings& settings,
                                       RandomSource& random)
    : settings_(settings), total_(characters) {
  if (characters == 0) return;  // nothing to colour, and so not too short
  const int minimum = settings.minimumLength();
  if (characters < static_cast<std::size_t>(minimum)) throw TextTooShort(minimum);
  std::vector<std::size_t> starts;
  AppendModeSpans(spans_, starts, characters, settings, random);
}

std::span<const ColoredRun> AcrossLinesColorer::Next(std::string_view line) {
  characters_.Assign(line);
  const std::size_t count = characters_.size();
  if (count > total_ - position_) {
    throw std::length_error("the lines hold more characters than were counted");
  }
  const std::size_t end = position_ + count;
  // The spans are in order and the lines come in order: the search goes on where it stopped.
  while (firstSpan_ < spans_.size() && spans_[firstSpan_].end <= position_) ++firstSpan_;
  lineSpans_.clear();
  for (std::size_t k = firstSpan_; k < spans_.size() && spans_[k].begin < end; ++k) {
    const ColoredSpan& span = spans_[k];
    lineSpans_.push_back({span.color, std::max(span.begin, position_) - position_,
                          std::min(span.end, end) - position_});
  }
  CutIntoRuns(characters_, lineSpans_, runs_, positions_, offsets_);
  FinishModeRuns(runs_, settings_);
  position_ = end;
  return runs_;
}

}  // namespace tamrela
