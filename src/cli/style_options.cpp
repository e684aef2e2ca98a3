#include "cli/style_options.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <cstdint>
#include <string_view>

#include "cli/message_text.h"
#include "cli/option_values.h"

namespace tamrela::cli {
namespace {

// A style part's default in the help: the window's in the font format, `other` in the rest.
std::string DefaultPerFormat(const std::string& window, const std::string& other) {
  if (window == other) return "(default " + window + ")";
  return "(default " + window + " in the font format, " + other + " in the others)";
}

std::string OnOff(bool on) {
  return on ? "on" : "off";
}

// --size N, or --size none to leave the size out of every format.
void AddSizeOption(CLI::App& app, StyleOptions& style, bool& writeSize) {
  const std::string sizes =
      std::to_string(kSmallestFontSize) + ".." + std::to_string(kLargestFontSize);
  app.add_option_function<std::string>(
         "--size",
         [&style, &writeSize, sizes](const std::string& value) {
           std::string lower = value;
           for (char& c : lower) {
             c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
           }
           writeSize = lower != "none";
           if (!writeSize) return;
           const std::optional<int> size = ReadDecimal<int>(value);
           if (!size) {
             throw CLI::ValidationError(
                 "--size", Quoted(value) + " is not a font size " + sizes + " or none");
           }
           style.size = *size;
         },
         "Font size " + sizes + ", or none to leave the size out of every format " +
             DefaultPerFormat(std::to_string(FontStyle{}.size), "none"))
      ->type_name("N|none");
}

// The style parts in the order the help lists their switches: the window's first, as its
// controls stand, then the lines.
constexpr StylePart kStyleOptionOrder[] = {StylePart::Italic, StylePart::Bold, StylePart::Underline,
                                           StylePart::Strikethrough};
static_assert(
    [] {
      std::array<int, kStylePartCount> seen{};
      for (const StylePart part : kStyleOptionOrder) ++seen[static_cast<std::size_t>(part)];
      for (const int times : seen) {
        if (times != 1) return false;
      }
      return std::size(kStyleOptionOrder) == kStylePartCount;
    }(),
    "a switch for every style part, once");

// A switch and its negation, as --bold and --no-bold, setting `into` only when given.
void AddSwitch(CLI::App& app, const std::string& names, std::optional<bool>& into,
               const std::string& help) {
  app.add_flag_function(
         names, [&into](std::int64_t value) { into = value > 0; }, help)
      ->check(SwitchValue());
}

// A part the window has no control for, as --underline, off by default in every format. A
// template has no place for a line through or under the text, so it refuses them; the option's
// check runs once every argument is read, wherever --template stands.
void AddLineSwitch(CLI::App& app, const std::string& name, std::optional<bool>& into,
                   const std::string& help) {
  app.add_flag_function(
         name + ",!--no-" + name.substr(2),
         [&app, &into, name](std::int64_t value) {
           into = value > 0;
           const CLI::Option* pattern = app.get_option_no_throw("--template");
           if (*into && pattern != nullptr && pattern->count() > 0) {
             throw CLI::ValidationError(
                 name, "a --template writes no style, so it has no " + name.substr(2));
           }
         },
         help + " (default off)")
      ->check(SwitchValue());
}

}  // namespace

void AddStyleOptions(CLI::App& app, StyleOptions& style, bool& writeSize) {
  const FontStyle window;
  AddSizeOption(app, style, writeSize);
  app.add_option("--face", style.face,
                 "Font face, or '' for none " + DefaultPerFormat(window.face, "none") +
                     "; the font format writes face=\"\" for none unless --size none")
      ->type_name("NAME");
  for (const StylePart part : kStyleOptionOrder) {
    const StylePartInfo& info = kStyleParts[static_cast<std::size_t>(part)];
    const std::string name = "--" + std::string(info.name);
    if (info.inWindow) {
      AddSwitch(app, name + ",!--no-" + std::string(info.name), style[part],
                std::string(info.caption) + " " +
                    DefaultPerFormat(OnOff(window.parts[part]), OnOff(false)));
    } else {
      AddLineSwitch(app, name, style[part], std::string(info.caption));
    }
  }
}

FontStyle StyleOf(const StyleOptions& given, bool windowStyle) {
  FontStyle style;
  if (!windowStyle) {
    style.face.clear();
    style.parts = {};
  }
  style.size = given.size.value_or(style.size);
  style.face = given.face.value_or(style.face);
  for (const StylePartInfo& info : kStyleParts) {
    style.parts.set(info.part, given[info.part].value_or(style.parts[info.part]));
  }
  return style;
}

}  // namespace tamrela::cli
