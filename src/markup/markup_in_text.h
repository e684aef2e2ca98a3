#pragma once

// Text that the readers of a format would take as markup although the format has no way to
// escape it: BBCode has no escape for a tag, and legacy colour codes none for a code.

#include <cstddef>
#include <optional>
#include <string_view>

#include "markup/formats.h"

namespace tamrela {

// A piece of text that a format's readers take as markup.
struct MarkupInText {
  std::size_t offset = 0;  // in bytes, from the start of the text
  std::string_view form;   // the bytes that make it markup, such as "[u" or "&k"
};

// The first piece of `text` that the readers of `format` would take as markup: for BBCode a
// '[' followed by a letter, '/' or '*' (the markup after the text always holds a ']' to close
// it); for legacy codes a '&' or '§' followed by a code character (0-9, a-f, k-o, r, x in
// either case) and "&#". Nothing for the formats that escape their text or have no codes.
std::optional<MarkupInText> FindUnescapableMarkup(Format format, std::string_view text);

// Whether `format` has no escaping of its own, so that escaping its text means refusing text
// that FindUnescapableMarkup finds markup in.
constexpr bool RefusesMarkupToEscape(Format format) {
  return format == Format::BbCode || format == Format::Legacy;
}

}  // namespace tamrela
