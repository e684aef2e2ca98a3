// The game's colour codes, led by '&' (as chat plugins take them) or by '§' (as the game itself
// does): &0..&f in the game's palette, &#RRGGBB, &x&R&R&G&G&B&B, the styles &l, &o, &n, &m and
// &k, and &r. As in the game, a colour code ends the style before it.

#include <string_view>

#include "markup/reading/game_colors.h"
#include "markup/reading/markup_readers.h"
#include "markup/reading/read_builder.h"

namespace tamrela {
namespace {

constexpr std::string_view kSection = "\u00A7";

// The colour of `lead`x and six `lead`-led digits at the start of `code`, which starts after
// the first lead; its length from there, or 0.
std::size_t LedHexCode(std::string_view code, std::string_view lead, Rgb& color) {
  if (code.empty() || (code[0] != 'x' && code[0] != 'X')) return 0;
  char digits[6];
  std::size_t at = 1;
  for (char& digit : digits) {
    if (code.substr(at, lead.size()) != lead || at + lead.size() >= code.size()) return 0;
    digit = code[at + lead.size()];
    if (!IsHexDigit(digit)) return 0;
    at += lead.size() + 1;
  }
  color = *ReadSixDigits(std::string_view(digits, 6));
  return at;
}

// The colour and style the codes have set so far.
struct CodeState {
  std::optional<Rgb> color;
  StyleParts parts;
};

// The length of the code after a lead at the start of `code`, applied to `state`; 0 for none.
std::size_t ApplyCode(std::string_view code, std::string_view lead, CodeState& state) {
  if (code.empty()) return 0;
  Rgb hex;
  std::size_t length = LedHexCode(code, lead, hex);
  if (length == 0 && code[0] == '#') {
    if (const std::optional<Rgb> color = ReadSixDigits(code.substr(1))) {
      hex = *color;
      length = 7;
    }
  }
  if (length > 0) {
    state = {hex, {}};
    return length;
  }
  if (const std::optional<Rgb> classic = GameColorOfCode(code[0])) {
    state = {classic, {}};
    return 1;
  }
  switch (code[0] | 0x20) {  // lower case
    case 'l':
      state.parts.set(StylePart::Bold);
      return 1;
    case 'o':
      state.parts.set(StylePart::Italic);
      return 1;
    case 'n':
      state.parts.set(StylePart::Underline);
      return 1;
    case 'm':
      state.parts.set(StylePart::Strikethrough);
      return 1;
    case 'k':  // obfuscated: no part of a style this program writes
      return 1;
    case 'r':
      state = {};
      return 1;
    default:
      return 0;
  }
}

void ReadCodes(std::string_view markup, MarkupRead& out, std::string_view lead) {
  ReadBuilder read(out);
  CodeState state;
  std::size_t plain = 0;
  for (std::size_t at = markup.find(lead); at != std::string_view::npos;
       at = markup.find(lead, at)) {
    CodeState next = state;
    const std::size_t length = ApplyCode(markup.substr(at + lead.size()), lead, next);
    if (length == 0) {
      at += lead.size();
      continue;
    }
    read.ShownText(markup.substr(plain, at - plain));
    state = next;
    read.color = state.color;
    read.parts = state.parts;
    read.Markup(lead.size() + length);
    at += lead.size() + length;
    plain = at;
  }
  read.ShownText(markup.substr(plain));
}

}  // namespace

void ReadAmpersandCodes(std::string_view markup, MarkupRead& read) {
  ReadCodes(markup, read, "&");
}

void ReadSectionCodes(std::string_view markup, MarkupRead& read) {
  ReadCodes(markup, read, kSection);
}

}  // namespace tamrela
