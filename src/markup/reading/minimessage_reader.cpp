// MiniMessage: colour tags (<#RRGGBB>, the sixteen names, <color:...>), <gradient:...> by
// MiniMessage's own rule, the style tags, closing tags and <reset>. Colour tags nest: a closing
// tag gives back the colour before it. An unknown tag, or one that closes nothing, stays text.

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "markup/color/minimessage_gradient.h"
#include "markup/reading/game_colors.h"
#include "markup/reading/markup_readers.h"
#include "markup/reading/read_builder.h"
#include "markup/text/utf8.h"

namespace tamrela {
namespace {

struct Gradient {
  std::vector<Rgb> colors;
  double phase = 0;
  std::size_t textBegin = 0;  // where its text starts in the read text
};

// An open colour tag: a colour, or a gradient (an index into the gradients), and the colour and
// mark before it.
struct OpenColor {
  int gradient = -1;
  std::optional<Rgb> beforeColor;
  int beforeMark = -1;
};

struct MiniMessageState {
  std::vector<OpenColor> open;
  std::vector<Gradient> gradients;
  OpenStyleTags parts;
  std::string name;
  std::string argument;
};

// Colours the runs that gradient `g` marked, code point by code point, now that its text is
// known whole.
void FinishGradient(ReadBuilder& read, MiniMessageState& state, int g) {
  const Gradient& gradient = state.gradients[static_cast<std::size_t>(g)];
  MarkupRead& out = read.read();
  std::vector<int>& marks = read.marks();
  const std::string_view text(out.text);
  // Code points are counted run by run: bytes that are not UTF-8 on either side of a tag are not
  // one code point, though they meet in the text.
  const auto count = [text](const ReadRun& run) {
    std::size_t n = 0;
    ForEachCodePoint(text.substr(run.begin, run.end - run.begin),
                     [&n](std::int32_t, std::string_view) { ++n; });
    return n;
  };
  std::size_t n = 0;
  for (const ReadRun& run : out.runs) {
    if (run.begin >= gradient.textBegin) n += count(run);
  }
  std::vector<ReadRun> runs;
  std::vector<int> runMarks;
  std::size_t i = 0;
  for (std::size_t r = 0; r < out.runs.size(); ++r) {
    const ReadRun run = out.runs[r];
    if (run.begin < gradient.textBegin || marks[r] != g) {
      if (run.begin >= gradient.textBegin) i += count(run);
      runs.push_back(run);
      runMarks.push_back(marks[r]);
      continue;
    }
    const std::string_view piece = text.substr(run.begin, run.end - run.begin);
    for (std::size_t at = 0; at < piece.size();) {
      const std::size_t end = ReadCodePoint(piece, at).end;
      runs.push_back({.begin = run.begin + at,
                      .end = run.begin + end,
                      .color = MiniMessageGradientColor(gradient.colors, i, n, gradient.phase),
                      .parts = run.parts});
      runMarks.push_back(-1);
      ++i;
      at = end;
    }
  }
  out.runs = std::move(runs);
  marks = std::move(runMarks);
}

// Closes the innermost open colour tag, finishing a gradient.
void CloseColor(ReadBuilder& read, MiniMessageState& state) {
  const OpenColor top = state.open.back();
  state.open.pop_back();
  if (top.gradient >= 0) FinishGradient(read, state, top.gradient);
  read.color = top.beforeColor;
  read.mark = top.beforeMark;
  read.Break();
}

std::optional<Rgb> ColorArgument(std::string_view argument) {
  if (argument.size() == 7 && argument[0] == '#') return ReadSixDigits(argument.substr(1));
  return GameColorNamed(argument);
}

// A phase: a number from -1 to 1.
std::optional<double> Phase(std::string_view argument) {
  if (argument.empty() || argument.size() > 24) return std::nullopt;
  std::size_t at = argument[0] == '-' ? 1 : 0;
  bool digits = false, point = false;
  for (; at < argument.size(); ++at) {
    if (argument[at] >= '0' && argument[at] <= '9') {
      digits = true;
    } else if (argument[at] == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  double value = 0;
  std::from_chars(argument.data(), argument.data() + argument.size(), value);
  if (value < -1 || value > 1) return std::nullopt;
  return value;
}

// The gradient of "a:b:...[:phase]", or none when an argument is no colour.
std::optional<Gradient> ReadGradient(std::string_view arguments) {
  Gradient gradient;
  if (arguments.empty()) {
    gradient.colors = {{0xFF, 0xFF, 0xFF}, {0, 0, 0}};
    return gradient;
  }
  std::size_t at = 0;
  for (;;) {
    std::size_t end = arguments.find(':', at);
    if (end == std::string_view::npos) end = arguments.size();
    const std::string_view argument = arguments.substr(at, end - at);
    const bool last = end == arguments.size();
    if (const std::optional<Rgb> color = ColorArgument(argument)) {
      gradient.colors.push_back(*color);
    } else if (const std::optional<double> phase = Phase(argument);
               last && phase && !gradient.colors.empty()) {
      gradient.phase = *phase;
    } else {
      return std::nullopt;
    }
    if (last) break;
    at = end + 1;
  }
  return gradient;
}

std::optional<StylePart> PartNamed(std::string_view name) {
  if (name == "b" || name == "bold") return StylePart::Bold;
  if (name == "i" || name == "italic" || name == "em") return StylePart::Italic;
  if (name == "u" || name == "underlined") return StylePart::Underline;
  if (name == "st" || name == "strikethrough") return StylePart::Strikethrough;
  return std::nullopt;
}

bool IsColorName(std::string_view name) {
  return name == "color" || name == "colour" || name == "c" || name == "gradient" ||
         (!name.empty() && name[0] == '#') || GameColorNamed(name).has_value();
}

void Reset(ReadBuilder& read, MiniMessageState& state) {
  while (!state.open.empty()) CloseColor(read, state);
  state.parts.Clear();
  read.parts = {};
}

// Applies the tag between '<' and '>'; false for one that stays text.
bool ApplyTag(std::string_view inside, ReadBuilder& read, MiniMessageState& state) {
  const bool closing = !inside.empty() && inside.front() == '/';
  if (closing) inside.remove_prefix(1);
  const std::size_t colon = inside.find(':');
  LowerInto(inside.substr(0, colon), state.name);
  const std::string_view arguments =
      colon == std::string_view::npos ? std::string_view() : inside.substr(colon + 1);
  const std::string& name = state.name;
  if (const std::optional<StylePart> part = PartNamed(name)) {
    return state.parts.Apply(*part, closing, read);
  }
  if (name == "obf" || name == "obfuscated") return true;  // no part this program writes
  if (name == "reset" && !closing && arguments.empty()) {
    Reset(read, state);
    return true;
  }
  if (closing) {
    if (!IsColorName(name) || state.open.empty()) return false;
    CloseColor(read, state);
    return true;
  }
  OpenColor open{.beforeColor = read.color, .beforeMark = read.mark};
  if (name == "gradient") {
    std::optional<Gradient> gradient = ReadGradient(arguments);
    if (!gradient) return false;
    gradient->textBegin = read.read().text.size();
    open.gradient = static_cast<int>(state.gradients.size());
    state.gradients.push_back(std::move(*gradient));
    read.color.reset();
    read.mark = open.gradient;
  } else {
    std::optional<Rgb> color;
    if (name == "color" || name == "colour" || name == "c") {
      LowerInto(arguments, state.argument);
      color = ColorArgument(state.argument);
    } else if (colon == std::string_view::npos) {
      color = name.size() == 7 && name[0] == '#' ? ReadSixDigits(std::string_view(name).substr(1))
                                                 : GameColorNamed(name);
    }
    if (!color) return false;
    read.color = color;
    read.mark = -1;
  }
  state.open.push_back(open);
  read.Break();
  return true;
}

}  // namespace

void ReadMiniMessage(std::string_view markup, MarkupRead& out) {
  ReadBuilder read(out);
  MiniMessageState state;
  std::size_t plain = 0;
  for (std::size_t at = markup.find_first_of("<\\"); at != std::string_view::npos;
       at = markup.find_first_of("<\\", at)) {
    if (markup[at] == '\\') {
      if (at + 1 < markup.size() && (markup[at + 1] == '<' || markup[at + 1] == '\\')) {
        read.ShownText(markup.substr(plain, at - plain));
        read.Markup(1);
        plain = at + 1;  // the escaped character is text
        at += 2;
      } else {
        ++at;
      }
      continue;
    }
    at = ReadTagAt(markup, at, '<', '>', plain, read,
                   [&](std::string_view tag) { return ApplyTag(tag, read, state); });
  }
  read.ShownText(markup.substr(plain));
  while (!state.open.empty()) CloseColor(read, state);
}

}  // namespace tamrela
