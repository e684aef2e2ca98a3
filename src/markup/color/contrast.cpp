#include "markup/color/contrast.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

#include "markup/color/oklab.h"

namespace tamrela {
namespace {

// Each 8-bit channel in linear light, worked out once.
double LinearChannel(std::uint8_t channel) {
  static const std::array<double, 256> linear = [] {
    std::array<double, 256> table{};
    for (std::size_t k = 0; k < table.size(); ++k) {
      const double c = static_cast<double>(k) / 255;
      // WCAG 2 names 0.03928 where sRGB has 0.04045; no 8-bit value lies between the two.
      table[k] = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return table;
  }();
  return linear[channel];
}

// The least change of lightness from `from` towards `towards` whose colour `reads`, or nothing
// when even `towards` does not. Luminance grows with lightness at one hue, so whether a
// lightness reads changes once on the way: halving finds where, well within an 8-bit step.
template <typename Reads>
std::optional<Rgb> LeastChange(const OkLch& from, double towards, Reads reads) {
  const auto at = [&](double lightness) {
    return ToRgbInGamut({lightness, from.chroma, from.hue});
  };
  if (!reads(at(towards))) return std::nullopt;
  double short_of = from.lightness;
  double reached = towards;
  for (int step = 0; step < 20; ++step) {
    const double middle = (short_of + reached) / 2;
    (reads(at(middle)) ? reached : short_of) = middle;
  }
  return at(reached);
}

}  // namespace

double RelativeLuminance(const Rgb& color) {
  return 0.2126 * LinearChannel(color.red) + 0.7152 * LinearChannel(color.green) +
         0.0722 * LinearChannel(color.blue);
}

double ContrastRatio(const Rgb& x, const Rgb& y) {
  const double lx = RelativeLuminance(x);
  const double ly = RelativeLuminance(y);
  return (std::max(lx, ly) + 0.05) / (std::min(lx, ly) + 0.05);
}

bool Reads(const Rgb& color, const ContrastFloor& floor) {
  return ContrastRatio(color, floor.background) >= floor.ratio;
}

Rgb BroughtToContrast(const Rgb& color, const ContrastFloor& floor) {
  if (Reads(color, floor)) return color;
  const OkLch lch = ToOkLch(color);
  const double page = RelativeLuminance(floor.background);
  // Lighter, the colour reads once its luminance is far enough above the page's; darker, once it
  // is far enough below: each way is looked at on its own side of the page.
  const auto readsLighter = [&](const Rgb& c) {
    return RelativeLuminance(c) > page && Reads(c, floor);
  };
  const auto readsDarker = [&](const Rgb& c) {
    return RelativeLuminance(c) < page && Reads(c, floor);
  };
  const std::optional<Rgb> lighter = LeastChange(lch, 1, readsLighter);
  // Darker wins only by a smaller change: it is looked for no further down than lighter went up.
  const double up = lighter ? ToOkLab(*lighter).lightness - lch.lightness : 1;
  const std::optional<Rgb> darker =
      LeastChange(lch, std::max(lch.lightness - up, 0.0), readsDarker);
  if (lighter && darker) {
    const double down = lch.lightness - ToOkLab(*darker).lightness;
    return up <= down ? *lighter : *darker;
  }
  if (lighter) return *lighter;
  if (darker) return *darker;
  // No lightness reads: white or black, whichever stands out more.
  const Rgb white{255, 255, 255};
  const Rgb black{0, 0, 0};
  return ContrastRatio(white, floor.background) >= ContrastRatio(black, floor.background) ? white
                                                                                          : black;
}

}  // namespace tamrela
