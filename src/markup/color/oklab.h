#pragma once

// The OKLab colour space, in which equal steps look equally far apart: gradients mixed in it
// keep an even brightness where sRGB mixing turns muddy.

#include "markup/color/color_code.h"

namespace tamrela {

struct OkLab {
  double lightness = 0;  // L: 0 black .. 1 white
  double a = 0;          // green (-) to red (+)
  double b = 0;          // blue (-) to yellow (+)
};

// An 8-bit sRGB colour in OKLab, through linear sRGB and the published LMS matrices.
OkLab ToOkLab(const Rgb& color);

// The 8-bit sRGB colour nearest an OKLab colour, each channel rounded and clamped to 0..255 when
// the colour lies outside the sRGB gamut.
Rgb ToRgb(const OkLab& color);

// The colour at `t` (0 at `from`, 1 at `to`) of the straight line between two colours in OKLab.
OkLab Mix(const OkLab& from, const OkLab& to, double t);

// The squared distance of two colours in OKLab.
double DistanceSquared(const OkLab& x, const OkLab& y);

}  // namespace tamrela
