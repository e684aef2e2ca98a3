#pragma once

// --across-lines: all of standard input, or of the --input files in turn, coloured as one text,
// each output line complete on its own. The characters are counted first and coloured on a second
// pass: a regular file is read twice, other input is held in memory up to a limit. Each line goes
// through the same line step as a line coloured on its own; from a regular file, a line longer than
// the window in a mode that colours a stretch alone is coloured a window at a time, as a long line
// on its own is.

#include <cstddef>
#include <iosfwd>
#include <span>

#include "cli/buffering.h"
#include "cli/byte_streams.h"
#include "cli/gather_writer.h"
#include "cli/input_files.h"
#include "cli/line_pipeline.h"
#include "markup/coloring/block_layout.h"

namespace tamrela::cli {

// Colours the lines of `in` as one text into `writer`, a line of markup per line with its line
// end (LF, or CR LF), and tells on `err` what went wrong. An empty line stays empty; a line that
// is refused gives an empty line, as the line-by-line run does, and takes no characters' places.
// Input with fewer characters than the mode needs is written uncoloured, line by line, with one
// message. Input longer than rules.maxLineBytes that cannot be read twice is refused whole; input
// that changes between the two readings ends the run with one message. `layout` says whether the
// colours run along the characters in reading order, or over the columns or diagonals of the
// block as it is seen, where blank lines take none.
PassEnd ColorAcrossLines(ByteSource& in, const Buffering& sizes, const LineRules& rules,
                         GatherWriter& writer, std::ostream& err,
                         BlockLayout layout = BlockLayout::ReadingOrder);

// The same over the lines of `inputs` in turn, one block across them all as if they were one
// file, each input's last line ending with it; messages about a line name its input. A read
// that fails ends the pass with ReadFailed, `failed` naming the input, which is for the caller
// to tell once what was written before it has gone out.
PassEnd ColorAcrossLines(std::span<InputFile> inputs, const Buffering& sizes,
                         const LineRules& rules, GatherWriter& writer, std::ostream& err,
                         BlockLayout layout, const InputFile*& failed);

}  // namespace tamrela::cli
