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

// A colour in OKLab's cylindrical form: its lightness, its chroma (distance from the grey axis)
// and its hue in degrees.
struct OkLch {
  double lightness = 0;
  double chroma = 0;
  double hue = 0;  // 0..360; meaningless at chroma 0
};

// An 8-bit sRGB colour in OKLCh.
OkLch ToOkLch(const Rgb& color);

// The 8-bit sRGB colour of an OKLCh colour's lightness and hue, its chroma lowered only as far as
// the sRGB gamut needs: the same hue at the same lightness, as vivid as sRGB can show it.
Rgb ToRgbInGamut(const OkLch& color);

// The colour at `t` (0 at `from`, 1 at `to`) of the straight line between two colours in OKLab.
OkLab Mix(const OkLab& from, const OkLab& to, double t);

// The squared distance of two colours in OKLab.
double DistanceSquared(const OkLab& x, const OkLab& y);

}  // namespace tamrela
