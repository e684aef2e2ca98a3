#pragma once

// Coloured markup read back by the reader in its format's row, or by whichever reader
// understands most of it, and what a reading gives the writers.

#include <string_view>
#include <vector>

#include "markup/colored_runs.h"
#include "markup/reading/markup_read.h"
#include "markup/writing/formats.h"

namespace tamrela {

// Reads `markup` as `format` writes it into `read` (see markup_read.h).
void ReadFormat(Format format, std::string_view markup, MarkupRead& read);

// Reads `markup` with every format's reader and keeps in `read` the reading that understood the
// most of it as markup, the first in the table's order of those that understood as much. Returns
// its format. `spare` is working memory.
Format ReadAnyFormat(std::string_view markup, MarkupRead& read, MarkupRead& spare);

// The reading as coloured runs, pointing into its text, into `runs`, which is emptied first.
void RunsOfReading(const MarkupRead& read, std::vector<ColoredRun>& runs);

}  // namespace tamrela
