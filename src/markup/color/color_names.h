#pragma once

// Colours as people write them: hexadecimal codes with or without "#", in six digits or three,
// the CSS named colours, and the CSS colour functions rgb(), rgba(), hsl() and hsla().

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "markup/color/color_code.h"

namespace tamrela {

struct NamedColor {
  std::string_view name;  // lower case
  Rgb rgb;
};

// The named colours of CSS Color Module Level 4, in alphabetical order: 148 of them, gray and
// grey spelt both ways. "transparent" is left out: it is no colour a run can be written in.
std::span<const NamedColor> CssNamedColors();

// The colour `text` names: RRGGBB, #RRGGBB, RGB or #RGB in hexadecimal digits of either case
// (RGB stands for RRGGBB, as in CSS), a CSS colour name in any case, or a colour function as CSS
// Color 4 writes it (see ReadColor). Spaces and tabs around it are ignored. Nothing when it names
// no colour.
std::optional<Rgb> ParseColor(std::string_view text);

// A colour read, or why the text is none.
struct ColorReading {
  std::optional<Rgb> rgb;
  std::string problem;  // empty with a colour, and for a text that is no colour function
};

// ParseColor, saying what is wrong with a colour function: rgb(255, 0, 0), rgb(255 0 0),
// rgb(100% 0% 0%), hsl(120, 100%, 50%), hsl(120deg 100% 50% / 1) and their rgba and hsla
// spellings, in their comma and space forms. Channels out of range are refused, not clamped, and
// an alpha other than 1 or 100% is refused: a run has no transparency.
ColorReading ReadColor(std::string_view text);

}  // namespace tamrela
