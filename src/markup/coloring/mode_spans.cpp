#include "markup/coloring/mode_spans.h"

#include <algorithm>

#include "markup/coloring/finished_colors.h"
#include "markup/coloring/gradient.h"
#include "markup/coloring/looped_gradient.h"
#include "markup/coloring/multi_stop_gradient.h"
#include "markup/coloring/palette_slots.h"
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

namespace {

// The spans of a gradient closed into a loop, at its frame's place on the loop.
void AppendLoopSpans(std::vector<ColoredSpan>& spans, std::size_t length,
                     const CheckedSettings& settings, const GradientLoop& loop) {
  const std::size_t loopLength = LoopLengthFor(length, loop.frames);
  const LoopPhase phase{loopLength, loop.frame * (loopLength / loop.frames)};
  AppendLoopedGradientSpans(spans, length, phase, settings.stops(), settings.stopPlaces(),
                            settings.limits(), settings.mixing());
}

}  // namespace

void MakePlacedStopSpans(std::vector<ColoredSpan>& spans, std::vector<std::size_t>& /*starts*/,
                         std::size_t length, const CheckedSettings& settings,
                         RandomSource& /*random*/) {
  if (settings.loop()) return AppendLoopSpans(spans, length, settings, *settings.loop());
  AppendMultiStopGradientSpans(spans, length, settings.stops(), settings.stopPlaces(),
                               settings.limits(), settings.mixing());
}

void MakePlacedStopSpansIn(std::vector<ColoredSpan>& spans, std::size_t length, std::size_t from,
                           std::size_t to, const CheckedSettings& settings) {
  if (settings.loop()) {
    // A looped line is laid out whole and cut to the stretch asked for.
    std::vector<ColoredSpan> whole;
    AppendLoopSpans(whole, length, settings, *settings.loop());
    for (ColoredSpan span : whole) {
      span.begin = std::max(span.begin, from);
      span.end = std::min(span.end, to);
      if (span.begin < span.end) spans.push_back(span);
    }
    return;
  }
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
