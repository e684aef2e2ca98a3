#include "markup/color/contrast.h"

#include <cmath>
#include <optional>

#include "markup/color/oklab.h"

namespace tamrela {
namespace {

double LinearChannel(std::uint8_t channel) {
  const double c = channel / 255.0;
  // WCAG 2 names 0.03928 where sRGB has 0.04045; no 8-bit value lies between the two.
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The least change of lightness from `from` towards `towards` (0 or 1) whose colour `reads`, or
// nothing when even the end of the way does not. Luminance grows with lightness at one hue, so
// whether a lightness reads changes once on the way: halving finds where.
template <typename Reads>
std::optional<Rgb> LeastChange(const OkLch& from, double towards, Reads reads) {
  const auto at = [&](double lightness) {
    return ToRgbInGamut({lightness, from.chroma, from.hue});
  };
  if (!reads(at(towards))) return std::nullopt;
  double short_of = from.lightness;
  double reached = towards;
  for (int step = 0; step < 30; ++step) {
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
  const std::optional<Rgb> darker = LeastChange(lch, 0, readsDarker);
  if (lighter && darker) {
    const double up = ToOkLab(*lighter).lightness - lch.lightness;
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
