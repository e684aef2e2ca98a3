#pragma once

// Draws that a second pass over a text gets again, so that the size budget's passes colour it
// alike.

#include <cstddef>
#include <vector>

#include "markup/coloring/random_source.h"

namespace tamrela {

// Draws from another source and keeps the draws, so that a second pass over the same work can
// make the same draws again: after Rewind(), the kept draws are handed out first, in order.
class RepeatableRandom final : public RandomSource {
 public:
  explicit RepeatableRandom(RandomSource& source) : source_(source) {}

  int UniformBelow(int bound) override;
  void Rewind() { next_ = 0; }

 private:
  RandomSource& source_;
  std::vector<int> draws_;
  std::size_t next_ = 0;
};

}  // namespace tamrela
