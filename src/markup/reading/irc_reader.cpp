// IRC's formatting codes, as mIRC and the clients after it read them: \x03 with a colour of one
// or two digits and an optional background after a comma, \x04 with a hex colour, the toggles
// \x02 bold, \x1D italic, \x1F underline, \x1E strikethrough, \x16 reverse and \x11 monospace,
// and \x0F, which ends them all. A \x03 or \x04 without a colour ends the colour.

#include <cstddef>
#include <optional>
#include <string_view>

#include "markup/color/irc_palette.h"
#include "markup/reading/markup_readers.h"
#include "markup/reading/read_builder.h"

namespace tamrela {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The one or two digits of a colour number at `at`, their value in `code`; the count read.
std::size_t ColorNumber(std::string_view markup, std::size_t at, int& code) {
  std::size_t length = 0;
  code = 0;
  while (length < 2 && at + length < markup.size() && IsDigit(markup[at + length])) {
    code = code * 10 + (markup[at + length] - '0');
    ++length;
  }
  return length;
}

// The foreground of \x03 and the bytes after it it takes: a number and, only after one, a comma
// and a background number, which this reader leaves out. No number ends the colour; 99 is the
// client's own colour.
std::size_t ReadColorCode(std::string_view markup, std::size_t at, std::optional<Rgb>& color) {
  int code = 0;
  std::size_t length = ColorNumber(markup, at, code);
  if (length == 0) {
    color.reset();
    return 0;
  }
  color = code < kIrcColorCount ? std::optional<Rgb>(IrcColor(code)) : std::nullopt;
  int background = 0;
  if (at + length < markup.size() && markup[at + length] == ',') {
    if (const std::size_t more = ColorNumber(markup, at + length + 1, background); more > 0) {
      length += 1 + more;
    }
  }
  return length;
}

// The same for \x04 and six hex digits, with an optional background of six more.
std::size_t ReadHexColorCode(std::string_view markup, std::size_t at, std::optional<Rgb>& color) {
  color = ReadSixDigits(markup.substr(at));
  if (!color) return 0;
  std::size_t length = 6;
  if (at + length < markup.size() && markup[at + length] == ',' &&
      ReadSixDigits(markup.substr(at + length + 1))) {
    length += 7;
  }
  return length;
}

std::optional<StylePart> ToggledPart(char code) {
  switch (code) {
    case '\x02':
      return StylePart::Bold;
    case '\x1D':
      return StylePart::Italic;
    case '\x1F':
      return StylePart::Underline;
    case '\x1E':
      return StylePart::Strikethrough;
    default:
      return std::nullopt;
  }
}

constexpr std::string_view kCodes = "\x02\x03\x04\x0F\x11\x16\x1D\x1E\x1F";

}  // namespace

void ReadIrcCodes(std::string_view markup, MarkupRead& out) {
  ReadBuilder read(out);
  std::size_t plain = 0;
  for (std::size_t at = markup.find_first_of(kCodes); at != std::string_view::npos;
       at = markup.find_first_of(kCodes, at)) {
    read.ShownText(markup.substr(plain, at - plain));
    const char code = markup[at];
    std::size_t length = 1;
    if (const std::optional<StylePart> part = ToggledPart(code)) {
      read.parts.set(*part, !read.parts[*part]);
    } else if (code == '\x03') {
      length += ReadColorCode(markup, at + 1, read.color);
    } else if (code == '\x04') {
      length += ReadHexColorCode(markup, at + 1, read.color);
    } else if (code == '\x0F') {
      read.color.reset();
      read.parts = {};
    }  // reverse and monospace: no part of a style this program writes
    read.Markup(length);
    at += length;
    plain = at;
  }
  read.ShownText(markup.substr(plain));
}

}  // namespace tamrela
