#pragma once

#include <array>
#include <string>
#include <string_view>

#include "markup/font_style.h"
#include "markup/random_source.h"

namespace tamrela {

// The colour codes of the spectrum mode: four schemes ("Тёмная", "Норма", "Светлая", "Бледная")
// of 19 positions, position k colouring spectrum slot k. A constant, so nothing can leave it empty.
using SpectrumScheme = std::array<std::string_view, 19>;
extern const std::array<SpectrumScheme, 4> SpectrumPalette;

// The code at a scheme (1..4) and position (1..19).
std::string_view SpectrumPaletteCode(int scheme, int position);

// The text spread over 19 slots, each occupied slot coloured from the scheme (1..4), or with
// scheme 0 from a random scheme 1..3 and position 1..18 drawn for every slot; a slot holding just
// one space stays bare. Styled.
std::string MakeSpectrumMarkup(std::string_view text, int scheme, const FontStyle& style,
                               RandomSource& random);

}  // namespace tamrela
