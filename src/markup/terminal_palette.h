#pragma once

// Terminal colour depths below 24-bit colour: the colour a terminal palette comes nearest to.

#include "markup/color_code.h"

namespace tamrela {

// How many colours the terminal format may use.
enum class TerminalColors {
  TrueColor,   // 24-bit colour, ESC[38;2;R;G;Bm
  Palette256,  // the 256-colour palette, ESC[38;5;Nm
  Palette16,   // the 16 standard colours, ESC[3Nm and ESC[9Nm
  Palette8,    // the 8 basic colours only, ESC[3Nm, for places that show no others
};

// The colour of an entry of the 256-colour palette: 0..15 the standard colours as xterm shows
// them by default, 16..231 the 6x6x6 colour cube, 232..255 the grey ramp.
Rgb PaletteColor(int index);

// The entry of the colour cube or the grey ramp (16..255) nearest `color` in OKLab. The first 16
// entries are left out: terminals and their themes show them differently.
int Nearest256(const Rgb& color);

// The standard colour (0..15) nearest `color` in OKLab.
int Nearest16(const Rgb& color);

// The basic colour (0..7, SGR 30..37) nearest `color` in OKLab.
int Nearest8(const Rgb& color);

// The entry of the palette `colors` nearest `color`, or -1 for 24-bit colour, which takes the
// colour as it is.
int NearestEntry(TerminalColors colors, const Rgb& color);

}  // namespace tamrela
