#pragma once

// Writers that turn coloured runs and a style into the markup of one dialect: HTML font
// elements, HTML with CSS, BBCode, terminal colour codes, MiniMessage, legacy colour codes, or a
// pattern of the user's own.

#include <array>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "markup/colored_runs.h"
#include "markup/font_style.h"
#include "markup/markup_buffer.h"
#include "markup/terminal_palette.h"

namespace tamrela {

enum class Format { Font, Html, BbCode, Ansi, MiniMessage, Legacy };

// How a format writes: its tags, how it writes a colour and a text, and whether it merges runs.
// Defined, one for each format, in formats.cpp.
struct Dialect;
extern const Dialect kFontDialect;
extern const Dialect kHtmlDialect;
extern const Dialect kBbCodeDialect;
extern const Dialect kAnsiDialect;
extern const Dialect kMiniMessageDialect;
extern const Dialect kLegacyDialect;

// Marks a text the window shows for Qt's translation tools, which read this header with the
// window's sources; it stands for the text itself.
#define TAMRELA_WINDOW_TEXT(context, text) text

struct FormatInfo {
  Format format;
  std::string_view name;     // as the command line spells it
  std::string_view example;  // one red "Hi" in the format, for the help text
  // The window's "Копировать как" entry ("&&" shows one ampersand); empty for font, which the
  // window's markup line shows already.
  std::string_view menuLabel;
  const Dialect* dialect;  // how its markup is written
};

// Every format, in the order of the enum, which is the order the help, the manual and the window's
// "Копировать как" menu list them. The help and the menu read this table; tests hold the manual,
// the bash completion and the English menu labels to it. A new format is an enum value, a row
// here and its dialect in formats.cpp.
inline constexpr auto kFormats = std::to_array<FormatInfo>({
    {.format = Format::Font,
     .name = "font",
     .example = "<font color=FF0000>Hi</font>",
     .menuLabel = {},
     .dialect = &kFontDialect},
    {.format = Format::Html,
     .name = "html",
     .example = "<span style=\"color:#FF0000\">Hi</span>",
     .menuLabel = TAMRELA_WINDOW_TEXT("CopyAsMenu", "HTML с CSS"),
     .dialect = &kHtmlDialect},
    {.format = Format::BbCode,
     .name = "bbcode",
     .example = "[color=#FF0000]Hi[/color]",
     .menuLabel = TAMRELA_WINDOW_TEXT("CopyAsMenu", "BBCode"),
     .dialect = &kBbCodeDialect},
    {.format = Format::Ansi,
     .name = "ansi",
     .example = "ESC[38;2;255;0;0mHi",
     .menuLabel = TAMRELA_WINDOW_TEXT("CopyAsMenu", "ANSI"),
     .dialect = &kAnsiDialect},
    {.format = Format::MiniMessage,
     .name = "minimessage",
     .example = "<#FF0000>Hi",
     .menuLabel = TAMRELA_WINDOW_TEXT("CopyAsMenu", "MiniMessage"),
     .dialect = &kMiniMessageDialect},
    {.format = Format::Legacy,
     .name = "legacy",
     .example = "&#FF0000Hi",
     .menuLabel = TAMRELA_WINDOW_TEXT("CopyAsMenu", "&&#RRGGBB"),
     .dialect = &kLegacyDialect},
});

// The row of `format`. Throws std::invalid_argument for a value that names no format.
constexpr const FormatInfo& InfoOf(Format format) {
  const auto row = static_cast<std::size_t>(format);
  if (row >= kFormats.size()) throw std::invalid_argument("unknown format");
  return kFormats[row];
}
static_assert(
    [] {
      for (std::size_t k = 0; k < kFormats.size(); ++k) {
        if (static_cast<std::size_t>(kFormats[k].format) != k) return false;
      }
      return true;
    }(),
    "the rows of kFormats follow the order of the enum");

// How a template writes the text it puts in place of {text}: as it is, or escaped for a JSON
// string or for HTML text and attribute values.
enum class TextEscape { None, Json, Html };

// What RunTemplate refuses, and in which of its texts: the pattern or the separator.
class InvalidTemplate : public std::invalid_argument {
 public:
  enum class Part { Pattern, Separator };
  InvalidTemplate(Part part, const std::string& message);
  Part part() const { return part_; }

 private:
  Part part_;
};

// A pattern written once per run: {hex} (RRGGBB), {r}, {g}, {b} (decimal) and {text} are
// replaced, {{ and }} stand for single braces. Every run goes through the pattern, so the markup
// is only instances of it joined by the separator: a run without a colour takes the colour of
// the run before it, or of the first coloured run when it comes first (black when no run has a
// colour). Neighbouring runs of one colour are written as one. The separator goes between two
// instances, never after the last.
class RunTemplate {
 public:
  // Throws InvalidTemplate for an unknown placeholder, an unpaired brace, or a pattern or
  // separator that is not UTF-8 or holds a control character other than tab.
  explicit RunTemplate(std::string_view pattern, TextEscape escape = TextEscape::None,
                       std::string separator = {});

  // The pattern in `color`, {text} standing for the text of all of `runs`.
  void Append(MarkupBuffer& out, const Rgb& color, std::span<const ColoredRun> runs) const;
  const std::string& separator() const { return separator_; }

 private:
  enum class Field { Literal, Hex, Red, Green, Blue, Text };
  struct Piece {
    Field field;
    std::string literal;
  };
  static std::pair<Field, std::size_t> Placeholder(std::string_view pattern);
  void AppendText(MarkupBuffer& out, std::string_view text) const;
  std::vector<Piece> pieces_;
  TextEscape escape_ = TextEscape::None;
  std::string separator_;
};

// How the markup is written: a dialect, or the user's pattern, which takes precedence.
struct OutputFormat {
  Format format = Format::Font;
  // Font: the text's &, < and > become entities. Html, ansi and minimessage always escape;
  // bbcode and legacy cannot (see markup_in_text.h).
  bool escapeText = false;
  bool writeSize = true;  // false leaves the font size out of every format
  // ansi only: 24-bit colours, or the nearest entries of a palette.
  TerminalColors terminalColors = TerminalColors::TrueColor;
  std::optional<RunTemplate> runTemplate;
};

// Throws std::invalid_argument when the style cannot be written in the format: a BBCode face
// holding a square bracket would end its tag early.
void CheckFormatStyle(const OutputFormat& format, const FontStyle& style);

// Appends the runs in the format, wrapped in the parts of the style the format can show. Runs
// with empty text are left out; a run without a colour is written as its text alone, but for a
// template, which gives it a colour (see RunTemplate). Every
// format but font writes neighbouring runs of one colour as one run; font keeps a tag per run.
// An empty face is left out of every format but the font format, whose element holds face=""
// as the window writes it; with no size either, the font format leaves its element out.
void AppendMarkup(MarkupBuffer& out, std::span<const ColoredRun> runs, const FontStyle& style,
                  const OutputFormat& format = {});

// The markup of the runs, by default as HTML font elements: each run as <font color=RRGGBB>,
// the whole wrapped in the style's size-and-face element, then <I> when italic, then <B> when
// bold.
std::string WriteMarkup(std::span<const ColoredRun> runs, const FontStyle& style,
                        const OutputFormat& format = {});

}  // namespace tamrela
