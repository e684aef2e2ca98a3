#pragma once

// Terraria's chat tags, [c/RRGGBB:text]: the runs of a line written as tags the game's chat
// reads back as the same text, whatever brackets and backslashes the text holds.

#include <span>

#include "markup/colored_runs.h"
#include "markup/writing/dialect.h"
#include "markup/writing/font_style.h"
#include "markup/writing/markup_buffer.h"

namespace tamrela {

// Appends each coloured run as one or more colour tags and each bare run as its text, so that no
// bracket or backslash of the text opens, ends or holds open a tag: every tag closes where its
// run's text ends. A backslash that ends a coloured run's text cannot end a tag (it would keep
// the bracket after it from closing it), so it goes into the tag that follows, or after the tag
// where none follows; it then shows in that tag's colour or in none. A line end closes the tag
// before it. Returns whether a colour was written. The style has no tags in the game's chat.
bool AppendTerrariaRuns(MarkupBuffer& out, std::span<const ColoredRun> runs, const Dialect& dialect,
                        TextWriter text, const FontStyle& style);

}  // namespace tamrela
