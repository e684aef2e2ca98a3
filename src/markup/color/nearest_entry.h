#pragma once

// The entry of a colour palette nearest a colour in OKLab, searched for outward from the
// colour's lightness: the terminal palettes and IRC's ninety-nine colours share it.

#include <vector>

#include "markup/color/color_code.h"
#include "markup/color/oklab.h"

namespace tamrela {

class NearestEntrySearch {
 public:
  // The entries first..end-1, entry k of colour `colorOf(k)`, in OKLab once: a palette is built
  // once and kept (pow and cbrt cannot run at compile time).
  NearestEntrySearch(int first, int end, Rgb (*colorOf)(int));

  // The entry nearest `color`, the lowest-numbered of equally near ones.
  int Nearest(const Rgb& color) const;

 private:
  struct LabEntry {
    OkLab lab;
    int index;
  };
  std::vector<LabEntry> entries_;  // in order of lightness
};

}  // namespace tamrela
