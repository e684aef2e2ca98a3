// The spectrum mode and its palette: worked examples for each scheme, lone spaces left bare,
// the random scheme's draws scripted one by one, and the schemes it never picks.

#include "markup/coloring/palette_slots.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "markup/markup.h"
#include "test_support.h"

namespace tamrela {
namespace {

using testing::Element;
using testing::Elements;
using ::testing::Property;
using testing::ScriptedRandom;
using ::testing::Throws;
using testing::Unwrapped;
using List = std::vector<Element>;

List Spectrum(std::string_view text, int scheme, RandomSource& random) {
  MarkupRequest request = testing::Request(Mode::Spectrum, std::string(text));
  request.scheme = scheme;
  return Elements(Unwrapped(MakeMarkup(request, random)));
}

List Spectrum(std::string_view text, int scheme) {
  ScriptedRandom random;
  return Spectrum(text, scheme, random);
}

std::string Code(int scheme, int position) {
  return RgbToHtmlCode(SpectrumPaletteColor(scheme, position));
}

TEST(SpectrumPaletteTest, FiftyNineColoursThatWrapAround) {
  std::set<std::string> distinct;
  for (int scheme = 1; scheme <= kSpectrumSchemes; ++scheme) {
    for (int position = 1; position <= kSpectrumSlots; ++position) {
      distinct.insert(Code(scheme, position));
    }
    // The last position comes back to the first, so the spectrum closes on the colour it opened.
    EXPECT_EQ(Code(scheme, 19), Code(scheme, 1)) << "scheme " << scheme;
  }
  EXPECT_EQ(distinct.size(), 59u);
  // Darkest to palest, position 1 and the middle one.
  EXPECT_EQ((std::vector<std::string>{Code(1, 1), Code(2, 1), Code(3, 1), Code(4, 1)}),
            (std::vector<std::string>{"CC0000", "FF0000", "FF6666", "FFCCCC"}));
  EXPECT_EQ((std::vector<std::string>{Code(1, 10), Code(2, 10), Code(3, 10), Code(4, 10)}),
            (std::vector<std::string>{"00CCCC", "00FFFF", "66FFFF", "CCFFFF"}));
}

TEST(SpectrumPaletteTest, RefusesPlacesOutsideThePalette) {
  const std::pair<int, int> outside[] = {{0, 1}, {5, 1}, {1, 0}, {4, 20}};
  for (const auto& [scheme, position] : outside) {
    EXPECT_THROW(SpectrumPaletteColor(scheme, position), std::out_of_range)
        << scheme << ", " << position;
  }
}

TEST(SpectrumTest, WorkedExamples) {
  struct Case {
    const char* text;
    int scheme;
    List expected;
  };
  const Case cases[] = {
      {"Hello world",
       2,
       {{"FF0099", "H"},
        {"FF00CC", "e"},
        {"CC00FF", "l"},
        {"3300FF", "l"},
        {"00CCFF", "o"},
        {"", " "},
        {"00FF99", "w"},
        {"99FF00", "o"},
        {"FFFF00", "r"},
        {"FFCC00", "l"},
        {"FF0000", "d"}}},
      // A single character lands in the last slot, whose colour is the scheme's first one.
      {"x", 1, {{"CC0000", "x"}}},
      {"x", 2, {{"FF0000", "x"}}},
      {"x", 3, {{"FF6666", "x"}}},
      {"x", 4, {{"FFCCCC", "x"}}},
      // Markup characters pass unchanged.
      {"<&>", 2, {{"9900FF", "<"}, {"00FF66", "&"}, {"FF0000", ">"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Spectrum(c.text, c.scheme), c.expected) << c.text << ", scheme " << c.scheme;
  }
}

TEST(SpectrumTest, LoneSpacesStayBare) {
  EXPECT_EQ(Spectrum(std::string(19, ' '), 2), (List{{"", std::string(19, ' ')}}));
  EXPECT_EQ(Spectrum(std::string(20, ' '), 2),
            (List{{"", std::string(8, ' ')}, {"00CCFF", "  "}, {"", std::string(10, ' ')}}));
  // A slot of several characters is wrapped whole, its spaces included.
  const List twentyWithSpace = Spectrum("abcdefgh i jklmnopqr", 2);
  EXPECT_EQ(twentyWithSpace[8], (Element{"00CCFF", " i"}));
}

TEST(SpectrumTest, RandomSchemeDrawsTwiceForEverySlot) {
  // Draw position p then scheme q for each slot; the colour is scheme q + 1, position p + 1.
  std::deque<int> draws;
  for (int slot = 0; slot < 19; ++slot) {
    draws.push_back(slot == 18 ? 17 : slot % 18);
    draws.push_back(slot % 3);
  }
  ScriptedRandom random(draws);
  const List elements = Spectrum("ab", 0, random);
  std::vector<int> expectedBounds;
  for (int slot = 0; slot < 19; ++slot) {
    expectedBounds.push_back(18);
    expectedBounds.push_back(3);
  }
  EXPECT_EQ(random.bounds, expectedBounds);
  // 'a' sits in slot 10 (draws 9 and 0), 'b' in slot 19 (draws 17 and 0).
  EXPECT_EQ(elements, (List{{Code(1, 10), "a"}, {Code(1, 18), "b"}}));
}

TEST(SpectrumTest, RandomSchemeNeverUsesThePaleSchemeOrTheLastPosition) {
  std::set<std::string> allowed;
  for (int scheme = 1; scheme <= 3; ++scheme) {
    for (int position = 1; position <= 18; ++position) allowed.insert(Code(scheme, position));
  }
  SeededRandom random(7);
  std::set<std::string> seen;
  for (int run = 0; run < 200; ++run) {
    for (const Element& e : Spectrum("abcdefghijklmnopqrs", 0, random)) {
      EXPECT_TRUE(allowed.contains(e.code)) << e.code;
      seen.insert(e.code);
    }
  }
  EXPECT_GT(seen.size(), 30u);
}

TEST(SpectrumTest, RefusesSchemesOutsideTheRangeAndEmptyText) {
  for (const int scheme : {-1, 5}) {
    EXPECT_THAT([&] { Spectrum("abc", scheme); },
                Throws<InvalidSetting>(Property(&InvalidSetting::setting, Setting::Scheme)))
        << scheme;
  }
  EXPECT_THAT([] { Spectrum("", 2); }, Throws<TextTooShort>(Property(&TextTooShort::minimum, 1)));
}

}  // namespace
}  // namespace tamrela
