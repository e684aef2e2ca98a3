// tmux's status line: styles #[...] (fg= a colour or default, the attributes and their no forms,
// default and none), ## as one #, and %% as one %, as the status line passes its text through
// strftime. A run of #s before '[' is halved and opens a style when it is odd, as tmux draws it.
// A style it does not understand, and every other # or %, stays text. Hex colours are taken in
// either case, though tmux itself reads #D and #F in upper case as aliases even inside a style.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "markup/color/color_names.h"
#include "markup/color/terminal_palette.h"
#include "markup/reading/markup_readers.h"
#include "markup/reading/read_builder.h"

namespace tamrela {
namespace {

constexpr std::string_view kColorNames[] = {"black", "red",     "green", "yellow",
                                            "blue",  "magenta", "cyan",  "white"};

struct Attribute {
  std::string_view name;
  StylePart part;
};
constexpr Attribute kAttributes[] = {{"bold", StylePart::Bold},
                                     {"bright", StylePart::Bold},
                                     {"italics", StylePart::Italic},
                                     {"underscore", StylePart::Underline},
                                     {"strikethrough", StylePart::Strikethrough}};
// Attributes and keys tmux takes that change no colour or style part this reader gives.
constexpr std::string_view kOtherAttributes[] = {"dim",
                                                 "blink",
                                                 "reverse",
                                                 "hidden",
                                                 "overline",
                                                 "double-underscore",
                                                 "curly-underscore",
                                                 "dotted-underscore",
                                                 "dashed-underscore"};
constexpr std::string_view kOtherKeys[] = {"bg", "us", "fill", "align", "list", "range"};

template <typename Names>
bool Among(const Names& names, std::string_view name) {
  for (const std::string_view each : names) {
    if (each == name) return true;
  }
  return false;
}

// A colour as a style's fg= names it; `none` is set for default. False for no colour.
bool ReadColor(std::string_view value, std::optional<Rgb>& color) {
  if (value == "default" || value == "terminal") {
    color.reset();
    return true;
  }
  if (value.size() == 7 && value.front() == '#') {
    color = ReadSixDigits(value.substr(1));
    return color.has_value();
  }
  for (const std::string_view lead : {"colour", "color"}) {
    if (value.starts_with(lead)) {
      const std::optional<int> entry = ReadDecimal(value.substr(lead.size()), 255);
      if (!entry) return false;
      color = PaletteColor(*entry);
      return true;
    }
  }
  const bool bright = value.starts_with("bright");
  const std::string_view base = bright ? value.substr(6) : value;
  for (int k = 0; k < 8; ++k) {
    if (base == kColorNames[k]) {
      color = PaletteColor(k + (bright ? 8 : 0));
      return true;
    }
  }
  color = ParseColor(value);
  return color.has_value();
}

// Applies a style's body, its words between commas or spaces; false, changing nothing, for one
// this reader does not understand.
bool ApplyStyle(std::string_view body, ReadBuilder& read, std::string& lower) {
  LowerInto(body, lower);
  std::optional<Rgb> color = read.color;
  StyleParts parts = read.parts;
  bool any = false;
  for (std::size_t at = 0; at <= lower.size();) {
    const std::size_t end = std::min(lower.find_first_of(", ", at), lower.size());
    const std::string_view word = std::string_view(lower).substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    any = true;
    const std::size_t equals = word.find('=');
    if (equals != std::string_view::npos) {
      const std::string_view key = word.substr(0, equals);
      if (key == "fg") {
        if (!ReadColor(word.substr(equals + 1), color)) return false;
      } else if (!Among(kOtherKeys, key)) {
        return false;
      }
      continue;
    }
    if (word == "default") {
      color.reset();
      parts = {};
      continue;
    }
    if (word == "none") {
      parts = {};
      continue;
    }
    const bool off = word.starts_with("no");
    const std::string_view name = off ? word.substr(2) : word;
    bool known = Among(kOtherAttributes, name);
    for (const Attribute& attribute : kAttributes) {
      if (attribute.name != name) continue;
      parts.set(attribute.part, !off);
      known = true;
    }
    if (!known) return false;
  }
  if (!any) return false;
  read.color = color;
  read.parts = parts;
  read.Break();
  return true;
}

}  // namespace

void ReadTmuxStyles(std::string_view markup, MarkupRead& out) {
  ReadBuilder read(out);
  std::string text;
  std::string lower;
  for (std::size_t at = 0; at < markup.size();) {
    const char c = markup[at];
    if (c == '%' && at + 1 < markup.size() && markup[at + 1] == '%') {
      text += '%';
      at += 2;
      continue;
    }
    if (c != '#') {
      text += c;
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < markup.size() && markup[end] == '#') ++end;
    const std::size_t hashes = end - at;
    text.append(hashes / 2, '#');
    if (end >= markup.size() || markup[end] != '[' || hashes % 2 == 0) {
      // A lone # before anything but '[' starts a format or an alias, left as it is.
      if (hashes % 2 == 1) text += '#';
      at = end;
      continue;
    }
    const std::size_t close = markup.find(']', end + 1);
    if (close != std::string_view::npos) {
      read.ShownText(text);
      text.clear();
      if (ApplyStyle(markup.substr(end + 1, close - end - 1), read, lower)) {
        read.Markup(close + 2 - end);
        at = close + 1;
        continue;
      }
    }
    text += '#';
    at = end;
  }
  read.ShownText(text);
}

}  // namespace tamrela
