#pragma once

// --print-stops: the stops of a line's colours as --stops takes them.

#include <string>

#include "markup/reading/markup_read.h"

namespace tamrela::cli {

// At most `mostStops` stops whose gradient gives the line's colours back, character by
// character (FitStops), written as --stops takes them: "#FF0000,#00FF00 30%,#0000FF". A stop's
// position is written where the gradient would not place it there by itself; two stops of one
// colour side by side, a band, are written as one colour with both places, "#FF0000 0% 40%".
// Empty for a line without colours.
std::string FittedStops(const MarkupRead& read, int mostStops);

}  // namespace tamrela::cli
