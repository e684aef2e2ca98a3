#include "cli/across_lines_input.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/line_reader.h"
#include "cli/line_reading.h"
#include "cli/long_line.h"
#include "cli/markup_refusal.h"
#include "cli/two_readings.h"
#include "markup/coloring/across_lines.h"
#include "markup/coloring/block_layout.h"
#include "markup/coloring/modes.h"
#include "markup/errors.h"

namespace tamrela::cli {
namespace {

// The row of the block that the reader's line stands on, the input's first line on `firstRow`.
std::size_t RowOf(const LineReader& reader, std::size_t firstRow) {
  return firstRow + (reader.lineNumber() == 0 ? 0 : reader.lineNumber() - 1);
}

// The lines' characters, each laid out at its place in the whole, the inputs' lines one after
// the other.
class AcrossLinesRuns final : public RunSource {
 public:
  AcrossLinesRuns(const BlockShape& shape, const CheckedSettings& settings, RandomSource& random)
      : colorer_(shape, settings, random), places_(shape.places) {}
  // The lines come from `reader` now, its first on row `firstRow`. `windowed`: a long line is
  // coloured a window at a time, at its places in the whole.
  void ReadFrom(const LineReader& reader, std::size_t firstRow, bool windowed) {
    reader_ = &reader;
    firstRow_ = firstRow;
    windowed_ = windowed;
  }
  std::span<const ColoredRun> Next(std::string_view text) override {
    try {
      return colorer_.Next(text, RowOf(*reader_, firstRow_));
    } catch (const LinesOutgrowLayout&) {
      outgrown_ = true;
      throw InputChangedError();
    }
  }
  void NotColored(std::string_view text) override {
    try {
      colorer_.Skip(text, RowOf(*reader_, firstRow_));
    } catch (const LinesOutgrowLayout&) {
      outgrown_ = true;
      throw InputChangedError();
    }
  }
  Whole WholeText() override {
    if (!windowed_) return {};
    return {&colorer_, places_};
  }
  bool AllPlaced() const { return colorer_.AllPlaced(); }
  // Whether a line held whole needed more places than were laid out; a long line tells itself.
  bool outgrown() const { return outgrown_; }

 private:
  AcrossLinesColorer colorer_;
  const LineReader* reader_ = nullptr;
  std::size_t firstRow_ = 0;
  std::size_t places_;
  bool windowed_ = false;
  bool outgrown_ = false;
};

// Each line as one run with no colour, for input too short for its mode as a whole. A line that
// is not UTF-8 is refused as a coloured one would be.
class UncoloredRuns final : public RunSource {
 public:
  std::span<const ColoredRun> Next(std::string_view text) override {
    CountCharacters(text);
    run_ = {.text = text, .color = std::nullopt};
    return {&run_, 1};
  }

 private:
  ColoredRun run_;
};

// What the first reading found of one input, kept for the second.
struct FirstReading {
  InputFile* input = nullptr;
  std::unique_ptr<SecondReading> second;
  std::unique_ptr<LineReader> held;  // the copy of input that cannot be read twice, read whole
  std::size_t firstRow = 0;          // the block's row of its first line
  std::size_t lines = 0;
};

// Measures the lines the line step will colour for the layout into `measure`, the first on row
// `firstRow`: a line that is too long, not UTF-8 or refused counts none. Returns the number of
// lines, nothing when a read failed. A line longer than `windowBytes`, in reading order, is
// counted a piece at a time, as the second reading will colour it, its places added to
// `longLinePlaces`.
std::optional<std::size_t> CountLines(LineReader& reader, const LineRules& rules,
                                      BlockMeasure& measure, std::size_t firstRow,
                                      std::size_t& longLinePlaces, std::size_t windowBytes = 0) {
  reader.HandOnLinesLongerThan(windowBytes);
  for (;;) {
    switch (reader.Next()) {
      case LineReader::Event::Line:
        try {
          // A line read as markup (--from) counts the characters of its text.
          const std::string_view text =
              rules.reading != nullptr ? rules.reading->Read(reader.line()) : reader.line();
          if (MarkupRefusal(rules, text).empty()) measure.Add(text, RowOf(reader, firstRow));
        } catch (const InvalidText&) {
        }
        break;
      case LineReader::Event::TooLong:
      case LineReader::Event::OutOfMemory:
        break;
      case LineReader::Event::NeedInput:
        if (reader.longLine()) {
          bool readFailed = false;
          longLinePlaces += CountLongLine(reader, rules, readFailed).value_or(0);
          if (readFailed) return std::nullopt;
          break;
        }
        if (!reader.Fill()) return std::nullopt;
        break;
      case LineReader::Event::End:
        return reader.lineNumber();
    }
  }
}

void ReportTooShort(std::ostream& err, std::string_view whole, const BlockShape& shape,
                    const LineRules& rules, int minimum) {
  const std::string places = std::to_string(shape.places);
  const LayoutTraits& layout = LayoutOf(shape.layout);
  const std::string size = std::string(layout.sizeBefore) + places + std::string(layout.sizeAfter);
  Report(err, 0,
         std::string(whole) + " " + size + ", mode " +
             std::string(ModeName(rules.settings.mode())) + " needs at least " +
             std::to_string(minimum));
}

// Why the second reading of an input does not match the first, or nothing when it does.
// `allPlaced`: the lines so far took every place that was laid out, as they must after the last.
std::optional<std::string> ChangeSeen(PassEnd end, const LineReader& reader, std::size_t lines,
                                      bool allPlaced, const SecondReading& second) {
  if (end == PassEnd::InputChanged) {
    return second.ChangeWords("it holds more characters than at first") +
           "; the output stops before line " + std::to_string(reader.lineNumber());
  }
  if (end != PassEnd::AllDone && end != PassEnd::SomeRefused) return std::nullopt;
  if (!allPlaced || reader.lineNumber() != lines) {
    return second.ChangeWords("it holds fewer characters or lines than at first");
  }
  if (!second.Unchanged()) return second.ChangeWords("it was written to while it was read");
  return std::nullopt;
}

// The window a long line is coloured in when it is read twice from a regular file, or 0 when it
// is held whole: a line that could be coloured a window at a time on its own (LongLineWindow()),
// in a mode that colours a stretch alone, when the characters run in reading order.
std::size_t AcrossLinesWindow(const LineRules& rules, BlockLayout layout, const Buffering& sizes) {
  const bool byStretches = TraitsOf(rules.settings.mode()).makeSpansIn != nullptr;
  if (!byStretches || LayoutOf(layout).placing != Placing::InTurn) return 0;
  return LongLineWindow(rules, sizes);
}

// The rules of an input's lines, which name it in their messages.
LineRules RulesOf(const LineRules& rules, const InputFile& input) {
  LineRules named = rules;
  named.input = input.name();
  return named;
}

// The first reading of each input in turn: input that can be read again from its start counted
// as it is read, other input, such as a pipe, copied whole, at most the line limit of it, held in
// memory and counted from the copy. Input too long to copy is told and left out of the block
// (`refused`), as is a named input whose reading failed, which is told; standard input read
// without --input ends the pass when its reading fails, `failed` then naming it.
PassEnd ReadFirst(std::span<InputFile> inputs, const Buffering& sizes, const LineRules& rules,
                  BlockMeasure& measure, std::vector<FirstReading>& readings,
                  std::size_t& longLinePlaces, bool& refused, const InputFile*& failed,
                  std::ostream& err) {
  const std::size_t windowBytes = AcrossLinesWindow(rules, measure.shape().layout, sizes);
  std::size_t rows = 0;
  for (InputFile& input : inputs) {
    // What the inputs before it measured, for an input that fails part way to give back.
    const BlockMeasure measured = measure;
    const std::size_t longPlacesBefore = longLinePlaces;
    FirstReading reading{.input = &input,
                         // Held in memory up to the line limit, which is all that is read of
                         // such input.
                         .second = std::unique_ptr<SecondReading>(new SecondReading(
                             SecondReading::OfInput(input.source(), rules.maxLineBytes))),
                         .held = nullptr,
                         .firstRow = rows};
    std::optional<std::size_t> lines;
    if (reading.second->copies()) {
      bool readFailed = false;
      const bool kept = reading.second->KeepAll(rules.maxLineBytes, sizes.blockBytes, readFailed);
      std::optional<HeldBytes> held = reading.second->TakeHeld();
      if (!readFailed && (!kept || !held)) {
        Report(err, input.name(), 0,
               input.name().noun + " is longer than --max-line-bytes " +
                   std::to_string(rules.maxLineBytes) +
                   " bytes, the most --across-lines holds of input it cannot read twice");
        refused = true;
        continue;
      }
      if (!readFailed) {
        reading.held = std::make_unique<LineReader>(std::move(*held), rules.maxLineBytes);
        // Held input needs no reads, so the count cannot fail.
        lines = CountLines(*reading.held, rules, measure, rows, longLinePlaces);
      }
    } else {
      LineReader counter(input.source(), rules.maxLineBytes, sizes.blockBytes);
      lines = CountLines(counter, rules, measure, rows, longLinePlaces, windowBytes);
    }
    if (!lines && input.name().shown.empty()) {
      failed = &input;
      return PassEnd::ReadFailed;
    }
    if (!lines) {
      const std::string reason = input.source().FailureReason();
      Report(err, 0, "cannot read " + input.name().shown + (reason.empty() ? "" : ": ") + reason);
      measure = measured;
      longLinePlaces = longPlacesBefore;
      refused = true;
      continue;
    }
    reading.lines = *lines;
    rows += *lines;
    readings.push_back(std::move(reading));
  }
  return PassEnd::AllDone;
}

// The second reading of each input in turn: every line through the line step, its colours at its
// place in the whole. Input that no longer matches the first reading ends the pass with one
// message naming it. Input too short for its mode as a whole is not lost: every line is written
// uncoloured.
PassEnd ColorCountedLines(std::vector<FirstReading>& readings, const BlockShape& shape,
                          std::string_view whole, const Buffering& sizes, const LineRules& rules,
                          GatherWriter& writer, const InputFile*& failed, std::ostream& err) {
  std::optional<AcrossLinesRuns> colored;
  UncoloredRuns uncolored;
  try {
    colored.emplace(shape, rules.settings, rules.random);
  } catch (const TextTooShort& e) {
    ReportTooShort(err, whole, shape, rules, e.minimum());
  }
  const std::size_t windowBytes = AcrossLinesWindow(rules, shape.layout, sizes);
  bool refused = !colored;
  for (std::size_t k = 0; k < readings.size(); ++k) {
    FirstReading& reading = readings[k];
    std::optional<LineReader> reread;
    if (!reading.held) {
      if (!reading.second->ReadAgain()) {
        failed = reading.input;
        return PassEnd::ReadFailed;
      }
      reread.emplace(reading.input->source(), rules.maxLineBytes, sizes.blockBytes);
    } else {
      reading.held->Restart();
    }
    LineReader& reader = reading.held ? *reading.held : *reread;
    if (colored) {
      colored->ReadFrom(reader, reading.firstRow, !reading.held && windowBytes != 0);
      reader.HandOnLinesLongerThan(reading.held ? 0 : windowBytes);
    }
    const LineRules named = RulesOf(rules, *reading.input);
    LineStep step(named, colored ? static_cast<RunSource&>(*colored) : uncolored, writer, err);
    const PassEnd end = ColorEachLine(reader, step);
    const bool allPlaced = k + 1 < readings.size() || !colored || colored->AllPlaced();
    // A long line coloured a window at a time tells how it changed, in its own words.
    if (end == PassEnd::InputChanged && colored && !colored->outgrown()) return end;
    if (const std::optional<std::string> change =
            ChangeSeen(end, reader, reading.lines, allPlaced, *reading.second)) {
      ReportChange(err, named.input, 0, "--across-lines", *change);
      return PassEnd::InputChanged;
    }
    if (end == PassEnd::ReadFailed) {
      failed = reading.input;
      return end;
    }
    if (end != PassEnd::AllDone && end != PassEnd::SomeRefused) return end;
    refused = refused || end == PassEnd::SomeRefused;
    // Its copy is done with: the writer's loan of it ends, and the next input's reader lends its
    // own.
    reading.held.reset();
  }
  return refused ? PassEnd::SomeRefused : PassEnd::AllDone;
}

}  // namespace

PassEnd ColorAcrossLines(std::span<InputFile> inputs, const Buffering& sizes,
                         const LineRules& rules, GatherWriter& writer, std::ostream& err,
                         BlockLayout layout, const InputFile*& failed) {
  // The inputs as a whole, in the message of a block too short for its mode.
  const std::string_view whole =
      inputs.size() == 1 && inputs.front().name().shown.empty() ? "standard input" : "the input";
  try {
    BlockMeasure measure(layout);
    std::vector<FirstReading> readings;
    std::size_t longLinePlaces = 0;
    bool refused = false;
    const PassEnd first =
        ReadFirst(inputs, sizes, rules, measure, readings, longLinePlaces, refused, failed, err);
    if (first != PassEnd::AllDone) return first;
    if (std::any_of(readings.begin(), readings.end(),
                    [](const FirstReading& reading) { return !reading.held; })) {
      BetweenReadings();
    }
    BlockShape shape = measure.shape();
    shape.places += longLinePlaces;
    const PassEnd end =
        ColorCountedLines(readings, shape, whole, sizes, rules, writer, failed, err);
    return refused && end == PassEnd::AllDone ? PassEnd::SomeRefused : end;
  } catch (const std::bad_alloc&) {
    Report(err, 0, "not enough memory to read " + std::string(whole));
  }
  return PassEnd::SomeRefused;
}

PassEnd ColorAcrossLines(ByteSource& in, const Buffering& sizes, const LineRules& rules,
                         GatherWriter& writer, std::ostream& err, BlockLayout layout) {
  InputFile input(in);
  const InputFile* failed = nullptr;
  return ColorAcrossLines(std::span(&input, 1), sizes, rules, writer, err, layout, failed);
}

}  // namespace tamrela::cli
