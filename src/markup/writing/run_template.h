#pragma once

// A pattern of the user's own, written once per run instead of a format's dialect.

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "markup/colored_runs.h"
#include "markup/writing/markup_buffer.h"

namespace tamrela {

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

// Appends every run through `pattern`, joined by its separator (see RunTemplate).
void AppendTemplated(MarkupBuffer& out, std::span<const ColoredRun> runs,
                     const RunTemplate& pattern);

}  // namespace tamrela
