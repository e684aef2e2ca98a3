#include "markup/coloring/modes.h"

#include <stdexcept>
#include <string>

namespace tamrela {

const ModeTraits& TraitsOf(Mode mode) {
  const auto index = static_cast<std::size_t>(mode);
  if (index >= kModeTable.size()) {
    throw std::invalid_argument("no mode " + std::to_string(static_cast<int>(mode)));
  }
  return kModeTable[index];
}

std::string_view ModeName(Mode mode) {
  return TraitsOf(mode).name;
}

int StopCount(Mode mode) {
  return TraitsOf(mode).stopCount;
}

int LimitCount(Mode mode) {
  return TraitsOf(mode).limitCount;
}

int MaxLimit(Mode mode) {
  return TraitsOf(mode).maxLimit;
}

int MinimumLength(Mode mode) {
  return TraitsOf(mode).minimumLength;
}

std::vector<StopColor> DefaultStops(Mode mode) {
  const ModeTraits& traits = TraitsOf(mode);
  return {traits.defaultStops.begin(), traits.defaultStops.begin() + traits.stopCount};
}

std::vector<int> DefaultLimits(Mode mode) {
  const ModeTraits& traits = TraitsOf(mode);
  if (!traits.limitedByDefault) return {};
  return std::vector<int>(static_cast<std::size_t>(traits.limitCount), traits.maxLimit);
}

}  // namespace tamrela
