#pragma once

// One text given line by line: the colours are laid over all of its characters at once, and
// each line takes those of its own characters, so that a block of lines shows one gradient. Laid
// out by columns or diagonals, a character takes the colour of the column or diagonal it is shown
// in.

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "markup/colored_runs.h"
#include "markup/coloring/block_layout.h"
#include "markup/coloring/finished_colors.h"
#include "markup/coloring/mode_spans.h"
#include "markup/settings.h"
#include "markup/text/characters.h"

namespace tamrela {

class AcrossLinesColorer {
 public:
  // Lays the colours over `characters` characters in reading order, the lines' ends aside, making
  // the request's random draws. Throws TextTooShort when the settings need more, unless there are
  // none.
  AcrossLinesColorer(std::size_t characters, const CheckedSettings& settings, RandomSource& random);
  // The same over the places of a block measured by BlockMeasure.
  AcrossLinesColorer(const BlockShape& shape, const CheckedSettings& settings,
                     RandomSource& random);

  // The runs of the next line, without its line end, on row `row` of the block (which only the
  // diagonals need): its characters take the colours at their places in the whole, and a blank
  // line laid out by columns or diagonals takes none. The runs point into `line` and last until
  // the next call. Throws InvalidText, and LinesOutgrowLayout when the lines need more places than
  // were laid out; a refused line takes no place.
  std::span<const ColoredRun> Next(std::string_view line, std::size_t row = 0);
  // Gives the line the places it takes without colouring it, for one that Next() could not
  // colour in the memory left, so that the lines after it take theirs. Throws as Next() does.
  void Skip(std::string_view line, std::size_t row = 0);
  // Whether the lines so far took every place that was laid out, and no other.
  bool AllPlaced() const;
  // In reading order, the places the lines so far took.
  std::size_t placed() const { return position_; }

 private:
  std::span<const ColoredRun> NextInReadingOrder();
  void SpansOfLine(std::size_t end);
  std::span<const ColoredRun> NextAsSeen(std::string_view line, std::size_t row);
  // The span of spans_ that holds `place`: looked for from `from` on, or from the first when
  // that span starts past it.
  std::size_t SpanHolding(std::size_t place, std::size_t from) const;

  CheckedSettings settings_;
  BlockShape shape_;
  const LayoutTraits* traits_;
  BlockMeasure seen_;               // the block so far, placed where its characters show
  std::size_t lineStartSpan_ = 0;   // placed where shown: the span of the last line's first place
  std::size_t position_ = 0;        // in reading order: the characters of the lines before
  std::size_t firstSpan_ = 0;       // in reading order: the first span that reaches past them
  std::vector<ColoredSpan> spans_;  // made whole, unless the mode makes a line's alone
  RangeSpanMaker makeSpansIn_ = nullptr;
  std::vector<ColoredSpan> lineSpans_;
  TextCharacters characters_;
  std::vector<std::size_t> positions_;
  std::vector<std::size_t> offsets_;
  std::vector<ColoredRun> runs_;
  FinishedColors finished_;
};

}  // namespace tamrela
