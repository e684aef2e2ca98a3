#pragma once

// --from: each input line read as coloured markup before the line step takes it, and what is
// made of the reading: the text coloured anew, its own colours written in the output format, the
// plain text, or the stops of a gradient that gives its colours back.

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "markup/colored_runs.h"
#include "markup/reading/markup_read.h"
#include "markup/writing/formats.h"

namespace tamrela::cli {

// What is written of a line read as markup. Count is the number of uses, which kReadingUses
// must match.
enum class ReadingUse {
  ColorAnew,   // its text, coloured as if it had come plain
  KeepColors,  // its own colours and style, in the output format
  Strip,       // its text alone
  PrintStops,  // the stops of a gradient that gives its colours back
  Count,
};

// Each use: whether it colours the text, so that --across-lines lays colours over the lines;
// whether it writes markup in the output format, which --escape then holds the text to; and
// whether a line with no text still gets what it writes (the stops of no colours are
// an empty list, written as such).
struct ReadingUseInfo {
  ReadingUse use;
  bool colorsText = false;
  bool writesMarkup = false;
  bool writesForNoText = false;
};

inline constexpr auto kReadingUses = std::to_array<ReadingUseInfo>({
    {.use = ReadingUse::ColorAnew, .colorsText = true, .writesMarkup = true},
    {.use = ReadingUse::KeepColors, .writesMarkup = true},
    {.use = ReadingUse::Strip},
    {.use = ReadingUse::PrintStops, .writesForNoText = true},
});
static_assert(kReadingUses.size() == static_cast<std::size_t>(ReadingUse::Count),
              "a row for every use");
static_assert(
    [] {
      for (std::size_t k = 0; k < kReadingUses.size(); ++k) {
        if (static_cast<std::size_t>(kReadingUses[k].use) != k) return false;
      }
      return true;
    }(),
    "the rows of kReadingUses follow the order of the enum");

constexpr const ReadingUseInfo& InfoOf(ReadingUse use) {
  return kReadingUses[static_cast<std::size_t>(use)];
}

class LineReading {
 public:
  // Lines in `format`, or with none in whichever format each is in.
  // `givenParts`: the style parts the command line gives, which --keep-colors writes as given;
  // the others are each line's own.
  LineReading(std::optional<Format> format, ReadingUse use, int mostStops = 0,
              std::array<std::optional<bool>, kStylePartCount> givenParts = {})
      : format_(format), use_(use), mostStops_(mostStops), givenParts_(givenParts) {}

  // Reads `line`; its text, and its runs, last until the next line is read. Throws InvalidText,
  // at the line's own byte offset, for a line that is not UTF-8.
  std::string_view Read(std::string_view line);
  // The runs of the line read last, its own colours.
  std::span<const ColoredRun> Runs();
  const MarkupRead& reading() const { return read_; }
  // The writer of the line read last in `format`, in `base` but for the style parts not given,
  // which are those on for the whole of its text. Both must outlive this object.
  struct StyledWriter {
    FontStyle style;
    std::optional<MarkupWriter> writer;
  };
  StyledWriter& WriterOf(const FontStyle& base, const OutputFormat& format);

  ReadingUse use() const { return use_; }
  int mostStops() const { return mostStops_; }

 private:
  std::optional<Format> format_;
  ReadingUse use_;
  int mostStops_;
  MarkupRead read_;
  MarkupRead spare_;
  std::array<std::optional<bool>, kStylePartCount> givenParts_;
  std::vector<ColoredRun> runs_;
  // A writer for each set of style parts a line has asked for, by the parts as bits.
  std::array<std::unique_ptr<StyledWriter>, std::size_t{1} << kStylePartCount> writers_;
};

}  // namespace tamrela::cli
