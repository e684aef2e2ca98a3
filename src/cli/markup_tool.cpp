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
#include "cli/animation.h"
#include "cli/background_sink.h"
#include "cli/byte_streams.h"
#include "cli/gather_writer.h"
#include "cli/input_files.h"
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

void ReportStreamFailure(const std::string& what, const std::string& reason, std::ostream& err) {
  Report(err, 0, what + (reason.empty() ? "" : ": ") + reason);
}

// --input: the lines of each input in turn, through a step that names it in its messages. An
// input that cannot be read, or fails part way, is told and the next one read, what was written
// of it first going out; input that changed between its readings was told. A failed write ends
// the run.
PassEnd TransformEachInput(InputFiles& inputs, const LineRules& rules, RunSource& runs,
                           GatherWriter& writer, ByteSink& out, std::ostream& err,
                           const Buffering& buffering) {
  bool refused = false;
  while (std::optional<InputFile> input = inputs.Next()) {
    LineRules named = rules;
    named.input = input->name();
    LineStep step(named, runs, writer, err);
    step.FitLongLinesInWindowsOf(buffering.colorWindowBytes);
    const PassEnd end = TransformLines(step, input->source(), buffering);
    if (end == PassEnd::WriteFailed) return end;
    if (end == PassEnd::ReadFailed) {
      if (!writer.Flush() || !out.Drain()) return PassEnd::WriteFailed;
      ReportStreamFailure("cannot read " + input->name().shown, input->source().FailureReason(),
                          err);
    }
    if (end != PassEnd::AllDone) refused = true;
  }
  return refused || inputs.failed() ? PassEnd::SomeRefused : PassEnd::AllDone;
}

// Writes out what is gathered and tells how the run ended. What was done before a read error is
// written before it is reported. A reader that went away ends the run quietly, as SIGPIPE ends
// it where that is not ignored: a filter such as head took what it wanted, and nothing was wrong.
int Finish(PassEnd outcome, GatherWriter& writer, const ByteSource& in, ByteSink& out,
           std::ostream& err, const std::string& inName = "standard input") {
  if (outcome == PassEnd::WriteFailed || !writer.Flush() || !out.Drain()) {
    if (!out.ReaderGone()) {
      ReportStreamFailure("cannot write standard output", out.FailureReason(), err);
    }
    return kExitLineFailed;
  }
  if (outcome == PassEnd::ReadFailed) {
    ReportStreamFailure("cannot read " + inName, in.FailureReason(), err);
    return kExitLineFailed;
  }
  // A refused line and changed input were told as they were found.
  return outcome == PassEnd::AllDone ? kExitSuccess : kExitLineFailed;
}

// --across-lines over the --input files: every one that can be read opened first, as the block
// is laid out over them all.
int ColorInputsAcrossLines(const ToolOptions& options, ByteSource& in, const Buffering& buffering,
                           const LineRules& rules, GatherWriter& writer, ByteSink& out,
                           std::ostream& err) {
  InputFiles files(options.inputs, in, err, options.heldInputs);
  std::vector<InputFile> inputs;
  while (std::optional<InputFile> input = files.Next()) inputs.push_back(std::move(*input));
  const InputFile* failed = nullptr;
  PassEnd outcome = ColorAcrossLines(inputs, buffering, rules, writer, err, options.layout, failed);
  if (failed != nullptr) {
    return Finish(outcome, writer, failed->source(), out, err, failed->name().shown);
  }
  if (files.failed() && outcome == PassEnd::AllDone) outcome = PassEnd::SomeRefused;
  return Finish(outcome, writer, in, out, err);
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
    if (options.loopFrame) settings = settings->WithLoop(*options.loopFrame);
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
    if (!options.inputs.empty())
      return ColorInputsAcrossLines(options, in, buffering, rules, writer, out, err);
    outcome = ColorAcrossLines(in, buffering, rules, writer, err, options.layout);
  } else {
    EachLineRuns eachLine(*settings, random);
    std::optional<FrameRuns> frames;
    if (options.frames) frames.emplace(*settings, *options.frames, options.frameStyle, random);
    RunSource& runs = frames ? static_cast<RunSource&>(*frames) : eachLine;
    LineStep step(rules, runs, writer, err);
    step.FitLongLinesInWindowsOf(buffering.colorWindowBytes);
    try {
      if (options.text) {
        outcome = TransformArgument(step, *options.text);
      } else if (!options.inputs.empty()) {
        InputFiles inputs(options.inputs, in, err, options.heldInputs);
        outcome = TransformEachInput(inputs, rules, runs, writer, out, err, buffering);
      } else {
        outcome = TransformLines(step, in, buffering);
      }
    } catch (const std::bad_alloc&) {
      Report(err, 0,
             options.inputs.empty() ? "not enough memory to read standard input"
                                    : "not enough memory to read the input");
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
  const bool terminal = ::isatty(out) == 1;
  ToolOptions settled = options;
  if (options.colors == ColorDepth::Auto && InfoOf(options.format).terminalColors) {
    settled.colors = AutoColorDepth(terminal, std::getenv("COLORTERM"));
  }
  // Into a pipe or a file --animate writes the text once, as it is without it.
  if (options.animateSeconds && terminal && !options.listPresets && !options.listDestinations) {
    return PlayAnimation(settled, in, out, err);
  }
  return RunTool(settled, source, sink, err);
}

}  // namespace tamrela::cli
