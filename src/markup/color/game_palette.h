#pragma once

// The game's sixteen chat colours, as its section-sign codes 0..9 and a..f name them.

#include "markup/color/color_code.h"
#include "markup/color/contrast.h"

namespace tamrela {

// The code (0..15, written as one hex digit after the section sign) of the game colour nearest
// `color` in OKLab; ties go to the lower code.
int NearestGameColor(const Rgb& color);

// The same among the codes whose colours read against `floor`'s page, so that a colour brought to
// a contrast keeps it in the game's palette, as in a terminal's; the nearest of all where none
// reads.
int NearestReadableGameColor(const Rgb& color, const ContrastFloor& floor);

// The colour of code `code` (0..15).
Rgb GameColor(int code);

}  // namespace tamrela
