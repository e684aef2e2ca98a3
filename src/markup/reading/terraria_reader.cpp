// Terraria's chat tags as the game's chat finds them: '[', a name of 1 to 10 ASCII letters,
// optionally '/' and options holding no ':', ':', a text of at least one character, and the first
// ']' after it that no backslash stands before; a '[' after a backslash opens nothing. The colour
// tag, c or color, takes hex digits as the game reads them; a tag the game shows as an object
// (an item, a name, an achievement, a glyph), a colour it cannot read, and anything that is no
// tag stay text.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "markup/reading/markup_readers.h"
#include "markup/reading/read_builder.h"

namespace tamrela {
namespace {

constexpr std::size_t kLongestName = 10;
constexpr std::array<std::string_view, 2> kColorNames = {"c", "color"};
constexpr std::array<std::string_view, 8> kObjectNames = {"i", "item",        "n", "name",
                                                          "a", "achievement", "g", "glyph"};

struct Tag {
  std::string_view name;
  std::string_view options;
  std::string_view text;
  std::size_t end = 0;  // past its ']'
};

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The tag whose '[' is at `at`, if the chat's pattern matches there.
std::optional<Tag> TagAt(std::string_view markup, std::size_t at) {
  std::size_t end = at + 1;
  while (end < markup.size() && end - at <= kLongestName && IsLetter(markup[end])) ++end;
  Tag tag;
  tag.name = markup.substr(at + 1, end - at - 1);
  if (tag.name.empty() || tag.name.size() > kLongestName || end >= markup.size()) return {};
  if (markup[end] == '/') {
    const std::size_t colon = markup.find(':', end + 1);
    if (colon == std::string_view::npos || colon == end + 1) return {};
    tag.options = markup.substr(end + 1, colon - end - 1);
    end = colon;
  }
  if (markup[end] != ':') return {};
  const std::size_t text = end + 1;
  // Its text takes at least one character, so a ']' first is text.
  for (std::size_t close = text + 1; close < markup.size(); ++close) {
    if (markup[close - 1] == '\n') return {};
    if (markup[close] == ']' && markup[close - 1] != '\\') {
      tag.text = markup.substr(text, close - text);
      tag.end = close + 1;
      return tag;
    }
  }
  return {};
}

// The colour of a colour tag's options: the game reads them as a hexadecimal number that fits
// a 32-bit signed integer and takes its low 24 bits.
std::optional<Rgb> OptionColor(std::string_view options) {
  if (options.empty() || options.size() > 8) return {};
  std::uint32_t value = 0;
  for (const char c : options) {
    if (!IsHexDigit(c)) return {};
    value = value * 16 + static_cast<std::uint32_t>(HexValue(c));
  }
  if (value > 0x7FFFFFFFU) return {};
  return Rgb{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
             static_cast<std::uint8_t>(value)};
}

template <std::size_t N>
bool Among(const std::array<std::string_view, N>& names, const std::string& name) {
  for (const std::string_view each : names) {
    if (each == name) return true;
  }
  return false;
}

}  // namespace

void ReadTerrariaTags(std::string_view markup, MarkupRead& out) {
  ReadBuilder read(out);
  std::string name;
  std::size_t plain = 0;
  for (std::size_t at = markup.find('['); at != std::string_view::npos;) {
    const std::optional<Tag> tag =
        at > 0 && markup[at - 1] == '\\' ? std::nullopt : TagAt(markup, at);
    if (!tag) {
      at = markup.find('[', at + 1);
      continue;
    }
    LowerInto(tag->name, name);
    const bool colorTag = Among(kColorNames, name);
    const std::optional<Rgb> color = colorTag ? OptionColor(tag->options) : std::nullopt;
    if ((colorTag && !color) || Among(kObjectNames, name)) {
      at = markup.find('[', at + 1);
      continue;
    }
    read.ShownText(markup.substr(plain, at - plain));
    // A tag of a name the game does not know shows its text in the chat's own colour. Only
    // colour tags count as markup, so that bracketed notes in plain text do not make a line
    // read as this format's.
    if (color) read.Markup(tag->end - at - tag->text.size());
    read.color = color;
    read.Break();
    read.ShownText(tag->text);
    read.color.reset();
    read.Break();
    plain = tag->end;
    at = markup.find('[', plain);
  }
  read.ShownText(markup.substr(plain));
}

}  // namespace tamrela
