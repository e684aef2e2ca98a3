#pragma once

// The game's sixteen colours as markup names them: their codes (&0..&f, §0..§f) and their names
// in JSON text components and MiniMessage, with the values of the palette (color/game_palette.h).

#include <optional>
#include <string_view>

#include "markup/color/color_code.h"

namespace tamrela {

// The colour of a code, in either case; none for a character that is no colour code.
std::optional<Rgb> GameColorOfCode(char code);

// The colour a name stands for, in any case; "grey" and "dark_grey" stand for gray and dark_gray,
// as MiniMessage reads them too. None for another name.
std::optional<Rgb> GameColorNamed(std::string_view name);

}  // namespace tamrela
