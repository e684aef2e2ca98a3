#pragma once

// The pass loop: every line of a reader through the line step, a long one through the long-line
// reading, the output written out between reads.

#include "cli/line_reader.h"
#include "cli/line_step.h"
#include "cli/outcome.h"

namespace tamrela::cli {

// Colours every line of `reader` through `step`, lending the reader's buffer to the writer and
// writing out what is gathered before each read and at the end. Ends at once when the input
// changed under a source laid out for it or a read or write failed. A line the reader hands out
// in pieces goes through ColorLongLine().
PassEnd ColorEachLine(LineReader& reader, LineStep& step);

}  // namespace tamrela::cli
