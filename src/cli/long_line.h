#pragma once

// A line too long to hold whole, coloured in bounded memory from two readings of it.

#include "cli/line_reader.h"
#include "cli/line_step.h"
#include "cli/outcome.h"

namespace tamrela::cli {

// The long line the reader is at (LineReader::longLine()), coloured in bounded memory. It is read
// twice: first to its end, to be checked and its characters counted, a line from input that cannot
// be read again, such as a pipe, copied to a temporary file on the way; then a window at a time,
// again from the file, each window checked as the first reading checked the line before it is
// coloured at its characters' places in the line and written as the line whole would be. A line
// whose second reading is not its first ends the pass, closed where it stopped: AllDone when it
// was written, SomeRefused when it was refused or written uncoloured.
PassEnd ColorLongLine(LineReader& reader, LineStep& step);

}  // namespace tamrela::cli
