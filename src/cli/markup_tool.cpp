// The tool's run: each line, or the text, coloured by the engine and gathered for the output,
// and what went wrong with a line told beside it.

#include "cli/markup_tool.h"

#include <unistd.h>

#include <cstdlib>
#include <new>
#include <ostream>
#include <string_view>

#include "cli/across_lines_input.h"
#include "cli/byte_streams.h"
#include "cli/gather_writer.h"
#include "cli/line_pass.h"
#include "cli/line_reader.h"
#include "cli/message_text.h"
#include "cli/usage.h"
#include "markup/formats.h"
#include "markup/markup_in_text.h"
#include "markup/size_budget.h"

namespace tamrela::cli {
namespace {

// What every line is coloured with.
struct LineColorer {
  const CheckedSettings& settings;
  const OutputFormat& format;
  std::optional<std::size_t> maxBytes;
  RandomSource& random;
  RunMaker& runs;             // keeps its working memory from line to line
  bool refuseMarkup = false;  // refuse a text holding markup that the format cannot escape
};

// Appends the markup of a non-empty `text`.
void AppendLineMarkup(const LineColorer& colorer, MarkupBuffer& markup, std::string_view text) {
  if (colorer.maxBytes) {
    AppendMarkupWithin(markup, text, colorer.settings, colorer.format, *colorer.maxBytes,
                       colorer.random);
  } else {
    AppendMarkup(markup, colorer.runs.Make(text, colorer.settings, colorer.random),
                 colorer.settings.style(), colorer.format);
  }
}

// Why `text` is refused under --escape in a format that cannot escape it; empty when it is not.
std::string MarkupTheFormatCannotEscape(Format format, std::string_view text) {
  const std::optional<MarkupInText> markup = FindUnescapableMarkup(format, text);
  if (!markup) return {};
  const std::string_view name = InfoOf(format).name;
  return "text holds " + Quoted(markup->form) + " at byte offset " +
         std::to_string(markup->offset) + ", which " + std::string(name) +
         " reads as markup and cannot escape (--escape)";
}

// Tells the user what went wrong: "tamrela-markup: line 12: PROBLEM" for a line of standard
// input, without the line for the text argument or the whole run (line 0).
void Report(std::ostream& err, std::size_t lineNumber, std::string_view problem) {
  err << kProgramName << ": ";
  if (lineNumber != 0) err << "line " << lineNumber << ": ";
  err << problem << '\n';
}

// Why the engine refused `text`, in plain words; called while the engine's exception is being
// handled, which it rethrows when it is not a refusal of the text.
std::string WhyRefused(const LineColorer& colorer, std::string_view text) {
  try {
    throw;
  } catch (const TextTooShort& e) {
    return "text has " + CountOf(CountCharacters(text), "character") + ", mode " +
           std::string(ModeName(colorer.settings.mode())) + " needs at least " +
           std::to_string(e.minimum());
  } catch (const InvalidText& e) {
    return "text is not valid UTF-8 at byte offset " + std::to_string(e.byteOffset());
  } catch (const MarkupTooLong& e) {
    return "markup needs at least " + std::to_string(e.needed()) +
           " bytes, more than --max-bytes " + std::to_string(*colorer.maxBytes);
  } catch (const std::bad_alloc&) {
    // The runs of a huge line may not fit beside the line itself; the lines after it may.
    return "text is too long to colour in the memory left";
  }
}

// Gathers the markup of `text` and a line end. A text the engine refuses gets an empty line
// instead, so that output lines stay beside their input lines, and a message on `err`. Returns
// whether the text was refused.
bool TransformText(const LineColorer& colorer, GatherWriter& writer, std::string_view text,
                   std::size_t lineNumber, std::ostream& err) {
  const GatherWriter::Mark mark = writer.mark();
  std::string problem;
  try {
    if (colorer.refuseMarkup) problem = MarkupTheFormatCannotEscape(colorer.format.format, text);
    if (problem.empty() && !text.empty()) AppendLineMarkup(colorer, writer.markup(), text);
  } catch (...) {
    problem = WhyRefused(colorer, text);
  }
  if (!problem.empty()) {
    // The engine refuses a text before it writes any markup for it; only running out of
    // memory can stop it part way. What is gathered of the line is dropped; should some of a
    // huge line's markup have gone out already, the line ends where it stopped.
    writer.TakeBack(mark);
    Report(err, lineNumber, problem);
  }
  writer.EndLine();
  return !problem.empty();
}

// How a run over the input ended.
using Outcome = PassEnd;

Outcome TransformLines(const LineColorer& colorer, LineReader& reader, GatherWriter& writer,
                       std::size_t maxLineBytes, std::ostream& err) {
  return ColorEachLine(
      reader, writer, maxLineBytes,
      [&] { return TransformText(colorer, writer, reader.line(), reader.lineNumber(), err); },
      [&err](std::size_t lineNumber, const std::string& problem) {
        Report(err, lineNumber, problem);
      });
}

// The TEXT argument, held to the same line limit as standard input.
Outcome TransformArgument(const LineColorer& colorer, GatherWriter& writer, const std::string& text,
                          std::size_t maxLineBytes, std::ostream& err) {
  if (text.size() > maxLineBytes) {
    Report(err, 0,
           "text is longer than --max-line-bytes " + std::to_string(maxLineBytes) + " bytes");
    writer.EndLine();
    return Outcome::SomeRefused;
  }
  return TransformText(colorer, writer, text, 0, err) ? Outcome::SomeRefused : Outcome::AllDone;
}

Outcome TransformAcrossLines(const ToolOptions& options, const CheckedSettings& settings,
                             const OutputFormat& format, RandomSource& random, ByteSource& in,
                             GatherWriter& writer, const Buffering& buffering, std::ostream& err) {
  const auto report = [&err](const std::string& problem) { Report(err, 0, problem); };
  try {
    return ColorAcrossLines({in, options.maxLineBytes, buffering.blockBytes}, settings, format,
                            random, writer, report);
  } catch (const std::bad_alloc&) {
    report("not enough memory to read standard input");
  }
  return Outcome::SomeRefused;
}

void ReportStreamFailure(const char* what, const std::string& reason, std::ostream& err) {
  Report(err, 0, std::string(what) + (reason.empty() ? "" : ": ") + reason);
}

// Writes out what is gathered and tells how the run ended. What was done before a read error is
// written before it is reported. A reader that went away ends the run quietly, as SIGPIPE ends
// it where that is not ignored: a filter such as head took what it wanted, and nothing was wrong.
int Finish(Outcome outcome, GatherWriter& writer, const ByteSource& in, const ByteSink& out,
           std::ostream& err) {
  if (outcome == Outcome::WriteFailed || !writer.Flush()) {
    if (!out.ReaderGone()) {
      ReportStreamFailure("cannot write standard output", out.FailureReason(), err);
    }
    return kExitLineFailed;
  }
  if (outcome == Outcome::ReadFailed) {
    ReportStreamFailure("cannot read standard input", in.FailureReason(), err);
    return kExitLineFailed;
  }
  return outcome == Outcome::AllDone ? kExitSuccess : kExitLineFailed;
}

}  // namespace

int RunTool(const ToolOptions& options, ByteSource& in, ByteSink& out, std::ostream& err,
            const Buffering& buffering) {
  std::optional<CheckedSettings> settings;
  OutputFormat format;
  try {
    settings = CheckOptions(options);
    format = CheckFormatOptions(options);
  } catch (const std::invalid_argument& e) {
    ReportUsageError(err, e.what());
    return kExitBadUsage;
  }
  // One generator for the whole run, so that a seed repeats every line's draws.
  SeededRandom random(options.seed ? *options.seed : SeededRandom::ClockSeed());
  RunMaker runs;
  const LineColorer colorer{
      *settings, format, options.maxBytes,
      random,    runs,   options.escape && RefusesMarkupToEscape(format.format)};
  // A markup that must fit in --max-bytes is measured whole before it is written.
  GatherWriter writer(out, !options.maxBytes, {buffering.handOnBytes, buffering.flushBytes});
  Outcome outcome = Outcome::AllDone;
  if (options.acrossLines) {
    outcome = TransformAcrossLines(options, *settings, format, random, in, writer, buffering, err);
  } else if (options.text) {
    outcome = TransformArgument(colorer, writer, *options.text, options.maxLineBytes, err);
  } else {
    try {
      LineReader reader(in, options.maxLineBytes, buffering.blockBytes);
      outcome = TransformLines(colorer, reader, writer, options.maxLineBytes, err);
    } catch (const std::bad_alloc&) {
      Report(err, 0, "not enough memory to read standard input");
      return kExitLineFailed;
    }
  }
  return Finish(outcome, writer, in, out, err);
}

int RunTool(const ToolOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
  StreamSource source(in);
  StreamSink sink(out);
  return RunTool(options, source, sink, err);
}

ColorDepth AutoColorDepth(bool outputIsTerminal, const char* colorterm) {
  if (!outputIsTerminal) return ColorDepth::TrueColor;
  const std::string_view named = colorterm == nullptr ? "" : colorterm;
  return named == "truecolor" || named == "24bit" ? ColorDepth::TrueColor : ColorDepth::Palette256;
}

int RunToolOnDescriptors(const ToolOptions& options, int in, int out, std::ostream& err) {
  DescriptorSource source(in);
  DescriptorSink sink(out);
  if (options.colors != ColorDepth::Auto || options.format != Format::Ansi) {
    return RunTool(options, source, sink, err);
  }
  ToolOptions settled = options;
  settled.colors = AutoColorDepth(::isatty(out) == 1, std::getenv("COLORTERM"));
  return RunTool(settled, source, sink, err);
}

}  // namespace tamrela::cli
