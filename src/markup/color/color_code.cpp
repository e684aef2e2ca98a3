/*
 * Turns a colour stop into six hexadecimal digits in two steps: ResolveColor gets the RGB, calling
 * the resolver only for a system colour, and RgbToHtmlCode then spells out the three bytes.
 */
#include "markup/color/color_code.h"

#include <stdexcept>

namespace tamrela {

Rgb ResolveColor(const StopColor& color, const SystemColorResolver& resolve) {
  if (const Rgb* rgb = std::get_if<Rgb>(&color)) return *rgb;
  const SystemColor system = std::get<SystemColor>(color);
  if (!resolve) {
    throw std::invalid_argument("system colour " + std::to_string(system.index) +
                                " cannot be resolved to RGB here");
  }
  return resolve(system);
}

std::string RgbToHtmlCode(Rgb rgb) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string code(6, '0');
  const std::uint8_t channels[] = {rgb.red, rgb.green, rgb.blue};
  for (int k = 0; k < 3; ++k) {
    // The high four bits pick the first digit and the low four the second: 165 gives 10 and 5, so
    // "A5".
    code[static_cast<std::size_t>(2 * k)] = kDigits[channels[k] >> 4];
    code[static_cast<std::size_t>(2 * k + 1)] = kDigits[channels[k] & 0x0F];
  }
  return code;
}

std::string ColorToHtmlCode(const StopColor& color, const SystemColorResolver& resolve) {
  return RgbToHtmlCode(ResolveColor(color, resolve));
}

}  // namespace tamrela
