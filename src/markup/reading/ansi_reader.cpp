// Terminal colour codes: the SGR sequences a terminal colours and styles its text with.

#include <string_view>
#include <vector>

#include "markup/color/terminal_palette.h"
#include "markup/reading/markup_readers.h"
#include "markup/reading/read_builder.h"

namespace tamrela {
namespace {

constexpr char kEscape = '\x1B';

// The end of the control sequence ESC [ ... at `at`: parameter bytes, intermediate bytes, a final
// byte. 0 when it is cut short or malformed.
std::size_t SequenceEnd(std::string_view markup, std::size_t at) {
  std::size_t end = at + 2;
  while (end < markup.size() && markup[end] >= 0x30 && markup[end] <= 0x3F) ++end;
  while (end < markup.size() && markup[end] >= 0x20 && markup[end] <= 0x2F) ++end;
  if (end >= markup.size() || markup[end] < 0x40 || markup[end] > 0x7E) return 0;
  return end + 1;
}

// The parameters of an SGR sequence, an empty one as 0; a parameter too large for a channel or
// a palette entry reads as -1, which sets nothing. False for parameters that are not numbers,
// such as those of a private sequence.
bool ReadParameters(std::string_view parameters, std::vector<int>& values) {
  values.clear();
  int value = 0;
  int digits = 0;
  for (const char c : parameters) {
    if (c == ';' || c == ':') {
      values.push_back(digits > 4 ? -1 : value);
      value = 0;
      digits = 0;
    } else if (c >= '0' && c <= '9') {
      if (digits < 5) value = value * 10 + (c - '0');
      ++digits;
    } else {
      return false;
    }
  }
  values.push_back(digits > 4 ? -1 : value);
  return true;
}

// The colour that 38 or 48 sets from `values[k]` on (5;N or 2;R;G;B), and the parameters it takes.
std::size_t ExtendedColor(const std::vector<int>& values, std::size_t k,
                          std::optional<Rgb>& color) {
  if (k + 1 >= values.size()) return values.size() - k;
  if (values[k + 1] == 5 && k + 2 < values.size()) {
    if (values[k + 2] >= 0 && values[k + 2] <= 255) color = PaletteColor(values[k + 2]);
    return 3;
  }
  if (values[k + 1] == 2 && k + 4 < values.size()) {
    const int red = values[k + 2], green = values[k + 3], blue = values[k + 4];
    if (red >= 0 && red <= 255 && green >= 0 && green <= 255 && blue >= 0 && blue <= 255) {
      color = Rgb{static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                  static_cast<std::uint8_t>(blue)};
    }
    return 5;
  }
  return values.size() - k;  // an unknown colour form: the rest are its own
}

void ApplySgr(const std::vector<int>& values, ReadBuilder& read) {
  for (std::size_t k = 0; k < values.size();) {
    const int value = values[k];
    std::size_t taken = 1;
    if (value == 0) {
      read.color.reset();
      read.parts = {};
    } else if (value == 1) {
      read.parts.set(StylePart::Bold);
    } else if (value == 3) {
      read.parts.set(StylePart::Italic);
    } else if (value == 4) {
      read.parts.set(StylePart::Underline);
    } else if (value == 9) {
      read.parts.set(StylePart::Strikethrough);
    } else if (value == 21 || value == 22) {
      read.parts.set(StylePart::Bold, false);
    } else if (value == 23) {
      read.parts.set(StylePart::Italic, false);
    } else if (value == 24) {
      read.parts.set(StylePart::Underline, false);
    } else if (value == 29) {
      read.parts.set(StylePart::Strikethrough, false);
    } else if (value >= 30 && value <= 37) {
      read.color = PaletteColor(value - 30);
    } else if (value >= 90 && value <= 97) {
      read.color = PaletteColor(value - 90 + 8);
    } else if (value == 39) {
      read.color.reset();
    } else if (value == 38) {
      taken = ExtendedColor(values, k, read.color);
    } else if (value == 48 || value == 58) {
      std::optional<Rgb> background;  // the background and underline colours are not the text's
      taken = ExtendedColor(values, k, background);
    }
    k += taken;
  }
}

}  // namespace

void ReadAnsi(std::string_view markup, MarkupRead& out) {
  ReadBuilder read(out);
  std::vector<int> values;
  std::size_t plain = 0;
  // Byte by byte: between the codes of a line coloured character by character there are only a
  // few bytes of text, too few for a search to pay.
  for (std::size_t at = 0; at < markup.size();) {
    if (markup[at] != kEscape) {
      ++at;
      continue;
    }
    const std::size_t end =
        at + 1 < markup.size() && markup[at + 1] == '[' ? SequenceEnd(markup, at) : 0;
    if (end == 0) {
      ++at;
      continue;
    }
    read.ShownText(markup.substr(plain, at - plain));
    const std::string_view parameters = markup.substr(at + 2, end - 1 - (at + 2));
    if (markup[end - 1] == 'm' && ReadParameters(parameters, values)) ApplySgr(values, read);
    read.Markup(end - at);
    at = end;
    plain = end;
  }
  read.ShownText(markup.substr(plain));
}

}  // namespace tamrela
