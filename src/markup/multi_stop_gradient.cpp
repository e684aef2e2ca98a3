#include "markup/multi_stop_gradient.h"

#include <stdexcept>

namespace tamrela {

std::vector<std::size_t> TransitionLengths(std::size_t length, std::size_t transitions) {
  if (transitions == 0) throw std::invalid_argument("a gradient needs a transition");
  std::vector<std::size_t> lengths(transitions, length / transitions);
  for (std::size_t k = 0; k < length % transitions; ++k) ++lengths[k];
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
  // Worked out in place rather than through TransitionLengths, so that line after line allocates
  // nothing.
  const std::size_t shortest = length / transitions;
  const std::size_t longer = length % transitions;
  std::size_t begin = 0;
  for (std::size_t k = 0; k < transitions; ++k) {
    const std::size_t piece = shortest + (k < longer ? 1 : 0);
    AppendGradientSegment(spans, starts, begin, piece, stops[k], stops[k + 1], limits[k], blend);
    begin += piece;
  }
}

}  // namespace tamrela
