#include "markup/multi_stop_gradient.h"

#include <stdexcept>

namespace tamrela {

std::vector<std::size_t> TransitionLengths(std::size_t length, std::size_t transitions) {
  if (transitions == 0) throw std::invalid_argument("a gradient needs a transition");
  std::vector<std::size_t> lengths;
  for (std::size_t k = 0; k < transitions; ++k) {
    lengths.push_back(TransitionLength(length, transitions, k));
  }
  return lengths;
}

void AppendMultiStopGradientSpans(std::vector<ColoredSpan>& spans, std::vector<std::size_t>& starts,
                                  std::size_t length, std::span<const GradientStop> stops,
                                  std::span<const int> limits, Blend blend) {
  if (stops.size() < 2 || limits.size() + 1 != stops.size()) {
    throw std::invalid_argument("a gradient takes two stops or more and a limit per transition");
  }
  const std::size_t transitions = limits.size();
  if (length < transitions) throw std::invalid_argument("a gradient piece needs a character");
  std::size_t begin = 0;
  for (std::size_t k = 0; k < transitions; ++k) {
    const std::size_t piece = TransitionLength(length, transitions, k);
    AppendGradientSegment(spans, starts, begin, piece, stops[k], stops[k + 1], limits[k], blend);
    begin += piece;
  }
}

}  // namespace tamrela
