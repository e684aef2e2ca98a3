#include "markup/writing/color_writers.h"

#include <cstdint>
#include <string_view>

#include "markup/color/game_palette.h"
#include "markup/color/irc_palette.h"
#include "markup/writing/color_digits.h"

namespace tamrela {
namespace {

// RRGGBB with `lead` before each digit, as the game reads a hex colour code.
void AppendLedDigits(MarkupBuffer& out, const Rgb& color, std::string_view lead) {
  char code[6];
  WriteHex(code, color);
  for (const char digit : code) {
    out += lead;
    out += digit;
  }
}

}  // namespace

int PaletteEntries::Of(const Rgb& color) {
  if (codes_.nearest == nullptr && InfoOf(colors_).nearest == nullptr) return -1;
  for (const Known& each : known_) {
    if (each.entry >= 0 && each.color == color) return each.entry;
  }
  known_[1] = known_[0];
  known_[0] = {color, Nearest(color)};
  return known_[0].entry;
}

int PaletteEntries::Nearest(const Rgb& color) const {
  if (codes_.nearest != nullptr) {
    return floor_ && codes_.readable != nullptr ? codes_.readable(color, *floor_)
                                                : codes_.nearest(color);
  }
  return floor_ ? NearestReadableEntry(colors_, color, *floor_) : NearestEntry(colors_, color);
}

void AppendHexColor(MarkupBuffer& out, const Rgb& color, PaletteEntries&) {
  AppendHex(out, color);
}

// tmux reads #D and #F as formats even inside a style, so its hex digits are lower case.
void AppendLowerHexColor(MarkupBuffer& out, const Rgb& color, PaletteEntries&) {
  char digits[6];
  WriteHex(digits, color);
  for (char& digit : digits) {
    if (digit >= 'A' && digit <= 'F') digit = static_cast<char>(digit - 'A' + 'a');
  }
  out += std::string_view(digits, sizeof digits);
}

// Terminals take the colour as three decimal channels, not as a code, or as a palette entry:
// 38;5;N of the 256, or 30..37 and 90..97 for the 16 standard colours.
void AppendTerminalColor(MarkupBuffer& out, const Rgb& color, PaletteEntries& palette) {
  const int entry = palette.Of(color);
  if (entry >= 0 && InfoOf(palette.colors()).standardCodes) {
    out += entry < 8 ? "\x1B[3" : "\x1B[9";
    out += static_cast<char>('0' + entry % 8);
    out += 'm';
    return;
  }
  if (entry >= 0) {
    out += "\x1B[38;5;";
    AppendDecimal(out, static_cast<std::uint8_t>(entry));
    out += 'm';
    return;
  }
  out += "\x1B[38;2;";
  AppendDecimal(out, color.red);
  out += ';';
  AppendDecimal(out, color.green);
  out += ';';
  AppendDecimal(out, color.blue);
  out += 'm';
}

void AppendAmpersandDigits(MarkupBuffer& out, const Rgb& color, PaletteEntries&) {
  AppendLedDigits(out, color, "&");
}

void AppendSectionDigits(MarkupBuffer& out, const Rgb& color, PaletteEntries&) {
  AppendLedDigits(out, color, "\u00A7");
}

void AppendGameColorDigit(MarkupBuffer& out, const Rgb& color, PaletteEntries& palette) {
  out += "0123456789abcdef"[palette.Of(color)];
}

void AppendIrcColorCode(MarkupBuffer& out, const Rgb& color, PaletteEntries& palette) {
  const int code = palette.Of(color);
  out += static_cast<char>('0' + code / 10);
  out += static_cast<char>('0' + code % 10);
}

}  // namespace tamrela
