// What a line's markup opens it closes, in every format: text put after it, as a player's message
// after a rank prefix, reads back with no colour or style in force, whatever the runs (bare runs
// first or last, one colour, none at all) and the style.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "markup/writing/formats.h"
#include "markup/writing/size_budget.h"
#include "markup_reader.h"

namespace tamrela {
namespace {

using testing::CodesInForceAtEnd;
using testing::OpenTagsAtEnd;
using testing::TerminalCodesInForceAtEnd;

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
      held = CodesInForceAtEnd(line, "\u00A7");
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
      OutputFormat format;
      format.format = info.format;
      format.writeSize = random() % 2 == 0;
      const std::string markup = WriteMarkup(runs, style, format);
      EXPECT_EQ(InForceAfter(info.format, markup, "message"), "") << info.name << ": " << markup;
    }
  }
}

// The closing is part of the markup that --max-bytes measures.
TEST(ClosingTest, TheClosingCountsInTheMarkupsSize) {
  const std::vector<ColoredRun> runs = {{"[ADMIN]", Rgb{255, 0, 0}}};
  const FontStyle bold{4, "", {StylePart::Bold}};
  for (const FormatInfo& info : kFormats) {
    OutputFormat format;
    format.format = info.format;
    format.writeSize = false;
    EXPECT_EQ(MarkupSize(runs, bold, format), WriteMarkup(runs, bold, format).size()) << info.name;
  }
}

}  // namespace
}  // namespace tamrela
