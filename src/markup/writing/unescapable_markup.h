#pragma once

// Finders of text that the readers of a format would take as markup although the format has no
// way to escape it: BBCode has no escape for a tag, and the game's colour codes none for a code.
// A format that cannot escape names its finder in its row (formats.h).

#include <cstddef>
#include <optional>
#include <string_view>

namespace tamrela {

// A piece of text that a format's readers take as markup.
struct MarkupInText {
  std::size_t offset = 0;  // in bytes, from the start of the text
  std::string_view form;   // the bytes that make it markup, such as "[u" or "&k"
};

// The first piece of a text that a format's readers would take as markup, if any.
using MarkupFinder = std::optional<MarkupInText> (*)(std::string_view text);

// A '[' followed by a letter, '/' or '*' (the markup after the text always holds a ']' to close
// it).
std::optional<MarkupInText> FindBbCodeTag(std::string_view text);

// A '&' or '§' followed by a code character (0-9, a-f, k-o, r, x in either case), or "&#": the
// codes that the plugins translating ampersand codes read, besides the game's own.
std::optional<MarkupInText> FindAmpersandCode(std::string_view text);

// A '§' followed by a code character: the codes the game itself reads.
std::optional<MarkupInText> FindSectionCode(std::string_view text);

}  // namespace tamrela
