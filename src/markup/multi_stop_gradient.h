#pragma once

// The gradient mode: a gradient through any number of stops.

#include <cstddef>
#include <span>
#include <vector>

#include "markup/colored_runs.h"
#include "markup/gradient.h"

namespace tamrela {

// The characters of piece `k` of `transitions` (at least 1) pieces of a `length`-character text:
// as even as whole characters allow, the earlier pieces taking one extra each.
constexpr std::size_t TransitionLength(std::size_t length, std::size_t transitions, std::size_t k) {
  return length / transitions + (k < length % transitions ? 1 : 0);
}

// Every piece's length, in order.
std::vector<std::size_t> TransitionLengths(std::size_t length, std::size_t transitions);

// The spans of a gradient through two or more stops over `length` characters (at least one per
// transition), each transition coloured over its piece as the two-colour gradient colours a
// text, with its own limit. Appended to `spans`; `starts` is working memory.
void AppendMultiStopGradientSpans(std::vector<ColoredSpan>& spans, std::vector<std::size_t>& starts,
                                  std::size_t length, std::span<const GradientStop> stops,
                                  std::span<const int> limits, Blend blend = Blend::Rgb);

}  // namespace tamrela
