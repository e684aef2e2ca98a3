#include "markup/color_code.h"

#include <stdexcept>

namespace tamrela {

Rgb ResolveColor(ColorValue color, const SystemColorResolver& resolve) {
  if (color < 0) {
    if (!resolve) {
      throw std::invalid_argument("system colour " + std::to_string(color & 0xFF) +
                                  " cannot be resolved to RGB here");
    }
    return resolve(color);
  }
  const auto value = static_cast<std::uint32_t>(color);
  return {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>((value >> 8) & 0xFF),
          static_cast<std::uint8_t>((value >> 16) & 0xFF)};
}

std::string RgbToHtmlCode(Rgb rgb) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string code(6, '0');
  const std::uint8_t channels[] = {rgb.red, rgb.green, rgb.blue};
  for (int k = 0; k < 3; ++k) {
    code[static_cast<std::size_t>(2 * k)] = kDigits[channels[k] >> 4];
    code[static_cast<std::size_t>(2 * k + 1)] = kDigits[channels[k] & 0x0F];
  }
  return code;
}

std::string ColorToHtmlCode(ColorValue color, const SystemColorResolver& resolve) {
  return RgbToHtmlCode(ResolveColor(color, resolve));
}

}  // namespace tamrela
