#include "markup/coloring/repeatable_random.h"

#include <stdexcept>

namespace tamrela {

int RepeatableRandom::UniformBelow(int bound) {
  if (next_ < draws_.size()) {
    const int draw = draws_[next_++];
    // A second pass asks for the same bounds in the same order; anything else is a misuse.
    if (draw >= bound) throw std::logic_error("a repeated draw does not fit its new bound");
    return draw;
  }
  const int draw = source_.UniformBelow(bound);
  draws_.push_back(draw);
  ++next_;
  return draw;
}

}  // namespace tamrela
