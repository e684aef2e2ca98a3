#pragma once

// What a reader gives back from coloured markup: the text it shows, and the colour and style of
// each stretch of it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "markup/color/color_code.h"
#include "markup/writing/font_style.h"

namespace tamrela {

// A stretch of the read text, bytes `begin` up to `end`, in one colour (none: the text's own)
// and one style.
struct ReadRun {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::optional<Rgb> color;
  StyleParts parts;
  friend bool operator==(const ReadRun&, const ReadRun&) = default;
};

// A markup read back. Every byte of the markup is either text or markup that was understood:
// what no reader takes for markup (an unclosed tag, a bad code, a cut escape) stays text.
struct MarkupRead {
  std::string text;
  std::vector<ReadRun> runs;    // in order, cutting the text whole; none for an empty text
  std::size_t markupBytes = 0;  // the bytes read as markup: how much of the line was understood
};

// The colour of each code point of the read text, in order.
std::vector<std::optional<Rgb>> CodePointColors(const MarkupRead& read);

}  // namespace tamrela
