#pragma once

// MiniMessage's own short form of a gradient: the runs of a line written as few <gradient:...>
// tags as carry their colours, each character shown within one step per channel of its run's
// colour by MiniMessage's rule (color/minimessage_gradient.h).

#include <span>

#include "markup/colored_runs.h"
#include "markup/writing/dialect.h"
#include "markup/writing/font_style.h"
#include "markup/writing/markup_buffer.h"

namespace tamrela {

// Appends the runs as gradient tags, a run of one colour that no gradient carries further as a
// colour tag, and the bare runs before the first colour as their text. A gradient is closed
// before what follows it; the tag open at the end is left to the markup's closing. A character of
// several code points is held to its colour at its first one, which is the colour MiniMessage
// shows it in; white space, which shows no colour unless underlined or struck through, is held to
// none. Returns whether a colour was written.
bool AppendMiniMessageGradientRuns(MarkupBuffer& out, std::span<const ColoredRun> runs,
                                   const Dialect& dialect, TextWriter text, const FontStyle& style);

}  // namespace tamrela
