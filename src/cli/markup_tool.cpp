// The tool's run: each line, or the text, coloured by the engine and gathered for the output,
// and what went wrong with a line told beside it.

#include "cli/markup_tool.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <new>
#include <ostream>
#include <string_view>
#include <vector>

#include "cli/across_lines_input.h"
#include "cli/background_sink.h"
#include "cli/byte_streams.h"
#include "cli/gather_writer.h"
#include "cli/line_pipeline.h"
#include "cli/line_reader.h"
#include "cli/line_reading.h"
#include "cli/long_line.h"
#include "cli/option_names.h"
#include "cli/presets.h"
#include "cli/usage.h"
#include "markup/coloring/modes.h"
#include "markup/writing/formats.h"
#include "markup/writing/markup_in_text.h"

namespace tamrela::cli {
namespace {

// The TEXT argument, held to the same line limit as standard input.
PassEnd TransformArgument(LineStep& step, const std::string& text) {
  if (text.size() > step.rules().maxLineBytes) {
    step.Skip(0, TooLongProblem(step.rules().maxLineBytes));
    return PassEnd::SomeRefused;
  }
  // The argument lasts the whole run; its long stretches are written from where they are.
  const GatherWriter::Loan loan(step.writer(), text);
  const PassEnd outcome = step.ColorFrames(text, 0);
  if (!step.writer().Flush()) return PassEnd::WriteFailed;
  return outcome == PassEnd::AllDone ? PassEnd::AllDone : PassEnd::SomeRefused;
}

// A line longer than the window is coloured a window at a time (LongLineWindow()).
PassEnd TransformLines(LineStep& step, ByteSource& in, const Buffering& buffering) {
  LineReader reader(in, step.rules().maxLineBytes, buffering.blockBytes);
  // A line written as frames is held whole, so that each frame can be made from it.
  if (!step.HoldsLinesWhole()) {
    reader.HandOnLinesLongerThan(LongLineWindow(step.rules(), buffering));
  }
  return ColorEachLine(reader, step);
}

void ReportStreamFailure(const char* what, const std::string& reason, std::ostream& err) {
  Report(err, 0, std::string(what) + (reason.empty() ? "" : ": ") + reason);
}

// Writes out what is gathered and tells how the run ended. What was done before a read error is
// written before it is reported. A reader that went away ends the run quietly, as SIGPIPE ends
// it where that is not ignored: a filter such as head took what it wanted, and nothing was wrong.
int Finish(PassEnd outcome, GatherWriter& writer, const ByteSource& in, ByteSink& out,
           std::ostream& err) {
  if (outcome == PassEnd::WriteFailed || !writer.Flush() || !out.Drain()) {
    if (!out.ReaderGone()) {
      ReportStreamFailure("cannot write standard output", out.FailureReason(), err);
    }
    return kExitLineFailed;
  }
  if (outcome == PassEnd::ReadFailed) {
    ReportStreamFailure("cannot read standard input", in.FailureReason(), err);
    return kExitLineFailed;
  }
  // A refused line and changed input were told as they were found.
  return outcome == PassEnd::AllDone ? kExitSuccess : kExitLineFailed;
}

// A list written in place of any markup, which must reach its reader whole, as the markup must.
int WriteWhole(const std::string& list, ByteSink& out, std::ostream& err) {
  const iovec piece{const_cast<char*>(list.data()), list.size()};
  if (out.Write(std::span(&piece, 1)) && out.Drain()) return kExitSuccess;
  if (!out.ReaderGone()) {
    ReportStreamFailure("cannot write standard output", out.FailureReason(), err);
  }
  return kExitLineFailed;
}

// What --from's reading is written as.
ReadingUse ReadingUseOf(const ToolOptions& options) {
  if (options.keepColors) return ReadingUse::KeepColors;
  if (options.strip) return ReadingUse::Strip;
  if (options.printStops) return ReadingUse::PrintStops;
  return ReadingUse::ColorAnew;
}

// --list-presets: the presets, the user's file read once for the run, in place of any markup.
int WritePresetList(const ToolOptions& options, ByteSink& out, std::ostream& err) {
  return WriteWhole(
      PresetList(options.presetBook ? options.presetBook->presets() : LoadPresets(err),
                 SampleDepth()),
      out, err);
}

// The format a destination writes, with the colours it takes: "ansi --colors 8".
std::string FormatOfDestination(const DestinationInfo& row) {
  std::string format(InfoOf(row.format).name);
  if (!row.colors) return format;
  for (const auto& depth : kDepthNames.rows) {
    if (depth.value != ColorDepth::Auto && TerminalColorsOf(depth.value) == *row.colors) {
      return format + " --colors " + std::string(depth.name);
    }
  }
  return format;
}

// --list-destinations: each destination's name, format, colours, unit and limit, and what it
// is, in columns.
std::string DestinationList() {
  std::vector<std::array<std::string, 4>> rows;
  std::array<std::size_t, 3> widths{};
  for (const DestinationInfo& row : kDestinations) {
    std::string limit = std::to_string(row.limit) + " " + std::string(InfoOf(row.unit).plural);
    if (row.limit == 0) {
      limit = row.mostLines != 0 ? "at most " + CountOf(row.mostLines, "line") : "no limit";
    }
    rows.push_back({std::string(row.name), FormatOfDestination(row), limit, std::string(row.note)});
    for (std::size_t k = 0; k < widths.size(); ++k) {
      widths[k] = std::max(widths[k], rows.back()[k].size());
    }
  }
  std::string list;
  for (const auto& row : rows) {
    for (std::size_t k = 0; k < widths.size(); ++k) {
      list += row[k] + std::string(widths[k] - row[k].size() + 2, ' ');
    }
    list += row[3] + "\n";
  }
  return list;
}

}  // namespace

int RunTool(const ToolOptions& options, ByteSource& in, ByteSink& out, std::ostream& err,
            const Buffering& buffering) {
  if (options.listPresets) return WritePresetList(options, out, err);
  if (options.listDestinations) return WriteWhole(DestinationList(), out, err);
  std::optional<CheckedSettings> settings;
  OutputFormat format;
  std::optional<LengthBudget> budget;
  std::optional<FrameWriting> frameWriting;
  try {
    settings = CheckOptions(options);
    format = CheckFormatOptions(options);
    budget = LengthBudgetOf(options);
    frameWriting = CheckFrameOutput(options);
  } catch (const std::invalid_argument& e) {
    ReportUsageError(err, e.what());
    return kExitBadUsage;
  }
  // One generator for the whole run, so that a seed repeats every line's draws.
  SeededRandom random(options.seed ? *options.seed : SeededRandom::ClockSeed());
  std::optional<LineReading> reading;
  if (options.from) {
    reading.emplace(*options.from, ReadingUseOf(options), options.printStops.value_or(0),
                    options.style.parts);
  }
  const LineRules rules{*settings,
                        format,
                        random,
                        budget,
                        options.maxLineBytes,
                        options.escape && RefusesMarkupToEscape(format.format),
                        options.acrossLines,
                        reading ? &*reading : nullptr,
                        options.destination ? &InfoOf(*options.destination) : nullptr,
                        frameWriting ? &*frameWriting : nullptr};
  // A markup that must fit in a length is counted, not held, before any of it is written, and
  // then goes out as it is made, as any other line's does; one that a destination rewrites, or
  // that is quoted as a text of an animation, is made whole first.
  GatherWriter writer(out, !options.destination && !frameWriting, buffering);
  PassEnd outcome = PassEnd::AllDone;
  // Only colouring anew lays colours over the lines; the rest is written line by line.
  if (options.acrossLines && (!reading || InfoOf(reading->use()).colorsText)) {
    outcome = ColorAcrossLines(in, buffering, rules, writer, err, options.layout);
  } else {
    EachLineRuns eachLine(*settings, random);
    std::optional<FrameRuns> frames;
    if (options.frames) frames.emplace(*settings, *options.frames, options.frameStyle, random);
    RunSource& runs = frames ? static_cast<RunSource&>(*frames) : eachLine;
    LineStep step(rules, runs, writer, err);
    step.FitLongLinesInWindowsOf(buffering.colorWindowBytes);
    try {
      outcome = options.text ? TransformArgument(step, *options.text)
                             : TransformLines(step, in, buffering);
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
  DescriptorSink descriptor(out);
  BackgroundSink sink(descriptor);
  if (options.colors != ColorDepth::Auto || !InfoOf(options.format).terminalColors) {
    return RunTool(options, source, sink, err);
  }
  ToolOptions settled = options;
  settled.colors = AutoColorDepth(::isatty(out) == 1, std::getenv("COLORTERM"));
  return RunTool(settled, source, sink, err);
}

}  // namespace tamrela::cli
