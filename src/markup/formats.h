#pragma once

// Writers that turn coloured runs and a style into the markup of one dialect: HTML font
// elements, HTML with CSS, BBCode, terminal colour codes, MiniMessage, legacy colour codes, or a
// pattern of the user's own.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "markup/colored_runs.h"
#include "markup/font_style.h"
#include "markup/terminal_palette.h"

namespace tamrela {

enum class Format { Font, Html, BbCode, Ansi, MiniMessage, Legacy };

struct FormatInfo {
  Format format;
  std::string_view name;     // as the command line spells it
  std::string_view example;  // one red "Hi" in the format, for the help text
};

// Every format, in the order the help, the manual and the window's "Копировать как" menu list
// them (tests hold the manual and the menu to this table). A new format is a row here and its
// writer in formats.cpp.
inline constexpr auto kFormats = std::to_array<FormatInfo>({
    {.format = Format::Font, .name = "font", .example = "<font color=FF0000>Hi</font>"},
    {.format = Format::Html, .name = "html", .example = "<span style=\"color:#FF0000\">Hi</span>"},
    {.format = Format::BbCode, .name = "bbcode", .example = "[color=#FF0000]Hi[/color]"},
    {.format = Format::Ansi, .name = "ansi", .example = "ESC[38;2;255;0;0mHi"},
    {.format = Format::MiniMessage, .name = "minimessage", .example = "<#FF0000>Hi"},
    {.format = Format::Legacy, .name = "legacy", .example = "&#FF0000Hi"},
});

// Collects markup. Long pieces of the coloured text can be handed on with what is buffered
// before them instead of being copied, so that a long line's markup need not be held whole.
class MarkupBuffer {
 public:
  // Receives the buffered markup and the text piece that follows it, and takes care of both: it
  // may write them out and empty `buffered`, or keep them for later (holding on to `text` or
  // appending it to `buffered`). Later markup is appended to whatever `buffered` then holds.
  using Spill = void (*)(void* context, std::string& buffered, std::string_view text);

  MarkupBuffer() = default;
  // Text pieces of `threshold` bytes or more go to `spill`; so does every piece, the writer's
  // own markup too (with an empty text), once `bufferLimit` bytes or more are buffered, so that
  // the spill can write out markup made of many short pieces before it grows large.
  MarkupBuffer(Spill spill, void* context, std::size_t threshold,
               std::size_t bufferLimit = static_cast<std::size_t>(-1))
      : spill_(spill), context_(context), threshold_(threshold), bufferLimit_(bufferLimit) {}
  // Counts the markup instead of keeping it: `bytes()` holds at most `bufferLimit` bytes at a
  // time, the rest is counted and dropped.
  static MarkupBuffer Counting(std::size_t& count, std::size_t bufferLimit = 4096) {
    return MarkupBuffer(CountAndDrop, &count, 0, bufferLimit);
  }

  std::string& bytes() { return bytes_; }
  const std::string& bytes() const { return bytes_; }
  // Whether text of `size` bytes could be handed on rather than buffered.
  bool HandsOnText(std::size_t size) const { return spill_ != nullptr && size >= threshold_; }

  // Markup of the writer's own: always buffered.
  MarkupBuffer& operator+=(std::string_view piece) {
    bytes_.append(piece);
    if (bytes_.size() >= bufferLimit_) spill_(context_, bytes_, {});
    return *this;
  }
  MarkupBuffer& operator+=(char c) {
    bytes_.push_back(c);
    if (bytes_.size() >= bufferLimit_) spill_(context_, bytes_, {});
    return *this;
  }
  // A piece of the coloured text, as it is.
  void AppendText(std::string_view text) {
    if (spill_ != nullptr && (text.size() >= threshold_ || bytes_.size() >= bufferLimit_)) {
      spill_(context_, bytes_, text);
    } else {
      bytes_.append(text);
    }
  }

 private:
  static void CountAndDrop(void* count, std::string& buffered, std::string_view text) {
    *static_cast<std::size_t*>(count) += buffered.size() + text.size();
    buffered.clear();
  }

  std::string bytes_;
  Spill spill_ = nullptr;
  void* context_ = nullptr;
  std::size_t threshold_ = 0;
  std::size_t bufferLimit_ = static_cast<std::size_t>(-1);
};

// How a template writes the text it puts in place of {text}: as it is, or escaped for a JSON
// string or for HTML text and attribute values.
enum class TextEscape { None, Json, Html };

// A pattern written once per coloured run: {hex} (RRGGBB), {r}, {g}, {b} (decimal) and {text}
// are replaced, {{ and }} stand for single braces. Bare runs are written as their text alone,
// escaped as {text} is. Neighbouring runs of one colour are written as one. The separator goes
// between two runs as written, never after the last.
class RunTemplate {
 public:
  // Throws std::invalid_argument for an unknown placeholder, an unpaired brace, bytes that are
  // not UTF-8, or a control character other than tab.
  explicit RunTemplate(std::string_view pattern, TextEscape escape = TextEscape::None,
                       std::string separator = {});

  // The pattern in `color`, {text} standing for the text of all of `runs`.
  void Append(MarkupBuffer& out, const Rgb& color, std::span<const ColoredRun> runs) const;
  // Appends text of runs that have no colour.
  void AppendBare(MarkupBuffer& out, std::string_view text) const;
  const std::string& separator() const { return separator_; }

 private:
  enum class Field { Literal, Hex, Red, Green, Blue, Text };
  struct Piece {
    Field field;
    std::string literal;
  };
  static std::pair<Field, std::size_t> Placeholder(std::string_view pattern);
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
// with empty text are left out; a run without a colour is written as its text alone. Every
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
