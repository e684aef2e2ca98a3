#pragma once

// How well a colour reads on a background, as WCAG 2 measures it, and the colour brought to a
// contrast by moving its lightness alone.

#include "markup/color/color_code.h"

namespace tamrela {

// The range of a WCAG 2 contrast ratio: 1 for a colour on itself, 21 for black on white.
inline constexpr double kLeastContrast = 1;
inline constexpr double kMostContrast = 21;

// WCAG 2's relative luminance of an sRGB colour: 0 for black, 1 for white.
double RelativeLuminance(const Rgb& color);

// WCAG 2's contrast ratio of two colours, 1..21, the same either way round.
double ContrastRatio(const Rgb& x, const Rgb& y);

// The page the markup is shown on and the least contrast each colour must have against it.
struct ContrastFloor {
  Rgb background;
  double ratio = kLeastContrast;  // kLeastContrast..kMostContrast
  friend bool operator==(const ContrastFloor&, const ContrastFloor&) = default;
};

// Whether `color` has at least the floor's contrast against its background.
bool Reads(const Rgb& color, const ContrastFloor& floor);

// `color` when it reads already; else the colour of its OKLCh hue and chroma (lowered only as far
// as the sRGB gamut needs) whose lightness is nearest its own among those that read, lighter or
// darker, whichever is the smaller change. Where no lightness reads (a ratio the background
// cannot give), the one that comes closest.
Rgb BroughtToContrast(const Rgb& color, const ContrastFloor& floor);

}  // namespace tamrela
