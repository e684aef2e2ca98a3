#pragma once

// IRC's colour codes: the ninety-nine colours 00..98 that \x03 and two digits name, as mIRC and
// the clients of its extended palette show them.

#include "markup/color/color_code.h"
#include "markup/color/contrast.h"

namespace tamrela {

// How many colours the codes name, 00..98; 99 is the client's own text colour.
inline constexpr int kIrcColorCount = 99;

// The code (0..98) of the colour nearest `color` in OKLab; ties go to the lower code, so that
// black and white are 01 and 00, the codes every client knows, and not 88 and 98.
int NearestIrcColor(const Rgb& color);

// The same among the codes whose colours read against `floor`'s page, so that a colour brought to
// a contrast keeps it in IRC's palette, as in a terminal's; the nearest of all where none reads.
int NearestReadableIrcColor(const Rgb& color, const ContrastFloor& floor);

// The colour of code `code` (0..98); throws std::out_of_range for any other.
Rgb IrcColor(int code);

}  // namespace tamrela
