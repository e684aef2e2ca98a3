#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "markup/color_code.h"
#include "markup/font_style.h"
#include "markup/random_source.h"
#include "markup/styled_output.h"

namespace tamrela {

// The text coloured from `start` to `end` with at most `limit` (1..20) colours, styled.
std::string MakeTwoColorMarkup(std::string_view text, ColorValue start, ColorValue end, int limit,
                               const FontStyle& style, const SystemColorResolver& resolve = {});

// The text cut in two halves (the odd character to the first), coloured from stop 1 to stop 2
// and from stop 2 to stop 3, each half with its own limit (1..10). Needs 6 characters.
std::string MakeThreeColorMarkup(std::string_view text, const std::array<ColorValue, 3>& stops,
                                 const std::array<int, 2>& limits, const FontStyle& style,
                                 const SystemColorResolver& resolve = {});

// The text cut in three pieces of a third each, the one or two leftover characters going to piece
// 1 or 2 by a random draw each, coloured between neighbouring stops with limits 1..6. Needs 9
// characters.
std::string MakeFourColorMarkup(std::string_view text, const std::array<ColorValue, 4>& stops,
                                const std::array<int, 3>& limits, const FontStyle& style,
                                RandomSource& random, const SystemColorResolver& resolve = {});

// The coloured spans of one gradient piece: `length` (at least 3) characters from position
// `begin`, from `start` to `end` in at most `limit` colours; one character more than the limit
// still gets a colour per character. Equal stops, compared as stored, give one span.
std::vector<ColoredSpan> GradientSegment(std::size_t begin, std::size_t length, ColorValue start,
                                         ColorValue end, int limit,
                                         const SystemColorResolver& resolve = {});

}  // namespace tamrela
