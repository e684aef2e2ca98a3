#pragma once

// Colours as a stop is given them, the RGB they stand for, and the six-digit codes the markup
// writes them as.

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

namespace tamrela {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A colour of the window system's colour table, named by its index there. What it looks like is
// the desktop's to say, so only a resolver the caller gives turns it into RGB.
struct SystemColor {
  int index = 0;
  friend bool operator==(const SystemColor&, const SystemColor&) = default;
};

// A colour stop as it is given: a plain RGB colour, or a system colour.
using StopColor = std::variant<Rgb, SystemColor>;

// Resolves a system colour to the RGB it currently stands for.
using SystemColorResolver = std::function<Rgb(SystemColor)>;

// The RGB a colour stands for; a system colour goes through `resolve`, and without a resolver it
// is refused with std::invalid_argument.
Rgb ResolveColor(const StopColor& color, const SystemColorResolver& resolve = {});

// Six upper-case hexadecimal digits, red, green, blue, with no "#": pure red is "FF0000".
std::string ColorToHtmlCode(const StopColor& color, const SystemColorResolver& resolve = {});
std::string RgbToHtmlCode(Rgb rgb);

}  // namespace tamrela
