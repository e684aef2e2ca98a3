#pragma once

// How each mode lays its colours over a text: the one step that both a single text and a block
// coloured across its lines go through.

#include <cstddef>
#include <span>
#include <vector>

#include "markup/colored_runs.h"

namespace tamrela {

class CheckedSettings;
class RandomSource;

// Appends to `spans` the colours of a mode over `length` (1 or more) positions, making the
// settings' random draws; `starts` is working memory.
using SpanMaker = void (*)(std::vector<ColoredSpan>& spans, std::vector<std::size_t>& starts,
                           std::size_t length, const CheckedSettings& settings,
                           RandomSource& random);

// Appends the spans over `length` positions that reach into `from` up to `to`, cut to them. A mode
// that makes no random draws has one, so that a long text takes its colours a stretch at a time.
using RangeSpanMaker = void (*)(std::vector<ColoredSpan>& spans, std::size_t length,
                                std::size_t from, std::size_t to, const CheckedSettings& settings);

// The spectrum's 19 slots (palette_slots.h).
void MakeSpectrumSpans(std::vector<ColoredSpan>& spans, std::vector<std::size_t>& starts,
                       std::size_t length, const CheckedSettings& settings, RandomSource& random);
// The window's gradients, cut into even pieces (gradient.h).
void MakePieceSpans(std::vector<ColoredSpan>& spans, std::vector<std::size_t>& starts,
                    std::size_t length, const CheckedSettings& settings, RandomSource& random);
// The gradient through placed stops (multi_stop_gradient.h).
void MakePlacedStopSpans(std::vector<ColoredSpan>& spans, std::vector<std::size_t>& starts,
                         std::size_t length, const CheckedSettings& settings, RandomSource& random);

void MakePlacedStopSpansIn(std::vector<ColoredSpan>& spans, std::size_t length, std::size_t from,
                           std::size_t to, const CheckedSettings& settings);

// The spans of the settings' mode over `length` (1 or more) positions, appended to `spans`, by
// the maker its row of the mode table names.
void AppendModeSpans(std::vector<ColoredSpan>& spans, std::vector<std::size_t>& starts,
                     std::size_t length, const CheckedSettings& settings, RandomSource& random);

class FinishedColors;

// The last touch a mode gives its runs once they are cut: the spectrum leaves single spaces bare;
// then every colour is finished as the settings ask (CheckedSettings::FinishedColor), the
// answers kept in `finished`.
void FinishModeRuns(std::span<ColoredRun> runs, const CheckedSettings& settings,
                    FinishedColors& finished);

}  // namespace tamrela
