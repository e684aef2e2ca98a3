#pragma once

// The colours a format may use, as --colors names them: a terminal's for ansi, the game's
// hex codes or its sixteen colours for the game's code formats.

namespace tamrela::cli {

// Auto is settled by the run, from where the markup goes. Count is the number of depths, which
// the names must match.
enum class ColorDepth { Auto, TrueColor, Palette256, Palette16, Palette8, Count };

}  // namespace tamrela::cli
