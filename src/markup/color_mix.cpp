#include "markup/color_mix.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>

#include "markup/oklab.h"

namespace tamrela {
namespace {

// An 8-bit grey lies about 4e-8 from the OKLab axis, from the rounding in the published
// matrices; the 8-bit colour nearest the axis that is not grey lies about 1e-3 from it.
constexpr double kGreyChroma = 4e-6;

// A colour in a cylindrical space: its hue in degrees (0..360), none when it has no hue, and
// the two other components, mixed in straight lines.
struct Cylinder {
  std::optional<double> hue;
  double radius = 0;  // chroma or saturation
  double height = 0;  // lightness
};

double Degrees(double radians) {
  const double degrees = radians * 180 / std::numbers::pi;
  return degrees < 0 ? degrees + 360 : degrees;
}

double Radians(double degrees) {
  return degrees * std::numbers::pi / 180;
}

Cylinder ToOklch(const Rgb& color) {
  const OkLab lab = ToOkLab(color);
  const double chroma = std::hypot(lab.a, lab.b);
  Cylinder result{std::nullopt, chroma, lab.lightness};
  if (chroma > kGreyChroma) result.hue = Degrees(std::atan2(lab.b, lab.a));
  return result;
}

Rgb FromOklch(const Cylinder& color) {
  const double hue = Radians(color.hue.value_or(0));
  return ToRgb(OkLab{color.height, color.radius * std::cos(hue), color.radius * std::sin(hue)});
}

// sRGB to HSL as CSS Color 4 converts it, saturation and lightness in 0..1.
Cylinder ToHsl(const Rgb& color) {
  const double r = color.red / 255.0;
  const double g = color.green / 255.0;
  const double b = color.blue / 255.0;
  const double high = std::max({r, g, b});
  const double low = std::min({r, g, b});
  const double lightness = (high + low) / 2;
  const double range = high - low;
  if (range == 0) return {std::nullopt, 0, lightness};
  const double saturation = range / (1 - std::abs(2 * lightness - 1));
  double sector = 0;
  if (high == r) {
    sector = (g - b) / range + (g < b ? 6 : 0);
  } else if (high == g) {
    sector = (b - r) / range + 2;
  } else {
    sector = (r - g) / range + 4;
  }
  return {sector * 60, saturation, lightness};
}

std::uint8_t ToByte(double channel) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0, 1.0) * 255));
}

Rgb FromHsl(const Cylinder& color) {
  const double hue = color.hue.value_or(0);
  const double s = color.radius;
  const double l = color.height;
  // CSS Color 4's hslToRgb: each channel from the hue a third of the circle further on.
  const auto channel = [&](double n) {
    const double k = std::fmod(n + hue / 30, 12);
    const double a = s * std::min(l, 1 - l);
    return ToByte(l - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0})));
  };
  return {channel(0), channel(8), channel(4)};
}

// The hues of two colours made ready to mix in a straight line, by CSS Color 4's rules: the
// shorter or the longer arc between them. A missing hue (white, black, a grey) takes the other's
// first, as CSS says, so red to white keeps red's hue the shorter way and turns a full circle the
// longer way, as between two equal hues; two greys have no hue to turn.
void PlaceHues(Cylinder& from, Cylinder& to, HueInterpolation way) {
  if (!from.hue && !to.hue) return;
  if (!from.hue) from.hue = to.hue;
  if (!to.hue) to.hue = from.hue;
  double& h1 = *from.hue;
  double& h2 = *to.hue;
  const double difference = h2 - h1;
  if (way == HueInterpolation::Shorter) {
    if (difference > 180) h1 += 360;
    if (difference < -180) h2 += 360;
  } else if (difference > 0 && difference < 180) {
    h1 += 360;
  } else if (difference > -180 && difference <= 0) {
    h2 += 360;
  }
}

Cylinder MixCylinders(Cylinder from, Cylinder to, double t, HueInterpolation way) {
  PlaceHues(from, to, way);
  Cylinder mixed{std::nullopt, from.radius + (to.radius - from.radius) * t,
                 from.height + (to.height - from.height) * t};
  if (from.hue) mixed.hue = std::fmod(*from.hue + (*to.hue - *from.hue) * t, 360.0);
  return mixed;
}

}  // namespace

bool IsBlend(Blend blend) {
  // Every blend by name, so that a new one is a warning here until it is listed.
  switch (blend) {
    case Blend::Rgb:
    case Blend::OkLab:
    case Blend::Oklch:
    case Blend::Hsl:
      return true;
  }
  return false;
}

bool TurnsHue(Blend blend) {
  return blend == Blend::Oklch || blend == Blend::Hsl;
}

bool TurnsFully(const Rgb& color, const Mixing& mixing) {
  if (!TurnsHue(mixing.blend) || mixing.hue != HueInterpolation::Longer) return false;
  return (mixing.blend == Blend::Oklch ? ToOklch(color) : ToHsl(color)).hue.has_value();
}

Rgb MixColors(const Rgb& from, const Rgb& to, double t, const Mixing& mixing) {
  switch (mixing.blend) {
    case Blend::OkLab:
      return ToRgb(Mix(ToOkLab(from), ToOkLab(to), t));
    case Blend::Oklch:
      return FromOklch(MixCylinders(ToOklch(from), ToOklch(to), t, mixing.hue));
    case Blend::Hsl:
      return FromHsl(MixCylinders(ToHsl(from), ToHsl(to), t, mixing.hue));
    case Blend::Rgb:
      break;
  }
  throw std::invalid_argument("each gradient mixes rgb in its own steps");
}

}  // namespace tamrela
