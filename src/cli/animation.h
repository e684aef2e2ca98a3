#pragma once

// --animate on a terminal: the text read whole, then redrawn in place with its gradient moving
// round the loop, one character a step at --speed, for the time asked or until a signal ends it.
// Every way out leaves the terminal as it was: the text written once more, in place, as it is
// without --animate, the colours reset and the cursor shown.

#include <iosfwd>

#include "cli/tool_options.h"

namespace tamrela::cli {

// The most bytes of input --animate holds to redraw: far more than a screen shows.
inline constexpr std::size_t kMostAnimatedBytes = std::size_t{256} << 10;

// Plays the animation of `options` (animateSeconds set, its colours settled) from `in` to the
// terminal `out`, telling on `err` what went wrong. Returns the exit status; a signal that ends
// it ends the process by the same signal once the terminal is put back.
int PlayAnimation(const ToolOptions& options, int in, int out, std::ostream& err);

}  // namespace tamrela::cli
