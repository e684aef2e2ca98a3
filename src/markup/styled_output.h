#pragma once

// Building blocks the transforms share to write their markup straight into one string.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "markup/characters.h"
#include "markup/font_style.h"

namespace tamrela {

void AppendFontElement(std::string& out, std::string_view colorCode, std::string_view content);

// The tags ApplyFontStyle puts before and after the markup.
std::string OpeningTags(const FontStyle& style);
std::string ClosingTags(const FontStyle& style);

// Consecutive characters that get one colour: positions from `begin` up to `end`, 0-based.
struct ColoredSpan {
  std::string code;
  std::size_t begin = 0;
  std::size_t end = 0;
};

// Writes each span as one font element, in order, wrapped in the style's tags. An empty span adds
// nothing; with `loneSpaceStaysBare`, a span of exactly one space adds the bare space.
std::string WriteStyledMarkup(const TextCharacters& characters, std::span<const ColoredSpan> spans,
                              const FontStyle& style, bool loneSpaceStaysBare);

}  // namespace tamrela
