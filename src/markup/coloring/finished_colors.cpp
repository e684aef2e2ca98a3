#include "markup/coloring/finished_colors.h"

namespace tamrela {
namespace {

// More colours than a line of text has; past it the answers start again, so that a long run of
// ever new colours holds no more than this many.
constexpr std::size_t kMostKnown = std::size_t{1} << 16;

std::uint32_t KeyOf(const Rgb& color) {
  return (std::uint32_t{color.red} << 16) | (std::uint32_t{color.green} << 8) | color.blue;
}

}  // namespace

void FinishedColors::Finish(std::span<ColoredRun> runs, const CheckedSettings& settings) {
  if (!settings.finishesColors()) return;
  if (settings.lightness() != lightness_ || settings.contrast() != contrast_) {
    known_.clear();
    lightness_ = settings.lightness();
    contrast_ = settings.contrast();
  }
  for (ColoredRun& run : runs) {
    if (!run.color) continue;
    const auto known = known_.find(KeyOf(*run.color));
    if (known != known_.end()) {
      run.color = known->second;
      continue;
    }
    if (known_.size() >= kMostKnown) known_.clear();
    const Rgb finished = settings.FinishedColor(*run.color);
    known_.emplace(KeyOf(*run.color), finished);
    run.color = finished;
  }
}

}  // namespace tamrela
