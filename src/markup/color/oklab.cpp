#include "markup/color/oklab.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tamrela {
namespace {

// The sRGB transfer function and its inverse, on channels in 0..1.
double ToLinear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double FromLinear(double channel) {
  return channel <= 0.0031308 ? 12.92 * channel : 1.055 * std::pow(channel, 1 / 2.4) - 0.055;
}

std::uint8_t ToByte(double channel) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0, 1.0) * 255));
}

// Each 8-bit channel in linear light, worked out once.
double LinearOf(std::uint8_t channel) {
  static const std::array<double, 256> linear = [] {
    std::array<double, 256> table{};
    for (std::size_t k = 0; k < table.size(); ++k)
      table[k] = ToLinear(static_cast<double>(k) / 255);
    return table;
  }();
  return linear[channel];
}

// Linear sRGB of an OKLab colour, unclamped: outside 0..1 the colour lies outside the gamut.
std::array<double, 3> LinearOf(const OkLab& color) {
  const double l0 = color.lightness + 0.3963377774 * color.a + 0.2158037573 * color.b;
  const double m0 = color.lightness - 0.1055613458 * color.a - 0.0638541728 * color.b;
  const double s0 = color.lightness - 0.0894841775 * color.a - 1.2914855480 * color.b;
  const double l = l0 * l0 * l0;
  const double m = m0 * m0 * m0;
  const double s = s0 * s0 * s0;
  return {4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
          -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
          -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s};
}

bool InGamut(const OkLab& color) {
  // A hair of slack, so that a colour on the gamut's edge (pure red, white) counts as inside.
  constexpr double kSlack = 1e-7;
  for (const double channel : LinearOf(color)) {
    if (channel < -kSlack || channel > 1 + kSlack) return false;
  }
  return true;
}

OkLab FromLch(double lightness, double chroma, double hueDegrees) {
  const double hue = hueDegrees * std::numbers::pi / 180;
  return {lightness, chroma * std::cos(hue), chroma * std::sin(hue)};
}

}  // namespace

OkLab ToOkLab(const Rgb& color) {
  const double r = LinearOf(color.red);
  const double g = LinearOf(color.green);
  const double b = LinearOf(color.blue);
  const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
  const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
  const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
  return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
          1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
          0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

Rgb ToRgb(const OkLab& color) {
  const auto [r, g, b] = LinearOf(color);
  // Clamped in linear light first: the transfer function is undefined below 0.
  return {ToByte(FromLinear(std::max(r, 0.0))), ToByte(FromLinear(std::max(g, 0.0))),
          ToByte(FromLinear(std::max(b, 0.0)))};
}

OkLch ToOkLch(const Rgb& color) {
  const OkLab lab = ToOkLab(color);
  double hue = std::atan2(lab.b, lab.a) * 180 / std::numbers::pi;
  if (hue < 0) hue += 360;
  return {lab.lightness, std::hypot(lab.a, lab.b), hue};
}

Rgb ToRgbInGamut(const OkLch& color) {
  const double lightness = std::clamp(color.lightness, 0.0, 1.0);
  if (InGamut(FromLch(lightness, color.chroma, color.hue))) {
    return ToRgb(FromLch(lightness, color.chroma, color.hue));
  }
  // The gamut at one lightness and hue is a stretch of chroma from the grey axis out: halve the
  // distance to its edge until it is well under an 8-bit step.
  double inside = 0;
  double outside = color.chroma;
  for (int step = 0; step < 24; ++step) {
    const double middle = (inside + outside) / 2;
    (InGamut(FromLch(lightness, middle, color.hue)) ? inside : outside) = middle;
  }
  return ToRgb(FromLch(lightness, inside, color.hue));
}

OkLab Mix(const OkLab& from, const OkLab& to, double t) {
  return {from.lightness + (to.lightness - from.lightness) * t, from.a + (to.a - from.a) * t,
          from.b + (to.b - from.b) * t};
}

double DistanceSquared(const OkLab& x, const OkLab& y) {
  const double dl = x.lightness - y.lightness;
  const double da = x.a - y.a;
  const double db = x.b - y.b;
  return dl * dl + da * da + db * db;
}

}  // namespace tamrela
