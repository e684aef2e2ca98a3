#pragma once

// Colour values as the window gives them, the RGB they stand for, and the six-digit codes the
// markup writes them as.

#include <cstdint>
#include <functional>
#include <string>

namespace tamrela {

// A window-system colour: red in the low byte, then green, then blue. A negative value names a
// system colour whose low byte indexes the window system's colour table.
using ColorValue = std::int32_t;

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Resolves a system colour (a negative ColorValue) to the RGB it currently stands for.
using SystemColorResolver = std::function<Rgb(ColorValue)>;

// The colour value of an RGB triple.
constexpr ColorValue RgbColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return static_cast<ColorValue>(red | (green << 8) | (blue << 16));
}

// The RGB a colour stands for; a system colour goes through `resolve`, and without a resolver it
// is refused with std::invalid_argument.
Rgb ResolveColor(ColorValue color, const SystemColorResolver& resolve = {});

// Six upper-case hexadecimal digits, red, green, blue, with no "#": pure red is "FF0000".
std::string ColorToHtmlCode(ColorValue color, const SystemColorResolver& resolve = {});
std::string RgbToHtmlCode(Rgb rgb);

}  // namespace tamrela
