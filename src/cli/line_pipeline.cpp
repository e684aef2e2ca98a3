#include "cli/line_pipeline.h"

#include <optional>

#include "cli/long_line.h"

namespace tamrela::cli {
namespace {

// Whether a line's end ends the pass; notes a refused line.
std::optional<PassEnd> EndsPass(PassEnd line, bool& refused) {
  if (line == PassEnd::AllDone) return std::nullopt;
  if (line == PassEnd::SomeRefused) {
    refused = true;
    return std::nullopt;
  }
  return line;
}

}  // namespace

PassEnd ColorEachLine(LineReader& reader, LineStep& step) {
  GatherWriter& writer = step.writer();
  reader.LendTo(writer);
  bool refused = false;
  for (;;) {
    switch (reader.Next()) {
      case LineReader::Event::Line:
        if (const std::optional<PassEnd> end =
                EndsPass(step.ColorFrames(reader.line(), reader.lineNumber(), reader.endsWithCr()),
                         refused)) {
          return *end;
        }
        break;
      case LineReader::Event::TooLong:
        step.Skip(reader.lineNumber(), TooLongProblem(step.rules().maxLineBytes));
        refused = true;
        break;
      case LineReader::Event::OutOfMemory:
        step.Skip(reader.lineNumber(), "text is too long to hold in the memory left");
        refused = true;
        break;
      case LineReader::Event::NeedInput:
        if (reader.longLine()) {
          if (const std::optional<PassEnd> end = EndsPass(ColorLongLine(reader, step), refused)) {
            return *end;
          }
          break;
        }
        // Writing out first gives a line typed at a terminal its markup at once, and lets the
        // reader move its buffer without the writer copying what it still had to write.
        if (!writer.Flush()) return PassEnd::WriteFailed;
        if (!reader.Fill()) return PassEnd::ReadFailed;
        break;
      case LineReader::Event::End:
        step.EndJoinedLines();
        if (!writer.Flush()) return PassEnd::WriteFailed;
        return refused ? PassEnd::SomeRefused : PassEnd::AllDone;
    }
    if (writer.failed()) return PassEnd::WriteFailed;
  }
}

}  // namespace tamrela::cli
