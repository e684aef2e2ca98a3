#pragma once

// The one way a line of input becomes a line of output, for the TEXT argument, each line of
// standard input and --across-lines alike: the checks a line passes, its markup gathered for the
// output, and what went wrong told beside it in the same words whichever way the lines came.

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cli/gather_writer.h"
#include "cli/line_reader.h"
#include "markup/formats.h"
#include "markup/markup.h"

namespace tamrela::cli {

// How a pass over the input ended.
enum class PassEnd {
  AllDone,
  SomeRefused,   // some lines got a message: an empty line, or their text uncoloured
  ReadFailed,    // reading the input failed
  WriteFailed,   // writing the output failed
  InputChanged,  // the input changed between two readings; told already
};

// The input is not what a source of runs laid its colours out for: it changed since it was read.
class InputChangedError : public std::runtime_error {
 public:
  InputChangedError() : std::runtime_error("the input changed since it was first read") {}
};

// Where the runs of a line's text come from: the line coloured on its own, or its characters'
// places in a text of many lines.
class RunSource {
 public:
  virtual ~RunSource() = default;
  // The coloured runs of `text`, not empty, pointing into it and lasting until the next call.
  // Throws what the engine throws for a text it refuses; InputChangedError when the text is not
  // the one the source laid its colours out for.
  virtual std::span<const ColoredRun> Next(std::string_view text) = 0;
};

// Each line coloured on its own.
class EachLineRuns final : public RunSource {
 public:
  EachLineRuns(const CheckedSettings& settings, RandomSource& random)
      : settings_(settings), random_(random) {}
  std::span<const ColoredRun> Next(std::string_view text) override {
    return runs_.Make(text, settings_, random_);
  }

 private:
  const CheckedSettings& settings_;
  RandomSource& random_;
  RunMaker runs_;  // keeps its working memory from line to line
};

// What every line is written with.
struct LineRules {
  const CheckedSettings& settings;
  const OutputFormat& format;
  RandomSource& random;
  std::optional<std::size_t> maxBytes;  // each line's markup within it, its limits lowered
  std::size_t maxLineBytes;             // longer lines are refused unread
  bool refuseMarkup = false;            // refuse text holding markup the format cannot escape
  bool keepCrLf = false;                // a line read with CR LF is written with CR LF
};

// Tells the user what went wrong: "tamrela-markup: line 12: PROBLEM" for a line of standard
// input, without the line for the text argument or the whole run (line 0).
void Report(std::ostream& err, std::size_t lineNumber, std::string_view problem);

// Why `text` is refused before it is coloured (held to the format's escaping); empty when it is
// not. A line refused here takes no characters' places across lines. `offset` is where the text
// stands in its line, for a piece of a long one.
std::string MarkupRefusal(const LineRules& rules, std::string_view text, std::size_t offset = 0);

// Turns lines into lines of markup in `writer`, telling on `err` why a line was refused.
class LineStep {
 public:
  LineStep(const LineRules& rules, RunSource& runs, GatherWriter& writer, std::ostream& err)
      : rules_(rules),
        runs_(runs),
        writer_(writer),
        err_(err),
        markup_(rules.settings.style(), rules.format) {}

  enum class Outcome { Written, Refused, InputChanged };
  // Appends the markup of `text` and a line end. A refused text gets an empty line instead, so
  // that output lines stay beside their input lines, and a message; a text too short for its
  // mode is written uncoloured, with a message, and counts as refused.
  Outcome Color(std::string_view text, std::size_t lineNumber, bool endsWithCr = false);
  // A line that could not be read whole: an empty line and a message.
  void Skip(std::size_t lineNumber, std::string_view problem);

  GatherWriter& writer() { return writer_; }
  const LineRules& rules() const { return rules_; }
  std::ostream& err() { return err_; }
  // "text has 3 characters, mode 4 needs at least 9".
  std::string TooShortProblem(std::size_t characters, int minimum) const;

 private:
  void AppendMarkupOf(std::string_view text);
  void AppendUncolored(std::string_view text);
  std::string WhyRefused() const;

  const LineRules& rules_;
  RunSource& runs_;
  GatherWriter& writer_;
  std::ostream& err_;
  MarkupWriter markup_;  // lays out once what every line's markup shares
};

// Why a line is not read: "text is longer than --max-line-bytes N bytes".
std::string TooLongProblem(std::size_t maxLineBytes);

// Colours every line of `reader` through `step`, lending the reader's buffer to the writer and
// writing out what is gathered before each read and at the end. Ends at once when the input
// changed under a source laid out for it or a read or write failed. A line the reader hands out
// in pieces goes through ColorLongLine().
PassEnd ColorEachLine(LineReader& reader, LineStep& step);

enum class LongLineEnd { Written, Refused, ReadFailed, WriteFailed, InputChanged };
// The long line the reader is at (LineReader::longLine()), coloured in bounded memory. It is read
// twice: first to its end, to be checked and its characters counted, a line from input that cannot
// be read again, such as a pipe, copied to a temporary file on the way; then a window at a time,
// again from the file, its characters coloured at their places in the line and written as the line
// whole would be. A regular file changed in between ends the pass.
LongLineEnd ColorLongLine(LineReader& reader, LineStep& step);

}  // namespace tamrela::cli
