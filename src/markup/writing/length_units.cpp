#include "markup/writing/length_units.h"

#include <stdexcept>

namespace tamrela {

const LengthUnitInfo& InfoOf(LengthUnit unit) {
  const auto row = static_cast<std::size_t>(unit);
  if (row >= kLengthUnits.size()) throw std::invalid_argument("unknown length unit");
  return kLengthUnits[row];
}

// A code point is counted at its lead byte, which no continuation byte (10xxxxxx) is; one of
// four bytes (11110xxx) lies outside the basic plane and takes two UTF-16 units. Counting lead
// bytes keeps the count right for a text cut between any two bytes.
std::size_t LengthIn(std::string_view text, LengthUnit unit) {
  const LengthUnitInfo& info = InfoOf(unit);
  if (info.everyByte) return text.size();
  // Branch-free sums, which the compiler makes into vector code: a budget counts every markup
  // it tries.
  std::size_t length = 0;
  for (const char c : text) length += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  if (info.astralTwice) {
    for (const char c : text) length += static_cast<unsigned char>(c) >= 0xF0;
  }
  return length;
}

}  // namespace tamrela
