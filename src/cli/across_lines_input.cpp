#include "cli/across_lines_input.h"

#include <algorithm>
#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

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

// The row of the block that the reader's line stands on.
std::size_t RowOf(const LineReader& reader) {
  return reader.lineNumber() == 0 ? 0 : reader.lineNumber() - 1;
}

// The lines' characters, each laid out at its place in the whole.
class AcrossLinesRuns final : public RunSource {
 public:
  // `windowed`: a long line is coloured a window at a time, at its places in the whole.
  AcrossLinesRuns(const BlockShape& shape, const CheckedSettings& settings, RandomSource& random,
                  const LineReader& reader, bool windowed)
      : colorer_(shape, settings, random),
        reader_(reader),
        places_(shape.places),
        windowed_(windowed) {}
  std::span<const ColoredRun> Next(std::string_view text) override {
    try {
      return colorer_.Next(text, RowOf(reader_));
    } catch (const LinesOutgrowLayout&) {
      outgrown_ = true;
      throw InputChangedError();
    }
  }
  void NotColored(std::string_view text) override {
    try {
      colorer_.Skip(text, RowOf(reader_));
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
  const LineReader& reader_;
  std::size_t places_;
  bool windowed_;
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

// What the first reading found.
struct Tally {
  BlockShape shape;  // of the lines that will be coloured, line ends aside
  std::size_t lines = 0;
};

// Measures the lines the line step will colour for the layout: a line that is too long, not
// UTF-8 or refused counts none. Nothing when a read failed. A line longer than `windowBytes`, in
// reading order, is counted a piece at a time, as the second reading will colour it.
std::optional<Tally> CountLines(LineReader& reader, const LineRules& rules, BlockLayout layout,
                                std::size_t windowBytes = 0) {
  BlockMeasure measure(layout);
  std::size_t longLinePlaces = 0;
  reader.HandOnLinesLongerThan(windowBytes);
  for (;;) {
    switch (reader.Next()) {
      case LineReader::Event::Line:
        try {
          // A line read as markup (--from) counts the characters of its text.
          const std::string_view text =
              rules.reading != nullptr ? rules.reading->Read(reader.line()) : reader.line();
          if (MarkupRefusal(rules, text).empty()) measure.Add(text, RowOf(reader));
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
      case LineReader::Event::End: {
        Tally tally{measure.shape(), reader.lineNumber()};
        tally.shape.places += longLinePlaces;
        return tally;
      }
    }
  }
}

void ReportTooShort(std::ostream& err, const BlockShape& shape, const LineRules& rules,
                    int minimum) {
  const std::string places = std::to_string(shape.places);
  const LayoutTraits& layout = LayoutOf(shape.layout);
  const std::string size = std::string(layout.sizeBefore) + places + std::string(layout.sizeAfter);
  Report(err, 0,
         "standard input " + size + ", mode " + std::string(ModeName(rules.settings.mode())) +
             " needs at least " + std::to_string(minimum));
}

// Why the second reading does not match the first, or nothing when it does.
std::optional<std::string> ChangeSeen(PassEnd end, const LineReader& reader, const Tally& tally,
                                      bool allPlaced, const SecondReading& second) {
  if (end == PassEnd::InputChanged) {
    return second.ChangeWords("it holds more characters than at first") +
           "; the output stops before line " + std::to_string(reader.lineNumber());
  }
  if (end != PassEnd::AllDone && end != PassEnd::SomeRefused) return std::nullopt;
  if (!allPlaced || reader.lineNumber() != tally.lines) {
    return second.ChangeWords("it holds fewer characters or lines than at first");
  }
  if (!second.Unchanged()) return second.ChangeWords("it was written to while it was read");
  return std::nullopt;
}

// The second reading: every line through the line step, its colours at its place in the whole.
// Input that no longer matches the first reading ends the pass with one message.
// Input too short for its mode as a whole is not lost: every line is written uncoloured.
PassEnd ColorCountedLines(LineReader& reader, const Tally& tally, const SecondReading& second,
                          const LineRules& rules, GatherWriter& writer, std::ostream& err,
                          std::size_t windowBytes = 0) {
  std::optional<AcrossLinesRuns> colored;
  UncoloredRuns uncolored;
  try {
    colored.emplace(tally.shape, rules.settings, rules.random, reader, windowBytes != 0);
    reader.HandOnLinesLongerThan(windowBytes);
  } catch (const TextTooShort& e) {
    ReportTooShort(err, tally.shape, rules, e.minimum());
  }
  LineStep step(rules, colored ? static_cast<RunSource&>(*colored) : uncolored, writer, err);
  const PassEnd end = ColorEachLine(reader, step);
  const bool allPlaced = !colored || colored->AllPlaced();
  // A long line coloured a window at a time tells how it changed, in its own words.
  if (end == PassEnd::InputChanged && colored && !colored->outgrown()) return end;
  if (const std::optional<std::string> change = ChangeSeen(end, reader, tally, allPlaced, second)) {
    ReportChange(err, 0, "--across-lines", *change);
    return PassEnd::InputChanged;
  }
  return !colored && end == PassEnd::AllDone ? PassEnd::SomeRefused : end;
}

// The window a long line is coloured in when it is read twice from a regular file, or 0 when it
// is held whole: a line that could be coloured a window at a time on its own (LongLineWindow()),
// in a mode that colours a stretch alone, when the characters run in reading order.
std::size_t AcrossLinesWindow(const LineRules& rules, BlockLayout layout, const Buffering& sizes) {
  const bool byStretches = TraitsOf(rules.settings.mode()).makeSpansIn != nullptr;
  if (!byStretches || LayoutOf(layout).placing != Placing::InTurn) return 0;
  return LongLineWindow(rules, sizes);
}

// Input that can be read again from its start: read twice through the source.
PassEnd ColorRereadable(ByteSource& in, SecondReading& second, const Buffering& sizes,
                        const LineRules& rules, GatherWriter& writer, std::ostream& err,
                        BlockLayout layout) {
  const std::size_t blockBytes = sizes.blockBytes;
  const std::size_t windowBytes = AcrossLinesWindow(rules, layout, sizes);
  std::optional<Tally> tally;
  {
    LineReader counter(in, rules.maxLineBytes, blockBytes);
    tally = CountLines(counter, rules, layout, windowBytes);
  }
  if (!tally) return PassEnd::ReadFailed;
  BetweenReadings();
  if (!second.ReadAgain()) return PassEnd::ReadFailed;
  LineReader reader(in, rules.maxLineBytes, blockBytes);
  return ColorCountedLines(reader, *tally, second, rules, writer, err, windowBytes);
}

// Input that cannot be read again, such as a pipe: copied whole, at most the line limit of it,
// and held in memory.
PassEnd ColorHeld(SecondReading& second, std::size_t blockBytes, const LineRules& rules,
                  GatherWriter& writer, std::ostream& err, BlockLayout layout) {
  bool readFailed = false;
  const bool kept = second.KeepAll(rules.maxLineBytes, blockBytes, readFailed);
  if (readFailed) return PassEnd::ReadFailed;
  std::optional<HeldBytes> held = second.TakeHeld();
  if (!kept || !held) {
    Report(err, 0,
           "standard input is longer than --max-line-bytes " + std::to_string(rules.maxLineBytes) +
               " bytes, the most --across-lines holds of input it cannot read twice");
    return PassEnd::SomeRefused;
  }
  LineReader reader(std::move(*held), rules.maxLineBytes);
  // Held input needs no reads, so the count cannot fail.
  const std::optional<Tally> tally = CountLines(reader, rules, layout);
  reader.Restart();
  return ColorCountedLines(reader, *tally, second, rules, writer, err);
}

}  // namespace

PassEnd ColorAcrossLines(ByteSource& in, const Buffering& sizes, const LineRules& rules,
                         GatherWriter& writer, std::ostream& err, BlockLayout layout) {
  try {
    // Held in memory up to the line limit, which is all that is read of such input.
    SecondReading second = SecondReading::OfInput(in, rules.maxLineBytes);
    return second.copies() ? ColorHeld(second, sizes.blockBytes, rules, writer, err, layout)
                           : ColorRereadable(in, second, sizes, rules, writer, err, layout);
  } catch (const std::bad_alloc&) {
    Report(err, 0, "not enough memory to read standard input");
  }
  return PassEnd::SomeRefused;
}

}  // namespace tamrela::cli
