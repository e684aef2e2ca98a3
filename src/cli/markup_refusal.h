#pragma once

// The check that keeps markup the format cannot escape out of the output (--escape): on a line
// held whole, and on a line that comes in pieces, across the seams between them too.

#include <cstddef>
#include <string>
#include <string_view>

#include "cli/line_rules.h"

namespace tamrela::cli {

// Why `text` is refused before it is coloured (held to the format's escaping); empty when it is
// not. A line refused here takes no characters' places across lines. `offset` is where the text
// stands in its line, for a piece of a long one.
std::string MarkupRefusal(const LineRules& rules, std::string_view text, std::size_t offset = 0);

// The same check over a line that comes in pieces, each checked with the bytes before it. The
// second reading of a long line checks each window before it is written, so that what is
// written is what was checked, whatever the file holds by then: markup that a seam cuts in two
// is found before the window that completes it goes out.
class RefusalSearch {
 public:
  explicit RefusalSearch(const LineRules& rules) : rules_(rules) {}
  // Why the piece at `offset` in the line is refused, with the bytes before it; empty if not.
  std::string Search(std::string_view piece, std::size_t offset);

 private:
  static constexpr std::size_t kSeamBytes = 16;  // far more than any form of markup
  const LineRules& rules_;
  std::string tail_;  // the last bytes of the pieces before
};

}  // namespace tamrela::cli
