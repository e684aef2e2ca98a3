// YAML for the TAB plugin's animations: names as keys and frames as double-quoted texts.

#include "cli/tab_animation.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

#include "markup/text/utf8.h"

namespace tamrela::cli {
namespace {

// The short escapes YAML gives the characters that have one.
struct ShortEscape {
  std::int32_t c;
  std::string_view escape;
};
constexpr std::array<ShortEscape, 11> kShortEscapes{{{0x00, "\\0"},
                                                     {0x07, "\\a"},
                                                     {0x08, "\\b"},
                                                     {0x09, "\\t"},
                                                     {0x0A, "\\n"},
                                                     {0x0B, "\\v"},
                                                     {0x0C, "\\f"},
                                                     {0x0D, "\\r"},
                                                     {0x1B, "\\e"},
                                                     {'"', "\\\""},
                                                     {'\\', "\\\\"}}};

std::string_view ShortEscapeOf(std::int32_t c) {
  for (const ShortEscape& row : kShortEscapes) {
    if (row.c == c) return row.escape;
  }
  return {};
}

// Whether YAML takes `c` as it is inside a double-quoted scalar of one line: its printable
// characters, less those it reads as line breaks (U+0085, U+2028, U+2029) and the byte order
// mark, which a reader may drop.
bool WrittenAsItIs(std::int32_t c) {
  if (c < 0x20 || c == 0x7F) return false;
  if (c >= 0x80 && c < 0xA0) return false;
  if (c == 0x2028 || c == 0x2029 || c == 0xFEFF || c == 0xFFFE || c == 0xFFFF) return false;
  return true;
}

void AppendHexEscape(std::string& out, std::int32_t c) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  const int digits = c <= 0xFF ? 2 : 4;  // every character escaped so is below U+10000
  out += digits == 2 ? "\\x" : "\\u";
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kDigits[(c >> shift) & 0xF];
}

// YAML 1.1's words for true, false and null, which a plain key would be read as.
bool IsYamlWord(std::string_view name) {
  constexpr std::array<std::string_view, 10> kWords = {"y",   "n",    "yes",   "no",   "on",
                                                       "off", "true", "false", "null", "~"};
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::find(kWords.begin(), kWords.end(), lower) != kWords.end();
}

// A name of letters, digits, '_' and '-', starting with a letter or '_', that is no YAML word:
// read back as a string, the same one, when written plain.
bool PlainKey(std::string_view name) {
  const auto letter = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  };
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (name.empty() || !letter(name.front()) || IsYamlWord(name)) return false;
  return std::all_of(name.begin(), name.end(),
                     [&](char c) { return letter(c) || digit(c) || c == '-'; });
}

}  // namespace

std::string AnimationNameOf(std::string_view name, std::size_t number) {
  std::string named(name);
  if (number > 1) named += "-" + std::to_string(number);
  return named;
}

bool AppendYamlQuoted(std::string& out, std::string_view text) {
  const std::size_t before = out.size();
  out += '"';
  // Runs of printable ASCII but quotes and backslashes, most of any markup, go in whole.
  const auto plain = [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; };
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = at;
    while (end < text.size() && plain(text[end])) ++end;
    out.append(text.substr(at, end - at));
    if (end == text.size()) break;
    const CodePointAt c = ReadCodePoint(text, end);
    if (c.value < 0) {
      out.resize(before);
      return false;
    }
    if (const std::string_view escape = ShortEscapeOf(c.value); !escape.empty()) {
      out += escape;
    } else if (!WrittenAsItIs(c.value)) {
      AppendHexEscape(out, c.value);
    } else {
      out.append(text.substr(end, c.end - end));
    }
    at = c.end;
  }
  out += '"';
  return true;
}

std::string YamlKey(std::string_view name) {
  if (PlainKey(name)) return std::string(name);
  std::string key;
  AppendYamlQuoted(key, name);
  return key;
}

std::string TabAnimationOpening(std::string_view name, std::size_t number, std::size_t interval) {
  return YamlKey(AnimationNameOf(name, number)) +
         ":\n  change-interval: " + std::to_string(interval) + "\n  texts:\n";
}

bool TabAnimationText(std::string& out, std::size_t start) {
  const std::string frame = out.substr(start);
  out.resize(start);
  out += "    - ";
  if (AppendYamlQuoted(out, frame)) return true;
  out.resize(start);
  out += frame;
  return false;
}

}  // namespace tamrela::cli
