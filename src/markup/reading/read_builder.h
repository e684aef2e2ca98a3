#pragma once

// What every reader shares: the read text built stretch by stretch in the colour and style the
// markup so far sets, and the small scanners the formats' codes are read with.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "markup/reading/markup_read.h"

namespace tamrela {

class ReadBuilder {
 public:
  explicit ReadBuilder(MarkupRead& read);

  // Appends text in the current colour and style, joined to the run before when they are the
  // same and no Break() came between.
  void Text(std::string_view bytes);
  // The same, with the control pictures the writers show controls as (U+2400..U+241F, U+2421)
  // read back as those controls.
  void ShownText(std::string_view bytes);
  // `bytes` of the markup were read as markup.
  void Markup(std::size_t bytes) { read_.markupBytes += bytes; }
  // The next text starts a run of its own, as a new colour tag does even in the same colour.
  void Break() { joinable_ = false; }

  std::optional<Rgb> color;
  StyleParts parts;
  // A tag of the reader's own on the runs made from here on; runs of different marks are never
  // joined. -1 for none.
  int mark = -1;

  MarkupRead& read() { return read_; }
  // The mark of each run, beside read().runs.
  std::vector<int>& marks() { return marks_; }

 private:
  void Append(std::string_view bytes);

  MarkupRead& read_;
  std::vector<int> marks_;
  bool joinable_ = false;
};

// Whether `c` is a hexadecimal digit.
bool IsHexDigit(char c);
// The value of a hexadecimal digit.
int HexValue(char c);
// The colour of six hexadecimal digits at the start of `digits`; none unless there are six.
std::optional<Rgb> ReadSixDigits(std::string_view digits);
// A decimal number of at most `most` from all of `digits`; none for anything else.
std::optional<int> ReadDecimal(std::string_view digits, int most);
// `text` in lower case, ASCII letters only, into `lower`.
void LowerInto(std::string_view text, std::string& lower);

// How many tags of each style part are open, in a format whose style tags nest and close
// (<b>...</b>, [b]...[/b]): a part is on while one of its tags is open.
class OpenStyleTags {
 public:
  // Opens or closes a tag of `part`, setting the part in `read`; false for a closing tag with
  // none open, which stays text.
  bool Apply(StylePart part, bool closing, ReadBuilder& read);
  // Every tag closed, as a reset closes them.
  void Clear() { open_ = {}; }

 private:
  std::array<int, kStylePartCount> open_{};
};

// Reads the tag that `markup[at]`, its `opening` character, begins, up to the first `closing`
// before another opening: the text since `plain` is shown, and the tag is markup when `apply`
// takes its body, `plain` then moving past it. Returns where the reading goes on: past the tag,
// or past its opening character when it is no tag of the format's and so stays text.
template <typename Apply>
std::size_t ReadTagAt(std::string_view markup, std::size_t at, char opening, char closing,
                      std::size_t& plain, ReadBuilder& read, Apply&& apply) {
  const char ends[] = {opening, closing};
  const std::size_t close = markup.find_first_of(std::string_view(ends, 2), at + 1);
  if (close == std::string_view::npos || markup[close] != closing) return at + 1;
  read.ShownText(markup.substr(plain, at - plain));
  plain = at;
  if (!apply(markup.substr(at + 1, close - at - 1))) return at + 1;
  read.Markup(close + 1 - at);
  plain = close + 1;
  return plain;
}

}  // namespace tamrela
