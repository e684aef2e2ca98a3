#pragma once

// --across-lines: all of standard input coloured as one text, each output line complete on its
// own. The characters are counted first and coloured on a second pass: a regular file is read
// twice, other input is held in memory up to a limit.

#include <cstddef>
#include <functional>
#include <string>

#include "cli/byte_streams.h"
#include "cli/gather_writer.h"
#include "cli/line_pass.h"
#include "markup/formats.h"
#include "markup/markup.h"

namespace tamrela::cli {

using AcrossLinesEnd = PassEnd;

struct AcrossLinesInput {
  ByteSource& in;
  std::size_t maxBytes;    // the longest line, and the most input held when it cannot be reread
  std::size_t blockBytes;  // read at once
};

// Colours the lines of `input.in` as one text into `writer`, a line of markup per line with its
// line end (LF, or CR LF), and says what went wrong through `report`. An empty line stays
// empty; a line that cannot be coloured gives an empty line, as the line-by-line run does.
AcrossLinesEnd ColorAcrossLines(const AcrossLinesInput& input, const CheckedSettings& settings,
                                const OutputFormat& format, RandomSource& random,
                                GatherWriter& writer,
                                const std::function<void(const std::string&)>& report);

}  // namespace tamrela::cli
