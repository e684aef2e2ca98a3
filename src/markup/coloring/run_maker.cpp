#include "markup/coloring/run_maker.h"

#include <utility>

#include "markup/coloring/mode_spans.h"
#include "markup/errors.h"

namespace tamrela {

std::span<const ColoredRun> RunMaker::Make(std::string_view text, const CheckedSettings& settings,
                                           RandomSource& random) {
  characters_.Assign(text);
  const int minimum = settings.minimumLength();
  if (characters_.size() < static_cast<std::size_t>(minimum)) throw TextTooShort(minimum);
  spans_.clear();
  AppendModeSpans(spans_, starts_, characters_.size(), settings, random);
  CutIntoRuns(characters_, spans_, runs_, positions_, offsets_);
  FinishModeRuns(runs_, settings, finished_);
  return runs_;
}

std::vector<ColoredRun> MakeColoredRuns(std::string_view text, const CheckedSettings& settings,
                                        RandomSource& random) {
  RunMaker maker;
  maker.Make(text, settings, random);
  return std::move(maker.runs_);
}

}  // namespace tamrela
