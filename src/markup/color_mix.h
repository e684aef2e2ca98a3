#pragma once

// How a gradient mixes two colours: in sRGB, along a straight line in OKLab, or round the hue
// circle in OKLCh or HSL.

#include "markup/color_code.h"

namespace tamrela {

// How a gradient mixes its stops: each sRGB channel (in truncated whole steps in the window's
// modes), along the straight line between them in OKLab, or with the hue turning in OKLCh or HSL.
enum class Blend { Rgb, OkLab, Oklch, Hsl };

// Which way round the hue circle a hue blend goes: the shorter arc, or the longer one, which is a
// full turn between two stops of one hue.
enum class HueInterpolation { Shorter, Longer };

// A blend and, for the hue blends, which way round it turns.
struct Mixing {
  // A blend named alone turns the shorter way: the callers that know no hue mean just that.
  Mixing(Blend way = Blend::Rgb, HueInterpolation turn = HueInterpolation::Shorter)
      : blend(way), hue(turn) {}
  Blend blend;
  HueInterpolation hue;
};

// Whether `blend` is one of the enumeration's values, not an integer cast to it.
bool IsBlend(Blend blend);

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
