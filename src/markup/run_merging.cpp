#include "markup/run_merging.h"

#include <optional>

namespace tamrela {

std::size_t SameColorEnd(std::span<const ColoredRun> runs, std::size_t first) {
  return SameColorEnd(
      runs, first, [](const std::optional<Rgb>& x, const std::optional<Rgb>& y) { return x == y; });
}

}  // namespace tamrela
