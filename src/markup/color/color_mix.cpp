#include "markup/color/color_mix.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>

#include "markup/color/oklab.h"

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

Cylinder MixCylinders(Cylinder from, Cylinder to, double t, const HueWayInfo& way) {
  // A missing hue (white, black, a grey) takes the other's first, as CSS Color 4 says, so red to
  // white keeps red's hue the shorter way and turns a full circle the longer way, as between two
  // equal hues; two greys have no hue to turn.
  if (from.hue || to.hue) {
    if (!from.hue) from.hue = to.hue;
    if (!to.hue) to.hue = from.hue;
    way.placeHues(*from.hue, *to.hue);
  }
  Cylinder mixed{std::nullopt, from.radius + (to.radius - from.radius) * t,
                 from.height + (to.height - from.height) * t};
  if (from.hue) mixed.hue = std::fmod(*from.hue + (*to.hue - *from.hue) * t, 360.0);
  return mixed;
}

}  // namespace

// The hues made ready to mix in a straight line, by CSS Color 4's rules: the shorter arc between
// them, or the longer one.
void PlaceHuesShorter(double& h1, double& h2) {
  const double difference = h2 - h1;
  if (difference > 180) h1 += 360;
  if (difference < -180) h2 += 360;
}

void PlaceHuesLonger(double& h1, double& h2) {
  const double difference = h2 - h1;
  if (difference > 0 && difference < 180) {
    h1 += 360;
  } else if (difference > -180 && difference <= 0) {
    h2 += 360;
  }
}

Rgb MixInOkLab(const Rgb& from, const Rgb& to, double t, const HueWayInfo&) {
  return ToRgb(Mix(ToOkLab(from), ToOkLab(to), t));
}

Rgb MixInOklch(const Rgb& from, const Rgb& to, double t, const HueWayInfo& way) {
  return FromOklch(MixCylinders(ToOklch(from), ToOklch(to), t, way));
}

Rgb MixInHsl(const Rgb& from, const Rgb& to, double t, const HueWayInfo& way) {
  return FromHsl(MixCylinders(ToHsl(from), ToHsl(to), t, way));
}

bool HasOklchHue(const Rgb& color) {
  return ToOklch(color).hue.has_value();
}

bool HasHslHue(const Rgb& color) {
  return ToHsl(color).hue.has_value();
}

bool IsBlend(Blend blend) {
  return static_cast<std::size_t>(blend) < kBlends.size();
}

bool IsHueInterpolation(HueInterpolation hue) {
  return static_cast<std::size_t>(hue) < kHueWays.size();
}

const BlendInfo& InfoOf(Blend blend) {
  if (!IsBlend(blend)) throw std::invalid_argument("unknown blend");
  return kBlends[static_cast<std::size_t>(blend)];
}

const HueWayInfo& InfoOf(HueInterpolation hue) {
  if (!IsHueInterpolation(hue)) throw std::invalid_argument("unknown hue interpolation");
  return kHueWays[static_cast<std::size_t>(hue)];
}

std::string HueBlendNames() {
  std::string names;
  std::size_t left = 0;
  for (const BlendInfo& blend : kBlends) left += blend.hasHue != nullptr ? 1 : 0;
  for (const BlendInfo& blend : kBlends) {
    if (blend.hasHue == nullptr) continue;
    names += blend.name;
    --left;
    names += left > 1 ? ", " : left == 1 ? " and " : "";
  }
  return names;
}

bool MixesInOwnSteps(Blend blend) {
  return InfoOf(blend).mix == nullptr;
}

bool TurnsHue(Blend blend) {
  return InfoOf(blend).hasHue != nullptr;
}

bool TurnsFully(const Rgb& color, const Mixing& mixing) {
  const BlendInfo& blend = InfoOf(mixing.blend);
  return blend.hasHue != nullptr && InfoOf(mixing.hue).turnsFully && blend.hasHue(color);
}

Rgb MixColors(const Rgb& from, const Rgb& to, double t, const Mixing& mixing) {
  const BlendInfo& blend = InfoOf(mixing.blend);
  if (blend.mix == nullptr) throw std::invalid_argument("each gradient mixes rgb in its own steps");
  return blend.mix(from, to, t, InfoOf(mixing.hue));
}

}  // namespace tamrela
