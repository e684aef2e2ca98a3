#pragma once

// Colours as people write them: hexadecimal codes with or without "#", in six digits or three,
// and the CSS named colours.

#include <optional>
#include <span>
#include <string_view>

#include "markup/color_code.h"

namespace tamrela {

struct NamedColor {
  std::string_view name;  // lower case
  Rgb rgb;
};

// The named colours of CSS Color Module Level 4, in alphabetical order: 148 of them, gray and
// grey spelt both ways. "transparent" is left out: it is no colour a run can be written in.
std::span<const NamedColor> CssNamedColors();

// The colour `text` names: RRGGBB, #RRGGBB, RGB or #RGB in hexadecimal digits of either case
// (RGB stands for RRGGBB, as in CSS), or a CSS colour name in any case. Spaces and tabs around it
// are ignored. Nothing when it names no colour.
std::optional<Rgb> ParseColor(std::string_view text);

}  // namespace tamrela
