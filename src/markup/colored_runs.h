#pragma once

// The engine's result before it becomes markup: the text cut into pieces, each with its colour.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "markup/color/color_code.h"
#include "markup/color/contrast.h"
#include "markup/text/characters.h"

namespace tamrela {

// A piece of the text and the colour it is shown in. A run with no colour is written as bare
// text. The text points into the text that was coloured, which must outlive the run.
struct ColoredRun {
  std::string_view text;
  std::optional<Rgb> color;
  friend bool operator==(const ColoredRun&, const ColoredRun&) = default;
};

// Consecutive characters that get one colour: positions from `begin` up to `end`, 0-based.
struct ColoredSpan {
  Rgb color;
  std::size_t begin = 0;
  std::size_t end = 0;
};

// The runs of the spans' characters, in order, into `runs`, which is emptied first; a span with
// no characters gives no run. `positions` and `offsets` are working memory.
void CutIntoRuns(const TextCharacters& characters, std::span<const ColoredSpan> spans,
                 std::vector<ColoredRun>& runs, std::vector<std::size_t>& positions,
                 std::vector<std::size_t>& offsets);

// Every run's colour brought to the floor's contrast against its page, as BroughtToContrast
// brings one; runs without a colour stay bare.
void BringToContrast(std::span<ColoredRun> runs, const ContrastFloor& floor);

}  // namespace tamrela
