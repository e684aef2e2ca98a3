#pragma once

// The colours of runs as they are written, once the settings' lightness and contrast have had
// their say, each worked out once for a run of many lines.

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>

#include "markup/colored_runs.h"
#include "markup/settings.h"

namespace tamrela {

// Finishes each run's colour as CheckedSettings::FinishedColor does, keeping the answers: a
// colour brought to a contrast is a search, and the lines of one gradient share their colours.
// The answers are of one lightness and contrast; settings that ask for others start them again.
class FinishedColors {
 public:
  void Finish(std::span<ColoredRun> runs, const CheckedSettings& settings);

 private:
  std::optional<double> lightness_;
  std::optional<ContrastFloor> contrast_;
  std::unordered_map<std::uint32_t, Rgb> known_;
};

}  // namespace tamrela
