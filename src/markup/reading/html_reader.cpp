// HTML as the window and the html format write it, and as people have it: colours from
// <font color> and from the color property of a style attribute, in any CSS colour, the style
// elements, and character references. Any other tag, and any tag that does not close, stays text.

#include <string>
#include <string_view>
#include <vector>

#include "markup/color/color_names.h"
#include "markup/reading/markup_readers.h"
#include "markup/reading/read_builder.h"
#include "markup/text/utf8.h"

namespace tamrela {
namespace {

// An open <font> or <span>, and the colour it puts back when it closes.
struct OpenElement {
  bool span = false;
  std::optional<Rgb> before;
};

struct HtmlState {
  bool spans = true;  // <span style> is read; the window's own markup has <font> alone
  std::vector<OpenElement> open;
  OpenStyleTags parts;  // how many elements of each style part are open
  std::string name;
  std::string lower;
};

// The end of the tag at `at` ('<'), after its '>', minding quoted attribute values; 0 for none.
std::size_t TagEnd(std::string_view markup, std::size_t at) {
  char quote = 0;
  for (std::size_t k = at + 1; k < markup.size(); ++k) {
    const char c = markup[k];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return k + 1;
    } else if (c == '<') {
      return 0;
    }
  }
  return 0;
}

// The value of attribute `wanted` (lower case) among `attributes`; none when it is not there.
std::optional<std::string_view> Attribute(std::string_view attributes, std::string_view wanted,
                                          std::string& lower) {
  std::size_t at = 0;
  while (at < attributes.size()) {
    while (at < attributes.size() &&
           (attributes[at] == ' ' || attributes[at] == '\t' || attributes[at] == '/'))
      ++at;
    const std::size_t nameStart = at;
    while (at < attributes.size() && attributes[at] != '=' && attributes[at] != ' ' &&
           attributes[at] != '\t')
      ++at;
    LowerInto(attributes.substr(nameStart, at - nameStart), lower);
    const bool match = lower == wanted;
    if (at >= attributes.size() || attributes[at] != '=') {
      if (match) return std::string_view();
      continue;
    }
    ++at;
    std::string_view value;
    if (at < attributes.size() && (attributes[at] == '"' || attributes[at] == '\'')) {
      const std::size_t close = attributes.find(attributes[at], at + 1);
      const std::size_t end = close == std::string_view::npos ? attributes.size() : close;
      value = attributes.substr(at + 1, end - at - 1);
      at = end + 1;
    } else {
      const std::size_t end = std::min(attributes.find_first_of(" \t", at), attributes.size());
      value = attributes.substr(at, end - at);
      at = end;
    }
    if (match) return value;
  }
  return std::nullopt;
}

// The colour of a style attribute's color property, the last one given.
std::optional<Rgb> StyleColor(std::string_view style, std::string& lower) {
  std::optional<Rgb> color;
  std::size_t at = 0;
  while (at <= style.size()) {
    std::size_t end = style.find(';', at);
    if (end == std::string_view::npos) end = style.size();
    const std::string_view declaration = style.substr(at, end - at);
    const std::size_t colon = declaration.find(':');
    if (colon != std::string_view::npos) {
      std::string_view property = declaration.substr(0, colon);
      while (!property.empty() && (property.front() == ' ' || property.front() == '\t'))
        property.remove_prefix(1);
      while (!property.empty() && (property.back() == ' ' || property.back() == '\t'))
        property.remove_suffix(1);
      LowerInto(property, lower);
      if (lower == "color") {
        if (const std::optional<Rgb> each = ParseColor(declaration.substr(colon + 1))) {
          color = each;
        }
      }
    }
    at = end + 1;
  }
  return color;
}

// The style part an element's name stands for.
std::optional<StylePart> PartNamed(std::string_view name) {
  if (name == "b" || name == "strong") return StylePart::Bold;
  if (name == "i" || name == "em") return StylePart::Italic;
  if (name == "u" || name == "ins") return StylePart::Underline;
  if (name == "s" || name == "strike" || name == "del") return StylePart::Strikethrough;
  return std::nullopt;
}

// Applies the tag between '<' and '>', `inside`; false when it is no tag this reader knows, or
// closes nothing open, and stays text.
bool ApplyTag(std::string_view inside, ReadBuilder& read, HtmlState& state) {
  const bool closing = !inside.empty() && inside.front() == '/';
  if (closing) inside.remove_prefix(1);
  std::size_t nameEnd = 0;
  while (nameEnd < inside.size() && inside[nameEnd] != ' ' && inside[nameEnd] != '\t' &&
         inside[nameEnd] != '/')
    ++nameEnd;
  LowerInto(inside.substr(0, nameEnd), state.name);
  const std::string_view attributes = inside.substr(nameEnd);
  if (const std::optional<StylePart> part = PartNamed(state.name)) {
    return state.parts.Apply(*part, closing, read);
  }
  const bool span = state.spans && state.name == "span";
  if (!span && state.name != "font") return false;
  if (closing) {
    for (auto element = state.open.rbegin(); element != state.open.rend(); ++element) {
      if (element->span != span) continue;
      read.color = element->before;
      state.open.erase(std::next(element).base(), state.open.end());
      read.Break();
      return true;
    }
    return false;
  }
  state.open.push_back({span, read.color});
  std::optional<Rgb> color;
  if (span) {
    if (const auto style = Attribute(attributes, "style", state.lower)) {
      color = StyleColor(*style, state.lower);
    }
    for (const std::string_view name : {"foreground", "fgcolor", "color"}) {
      // Pango's spans give their colour as an attribute of its own.
      if (color) break;
      if (const auto value = Attribute(attributes, name, state.lower)) color = ParseColor(*value);
    }
  } else if (const auto value = Attribute(attributes, "color", state.lower)) {
    color = ParseColor(*value);
  }
  if (color) read.color = color;
  read.Break();
  return true;
}

// The character a reference at `at` ('&') stands for, and its length; length 0 for none.
std::size_t Reference(std::string_view markup, std::size_t at, std::string& character) {
  static constexpr std::pair<std::string_view, std::string_view> kNamed[] = {
      {"&amp;", "&"},   {"&lt;", "<"},   {"&gt;", ">"},
      {"&quot;", "\""}, {"&apos;", "'"}, {"&nbsp;", "\u00A0"}};
  const std::string_view rest = markup.substr(at);
  for (const auto& [written, meant] : kNamed) {
    if (rest.starts_with(written)) {
      character = meant;
      return written.size();
    }
  }
  if (rest.size() < 4 || rest[1] != '#') return 0;
  const bool hex = rest[2] == 'x' || rest[2] == 'X';
  const std::size_t semicolon = rest.find(';');
  if (semicolon == std::string_view::npos || semicolon > 12) return 0;
  const std::string_view digits = rest.substr(hex ? 3 : 2, semicolon - (hex ? 3 : 2));
  if (digits.empty()) return 0;
  std::uint32_t value = 0;
  for (const char c : digits) {
    if (hex ? !IsHexDigit(c) : (c < '0' || c > '9')) return 0;
    value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(HexValue(c));
    if (value > 0x10FFFF) return 0;
  }
  if (value == 0 || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  character.clear();
  AppendCodePoint(character, value);
  return semicolon + 1;
}

void ReadHtml(std::string_view markup, MarkupRead& out, bool pictures, bool spans) {
  ReadBuilder read(out);
  HtmlState state;
  state.spans = spans;
  std::string character;
  const auto text = [&](std::string_view bytes) {
    pictures ? read.ShownText(bytes) : read.Text(bytes);
  };
  std::size_t plain = 0;
  for (std::size_t at = markup.find_first_of("<&"); at != std::string_view::npos;
       at = markup.find_first_of("<&", at)) {
    std::size_t end = 0;
    if (markup[at] == '&') {
      const std::size_t length = Reference(markup, at, character);
      if (length == 0) {
        ++at;
        continue;
      }
      text(markup.substr(plain, at - plain));
      read.Text(character);
      end = at + length;
    } else {
      end = TagEnd(markup, at);
      if (end == 0) {
        ++at;
        continue;
      }
      // The text before the tag is in the colour before it; a tag that stays text joins it.
      text(markup.substr(plain, at - plain));
      plain = at;
      if (!ApplyTag(markup.substr(at + 1, end - at - 2), read, state)) {
        ++at;
        continue;
      }
    }
    read.Markup(end - at);
    at = end;
    plain = end;
  }
  text(markup.substr(plain));
}

}  // namespace

void ReadFontMarkup(std::string_view markup, MarkupRead& read) {
  ReadHtml(markup, read, false, false);
}

void ReadHtmlMarkup(std::string_view markup, MarkupRead& read) {
  ReadHtml(markup, read, true, true);
}

}  // namespace tamrela
