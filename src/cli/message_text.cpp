#include "cli/message_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace tamrela::cli {
namespace {

// Controls, and the marks, embeddings, overrides and isolates that change the direction of text.
bool ActsOnTheTerminal(std::int32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x061C || c == 0x200E || c == 0x200F ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::string Escaped(const char* format, unsigned value) {
  char escape[16];
  std::snprintf(escape, sizeof escape, format, value);
  return escape;
}

std::string Printed(std::string_view text, char quote) {
  std::string printed;
  printed.reserve(text.size());
  ForEachCodePoint(text, [&](std::int32_t c, std::string_view bytes) {
    if (c < 0) {
      for (const char byte : bytes) printed += Escaped("\\x%02X", static_cast<unsigned char>(byte));
    } else if (c < 0x80 && ActsOnTheTerminal(c)) {
      printed += Escaped("\\x%02X", static_cast<unsigned>(c));
    } else if (ActsOnTheTerminal(c)) {
      printed += Escaped("\\u%04X", static_cast<unsigned>(c));
    } else if (quote != '\0' && (c == '\\' || c == quote)) {
      printed += '\\';
      printed += static_cast<char>(c);
    } else {
      printed += bytes;
    }
  });
  return printed;
}

}  // namespace

std::string CharacterWithCode(std::string_view bytes, std::int32_t c) {
  return Quoted(bytes) + Escaped(" (U+%04X)", static_cast<unsigned>(c));
}

std::string Printable(std::string_view text) {
  return Printed(text, '\0');
}

std::string Quoted(std::string_view text) {
  std::string quoted(1, '\'');
  quoted += Printed(text, '\'');
  quoted += '\'';
  return quoted;
}

}  // namespace tamrela::cli
