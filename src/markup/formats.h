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

namespace tamrela {

enum class Format { Font, Html, BbCode, Ansi, MiniMessage, Legacy };

struct FormatInfo {
  Format format;
  std::string_view name;     // as the command line spells it
  std::string_view example;  // one red "Hi" in the format, for the help text
};

inline constexpr std::array<FormatInfo, 6> kFormats = {{
    {Format::Font, "font", "<font color=FF0000>Hi</font>"},
    {Format::Html, "html", "<span style=\"color:#FF0000\">Hi</span>"},
    {Format::BbCode, "bbcode", "[color=#FF0000]Hi[/color]"},
    {Format::Ansi, "ansi", "ESC[38;2;255;0;0mHi"},
    {Format::MiniMessage, "minimessage", "<#FF0000>Hi"},
    {Format::Legacy, "legacy", "&#FF0000Hi"},
}};

// Collects markup. Long pieces of the coloured text can be handed on with what is buffered
// before them instead of being copied, so that a long line's markup need not be held whole.
class MarkupBuffer {
 public:
  // Receives the buffered markup and the text piece that follows it, and takes care of both: it
  // may write them out and empty `buffered`, or keep them for later (holding on to `text` or
  // appending it to `buffered`). Later markup is appended to whatever `buffered` then holds.
  using Spill = void (*)(void* context, std::string& buffered, std::string_view text);

  MarkupBuffer() = default;
  // Text pieces of `threshold` bytes or more go to `spill`; so does every text piece once
  // `bufferLimit` bytes or more are buffered, however short it is, so that the spill can write
  // out markup made of many short pieces before it grows large.
  MarkupBuffer(Spill spill, void* context, std::size_t threshold,
               std::size_t bufferLimit = static_cast<std::size_t>(-1))
      : spill_(spill), context_(context), threshold_(threshold), bufferLimit_(bufferLimit) {}

  std::string& bytes() { return bytes_; }
  const std::string& bytes() const { return bytes_; }
  // Whether text of `size` bytes could be handed on rather than buffered.
  bool HandsOnText(std::size_t size) const { return spill_ != nullptr && size >= threshold_; }

  // Markup of the writer's own: always buffered.
  MarkupBuffer& operator+=(std::string_view piece) {
    bytes_.append(piece);
    return *this;
  }
  MarkupBuffer& operator+=(char c) {
    bytes_.push_back(c);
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
// escaped as {text} is. The separator goes between two runs, never after the last.
class RunTemplate {
 public:
  // Throws std::invalid_argument for an unknown placeholder or an unpaired brace.
  explicit RunTemplate(std::string_view pattern, TextEscape escape = TextEscape::None,
                       std::string separator = {});

  void Append(MarkupBuffer& out, const Rgb& color, std::string_view text) const;
  // Appends text of a run that has no colour.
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
  bool escapeText = false;  // font only: the text's &, < and > become entities
  bool writeSize = true;    // false leaves the font size out of every format
  std::optional<RunTemplate> runTemplate;
};

// Throws std::invalid_argument when the style cannot be written in the format: a BBCode face
// holding a square bracket would end its tag early.
void CheckFormatStyle(const OutputFormat& format, const FontStyle& style);

// Appends the runs in the format, wrapped in the parts of the style the format can show. Runs
// with empty text are left out; a run without a colour is written as its text alone. An empty
// face is left out of every format but the font format, whose element holds face="" as the
// window writes it; with no size either, the font format leaves its element out.
void AppendMarkup(MarkupBuffer& out, std::span<const ColoredRun> runs, const FontStyle& style,
                  const OutputFormat& format = {});

// The markup of the runs, by default as HTML font elements: each run as <font color=RRGGBB>,
// the whole wrapped in the style's size-and-face element, then <I> when italic, then <B> when
// bold.
std::string WriteMarkup(std::span<const ColoredRun> runs, const FontStyle& style,
                        const OutputFormat& format = {});

}  // namespace tamrela
