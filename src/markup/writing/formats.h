#pragma once

// Writers that turn coloured runs and a style into the markup of one dialect: HTML font
// elements, HTML with CSS, BBCode, terminal colour codes, MiniMessage, the game's colour codes and
// its JSON text components, or a pattern of the user's own.

#include <array>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "markup/color/terminal_palette.h"
#include "markup/colored_runs.h"
#include "markup/errors.h"
#include "markup/writing/font_style.h"
#include "markup/writing/markup_buffer.h"
#include "markup/writing/run_template.h"
#include "markup/writing/short_run_writer.h"
#include "markup/writing/unescapable_markup.h"

namespace tamrela {

enum class Format {
  Font,
  Html,
  BbCode,
  Ansi,
  MiniMessage,
  Legacy,
  AmpersandHex,
  SectionHex,
  TellrawJson,
  SectionCodes,
  Count  // the number of formats, which kFormats must match
};

// How a format writes: its tags, how it writes a colour and a text, and whether it merges runs
// (dialect.h). Defined, one for each format, in dialects.cpp.
struct Dialect;
extern const Dialect kFontDialect;
extern const Dialect kHtmlDialect;
extern const Dialect kBbCodeDialect;
extern const Dialect kAnsiDialect;
extern const Dialect kMiniMessageDialect;
extern const Dialect kLegacyDialect;
extern const Dialect kAmpersandHexDialect;
extern const Dialect kSectionHexDialect;
extern const Dialect kTellrawJsonDialect;
extern const Dialect kSectionCodeDialect;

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
  // Finds the text its readers would take as markup, for a format that has no escape of its own;
  // --escape refuses such text (markup_in_text.h). Null where the format escapes its text.
  MarkupFinder unescapableMarkup = nullptr;
  bool terminalColors = false;  // its colours may be a terminal palette's entries
  // What it writes when asked to escape, for a format that escapes only when asked, in the help.
  std::string_view escapeNote = {};
  // The window's own markup, whose style the window sets: the parts of a style not given are the
  // window's, and its size is written unless left out.
  bool window = false;
};

// Every format, in the order of the enum, which is the order the help, the manual and the window's
// "Копировать как" menu list them. The help and the menu read this table; tests hold the manual,
// the bash completion, the README and the English menu labels to it. A new format is an enum
// value, a row here and its dialect in dialects.cpp.
inline constexpr auto kFormats = std::to_array<FormatInfo>({
    {.format = Format::Font,
     .name = "font",
     .example = "<font color=FF0000>Hi</font>",
     .menuLabel = {},
     .dialect = &kFontDialect,
     .escapeNote = "writes &, < and > as &amp;, &lt; and &gt;",
     .window = true},
    {.format = Format::Html,
     .name = "html",
     .example = "<span style=\"color:#FF0000\">Hi</span>",
     .menuLabel = TAMRELA_WINDOW_TEXT("CopyAsMenu", "HTML с CSS"),
     .dialect = &kHtmlDialect},
    {.format = Format::BbCode,
     .name = "bbcode",
     .example = "[color=#FF0000]Hi[/color]",
     .menuLabel = TAMRELA_WINDOW_TEXT("CopyAsMenu", "BBCode"),
     .dialect = &kBbCodeDialect,
     .unescapableMarkup = FindBbCodeTag},
    {.format = Format::Ansi,
     .name = "ansi",
     .example = "ESC[38;2;255;0;0mHi",
     .menuLabel = TAMRELA_WINDOW_TEXT("CopyAsMenu", "ANSI"),
     .dialect = &kAnsiDialect,
     .terminalColors = true},
    {.format = Format::MiniMessage,
     .name = "minimessage",
     .example = "<#FF0000>Hi",
     .menuLabel = TAMRELA_WINDOW_TEXT("CopyAsMenu", "MiniMessage"),
     .dialect = &kMiniMessageDialect},
    {.format = Format::Legacy,
     .name = "legacy",
     .example = "&#FF0000Hi",
     .menuLabel = TAMRELA_WINDOW_TEXT("CopyAsMenu", "&&#RRGGBB"),
     .dialect = &kLegacyDialect,
     .unescapableMarkup = FindAmpersandCode},
    {.format = Format::AmpersandHex,
     .name = "ampersand-hex",
     .example = "&x&F&F&0&0&0&0Hi",
     .menuLabel = TAMRELA_WINDOW_TEXT("CopyAsMenu", "&&x&&R&&R&&G&&G&&B&&B"),
     .dialect = &kAmpersandHexDialect,
     .unescapableMarkup = FindAmpersandCode},
    {.format = Format::SectionHex,
     .name = "section-hex",
     .example = "§x§F§F§0§0§0§0Hi",
     .menuLabel = TAMRELA_WINDOW_TEXT("CopyAsMenu", "§x§R§R§G§G§B§B"),
     .dialect = &kSectionHexDialect,
     .unescapableMarkup = FindSectionCode},
    {.format = Format::TellrawJson,
     .name = "tellraw-json",
     .example = "[{\"color\":\"#FF0000\",\"text\":\"Hi\"}]",
     .menuLabel = TAMRELA_WINDOW_TEXT("CopyAsMenu", "JSON для /tellraw"),
     .dialect = &kTellrawJsonDialect},
    {.format = Format::SectionCodes,
     .name = "section-16",
     .example = "\u00A7cHi",
     .menuLabel = TAMRELA_WINDOW_TEXT("CopyAsMenu", "§c (16 цветов игры)"),
     .dialect = &kSectionCodeDialect,
     .unescapableMarkup = FindSectionCode},
});

static_assert(kFormats.size() == static_cast<std::size_t>(Format::Count), "a row for every format");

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

// How the markup is written: a dialect, or the user's pattern, which takes precedence.
struct OutputFormat {
  Format format = Format::Font;
  // Keep the text from acting as markup: font writes its &, < and > as entities, the formats
  // whose text is always escaped ignore it, those that cannot escape (a finder in their row, see
  // markup_in_text.h) refuse a text holding their markup. A template takes none.
  bool escapeText = false;
  bool writeSize = true;  // false leaves the font size out of every format
  // The formats with terminal colours only: 24-bit colours, or the nearest entries of a palette;
  // none as 24-bit colour.
  std::optional<TerminalColors> terminalColors;
  std::optional<RunTemplate> runTemplate;
};

// Throws InvalidOutput when the format cannot be written as asked, in this order: a format that
// is none of the enumeration's (OutputSetting::Format), escaping asked of a template (Escape),
// terminal colours asked of a template or of a format without them (Colors), a face holding a
// character the format's dialect forbids, as a square bracket would end a BBCode tag early
// (Face). Every MarkupWriter checks its format so.
void CheckOutputFormat(const OutputFormat& format, const FontStyle& style);

// How a format keeps its text from acting as markup: only when asked to (font), always (its
// text writer escapes whatever it is given), or never, as it has no escape; asked to, such a
// format refuses a text holding its markup.
enum class TextEscaping { OnRequest, Always, Never };
TextEscaping EscapingOf(Format format);

// "ansi": the formats whose colours may be a terminal palette's, as "a or b".
std::string TerminalFormatNames();

// Appends the runs in the format, wrapped in the parts of the style the format can show. Runs
// with empty text are left out; a run without a colour is written as its text alone, but for a
// template, which gives it a colour (see RunTemplate). Throws InvalidOutput for a format
// CheckOutputFormat refuses, and UnescapableText for runs holding markup that a format asked to
// escape cannot escape. Every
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

// Writes one markup after another in one format and style, each as AppendMarkup writes it, laying
// out once what they all share: the opening and closing parts and the tags around a short run. A
// line after line of markup costs its runs alone. The style and the format must outlive it.
class MarkupWriter {
 public:
  MarkupWriter(const FontStyle& style, const OutputFormat& format);
  MarkupWriter(const MarkupWriter&) = delete;
  MarkupWriter& operator=(const MarkupWriter&) = delete;

  void Append(MarkupBuffer& out, std::span<const ColoredRun> runs);

 private:
  void AppendRuns(MarkupBuffer& out, std::span<const ColoredRun> runs);

  const FontStyle& style_;
  const OutputFormat& format_;
  const Dialect& dialect_;
  TextWriter text_;
  MarkupFinder refuseMarkup_;  // the format's finder when asked to escape a format without one
  PaletteEntries palette_;
  std::string opening_;  // the begin, the style's tags and the size-and-face part
  std::string closing_;  // their closing parts in reverse, and the end
  ShortRunWriter shortRuns_;
};

}  // namespace tamrela
