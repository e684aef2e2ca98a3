#pragma once

// The colour MiniMessage gives each code point under its gradient tag, as its published rule
// computes it, so that a writer of the tag can hold what a reader will show to the colours meant.

#include <cstddef>
#include <span>

#include "markup/color/color_code.h"

namespace tamrela {

// The colour of code point `index` (from 0) of the `count` code points a gradient tag of
// `colors` (1 or more) holds, at `phase` (0 for a tag written without one). Code point i sits at
// p = i·(k−1)/(n−1) (0 when n = 1) plus the phase times k−1, and takes the mix of the colours
// ⌊p⌋ and ⌈p⌉ (each modulo k) at p − ⌊p⌋, each channel computed in single precision and rounded
// half up.
Rgb MiniMessageGradientColor(std::span<const Rgb> colors, std::size_t index, std::size_t count,
                             double phase = 0);

}  // namespace tamrela
