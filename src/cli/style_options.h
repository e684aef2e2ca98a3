#pragma once

// The style options of tamrela-markup: size, face, italic, bold, underline and strikethrough. The
// font format keeps the window's style, so that its markup stays the window's; the other formats
// write only what is asked for.

#include <optional>
#include <string>

#include "markup/font_style.h"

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
  std::optional<bool> italic{};
  std::optional<bool> bold{};
  std::optional<bool> underline{};
  std::optional<bool> strikethrough{};
};

// Binds --size, --face, --italic/--no-italic, --bold/--no-bold, --underline/--no-underline and
// --strikethrough/--no-strikethrough to `style`; --size none sets `writeSize` to false. A
// --template, which writes no style, refuses --underline and --strikethrough.
void AddStyleOptions(CLI::App& app, StyleOptions& style, bool& writeSize);

// The style `given` asks for, its parts not given the window's when `windowStyle`, or else none:
// no face, neither bold nor italic (the size is then left out by the output format). Underline and
// strikethrough are off unless asked for, in every format.
FontStyle StyleOf(const StyleOptions& given, bool windowStyle);

}  // namespace tamrela::cli
