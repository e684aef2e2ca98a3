#pragma once

// The game's sixteen colours: their codes (&0..&f, §0..§f), their names in JSON text components
// and MiniMessage, and the values its palette gives them.

#include <optional>
#include <string_view>

#include "markup/color/color_code.h"

namespace tamrela {

struct GameColor {
  char code;  // the digit or letter after & or §
  std::string_view name;
  Rgb rgb;
};

// The colour of a code, in either case; none for a character that is no colour code.
std::optional<Rgb> GameColorOfCode(char code);

// The colour a name stands for, in any case; "grey" and "dark_grey" stand for gray and dark_gray,
// as MiniMessage reads them too. None for another name.
std::optional<Rgb> GameColorNamed(std::string_view name);

}  // namespace tamrela
