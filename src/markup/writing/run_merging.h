#pragma once

// Neighbouring runs of one colour written as one run, so that no colour code repeats the one
// before it.

#include <cstddef>
#include <span>

#include "markup/colored_runs.h"

namespace tamrela {

// The end of the stretch of runs from `first` (a run with text) that can be written as one run:
// the runs after it that `same` says show its colour, and runs without text, which show nothing.
// `same` takes two runs' colours.
template <typename Same>
std::size_t SameColorEnd(std::span<const ColoredRun> runs, std::size_t first, Same same) {
  std::size_t end = first + 1;
  while (end < runs.size() &&
         (runs[end].text.empty() || same(runs[end].color, runs[first].color))) {
    ++end;
  }
  return end;
}

}  // namespace tamrela
