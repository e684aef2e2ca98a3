#pragma once

// A line too long to hold whole, coloured in bounded memory from two readings of it.

#include <cstddef>
#include <optional>

#include "cli/buffering.h"
#include "cli/line_reader.h"
#include "cli/line_step.h"
#include "cli/outcome.h"

namespace tamrela::cli {

// The window a line longer than it is coloured in, a window at a time; 0 when every line is held
// whole. A line whose markup must be measured whole against --max-bytes is held whole; so is one
// written through a template, which may repeat a stretch's text, but in a mode that colours a
// stretch alone, such as the gradient giving every character its own colour, whose runs and
// markup weigh many times the text while they are made: such a mode holds a line only up to a
// colouring stretch, and a template's stretch only until it ends.
std::size_t LongLineWindow(const LineRules& rules, const Buffering& sizes);

// The long line the reader is at (LineReader::longLine()), coloured in bounded memory. It is read
// twice: first to its end, to be checked and its characters counted, a line from input that cannot
// be read again, such as a pipe, copied to a temporary file on the way; then a window at a time,
// again from the file, each window checked as the first reading checked the line before it is
// coloured at its characters' places in the line and written as the line whole would be. A line
// whose second reading is not its first ends the pass, closed where it stopped: AllDone when it
// was written, SomeRefused when it was refused or written uncoloured.
PassEnd ColorLongLine(LineReader& reader, LineStep& step);

// The characters of the long line the reader is at, read to its end, for the first reading of a
// text whose second colours its long lines through ColorLongLine(): nothing when the line is not
// to be coloured (too long, not UTF-8, or refused by --escape) or reading failed (`readFailed`).
std::optional<std::size_t> CountLongLine(LineReader& reader, const LineRules& rules,
                                         bool& readFailed);

}  // namespace tamrela::cli
