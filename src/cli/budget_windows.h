#pragma once

// A long line's markup fitted to --max-bytes a window at a time.

#include <cstddef>
#include <string_view>

#include "cli/line_rules.h"
#include "markup/writing/markup_buffer.h"

namespace tamrela::cli {

// Whether a line of `bytes` is fitted through AppendWindowsWithin(): one longer than a window in
// a mode that colours a stretch alone, such as the gradient giving every character its own
// colour, whose runs weigh many times the text when the line is coloured whole.
bool FitsInWindows(const LineRules& rules, std::size_t bytes, std::size_t windowBytes);

// Appends the markup of `text`, held whole, within rules.budget (in bytes) as AppendMarkupWithin()
// does, byte for byte: each try is coloured and counted a window of about `windowBytes` at a time,
// and so is the one that fits when it is written, so that nothing but the windows' runs is held
// beside the line. Throws what AppendMarkupWithin() throws.
void AppendWindowsWithin(MarkupBuffer& out, std::string_view text, const LineRules& rules,
                         std::size_t windowBytes);

}  // namespace tamrela::cli
