#pragma once

// The colours --format ansi may use, as --colors names them.

namespace tamrela::cli {

// Auto is settled by the run, from where the markup goes. Count is the number of depths, which
// the names must match.
enum class ColorDepth { Auto, TrueColor, Palette256, Palette16, Palette8, Count };

}  // namespace tamrela::cli
