#pragma once

// Gradients between colour stops, each over its piece of the text: the two-, three- and
// four-colour modes, and each transition of the gradient mode.

#include <cstddef>
#include <span>
#include <vector>

#include "markup/color/color_code.h"
#include "markup/color/color_mix.h"
#include "markup/colored_runs.h"
#include "markup/coloring/random_source.h"

namespace tamrela {

// A colour stop of a gradient: the colour it stands for, and the colour it was given as. Two
// neighbouring stops count as equal when they were given as the same colour, so a system colour
// never equals a plain colour, whatever it resolves to.
struct GradientStop {
  Rgb rgb;
  StopColor given;
};

// The spans of one gradient piece, appended to `spans` (AppendGradientSegment) or returned
// (GradientSegment): `length` characters from position `begin`, from `start` to
// `end` in at most `limit` (at least 1) colours; one character more than the limit still gets a
// colour per character. Equal stops give one span. A piece of one character takes the start
// colour; of two, the start and then the end colour, equal or not. Every blend gives the same
// slots; mixed in sRGB each channel moves in truncated whole steps, in the other blends slot j of
// q + 1 takes the colour a fraction j / q of the way. Equal stops give one span unless the blend
// turns a full circle between them.
std::vector<ColoredSpan> GradientSegment(std::size_t begin, std::size_t length,
                                         const GradientStop& start, const GradientStop& end,
                                         int limit, const Mixing& mixing = {});
void AppendGradientSegment(std::vector<ColoredSpan>& spans, std::vector<std::size_t>& starts,
                           std::size_t begin, std::size_t length, const GradientStop& start,
                           const GradientStop& end, int limit, const Mixing& mixing = {});

// The spans of a gradient through two, three or four stops over `length` characters, with one
// limit per transition. Two stops colour the whole text as one piece; three cut it in two halves
// (the odd character to the first); four cut it in thirds, the one or two leftover characters
// going to piece 1 or 2 by a draw each. Every piece needs at least one character. The spans are
// appended to `spans` and `starts` is working memory: both keep their memory, so that colouring
// line after line allocates nothing once the longest line has been seen.
void AppendGradientSpans(std::vector<ColoredSpan>& spans, std::vector<std::size_t>& starts,
                         std::size_t length, std::span<const GradientStop> stops,
                         std::span<const int> limits, RandomSource& random,
                         const Mixing& mixing = {});

}  // namespace tamrela
