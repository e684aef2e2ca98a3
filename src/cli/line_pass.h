#pragma once

// One pass over the lines of the input, as both the line-by-line run and --across-lines make it:
// each line coloured into the writer, a line too long to read or hold left empty and told, and
// the gathered markup written out before every read.

#include <cstddef>
#include <string>

#include "cli/gather_writer.h"
#include "cli/line_reader.h"

namespace tamrela::cli {

// How a pass over the input ended.
enum class PassEnd { AllDone, SomeRefused, ReadFailed, WriteFailed };

// Reads every line of `reader`. `colorLine()` appends the markup of reader.line() and its line
// end to `writer` and returns whether it refused the line; `report(lineNumber, problem)` tells
// of a line that could not be read whole, which gets an empty line.
template <typename ColorLine, typename Report>
PassEnd ColorEachLine(LineReader& reader, GatherWriter& writer, std::size_t maxLineBytes,
                      ColorLine colorLine, Report report) {
  bool refused = false;
  for (;;) {
    switch (reader.Next()) {
      case LineReader::Event::Line:
        refused = colorLine() || refused;
        break;
      case LineReader::Event::TooLong:
        report(reader.lineNumber(),
               "text is longer than --max-line-bytes " + std::to_string(maxLineBytes) + " bytes");
        writer.EndLine();
        refused = true;
        break;
      case LineReader::Event::OutOfMemory:
        report(reader.lineNumber(), std::string("text is too long to hold in the memory left"));
        writer.EndLine();
        refused = true;
        break;
      case LineReader::Event::NeedInput:
        // The markup gathered points into the input's buffer, which reading may move. Writing
        // it out first also gives a line typed at a terminal its markup at once.
        if (!writer.Flush()) return PassEnd::WriteFailed;
        if (!reader.Fill()) return PassEnd::ReadFailed;
        break;
      case LineReader::Event::End:
        return refused ? PassEnd::SomeRefused : PassEnd::AllDone;
    }
    if (writer.failed()) return PassEnd::WriteFailed;
  }
}

}  // namespace tamrela::cli
