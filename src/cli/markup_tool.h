#pragma once

// tamrela-markup's run: the text or each line of the input coloured with the engine and written out
// as markup, problems told line by line, and the exit status that sums them up.

#include <cstddef>
#include <iosfwd>

#include "cli/buffering.h"
#include "cli/exit_status.h"
#include "cli/tool_options.h"

namespace tamrela::cli {

class ByteSink;
class ByteSource;

// What --colors auto stands for: 24-bit colour, unless the output is a terminal whose COLORTERM
// (null when unset) is neither "truecolor" nor "24bit", then the 256-colour palette.
ColorDepth AutoColorDepth(bool outputIsTerminal, const char* colorterm);

// Transforms the text, or each line of `in` when the options hold none, or of each --input file
// in turn ("-" being `in`), writing one line of markup per line to `out` and problems to `err`.
// Returns the exit status. A failed write ends the run at once.
int RunTool(const ToolOptions& options, ByteSource& in, ByteSink& out, std::ostream& err,
            const Buffering& buffering = {});

// The same on C++ streams, `out` flushed after each batch of lines.
int RunTool(const ToolOptions& options, std::istream& in, std::ostream& out, std::ostream& err);

// The same on descriptors, such as standard input and output, which are left open. --colors
// auto is settled here, by whether `out` is a terminal and by COLORTERM.
int RunToolOnDescriptors(const ToolOptions& options, int in, int out, std::ostream& err);

}  // namespace tamrela::cli
