#include "markup/writing/color_digits.h"

#include <array>
#include <charconv>
#include <cstring>
#include <string_view>

namespace tamrela {

char* WriteHex(char* at, const Rgb& color) {
  // The two digits of every byte value, so that a channel is written in one copy.
  static constexpr auto kPairs = [] {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::array<char, 512> pairs{};
    for (std::size_t value = 0; value < 256; ++value) {
      pairs[2 * value] = kDigits[value >> 4];
      pairs[2 * value + 1] = kDigits[value & 0x0F];
    }
    return pairs;
  }();
  std::memcpy(at, &kPairs[2 * std::size_t{color.red}], 2);
  std::memcpy(at + 2, &kPairs[2 * std::size_t{color.green}], 2);
  std::memcpy(at + 4, &kPairs[2 * std::size_t{color.blue}], 2);
  return at + 6;
}

void AppendHex(MarkupBuffer& out, const Rgb& color) {
  char code[6];
  WriteHex(code, color);
  out += std::string_view(code, sizeof code);
}

void AppendDecimal(MarkupBuffer& out, std::uint8_t value) {
  char digits[3];
  const auto written = std::to_chars(digits, digits + sizeof digits, value);
  out += std::string_view(digits, static_cast<std::size_t>(written.ptr - digits));
}

}  // namespace tamrela
