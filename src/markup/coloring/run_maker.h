#pragma once

// A text coloured into runs by checked settings: the mode's spans cut at the text's characters.

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "markup/colored_runs.h"
#include "markup/coloring/finished_colors.h"
#include "markup/coloring/random_source.h"
#include "markup/settings.h"
#include "markup/text/characters.h"

namespace tamrela {

// The coloured runs of `text`, which they point into. Throws TextTooShort or InvalidText.
std::vector<ColoredRun> MakeColoredRuns(std::string_view text, const CheckedSettings& settings,
                                        RandomSource& random);

// Colours one text after another as MakeColoredRuns does, keeping its working memory from text to
// text, so that colouring many lines allocates nothing once the longest has been seen.
class RunMaker {
 public:
  // The coloured runs of `text`, which they point into; they last until the next call. Where the
  // settings skip spaces, the mode colours the characters that are not white space, its shortest
  // text counted in them, and white space joins the span before it; a text of white space alone is
  // coloured as it is. Throws TextTooShort or InvalidText.
  std::span<const ColoredRun> Make(std::string_view text, const CheckedSettings& settings,
                                   RandomSource& random);
  // The characters of the text last coloured.
  std::size_t characterCount() const { return characters_.size(); }

 private:
  friend std::vector<ColoredRun> MakeColoredRuns(std::string_view text,
                                                 const CheckedSettings& settings,
                                                 RandomSource& random);

  TextCharacters characters_;
  std::vector<ColoredSpan> spans_;
  std::vector<std::size_t> starts_;
  std::vector<std::size_t> positions_;
  std::vector<std::size_t> offsets_;
  std::vector<ColoredRun> runs_;
  FinishedColors finished_;
  std::vector<std::size_t> shown_;  // where each character that is not white space stands
};

}  // namespace tamrela
