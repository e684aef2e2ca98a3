// What a line's markup opens it closes, in every format: text put after it, as a player's message
// after a rank prefix, reads back with no colour or style in force, whatever the runs (bare runs
// first or last, one colour, none at all) and the style.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "markup/writing/formats.h"
#include "markup/writing/size_budget.h"

namespace tamrela {
namespace {

// The tags a reader still holds open where `markup` ends, innermost last, so that text put after
// it would show them. Tags run from `open` to `close` (< and >, or [ and ]); one whose name starts
// with / closes the innermost tag of that name and those opened inside it; `reset`, where named,
// closes all. Where `backslashEscapes`, a backslash makes the next character text.
std::vector<std::string> OpenTagsAtEnd(std::string_view markup, char open, char close,
                                       bool backslashEscapes, std::string_view reset = {}) {
  std::vector<std::string> tags;
  for (std::size_t at = 0; at < markup.size(); ++at) {
    if (backslashEscapes && markup[at] == '\\') {
      ++at;
      continue;
    }
    if (markup[at] != open) continue;
    const std::size_t end = markup.find(close, at);
    if (end == std::string_view::npos) throw std::runtime_error("unended tag");
    std::string tag(markup.substr(at + 1, end - at - 1));
    at = end;
    std::transform(tag.begin(), tag.end(), tag.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!reset.empty() && tag == reset) {
      tags.clear();
    } else if (tag.starts_with("/")) {
      const auto name = [](std::string_view t) { return t.substr(0, t.find_first_of(" =:")); };
      const auto match = std::find_if(tags.rbegin(), tags.rend(), [&](const std::string& o) {
        return name(o) == name(std::string_view(tag).substr(1));
      });
      if (match == tags.rend()) throw std::runtime_error("closes what is not open: " + tag);
      tags.erase(std::prev(match.base()), tags.end());
    } else {
      tags.push_back(tag);
    }
  }
  return tags;
}

// The codes of the game's kind, led by `lead` (& or the section sign), still in force where
// `markup` ends: the last colour (lead and # or x), and the style codes after it; lead and r
// resets both.
std::string CodesInForceAtEnd(std::string_view markup, std::string_view lead) {
  std::string color;
  std::string style;
  for (std::size_t at = markup.find(lead); at != std::string_view::npos;
       at = markup.find(lead, at + 1)) {
    const std::size_t code = at + lead.size();
    if (code >= markup.size()) break;
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(markup[code])));
    if (c == 'r') {
      color.clear();
      style.clear();
    } else if (c == '#' || c == 'x' || std::isxdigit(static_cast<unsigned char>(c))) {
      color = c;
      style.clear();
    } else if (c == 'l' || c == 'o' || c == 'n' || c == 'm') {
      style += c;
    }
  }
  return color + style;
}

// The terminal's select-graphic-rendition codes still in force where `markup` ends: every code
// since the last reset (ESC[0m or ESC[m).
std::vector<std::string> TerminalCodesInForceAtEnd(std::string_view markup) {
  std::vector<std::string> codes;
  for (std::size_t at = markup.find("\x1B["); at != std::string_view::npos;
       at = markup.find("\x1B[", at + 1)) {
    const std::size_t end = markup.find('m', at);
    if (end == std::string_view::npos) throw std::runtime_error("unended code");
    const std::string code(markup.substr(at + 2, end - at - 2));
    if (code.empty() || code == "0") {
      codes.clear();
    } else {
      codes.push_back(code);
    }
  }
  return codes;
}

// IRC's codes still in force where `markup` ends: the colour of the last \x03 and the style codes
// toggled on since the last \x0F, which ends them all.
std::string IrcCodesInForceAtEnd(std::string_view markup) {
  std::string color;
  std::string toggled;
  for (std::size_t at = 0; at < markup.size(); ++at) {
    const char c = markup[at];
    if (c == '\x0F') {
      color.clear();
      toggled.clear();
    } else if (c == '\x03') {
      color = std::string(markup.substr(at + 1, 2));
    } else if (std::string_view("\x02\x1D\x1F\x1E").find(c) != std::string_view::npos) {
      const std::size_t on = toggled.find(c);
      if (on == std::string::npos) {
        toggled += c;
      } else {
        toggled.erase(on, 1);
      }
    }
  }
  return color + toggled;
}

// The brace groups of LaTeX still open where `markup` ends; a backslash makes the next character
// part of a command, so that \{ and \} are no braces.
int LatexGroupsOpenAtEnd(std::string_view markup) {
  int depth = 0;
  for (std::size_t at = 0; at < markup.size(); ++at) {
    if (markup[at] == '\\') {
      ++at;
    } else if (markup[at] == '{') {
      ++depth;
    } else if (markup[at] == '}') {
      if (--depth < 0) throw std::runtime_error("a brace closes nothing");
    }
  }
  return depth;
}

// Whether a JSON text ends where its outermost array or object closes, with nothing left open.
bool JsonClosedAtEnd(std::string_view json) {
  int depth = 0;
  bool inString = false;
  for (std::size_t at = 0; at < json.size(); ++at) {
    const char c = json[at];
    if (inString) {
      if (c == '\\') ++at;
      if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    if (c == '[' || c == '{') ++depth;
    if (c == ']' || c == '}') --depth;
    if (depth == 0 && at + 1 != json.size()) return false;
  }
  return depth == 0 && !inString;
}

// Whether a Terraria chat tag begun in `markup` would reach into the text put after it, once a
// ']' follows that text: the game finds its tags left to right, '[' and a name of letters, maybe
// '/' and options, ':', at least one character, and the first ']' after no backslash.
bool TerrariaTagReachesPast(std::string_view markup, std::string_view after) {
  const std::string line = std::string(markup) + std::string(after) + "]";
  for (std::size_t at = 0; at < markup.size(); ++at) {
    if (line[at] != '[' || (at > 0 && line[at - 1] == '\\')) continue;
    std::size_t end = at + 1;
    while (end < line.size() && std::isalpha(static_cast<unsigned char>(line[end]))) ++end;
    if (end == at + 1 || end - at - 1 > 10) continue;
    if (line[end] == '/') end = line.find(':', end + 1);
    if (end == std::string::npos || line[end] != ':') continue;
    std::size_t close = end + 2;
    while (close < line.size() && (line[close] != ']' || line[close - 1] == '\\')) ++close;
    if (close >= line.size()) continue;
    if (close >= markup.size()) return true;
    at = close;
  }
  return false;
}

// The words of tmux's styles still in force where `markup` ends: every word since the last
// `default`. A style is #[...] after an odd run of #s.
std::vector<std::string> TmuxStylesInForceAtEnd(std::string_view markup) {
  std::vector<std::string> words;
  for (std::size_t at = 0; at < markup.size(); ++at) {
    if (markup[at] != '#') continue;
    std::size_t end = at;
    while (end < markup.size() && markup[end] == '#') ++end;
    const bool style = (end - at) % 2 == 1 && end < markup.size() && markup[end] == '[';
    at = end - 1;
    if (!style) continue;
    const std::size_t close = markup.find(']', end);
    if (close == std::string_view::npos) throw std::runtime_error("unended style");
    const std::string word(markup.substr(end + 1, close - end - 1));
    if (word == "default") {
      words.clear();
    } else {
      words.push_back(word);
    }
    at = close;
  }
  return words;
}

// What the format's reader still holds in force after `markup` and the text put after it,
// written as the reader would show it; empty when the text shows none of the markup.
std::string InForceAfter(Format format, const std::string& markup, const std::string& after) {
  const std::string line = markup + after;
  std::string held;
  const auto join = [&held](const std::vector<std::string>& parts) {
    for (const std::string& part : parts) held += "<" + part + ">";
  };
  switch (format) {
    case Format::Font:
    case Format::Html:
    case Format::Unity:
    case Format::Pango:
      join(OpenTagsAtEnd(line, '<', '>', false));
      break;
    case Format::BbCode:
      join(OpenTagsAtEnd(line, '[', ']', false));
      break;
    case Format::Ansi:
      join(TerminalCodesInForceAtEnd(line));
      break;
    case Format::MiniMessage:
    case Format::MiniMessageGradient:
      join(OpenTagsAtEnd(line, '<', '>', true, "reset"));
      break;
    case Format::Legacy:
    case Format::AmpersandHex:
      held = CodesInForceAtEnd(line, "&");
      break;
    case Format::SectionHex:
    case Format::SectionCodes:
      held = CodesInForceAtEnd(line, "\u00A7");
      break;
    case Format::Irc:
      held = IrcCodesInForceAtEnd(line);
      break;
    case Format::Latex:
      if (const int open = LatexGroupsOpenAtEnd(line); open > 0) {
        held = std::to_string(open) + " open groups";
      }
      break;
    case Format::Terraria:
      if (TerrariaTagReachesPast(markup, after)) held = "an open tag";
      break;
    case Format::Tmux:
      join(TmuxStylesInForceAtEnd(line));
      break;
    case Format::TellrawJson:
      // Text after a component array is outside it: the array must be whole.
      if (!JsonClosedAtEnd(markup)) held = "an open array";
      break;
    case Format::Count:
      throw std::logic_error("no format");
  }
  return held;
}

// Each output format of the format: as it is, and at every depth of colours it takes.
std::vector<OutputFormat> EveryDepthOf(const FormatInfo& info) {
  std::vector<OutputFormat> formats(1);
  formats[0].format = info.format;
  for (const TerminalDepthInfo& depth : kTerminalDepths) {
    if (!TakesColors(info, depth.colors)) continue;
    formats.push_back(formats[0]);
    formats.back().terminalColors = depth.colors;
  }
  return formats;
}

std::vector<ColoredRun> RandomRuns(std::mt19937& random, std::vector<std::string>& texts) {
  static const std::vector<std::string> kTexts = {"a", "Hi", " ", "ж", "two words", "Zz"};
  const std::size_t count = random() % 6;
  texts.clear();
  for (std::size_t k = 0; k < count; ++k) texts.push_back(kTexts[random() % kTexts.size()]);
  std::vector<ColoredRun> runs;
  for (const std::string& text : texts) {
    std::optional<Rgb> color;
    if (random() % 3 != 0) {
      color = Rgb{static_cast<std::uint8_t>(random() % 3 * 100), static_cast<std::uint8_t>(50),
                  static_cast<std::uint8_t>(random() % 2 * 200)};
    }
    runs.push_back({text, color});
  }
  return runs;
}

TEST(ClosingTest, TextAfterALineShowsNoneOfItsColourOrStyle) {
  std::mt19937 random(20270104);
  for (int round = 0; round < 400; ++round) {
    std::vector<std::string> texts;
    const std::vector<ColoredRun> runs = RandomRuns(random, texts);
    FontStyle style{1 + static_cast<int>(random() % 7), random() % 2 ? "Arial" : "", {}};
    for (const StylePartInfo& part : kStyleParts) style.parts.set(part.part, random() % 2 == 0);
    for (const FormatInfo& info : kFormats) {
      for (OutputFormat format : EveryDepthOf(info)) {
        format.writeSize = random() % 2 == 0;
        const std::string markup = WriteMarkup(runs, style, format);
        EXPECT_EQ(InForceAfter(info.format, markup, "message"), "") << info.name << ": " << markup;
      }
    }
  }
}

// The closing is part of the markup that --max-bytes measures.
TEST(ClosingTest, TheClosingCountsInTheMarkupsSize) {
  const std::vector<ColoredRun> runs = {{"[ADMIN]", Rgb{255, 0, 0}}};
  const FontStyle bold{4, "", {StylePart::Bold}};
  for (const FormatInfo& info : kFormats) {
    for (OutputFormat format : EveryDepthOf(info)) {
      format.writeSize = false;
      EXPECT_EQ(MarkupSize(runs, bold, format), WriteMarkup(runs, bold, format).size())
          << info.name;
    }
  }
}

}  // namespace
}  // namespace tamrela
