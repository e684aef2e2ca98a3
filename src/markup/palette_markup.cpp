#include "markup/palette_markup.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "markup/characters.h"
#include "markup/markup.h"
#include "markup/slots.h"
#include "markup/styled_output.h"

namespace tamrela {

constinit const std::array<SpectrumScheme, 4> SpectrumPalette = {{
    {"CC0000", "CC0066", "CC0099", "CC00CC", "9900CC", "6600CC", "3300CC", "0066CC", "0099CC",
     "00CCCC", "00CC99", "00CC66", "00CC33", "66CC00", "99CC00", "CCCC00", "CC9900", "CC6600",
     "CC0000"},
    {"FF0000", "FF0099", "FF00CC", "FF00FF", "CC00FF", "9900FF", "3300FF", "0099FF", "00CCFF",
     "00FFFF", "00FFCC", "00FF99", "00FF66", "99FF00", "CCFF00", "FFFF00", "FFCC00", "FF9900",
     "FF0000"},
    {"FF6666", "FF66CC", "FF66CC", "FF66FF", "CC66FF", "CC66FF", "9966FF", "6699FF", "66CCFF",
     "66FFFF", "66FFCC", "66FF99", "66FF99", "99FF66", "CCFF66", "FFFF66", "FFCC66", "FF9966",
     "FF6666"},
    {"FFCCCC", "FFCCCC", "FFCCFF", "FFCCFF", "CCCCFF", "CCCCFF", "CCCCFF", "99CCFF", "CCFFFF",
     "CCFFFF", "CCFFCC", "CCFFCC", "99FFCC", "CCFFCC", "CCFFCC", "FFFFCC", "FFCCCC", "FFCCCC",
     "FFCCCC"},
}};

std::string_view SpectrumPaletteCode(int scheme, int position) {
  if (scheme < 1 || scheme > 4 || position < 1 || position > 19) {
    throw std::out_of_range("no palette colour at scheme " + std::to_string(scheme) +
                            ", position " + std::to_string(position));
  }
  return SpectrumPalette[static_cast<std::size_t>(scheme - 1)]
                        [static_cast<std::size_t>(position - 1)];
}

std::string MakeSpectrumMarkup(std::string_view text, int scheme, const FontStyle& style,
                               RandomSource& random) {
  constexpr int kSlots = 19;
  if (scheme < 0 || scheme > 4) {
    throw std::invalid_argument("spectrum scheme " + std::to_string(scheme) + " is outside 0..4");
  }
  CheckFontStyle(style);
  const TextCharacters characters(text);
  if (characters.size() == 0) throw TextTooShort(1);

  const std::vector<std::size_t> starts = DistributeToSlots(characters.size(), kSlots);
  std::vector<ColoredSpan> spans;
  spans.reserve(kSlots);
  for (int slot = 1; slot <= kSlots; ++slot) {
    std::string_view code;
    if (scheme == 0) {
      // Two draws for every slot, empty or not: a position from 1 to 18, then a scheme from 1
      // to 3.
      const int position = random.UniformBelow(18) + 1;
      const int randomScheme = random.UniformBelow(3) + 1;
      code = SpectrumPaletteCode(randomScheme, position);
    } else {
      code = SpectrumPaletteCode(scheme, slot);
    }
    const auto index = static_cast<std::size_t>(slot);
    spans.push_back({std::string(code), starts[index - 1], starts[index]});
  }
  return WriteStyledMarkup(characters, spans, style, true);
}

}  // namespace tamrela
