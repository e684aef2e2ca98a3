#pragma once

// The HTML font markup writer: each run as a <font color=RRGGBB> element, the whole wrapped in
// the style's size-and-face element, then <I> when italic, then <B> when bold.

#include <span>
#include <string>
#include <string_view>

#include "markup/colored_runs.h"
#include "markup/font_style.h"

namespace tamrela {

// Appends the markup of `runs` in `style` to `out`. A run without a colour is written bare, an
// empty run not at all; the text is passed through as it is.
void AppendFontMarkup(std::string& out, std::span<const ColoredRun> runs, const FontStyle& style);

// The markup of `runs` in `style`.
std::string WriteFontMarkup(std::span<const ColoredRun> runs, const FontStyle& style);

}  // namespace tamrela
