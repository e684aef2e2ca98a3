#pragma once

// One text given line by line: the colours are laid over all of its characters at once, and
// each line takes those of its own characters, so that a block of lines shows one gradient.

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "markup/characters.h"
#include "markup/colored_runs.h"
#include "markup/markup.h"

namespace tamrela {

class AcrossLinesColorer {
 public:
  // Lays the colours over `characters` characters, the lines' ends aside, making the request's
  // random draws. Throws TextTooShort when the settings need more, unless there are none.
  AcrossLinesColorer(std::size_t characters, const CheckedSettings& settings, RandomSource& random);

  // The runs of the next line, without its line end: its characters take the colours at their
  // places in the whole. The runs point into `line` and last until the next call. Throws
  // InvalidText, and std::length_error when the lines hold more characters than were laid out;
  // a refused line takes no place.
  std::span<const ColoredRun> Next(std::string_view line);
  // Whether the lines so far took every character's place that was laid out.
  bool AllPlaced() const { return position_ == total_; }

 private:
  CheckedSettings settings_;
  std::size_t total_;
  std::size_t position_ = 0;   // the characters of the lines before
  std::size_t firstSpan_ = 0;  // the first span that reaches past them
  std::vector<ColoredSpan> spans_;
  std::vector<ColoredSpan> lineSpans_;
  TextCharacters characters_;
  std::vector<std::size_t> positions_;
  std::vector<std::size_t> offsets_;
  std::vector<ColoredRun> runs_;
};

}  // namespace tamrela
