#pragma once

// The gradient mode closed into a loop, the last stop blending back into the first, and seen
// from a place along it: the frames of a gradient that moves round and comes back to where it
// began.

#include <cstddef>
#include <span>
#include <vector>

#include "markup/colored_runs.h"
#include "markup/coloring/gradient.h"
#include "markup/coloring/multi_stop_gradient.h"

namespace tamrela {

// Where a line stands on the loop: the loop's length in characters and the place on it of the
// line's first character (below the length).
struct LoopPhase {
  std::size_t loopLength = 1;
  std::size_t offset = 0;
};

// The length of the loop for `frames` (1 or more) frames of a line of `length` (1 or more)
// characters: a whole number of characters for each frame to move on by, at least one, and that
// many times `frames`, so that the frame after the last is the first again. At least `length`,
// so that no colour of the loop shows twice in one frame.
std::size_t LoopLengthFor(std::size_t length, std::size_t frames);

// The spans of `length` characters seen from `phase` on a loop through `stops`, appended to
// `spans`: the stops closed by the first again, their places drawn in by (n - 1) / n so that the
// way back to the first takes as much of the loop as a transition of evenly spaced stops, and
// character i showing the loop's character (i + offset) mod loopLength. A gradient that starts or
// ends on a band (a transition held in one colour) is closed by a hard edge instead: its stops
// keep their places, its last colour is held to the loop's end and the first follows at once, so
// that bands go round as they stand. The closing transition
// takes the largest of `limits` (one per transition of the open gradient). Throws
// std::invalid_argument where AppendMultiStopGradientSpans does, or for a phase off the loop.
void AppendLoopedGradientSpans(std::vector<ColoredSpan>& spans, std::size_t length,
                               const LoopPhase& phase, std::span<const GradientStop> stops,
                               std::span<const StopPlace> places, std::span<const int> limits,
                               const Mixing& mixing = {});

}  // namespace tamrela
