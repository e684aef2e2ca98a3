#pragma once

// The units a destination counts a markup's length in: UTF-8 bytes, code points (the characters
// of a forum's signature), or UTF-16 code units (a game's chat, a messenger's message).

#include <array>
#include <cstddef>
#include <string_view>

namespace tamrela {

enum class LengthUnit {
  Bytes,
  CodePoints,
  Utf16,
  Count  // the number of units, which kLengthUnits must match
};

struct LengthUnitInfo {
  LengthUnit unit;
  std::string_view name;     // as the command line spells it
  std::string_view plural;   // "UTF-16 units", as a message counts in it
  std::string_view note;     // what it counts, for the help
  bool everyByte = false;    // each byte counts; else each code point, at its lead byte
  bool astralTwice = false;  // a code point outside the basic plane counts twice
};

inline constexpr auto kLengthUnits = std::to_array<LengthUnitInfo>({
    {.unit = LengthUnit::Bytes,
     .name = "bytes",
     .plural = "bytes",
     .note = "of UTF-8",
     .everyByte = true},
    {.unit = LengthUnit::CodePoints,
     .name = "codepoints",
     .plural = "code points",
     .note = "characters, as forums count them"},
    {.unit = LengthUnit::Utf16,
     .name = "utf16",
     .plural = "UTF-16 units",
     .note = "as Java and JavaScript count a string",
     .astralTwice = true},
});
static_assert(kLengthUnits.size() == static_cast<std::size_t>(LengthUnit::Count),
              "a row for every length unit");
static_assert(
    [] {
      for (std::size_t k = 0; k < kLengthUnits.size(); ++k) {
        if (static_cast<std::size_t>(kLengthUnits[k].unit) != k) return false;
      }
      return true;
    }(),
    "the rows of kLengthUnits follow the order of the enum");

// The row of `unit`; throws std::invalid_argument for a value that names no unit.
const LengthUnitInfo& InfoOf(LengthUnit unit);

// The length of valid UTF-8 `text` in `unit`. Each piece of a text cut anywhere counts on its
// own, so that a markup counted piece by piece as it is written adds up to its whole length.
std::size_t LengthIn(std::string_view text, LengthUnit unit);

}  // namespace tamrela
