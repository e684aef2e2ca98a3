#pragma once

// The grapheme break property of each code point, read from ICU's data once into tables that the
// character walker looks up in a few instructions each.

#include <unicode/uchar.h>
#include <unicode/ucptrie.h>

#include <array>
#include <cstdint>

namespace tamrela::grapheme {

inline int AsciiBreakProperty(char byte) {
  if (byte == '\r') return U_GCB_CR;
  if (byte == '\n') return U_GCB_LF;
  const auto value = static_cast<unsigned char>(byte);
  return value < 0x20 || value == 0x7F ? U_GCB_CONTROL : U_GCB_OTHER;
}

// The break property of every code point below U+0800, which is every code point of one or two
// bytes in UTF-8 (Latin, Greek, Cyrillic, Hebrew, Arabic and their marks).
using ShortPropertyTable = std::array<std::uint8_t, 0x800>;
const ShortPropertyTable& ShortCodePointProperties();

// The break property of every code point, and kPictographic for the pictographs that emoji
// sequences join, in one of ICU's code point tries. Throws std::runtime_error when ICU's data
// cannot be read.
constexpr std::uint8_t kPictographic = 0x20;  // above every break property
const UCPTrie& CodePointProperties();

inline std::uint8_t PropertiesOf(const UCPTrie& trie, UChar32 cp) {
  return static_cast<std::uint8_t>(UCPTRIE_FAST_GET(&trie, UCPTRIE_8, cp));
}

}  // namespace tamrela::grapheme
