#pragma once

// How a gradient mixes two colours: in sRGB, along a straight line in OKLab, or round the hue
// circle in OKLCh or HSL.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "markup/color/color_code.h"

namespace tamrela {

// How a gradient mixes its stops: each sRGB channel (in truncated whole steps in the window's
// modes), along the straight line between them in OKLab, or with the hue turning in OKLCh or HSL.
// Count is the number of blends, which kBlends must match.
enum class Blend { Rgb, OkLab, Oklch, Hsl, Count };

// Which way round the hue circle a hue blend goes: the shorter arc, or the longer one, which is a
// full turn between two stops of one hue. Count is the number of ways, which kHueWays must match.
enum class HueInterpolation { Shorter, Longer, Count };

// A blend and, for the hue blends, which way round it turns.
struct Mixing {
  // A blend named alone turns the shorter way: the callers that know no hue mean just that.
  Mixing(Blend way = Blend::Rgb, HueInterpolation turn = HueInterpolation::Shorter)
      : blend(way), hue(turn) {}
  Blend blend;
  HueInterpolation hue;
};

// The hues of two colours in degrees, placed so that a straight line from the first to the second
// goes the way round of a HueInterpolation.
using HuePlacer = void (*)(double& from, double& to);

// Each way round the hue circle: its name on the command line, what it does, and where it puts
// the hues it mixes between.
struct HueWayInfo {
  HueInterpolation hue;
  std::string_view name;
  std::string_view note;
  HuePlacer placeHues;
  // Whether a gradient between two equal hues turns the whole circle.
  bool turnsFully = false;
};

void PlaceHuesShorter(double& from, double& to);
void PlaceHuesLonger(double& from, double& to);

// Every way, in the order of the enumeration; the first is the one a blend without a hue takes.
inline constexpr auto kHueWays = std::to_array<HueWayInfo>({
    {.hue = HueInterpolation::Shorter,
     .name = "shorter",
     .note = "the nearer way",
     .placeHues = &PlaceHuesShorter},
    {.hue = HueInterpolation::Longer,
     .name = "longer",
     .note = "the farther way, a full turn between two equal stops",
     .placeHues = &PlaceHuesLonger,
     .turnsFully = true},
});

// The colour a fraction `t` (0..1) of the way from `from` to `to`, rounded to 8-bit sRGB.
using ColorMixer = Rgb (*)(const Rgb& from, const Rgb& to, double t, const HueWayInfo& way);
// Whether a colour has a hue in a blend's space (a grey has none).
using HueTest = bool (*)(const Rgb& color);

Rgb MixInOkLab(const Rgb& from, const Rgb& to, double t, const HueWayInfo& way);
Rgb MixInOklch(const Rgb& from, const Rgb& to, double t, const HueWayInfo& way);
Rgb MixInHsl(const Rgb& from, const Rgb& to, double t, const HueWayInfo& way);
bool HasOklchHue(const Rgb& color);
bool HasHslHue(const Rgb& color);

// Each blend: its name on the command line, what it does in the help, how it mixes two colours
// (none for rgb, which each gradient mixes in its own steps) and, for a blend that turns a hue,
// whether a colour has one.
struct BlendInfo {
  Blend blend;
  std::string_view name;
  std::string_view note;
  ColorMixer mix = nullptr;
  HueTest hasHue = nullptr;  // null: the blend turns no hue and takes no HueInterpolation
};

// Every blend, in the order of the enumeration; the first is the default, the one the modes without
// stops take. A new blend is an enum value and a row here.
inline constexpr auto kBlends = std::to_array<BlendInfo>({
    {.blend = Blend::Rgb, .name = "rgb", .note = "each channel in whole steps"},
    {.blend = Blend::OkLab,
     .name = "oklab",
     .note = "evenly bright through the OKLab colour space",
     .mix = &MixInOkLab},
    {.blend = Blend::Oklch,
     .name = "oklch",
     .note = "round the hue circle in OKLCh, evenly bright",
     .mix = &MixInOklch,
     .hasHue = &HasOklchHue},
    {.blend = Blend::Hsl,
     .name = "hsl",
     .note = "round the hue circle in HSL",
     .mix = &MixInHsl,
     .hasHue = &HasHslHue},
});

static_assert(kBlends.size() == static_cast<std::size_t>(Blend::Count), "a row for every blend");
static_assert(kHueWays.size() == static_cast<std::size_t>(HueInterpolation::Count),
              "a row for every way round the hue circle");
static_assert(
    [] {
      for (std::size_t k = 0; k < kBlends.size(); ++k) {
        if (static_cast<std::size_t>(kBlends[k].blend) != k) return false;
      }
      for (std::size_t k = 0; k < kHueWays.size(); ++k) {
        if (static_cast<std::size_t>(kHueWays[k].hue) != k) return false;
      }
      return true;
    }(),
    "the rows follow the order of their enumerations");

// Whether `blend` is one of the enumeration's values, not an integer cast to it.
bool IsBlend(Blend blend);

// Whether `hue` is one of the enumeration's values, not an integer cast to it.
bool IsHueInterpolation(HueInterpolation hue);

// The rows of a blend and of a way round; both throw std::invalid_argument for a value that
// names none.
const BlendInfo& InfoOf(Blend blend);
const HueWayInfo& InfoOf(HueInterpolation hue);

// "oklch and hsl": the blends that turn a hue, as the help and a refusal name them.
std::string HueBlendNames();

// Whether each gradient mixes the blend in whole sRGB steps of its own, MixColors not taking it:
// rgb.
bool MixesInOwnSteps(Blend blend);

// Whether a blend turns a hue, so that it takes a HueInterpolation: oklch and hsl.
bool TurnsHue(Blend blend);

// Whether a gradient from `color` to itself changes colour on the way: a hue blend the longer way
// round turns a colour that has a hue through the whole circle.
bool TurnsFully(const Rgb& color, const Mixing& mixing);

// The colour a fraction `t` (0..1) of the way from `from` to `to` in an OKLab, OKLCh or HSL
// blend, rounded to the nearest 8-bit sRGB colour, each channel clipped to the sRGB gamut as
// ToRgb does. A colour without a hue (a grey: chroma or saturation 0) takes the other's hue, as
// CSS takes a missing hue, so that a gradient to white keeps its hue, either way round. Throws
// std::invalid_argument for Blend::Rgb, which each gradient mixes in its own steps.
Rgb MixColors(const Rgb& from, const Rgb& to, double t, const Mixing& mixing);

}  // namespace tamrela
