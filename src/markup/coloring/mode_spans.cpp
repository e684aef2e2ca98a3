#include "markup/coloring/mode_spans.h"

#include "markup/coloring/finished_colors.h"
#include "markup/coloring/gradient.h"
#include "markup/coloring/multi_stop_gradient.h"
#include "markup/coloring/spectrum.h"
#include "markup/settings.h"

namespace tamrela {

void MakeSpectrumSpans(std::vector<ColoredSpan>& spans, std::vector<std::size_t>& starts,
                       std::size_t length, const CheckedSettings& settings, RandomSource& random) {
  AppendSpectrumSpans(spans, starts, length, settings.scheme(), random);
}

void MakePieceSpans(std::vector<ColoredSpan>& spans, std::vector<std::size_t>& starts,
                    std::size_t length, const CheckedSettings& settings, RandomSource& random) {
  AppendGradientSpans(spans, starts, length, settings.stops(), settings.limits(), random,
                      settings.mixing());
}

void MakePlacedStopSpans(std::vector<ColoredSpan>& spans, std::vector<std::size_t>& /*starts*/,
                         std::size_t length, const CheckedSettings& settings,
                         RandomSource& /*random*/) {
  AppendMultiStopGradientSpans(spans, length, settings.stops(), settings.stopPlaces(),
                               settings.limits(), settings.mixing());
}

void MakePlacedStopSpansIn(std::vector<ColoredSpan>& spans, std::size_t length, std::size_t from,
                           std::size_t to, const CheckedSettings& settings) {
  AppendMultiStopGradientSpansIn(spans, length, from, to, settings.stops(), settings.stopPlaces(),
                                 settings.limits(), settings.mixing());
}

void AppendModeSpans(std::vector<ColoredSpan>& spans, std::vector<std::size_t>& starts,
                     std::size_t length, const CheckedSettings& settings, RandomSource& random) {
  TraitsOf(settings.mode()).makeSpans(spans, starts, length, settings, random);
}

void FinishModeRuns(std::span<ColoredRun> runs, const CheckedSettings& settings,
                    FinishedColors& finished) {
  if (TraitsOf(settings.mode()).bareSpaces) BareSpectrumSpaces(runs);
  finished.Finish(runs, settings);
}

}  // namespace tamrela
