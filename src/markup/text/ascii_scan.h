#pragma once

// Finding where ASCII ends in UTF-8 text, eight bytes at a time: most text is long runs of it.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tamrela {

inline bool IsAscii(char byte) {
  return static_cast<unsigned char>(byte) < 0x80;
}

// The eight bytes of the text from `at` as one word.
inline std::uint64_t WordAt(std::string_view text, std::size_t at) {
  std::uint64_t word = 0;
  std::memcpy(&word, text.data() + at, sizeof word);
  return word;
}

// Which of the eight bytes of a word, in text order, is the first with its high bit set; the
// word has one.
inline std::size_t FirstHighByte(std::uint64_t highBits) {
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<std::size_t>(std::countr_zero(highBits)) / 8;
  } else {
    return static_cast<std::size_t>(std::countl_zero(highBits)) / 8;
  }
}

// The first byte from `from` up to `limit` that is not ASCII, or `limit`; 32 bytes at a time,
// then 8, then one.
inline std::size_t FindNonAscii(std::string_view text, std::size_t from, std::size_t limit) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  std::size_t at = from;
  for (; at + 32 <= limit; at += 32) {
    const std::uint64_t bits =
        WordAt(text, at) | WordAt(text, at + 8) | WordAt(text, at + 16) | WordAt(text, at + 24);
    if ((bits & kHighBits) != 0) break;
  }
  for (; at + 8 <= limit; at += 8) {
    const std::uint64_t highBits = WordAt(text, at) & kHighBits;
    if (highBits != 0) return at + FirstHighByte(highBits);
  }
  while (at < limit && IsAscii(text[at])) ++at;
  return at;
}

}  // namespace tamrela
