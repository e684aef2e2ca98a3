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
  MiniMessageGradient,
  Legacy,
  AmpersandHex,
  SectionHex,
  TellrawJson,
  SectionCodes,
  Unity,
  Pango,
  Irc,
  Latex,
  Terraria,
  Tmux,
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
extern const Dialect kMiniMessageGradientDialect;
extern const Dialect kLegacyDialect;
extern const Dialect kAmpersandHexDialect;
extern const Dialect kSectionHexDialect;
extern const Dialect kTellrawJsonDialect;
extern const Dialect kSectionCodeDialect;
extern const Dialect kAmpersandCodeDialect;
extern const Dialect kUnityDialect;
extern const Dialect kPangoDialect;
extern const Dialect kIrcDialect;
extern const Dialect kLatexDialect;
extern const Dialect kTerrariaDialect;
extern const Dialect kTmuxDialect;

// How a format is read back: the text, and each stretch's colour and style (reading/).
struct MarkupRead;
using MarkupReader = void (*)(std::string_view markup, MarkupRead& read);
void ReadFontMarkup(std::string_view markup, MarkupRead& read);
void ReadHtmlMarkup(std::string_view markup, MarkupRead& read);
void ReadBbCode(std::string_view markup, MarkupRead& read);
void ReadAnsi(std::string_view markup, MarkupRead& read);
void ReadMiniMessage(std::string_view markup, MarkupRead& read);
void ReadAmpersandCodes(std::string_view markup, MarkupRead& read);
void ReadSectionCodes(std::string_view markup, MarkupRead& read);
void ReadTellrawJson(std::string_view markup, MarkupRead& read);
void ReadUnityRichText(std::string_view markup, MarkupRead& read);
void ReadIrcCodes(std::string_view markup, MarkupRead& read);
void ReadLatex(std::string_view markup, MarkupRead& read);
void ReadTerrariaTags(std::string_view markup, MarkupRead& read);
void ReadTmuxStyles(std::string_view markup, MarkupRead& read);

// A row's reader. It has no default, so that a row without one fails to build.
struct FormatReader {
  constexpr FormatReader(MarkupReader reader) : read(reader) {}  // NOLINT: a row names its reader
  MarkupReader read;
};

// Marks a text the window shows for Qt's translation tools, which read this header with the
// window's sources; it stands for the text itself.
#define TAMRELA_WINDOW_TEXT(context, text) text

struct FormatInfo {
  Format format;
  std::string_view name;  // as the command line spells it
  // One red "Hi" in the format, for the help text; red to blue for a format of gradients.
  std::string_view example;
  // The window's "Копировать как" entry ("&&" shows one ampersand); empty for font, which the
  // window's markup line shows already.
  std::string_view menuLabel;
  const Dialect* dialect;  // how its markup is written
  FormatReader reader;     // how its markup, and what people write in it, is read back
  // Finds the text its readers would take as markup, for a format that has no escape of its own;
  // --escape refuses such text (markup_in_text.h). Null where the format escapes its text.
  MarkupFinder unescapableMarkup = nullptr;
  bool terminalColors = false;  // its colours may be a terminal palette's entries, at any depth
  // How it writes the game's sixteen colours when asked for sixteen (--colors 16), for the
  // formats of the game's codes; null where it takes no sixteen colours of the game's. Where this
  // is its own dialect, the sixteen are all it writes, and it takes no 24-bit colour.
  const Dialect* sixteenColors = nullptr;
  // What it writes when asked to escape, for a format that escapes only when asked, in the help.
  std::string_view escapeNote = {};
  // The window's own markup, whose style the window sets: the parts of a style not given are the
  // window's, and its size is written unless left out.
  bool window = false;
  // Its colours do not come back exactly as asked: within one step per channel (a tag that
  // spreads colours over its text), or as the nearest of a palette of its own (the game's
  // sixteen, IRC's ninety-nine). Its readers give the colours it shows.
  bool colorsWithinAStep = false;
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
     .reader = &ReadFontMarkup,
     .escapeNote = "writes &, < and > as &amp;, &lt; and &gt;",
     .window = true},
    {.format = Format::Html,
     .name = "html",
     .example = "<span style=\"color:#FF0000\">Hi</span>",
     .menuLabel = TAMRELA_WINDOW_TEXT("CopyAsMenu", "HTML с CSS"),
     .dialect = &kHtmlDialect,
     .reader = &ReadHtmlMarkup},
    {.format = Format::BbCode,
     .name = "bbcode",
     .example = "[color=#FF0000]Hi[/color]",
     .menuLabel = TAMRELA_WINDOW_TEXT("CopyAsMenu", "BBCode"),
     .dialect = &kBbCodeDialect,
     .reader = &ReadBbCode,
     .unescapableMarkup = FindBbCodeTag},
    {.format = Format::Ansi,
     .name = "ansi",
     .example = "ESC[38;2;255;0;0mHiESC[0m",
     .menuLabel = TAMRELA_WINDOW_TEXT("CopyAsMenu", "ANSI"),
     .dialect = &kAnsiDialect,
     .reader = &ReadAnsi,
     .terminalColors = true},
    {.format = Format::MiniMessage,
     .name = "minimessage",
     .example = "<#FF0000>Hi<reset>",
     .menuLabel = TAMRELA_WINDOW_TEXT("CopyAsMenu", "MiniMessage"),
     .dialect = &kMiniMessageDialect,
     .reader = &ReadMiniMessage},
    {.format = Format::MiniMessageGradient,
     .name = "minimessage-gradient",
     .example = "<gradient:#FF0000:#0000FF>Hi<reset>",
     .menuLabel = TAMRELA_WINDOW_TEXT("CopyAsMenu", "MiniMessage с <gradient>"),
     .dialect = &kMiniMessageGradientDialect,
     .reader = &ReadMiniMessage,
     .colorsWithinAStep = true},
    {.format = Format::Legacy,
     .name = "legacy",
     .example = "&#FF0000Hi&r",
     .menuLabel = TAMRELA_WINDOW_TEXT("CopyAsMenu", "&&#RRGGBB"),
     .dialect = &kLegacyDialect,
     .reader = &ReadAmpersandCodes,
     .unescapableMarkup = FindAmpersandCode,
     .sixteenColors = &kAmpersandCodeDialect},
    {.format = Format::AmpersandHex,
     .name = "ampersand-hex",
     .example = "&x&F&F&0&0&0&0Hi&r",
     .menuLabel = TAMRELA_WINDOW_TEXT("CopyAsMenu", "&&x&&R&&R&&G&&G&&B&&B"),
     .dialect = &kAmpersandHexDialect,
     .reader = &ReadAmpersandCodes,
     .unescapableMarkup = FindAmpersandCode,
     .sixteenColors = &kAmpersandCodeDialect},
    {.format = Format::SectionHex,
     .name = "section-hex",
     .example = "§x§F§F§0§0§0§0Hi§r",
     .menuLabel = TAMRELA_WINDOW_TEXT("CopyAsMenu", "§x§R§R§G§G§B§B"),
     .dialect = &kSectionHexDialect,
     .reader = &ReadSectionCodes,
     .unescapableMarkup = FindSectionCode,
     .sixteenColors = &kSectionCodeDialect,
     .colorsWithinAStep = true},
    {.format = Format::TellrawJson,
     .name = "tellraw-json",
     .example = "[{\"color\":\"#FF0000\",\"text\":\"Hi\"}]",
     .menuLabel = TAMRELA_WINDOW_TEXT("CopyAsMenu", "JSON для /tellraw"),
     .dialect = &kTellrawJsonDialect,
     .reader = &ReadTellrawJson},
    {.format = Format::SectionCodes,
     .name = "section-16",
     .example = "\u00A7cHi\u00A7r",
     .menuLabel = TAMRELA_WINDOW_TEXT("CopyAsMenu", "§c (16 цветов игры)"),
     .dialect = &kSectionCodeDialect,
     .reader = &ReadSectionCodes,
     .unescapableMarkup = FindSectionCode,
     .sixteenColors = &kSectionCodeDialect,
     .colorsWithinAStep = true},
    {.format = Format::Unity,
     .name = "unity",
     .example = "<color=#FF0000>Hi</color>",
     .menuLabel = TAMRELA_WINDOW_TEXT("CopyAsMenu", "Unity / TextMeshPro"),
     .dialect = &kUnityDialect,
     .reader = &ReadUnityRichText,
     .escapeNote = "writes < as <noparse><</noparse>, which TextMeshPro reads"},
    {.format = Format::Pango,
     .name = "pango",
     .example = "<span foreground=\"#FF0000\">Hi</span>",
     .menuLabel = TAMRELA_WINDOW_TEXT("CopyAsMenu", "Pango"),
     .dialect = &kPangoDialect,
     .reader = &ReadHtmlMarkup},
    {.format = Format::Irc,
     .name = "irc",
     .example = "^C04Hi^O",
     .menuLabel = TAMRELA_WINDOW_TEXT("CopyAsMenu", "IRC (99 цветов mIRC)"),
     .dialect = &kIrcDialect,
     .reader = &ReadIrcCodes,
     .colorsWithinAStep = true},
    {.format = Format::Latex,
     .name = "latex",
     .example = "\\textcolor[HTML]{FF0000}{Hi}",
     .menuLabel = TAMRELA_WINDOW_TEXT("CopyAsMenu", "LaTeX (xcolor)"),
     .dialect = &kLatexDialect,
     .reader = &ReadLatex},
    {.format = Format::Terraria,
     .name = "terraria",
     .example = "[c/FF0000:Hi]",
     .menuLabel = TAMRELA_WINDOW_TEXT("CopyAsMenu", "Terraria [c/RRGGBB:]"),
     .dialect = &kTerrariaDialect,
     .reader = &ReadTerrariaTags},
    {.format = Format::Tmux,
     .name = "tmux",
     .example = "#[fg=#ff0000]Hi#[default]",
     .menuLabel = TAMRELA_WINDOW_TEXT("CopyAsMenu", "tmux (строка состояния)"),
     .dialect = &kTmuxDialect,
     .reader = &ReadTmuxStyles},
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

// Whether the format may be asked for `colors` (OutputFormat::terminalColors): a terminal format
// at every depth; a format with the game's sixteen colours for them, and for 24-bit colour, its
// own writing, unless the sixteen are all it writes.
constexpr bool TakesColors(const FormatInfo& info, TerminalColors colors) {
  if (info.terminalColors) return true;
  if (info.sixteenColors == nullptr) return false;
  if (colors == TerminalColors::Palette16) return true;
  return colors == TerminalColors::TrueColor && info.sixteenColors != info.dialect;
}
static_assert(
    [] {
      for (const FormatInfo& info : kFormats) {
        if (info.terminalColors && info.sixteenColors != nullptr) return false;
      }
      return true;
    }(),
    "a format's sixteen colours are a terminal's or the game's, not both");

// How the markup is written: a dialect, or the user's pattern, which takes precedence.
struct OutputFormat {
  Format format = Format::Font;
  // Keep the text from acting as markup: font writes its &, < and > as entities, the formats
  // whose text is always escaped ignore it, those that cannot escape (a finder in their row, see
  // markup_in_text.h) refuse a text holding their markup. A template takes none.
  bool escapeText = false;
  bool writeSize = true;  // false leaves the font size out of every format
  // The colours the format may use, where it takes a choice (TakesColors): for the terminal
  // formats 24-bit colours or the nearest entries of a palette, for the game's code formats their
  // hex codes or the nearest of the game's sixteen; none as 24-bit colour.
  std::optional<TerminalColors> terminalColors;
  // The page the markup is shown on and the contrast its colours keep there: a palette's entry
  // is the nearest among those that read on it. The colours themselves are brought to it before
  // (CheckedSettings::FinishedColor).
  std::optional<ContrastFloor> contrast;
  std::optional<RunTemplate> runTemplate;
};

// Throws InvalidOutput when the format cannot be written as asked, in this order: a format that
// is none of the enumeration's (OutputSetting::Format), escaping asked of a template (Escape),
// colours asked of a template or of a format that does not take them (Colors), a face holding a
// character the format's dialect forbids, as a square bracket would end a BBCode tag early
// (Face). Every MarkupWriter checks its format so.
void CheckOutputFormat(const OutputFormat& format, const FontStyle& style);

// How a format keeps its text from acting as markup: only when asked to (font), always (its
// text writer escapes whatever it is given), or never, as it has no escape; asked to, such a
// format refuses a text holding its markup.
enum class TextEscaping { OnRequest, Always, Never };
TextEscaping EscapingOf(Format format);

// Whether the format has tags for the style part; one without them writes the text without it.
bool ShowsStylePart(Format format, StylePart part);

// Whether the format's tags reach over several runs, so that a line's markup is written from its
// runs all at once, never a stretch of the line at a time.
bool WritesWholeLine(Format format);

// "ansi": the formats whose colours may be a terminal palette's, as "a or b".
std::string TerminalFormatNames();

// The formats that take `colors` (TakesColors), as "a, b and c".
std::string FormatNamesTaking(TerminalColors colors);

// The dialect the format is written in: the row's own, or its sixteen colours' when asked for
// sixteen. The format must be one of the enumeration's.
const Dialect& DialectOf(const OutputFormat& format);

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
  // Whether a coloured run was written.
  bool AppendRuns(MarkupBuffer& out, std::span<const ColoredRun> runs);
  void AppendClosure(MarkupBuffer& out, bool colored);

  const FontStyle& style_;
  const OutputFormat& format_;
  const Dialect& dialect_;
  TextWriter text_;
  MarkupFinder refuseMarkup_;  // the format's finder when asked to escape a format without one
  PaletteEntries palette_;
  std::string opening_;  // the begin, the style's tags and the size-and-face part
  std::string closing_;  // their closing parts in reverse, and the end
  // Where the dialect resets: what closes the style when no colour is open, the shorter of the
  // style's closing tags and the reset; empty where no style is open.
  std::string styleClosing_;
  bool styleHeld_ = false;  // the style is an element of its own, before the runs
  ShortRunWriter shortRuns_;
};

}  // namespace tamrela
