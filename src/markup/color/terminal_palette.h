#pragma once

// Terminal colour depths below 24-bit colour: the colour a terminal palette comes nearest to.

#include <array>
#include <cstddef>
#include <string_view>

#include "markup/color/color_code.h"
#include "markup/color/contrast.h"

namespace tamrela {

// How many colours the terminal format may use. The game's code formats take two of them as
// well: 24-bit colour, their hex codes, and sixteen, the game's own palette (formats.h).
enum class TerminalColors {
  TrueColor,   // 24-bit colour, ESC[38;2;R;G;Bm
  Palette256,  // the 256-colour palette, ESC[38;5;Nm
  Palette16,   // the 16 standard colours, ESC[3Nm and ESC[9Nm
  Palette8,    // the 8 basic colours only, ESC[3Nm, for places that show no others
  Count,       // the number of depths, which kTerminalDepths must match
};

// The colour of an entry of the 256-colour palette: 0..15 the standard colours as xterm shows
// them by default, 16..231 the 6x6x6 colour cube, 232..255 the grey ramp.
Rgb PaletteColor(int index);

// The entry of the colour cube or the grey ramp (16..255) nearest `color` in OKLab. The first 16
// entries are left out: terminals and their themes show them differently.
int Nearest256(const Rgb& color);

// The standard colour (0..15) nearest `color` in OKLab.
int Nearest16(const Rgb& color);

// The basic colour (0..7, SGR 30..37) nearest `color` in OKLab.
int Nearest8(const Rgb& color);

// How a terminal depth writes a colour: the palette entry nearest a colour (none for 24-bit
// colour, which takes the colour as it is), and whether an entry is one of the sixteen standard
// colours written as SGR 30..37 and 90..97, or an entry of the 256 written as 38;5;N.
struct TerminalDepthInfo {
  TerminalColors colors;
  std::string_view said;  // what it is, for a message: "sixteen colours"
  int (*nearest)(const Rgb& color) = nullptr;
  bool standardCodes = false;
  // The entries `nearest` picks from, first..end-1.
  int firstEntry = 0;
  int endEntry = 0;
};

// Every depth, in the order of the enumeration.
inline constexpr auto kTerminalDepths = std::to_array<TerminalDepthInfo>({
    {.colors = TerminalColors::TrueColor, .said = "24-bit colour"},
    {.colors = TerminalColors::Palette256,
     .said = "the 256-colour palette",
     .nearest = &Nearest256,
     .firstEntry = 16,
     .endEntry = 256},
    {.colors = TerminalColors::Palette16,
     .said = "sixteen colours",
     .nearest = &Nearest16,
     .standardCodes = true,
     .endEntry = 16},
    {.colors = TerminalColors::Palette8,
     .said = "the eight basic colours",
     .nearest = &Nearest8,
     .standardCodes = true,
     .endEntry = 8},
});
static_assert(kTerminalDepths.size() == static_cast<std::size_t>(TerminalColors::Count),
              "a row for every terminal depth");
static_assert(
    [] {
      for (std::size_t k = 0; k < kTerminalDepths.size(); ++k) {
        if (static_cast<std::size_t>(kTerminalDepths[k].colors) != k) return false;
      }
      return true;
    }(),
    "the rows of kTerminalDepths follow the order of the enum");

// Whether `colors` is one of the enumeration's values, not an integer cast to it.
constexpr bool IsTerminalColors(TerminalColors colors) {
  return static_cast<std::size_t>(colors) < kTerminalDepths.size();
}

// The row of `colors`; throws std::invalid_argument for a value that names no depth.
const TerminalDepthInfo& InfoOf(TerminalColors colors);

// The entry of the palette `colors` nearest `color`, or -1 for 24-bit colour, which takes the
// colour as it is.
int NearestEntry(TerminalColors colors, const Rgb& color);

// The same among the entries that read against `floor`'s page, so that a colour brought to a
// contrast keeps it in the palette; the nearest of all where no entry reads.
int NearestReadableEntry(TerminalColors colors, const Rgb& color, const ContrastFloor& floor);

}  // namespace tamrela
