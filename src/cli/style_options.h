#pragma once

// The style options of tamrela-markup: size, face, italic, bold, underline and strikethrough. The
// font format keeps the window's style, so that its markup stays the window's; the other formats
// write only what is asked for.

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "markup/writing/font_style.h"

namespace CLI {
class App;
}

namespace tamrela::cli {

// The parts of the style the command line asks for. A part not given is the window's
// (FontStyle{}: size 4, "Times New Roman", bold, not italic) in the font format, and is left out
// of every other format.
struct StyleOptions {
  std::optional<int> size{};
  std::optional<std::string> face{};
  std::array<std::optional<bool>, kStylePartCount> parts{};  // by StylePart

  std::optional<bool>& operator[](StylePart part) { return parts[static_cast<std::size_t>(part)]; }
  const std::optional<bool>& operator[](StylePart part) const {
    return parts[static_cast<std::size_t>(part)];
  }
};

// Binds --size, --face and a switch and its negation for each style part (--italic/--no-italic,
// ...) to `style`; --size none sets `writeSize` to false. A --template, which writes no style,
// refuses the parts the window has no control for, --underline and --strikethrough.
void AddStyleOptions(CLI::App& app, StyleOptions& style, bool& writeSize);

// The style `given` asks for, its parts not given the window's when `windowStyle`, or else none:
// no face, no style part on (the size is then left out by the output format).
FontStyle StyleOf(const StyleOptions& given, bool windowStyle);

}  // namespace tamrela::cli
