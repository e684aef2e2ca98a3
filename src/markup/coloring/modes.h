#pragma once

// The colouring modes and what sets each apart, in one table.

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "markup/color/color_code.h"
#include "markup/coloring/mode_spans.h"

namespace tamrela {

// The colouring modes, numbered as the window's mode tabs.
// The last, a gradient through any number of stops, has no tab. Count is the number of modes,
// which kModeTable must match.
enum class Mode { Spectrum = 0, TwoColor = 1, ThreeColor = 2, FourColor = 3, Gradient = 4, Count };

struct ModeTraits {
  Mode mode;
  std::string_view name;  // as the command line spells it
  int stopCount;          // colour stops; a gradient runs between each neighbouring pair
  int limitCount;         // one limit per transition between stops
  int maxLimit;           // the most colours one transition may get
  int minimumLength;      // the fewest characters the mode can colour
  // The stops when none are given (a fresh window's, for its modes); the first stopCount count.
  std::array<Rgb, 4> defaultStops;
  SpanMaker makeSpans;  // how the mode lays its colours over a text
  // How it lays them over a stretch of a text alone, for a mode that draws no random numbers.
  RangeSpanMaker makeSpansIn = nullptr;
  // Where the number of stops is the user's to choose: the fewest and the most. A mode with a
  // fixed number has stopCount for both.
  int fewestStops = stopCount;
  int mostStops = stopCount;
  // Whether a transition is limited when no limit is given: the window's modes take their largest
  // limit; the gradient mode without one gives every character its own colour.
  bool limitedByDefault = true;
  bool takesScheme = false;  // a palette scheme: the spectrum only
  bool takesBlend = true;    // a way to mix its stops: every mode with stops
  bool placesStops = false;  // stops at positions of their own: the gradient mode only
  bool bareSpaces = false;   // a run that is one space is left bare: the spectrum only
  // One of the window's own modes, a tab of it: a fixed number of stops and limits, each limit
  // capping its transition, caps tried one at a time from the largest down. The gradient mode
  // is the command line's own.
  bool window = true;
};

// Every mode, in the order of the enumeration. A fresh window's limits are the largest ones.
// The gradient mode takes 2..32 stops and colours any text; its default stops run from red to
// blue, the command line's default, and it caps no transition unless given a limit, one per
// transition or one for all.
inline constexpr auto kModeTable = std::to_array<ModeTraits>({
    {.mode = Mode::Spectrum,
     .name = "spectrum",
     .stopCount = 0,
     .limitCount = 0,
     .maxLimit = 0,
     .minimumLength = 1,
     .defaultStops = {},
     .makeSpans = &MakeSpectrumSpans,
     .takesScheme = true,
     .takesBlend = false,
     .bareSpaces = true},
    {.mode = Mode::TwoColor,
     .name = "2",
     .stopCount = 2,
     .limitCount = 1,
     .maxLimit = 20,
     .minimumLength = 1,
     .defaultStops = {Rgb{255, 0, 0}, Rgb{0, 0, 255}},
     .makeSpans = &MakePieceSpans},
    {.mode = Mode::ThreeColor,
     .name = "3",
     .stopCount = 3,
     .limitCount = 2,
     .maxLimit = 10,
     .minimumLength = 6,
     .defaultStops = {Rgb{255, 0, 0}, Rgb{0, 255, 0}, Rgb{0, 0, 255}},
     .makeSpans = &MakePieceSpans},
    {.mode = Mode::FourColor,
     .name = "4",
     .stopCount = 4,
     .limitCount = 3,
     .maxLimit = 6,
     .minimumLength = 9,
     .defaultStops = {Rgb{255, 0, 0}, Rgb{0, 255, 0}, Rgb{255, 255, 0}, Rgb{0, 0, 255}},
     .makeSpans = &MakePieceSpans},
    {.mode = Mode::Gradient,
     .name = "gradient",
     .stopCount = 2,
     .limitCount = 1,
     .maxLimit = 20,
     .minimumLength = 1,
     .defaultStops = {Rgb{255, 0, 0}, Rgb{0, 0, 255}},
     .makeSpans = &MakePlacedStopSpans,
     .makeSpansIn = &MakePlacedStopSpansIn,
     .fewestStops = 2,
     .mostStops = 32,
     .limitedByDefault = false,
     .placesStops = true,
     .window = false},
});
static_assert(kModeTable.size() == static_cast<std::size_t>(Mode::Count), "a row for every mode");
static_assert(
    [] {
      for (std::size_t k = 0; k < kModeTable.size(); ++k) {
        if (static_cast<std::size_t>(kModeTable[k].mode) != k) return false;
      }
      return true;
    }(),
    "the rows of kModeTable follow the order of the enum");

// The table's row for `mode`; throws std::invalid_argument for a value outside the enumeration.
const ModeTraits& TraitsOf(Mode mode);

// The mode's name on the command line: "spectrum", "2", "3", "4" or "gradient".
std::string_view ModeName(Mode mode);
// How many colour stops and limits a mode takes (none for the spectrum mode).
int StopCount(Mode mode);
int LimitCount(Mode mode);
// The largest limit of one transition: 20, 10 and 6 for two, three and four colours.
int MaxLimit(Mode mode);
// The fewest characters a mode can colour: 1, 1, 6, 9 and 1.
int MinimumLength(Mode mode);
// The stops and limits a fresh window starts with; no limits for the gradient mode, which is then
// uncapped.
std::vector<StopColor> DefaultStops(Mode mode);
std::vector<int> DefaultLimits(Mode mode);

}  // namespace tamrela
