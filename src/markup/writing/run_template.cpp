#include "markup/writing/run_template.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "markup/text/utf8.h"
#include "markup/writing/color_digits.h"
#include "markup/writing/run_merging.h"
#include "markup/writing/text_escapers.h"

namespace tamrela {
namespace {

// The colour a template writes the first run in: the first coloured run's, or black in a text
// with no coloured run at all (spaces alone in the spectrum mode), which shows nothing anyway.
Rgb FirstTemplateColor(std::span<const ColoredRun> runs) {
  const auto colored = std::ranges::find_if(
      runs, [](const ColoredRun& run) { return run.color && !run.text.empty(); });
  return colored == runs.end() ? Rgb{} : *colored->color;
}

// A pattern and its separator are written into every line's markup: each must be UTF-8, and no
// control but tab may act on what shows the markup. `part` names the text in the messages.
void CheckTemplateText(std::string_view text, InvalidTemplate::Part part) {
  const std::string name = part == InvalidTemplate::Part::Pattern ? "template" : "separator";
  ForEachCodePoint(text, [&](std::int32_t c, std::string_view bytes) {
    const auto start = std::to_string(bytes.data() - text.data());
    if (c < 0) throw InvalidTemplate(part, name + " is not valid UTF-8 at byte offset " + start);
    if ((c < 0x20 && c != '\t') || (c >= 0x7F && c < 0xA0)) {
      throw InvalidTemplate(part, name + " holds a control character at byte offset " + start +
                                      "; only tab may stand in it");
    }
  });
}

}  // namespace

// Every run through the pattern, so that the markup is only instances of it between separators,
// as data that is read back needs. A run without a colour (a space of the spectrum mode) takes
// the colour of the run before it and so joins that run's instance: the space stays with the
// word it follows. Runs before the first coloured one take its colour and join it.
void AppendTemplated(MarkupBuffer& out, std::span<const ColoredRun> runs,
                     const RunTemplate& pattern) {
  Rgb color = FirstTemplateColor(runs);
  bool first = true;
  for (std::size_t k = 0; k < runs.size();) {
    if (runs[k].text.empty()) {
      ++k;
      continue;
    }
    color = runs[k].color.value_or(color);
    const std::size_t end =
        SameColorEnd(runs, k, [&](const std::optional<Rgb>& next, const std::optional<Rgb>&) {
          return next.value_or(color) == color;
        });
    if (!first) out += pattern.separator();
    first = false;
    pattern.Append(out, color, runs.subspan(k, end - k));
    k = end;
  }
}

InvalidTemplate::InvalidTemplate(Part part, const std::string& message)
    : std::invalid_argument(message), part_(part) {}

// The placeholder at the start of `pattern`, which starts with '{', and its length in the pattern.
std::pair<RunTemplate::Field, std::size_t> RunTemplate::Placeholder(std::string_view pattern) {
  static constexpr std::array<std::pair<std::string_view, Field>, 5> kFields = {{
      {"{hex}", Field::Hex},
      {"{r}", Field::Red},
      {"{g}", Field::Green},
      {"{b}", Field::Blue},
      {"{text}", Field::Text},
  }};
  for (const auto& [name, field] : kFields) {
    if (pattern.starts_with(name)) return {field, name.size()};
  }
  const std::size_t close = pattern.find('}');
  if (close == std::string_view::npos) {
    throw InvalidTemplate(InvalidTemplate::Part::Pattern, "template has a '{' with no '}'");
  }
  throw InvalidTemplate(InvalidTemplate::Part::Pattern,
                        "template has an unknown placeholder '" +
                            std::string(pattern.substr(0, close + 1)) +
                            "'; it knows {hex}, {r}, {g}, {b} and {text}");
}

RunTemplate::RunTemplate(std::string_view pattern, TextEscape escape, std::string separator)
    : escape_(escape), separator_(std::move(separator)) {
  CheckTemplateText(pattern, InvalidTemplate::Part::Pattern);
  CheckTemplateText(separator_, InvalidTemplate::Part::Separator);
  std::string literal;
  const auto flush = [&] {
    if (!literal.empty()) pieces_.push_back({Field::Literal, std::move(literal)});
    literal.clear();
  };
  while (!pattern.empty()) {
    if (pattern.starts_with("{{") || pattern.starts_with("}}")) {
      literal += pattern.front();
      pattern.remove_prefix(2);
    } else if (pattern.front() == '}') {
      throw InvalidTemplate(InvalidTemplate::Part::Pattern, "template has a '}' with no '{'");
    } else if (pattern.front() != '{') {
      literal += pattern.front();
      pattern.remove_prefix(1);
    } else {
      const auto [field, length] = Placeholder(pattern);
      flush();
      pieces_.push_back({field, {}});
      pattern.remove_prefix(length);
    }
  }
  flush();
}

void RunTemplate::Append(MarkupBuffer& out, const Rgb& color,
                         std::span<const ColoredRun> runs) const {
  for (const Piece& piece : pieces_) {
    switch (piece.field) {
      case Field::Literal:
        out += piece.literal;
        break;
      case Field::Hex:
        AppendHex(out, color);
        break;
      case Field::Red:
        AppendDecimal(out, color.red);
        break;
      case Field::Green:
        AppendDecimal(out, color.green);
        break;
      case Field::Blue:
        AppendDecimal(out, color.blue);
        break;
      case Field::Text:
        for (const ColoredRun& run : runs) AppendText(out, run.text);
        break;
    }
  }
}

// Appends `text` as {text} stands for it, escaped as the template says.
void RunTemplate::AppendText(MarkupBuffer& out, std::string_view text) const {
  switch (escape_) {
    case TextEscape::None:
      return out.AppendText(text);
    case TextEscape::Json:
      return AppendJsonText(out, text);
    case TextEscape::Html:
      return AppendHtmlAttributeText(out, text);
  }
}

}  // namespace tamrela
