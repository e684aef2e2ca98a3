#pragma once

#include <string>
#include <string_view>

namespace tamrela {

// The wrapper every transform puts around its coloured elements.
struct FontStyle {
  int size = 4;                          // HTML font size, 1..7
  std::string face = "Times New Roman";  // may be empty; never holds '"', '<', '>' or a control
  bool italic = false;
  bool bold = true;
};

// Throws std::invalid_argument naming what is wrong: a size outside 1..7, or a face holding a
// character that would break out of its attribute.
void CheckFontStyle(const FontStyle& style);

// "<font color=" + code + ">" + content + "</font>"; the attribute is left unquoted.
std::string FontElement(std::string_view colorCode, std::string_view content);

// Wraps markup in the size-and-face element, then <I> when italic, then <B> when bold.
std::string ApplyFontStyle(std::string_view markup, const FontStyle& style);

}  // namespace tamrela
