#pragma once

// The colour markup engine's front door: a request's text is coloured into runs once its settings
// have passed CheckSettings (settings.h); writing/formats.h writes the runs in each markup format
// (MakeMarkup here is the short way to the default one, HTML font elements).

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "markup/color/color_code.h"
#include "markup/colored_runs.h"
#include "markup/coloring/gradient.h"
#include "markup/coloring/modes.h"
#include "markup/coloring/multi_stop_gradient.h"
#include "markup/coloring/random_source.h"
#include "markup/coloring/run_maker.h"
#include "markup/errors.h"
#include "markup/settings.h"
#include "markup/text/characters.h"
#include "markup/writing/font_style.h"

namespace tamrela {

// The coloured runs of the request's text, which they point into. Throws InvalidSetting,
// TextTooShort or InvalidText.
std::vector<ColoredRun> MakeColoredRuns(const MarkupRequest& request, RandomSource& random);

// The runs would point into a request that is gone by the time they are read.
std::vector<ColoredRun> MakeColoredRuns(MarkupRequest&& request, RandomSource& random) = delete;

// The font markup for a request. Throws InvalidSetting, TextTooShort or InvalidText.
std::string MakeMarkup(const MarkupRequest& request, RandomSource& random);

}  // namespace tamrela
