#pragma once

// The stops of a gradient that gives given colours back: for reusing a gradient someone wrote
// out character by character.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "markup/color/color_code.h"

namespace tamrela {

// The largest OKLab distance between a character's colour and the fitted gradient's that
// FitStops stops at.
inline constexpr double kFittedStopsDeltaE = 0.02;

struct FittedStop {
  Rgb color;
  std::size_t character = 0;  // the character it stands on
};

// At most `mostStops` (2 or more) stops, on characters of `colors`, whose gradient in the rgb
// blend, every character its own colour, comes within kFittedStopsDeltaE of every colour given,
// or as near as that many stops come: the first and the last character, then, one after another,
// the character the gradient so far misses by most. Characters without a colour are passed over.
// Empty when no character has a colour; one stop when one colour is all there is.
std::vector<FittedStop> FitStops(std::span<const std::optional<Rgb>> colors, std::size_t mostStops);

}  // namespace tamrela
