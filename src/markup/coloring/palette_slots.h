#pragma once

// The spectrum mode: the text spread over 19 slots, each coloured from a palette.

#include <span>
#include <vector>

#include "markup/color/color_code.h"
#include "markup/colored_runs.h"
#include "markup/coloring/random_source.h"
#include "markup/text/characters.h"

namespace tamrela {

inline constexpr int kSpectrumSlots = 19;
// The palette's schemes "Тёмная", "Норма", "Светлая" and "Бледная" are 1..4; scheme 0 draws.
inline constexpr int kSpectrumSchemes = 4;
inline constexpr int kRandomScheme = 0;

// The palette's colour at a scheme (1..4) and position (1..19); position k colours slot k.
Rgb SpectrumPaletteColor(int scheme, int position);

// The spans of the spectrum's slots over `length` (at least 1) characters, appended to `spans`,
// with the draws of the random scheme made; `starts` is working memory.
void AppendSpectrumSpans(std::vector<ColoredSpan>& spans, std::vector<std::size_t>& starts,
                         std::size_t length, int scheme, RandomSource& random);

// Leaves bare each run of the spectrum that is one space.
void BareSpectrumSpaces(std::span<ColoredRun> runs);

}  // namespace tamrela
