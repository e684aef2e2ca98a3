#pragma once

// What every line is written with, and the one way the tool tells what went wrong with one.

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "cli/frame_outputs.h"
#include "cli/tool_options.h"
#include "markup/markup.h"
#include "markup/writing/destinations.h"
#include "markup/writing/formats.h"

namespace tamrela::cli {

class LineReading;

// How messages name the input a line comes from.
struct InputName {
  // Put before the line's number, "notes.txt:12: ..."; empty for standard input read without
  // --input, whose messages say "line 12: ..." as they always have.
  std::string shown{};
  // What a sentence calls it: "standard input", or "the file" once its name went before.
  std::string noun{"standard input"};
};

struct LineRules {
  const CheckedSettings& settings;
  const OutputFormat& format;
  RandomSource& random;
  // Each line's markup within it, its limits lowered; the length of what a destination writes
  // around it counted in.
  std::optional<LengthBudget> budget;
  std::size_t maxLineBytes;        // longer lines are refused unread
  bool refuseMarkup = false;       // refuse text holding markup the format cannot escape
  bool keepCrLf = false;           // a line read with CR LF is written with CR LF
  LineReading* reading = nullptr;  // --from: each line read as markup first
  // Where the markup goes: what is written around it, its escaping, how many lines it takes.
  const DestinationInfo* destination = nullptr;
  // How the frames of a line are written where they make an animation; none: a line each.
  FrameWriting* frameWriting = nullptr;
  InputName input{};  // where the lines come from, for the messages about them
};

// Tells the user what went wrong: "tamrela-markup: line 12: PROBLEM" for a line of standard
// input, without the line for the text argument or the whole run (line 0).
void Report(std::ostream& err, std::size_t lineNumber, std::string_view problem);
// The same for a line of `input`: "tamrela-markup: notes.txt:12: PROBLEM" for a named one, as
// compilers and the presets file's messages name a file's line, "notes.txt: PROBLEM" for the
// whole of it (line 0).
void Report(std::ostream& err, const InputName& input, std::size_t lineNumber,
            std::string_view problem);

// Why a line is not read: "text is longer than --max-line-bytes N bytes".
std::string TooLongProblem(std::size_t maxLineBytes);

}  // namespace tamrela::cli
