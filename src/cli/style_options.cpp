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

// A switch and its negation, as --bold and --no-bold, setting `into` only when given.
void AddSwitch(CLI::App& app, const std::string& names, std::optional<bool>& into,
               const std::string& help) {
  app.add_flag_function(
         names, [&into](std::int64_t value) { into = value > 0; }, help)
      ->check(SwitchValue());
}

// --underline or --strikethrough, off by default in every format, as the window has neither. A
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
  AddSwitch(app, "--italic,!--no-italic", style.italic,
            "Italic " + DefaultPerFormat(OnOff(window.italic), OnOff(false)));
  AddSwitch(app, "--bold,!--no-bold", style.bold,
            "Bold " + DefaultPerFormat(OnOff(window.bold), OnOff(false)));
  AddLineSwitch(app, "--underline", style.underline, "Underline");
  AddLineSwitch(app, "--strikethrough", style.strikethrough, "Strikethrough");
}

FontStyle StyleOf(const StyleOptions& given, bool windowStyle) {
  FontStyle style;
  if (!windowStyle) {
    style.face.clear();
    style.italic = false;
    style.bold = false;
  }
  style.size = given.size.value_or(style.size);
  style.face = given.face.value_or(style.face);
  style.italic = given.italic.value_or(style.italic);
  style.bold = given.bold.value_or(style.bold);
  style.underline = given.underline.value_or(false);
  style.strikethrough = given.strikethrough.value_or(false);
  return style;
}

}  // namespace tamrela::cli
