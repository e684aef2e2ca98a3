#pragma once

// The one reader of UTF-8 in the program: every loop over the code points of a text goes through
// it, so that every place reads a malformed sequence the same way, as ICU's U8_NEXT does (one
// maximal ill-formed subsequence at a time; overlong forms, surrogates and values past U+10FFFF
// are malformed).

#include <unicode/utf8.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tamrela {

// A code point read from a text: its value, or a negative number for bytes that are not UTF-8,
// and the end of the bytes it was read from.
struct CodePointAt {
  std::int32_t value = 0;
  std::size_t end = 0;
};

// The code point that starts at byte `at` of `text` (at < text.size()).
inline CodePointAt ReadCodePoint(std::string_view text, std::size_t at) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const std::uint8_t lead = bytes[at];
  if (lead < 0x80) return {lead, at + 1};
  // Two bytes are the most common sequence in the texts this program colours (Cyrillic): read
  // without the general macro.
  if (lead >= 0xC2 && lead <= 0xDF && at + 1 < text.size() && (bytes[at + 1] & 0xC0) == 0x80) {
    return {((lead & 0x1F) << 6) | (bytes[at + 1] & 0x3F), at + 2};
  }
  auto next = static_cast<std::int64_t>(at);
  UChar32 c = 0;
  U8_NEXT(bytes, next, static_cast<std::int64_t>(text.size()), c);
  return {c, static_cast<std::size_t>(next)};
}

// Appends the UTF-8 bytes of `value`, a Unicode scalar value (not a surrogate, at most
// U+10FFFF), to `out`: what a reader writes for a character its markup names by number.
inline void AppendCodePoint(std::string& out, std::uint32_t value) {
  std::uint8_t bytes[U8_MAX_LENGTH];
  std::int32_t length = 0;
  U8_APPEND_UNSAFE(bytes, length, static_cast<UChar32>(value));
  out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

// Calls `visit(value, bytes)` for each code point of `text` in turn: its value, or a negative
// number for bytes that are not UTF-8, and the bytes it was read from.
template <typename Visit>
void ForEachCodePoint(std::string_view text, Visit&& visit) {
  for (std::size_t at = 0; at < text.size();) {
    const CodePointAt c = ReadCodePoint(text, at);
    visit(c.value, text.substr(at, c.end - at));
    at = c.end;
  }
}

}  // namespace tamrela
