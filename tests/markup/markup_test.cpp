#include "markup/markup.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace tamrela {
namespace {

using testing::Elements;
using testing::Request;
using testing::ScriptedRandom;
using testing::Unwrapped;

TEST(MakeMarkupTest, DefaultsMatchAFreshWindow) {
  EXPECT_EQ(DefaultStops(Mode::FourColor),
            (std::vector<ColorValue>{0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000}));
  EXPECT_EQ(DefaultLimits(Mode::TwoColor), (std::vector<int>{20}));
  EXPECT_EQ(DefaultLimits(Mode::ThreeColor), (std::vector<int>{10, 10}));
  EXPECT_EQ(DefaultLimits(Mode::FourColor), (std::vector<int>{6, 6, 6}));
  EXPECT_TRUE(DefaultStops(Mode::Spectrum).empty());
  EXPECT_EQ(MinimumLength(Mode::ThreeColor), 6);
  EXPECT_EQ(MinimumLength(Mode::FourColor), 9);
}

TEST(MakeMarkupTest, DispatchesByMode) {
  ScriptedRandom random;
  EXPECT_EQ(Elements(Unwrapped(MakeMarkup(Request(Mode::Spectrum, "x"), random))).front().code,
            "FF0000");
  EXPECT_EQ(Elements(Unwrapped(MakeMarkup(Request(Mode::TwoColor, "ab"), random))).back().code,
            "0000FF");
  EXPECT_EQ(Elements(Unwrapped(MakeMarkup(Request(Mode::ThreeColor, "abcdefg"), random))).size(),
            7u);
  EXPECT_EQ(Elements(Unwrapped(MakeMarkup(Request(Mode::FourColor, "ABCDEFGHIJ"), random))).size(),
            10u);
  EXPECT_EQ(random.bounds, (std::vector<int>{2}));
}

TEST(MakeMarkupTest, RefusesMismatchedSettings) {
  ScriptedRandom random;
  MarkupRequest tooFewStops = Request(Mode::FourColor, "ABCDEFGHI");
  tooFewStops.stops.pop_back();
  EXPECT_THROW(MakeMarkup(tooFewStops, random), std::invalid_argument);
  MarkupRequest extraLimit = Request(Mode::TwoColor, "abc");
  extraLimit.limits.push_back(3);
  EXPECT_THROW(MakeMarkup(extraLimit, random), std::invalid_argument);
  MarkupRequest badFace = Request(Mode::TwoColor, "abc");
  badFace.style.face = "x\"onmouseover=";
  EXPECT_THROW(MakeMarkup(badFace, random), std::invalid_argument);
  MarkupRequest stopsForSpectrum = Request(Mode::Spectrum, "abc");
  stopsForSpectrum.stops = {0};
  EXPECT_THROW(MakeMarkup(stopsForSpectrum, random), std::invalid_argument);
  EXPECT_THROW(MakeMarkup(Request(Mode::FourColor, "ABCDEFGH"), random), TextTooShort);
  EXPECT_THROW(MakeMarkup(Request(Mode::TwoColor, ""), random), TextTooShort);
}

TEST(MakeMarkupTest, CountsCharactersNotBytes) {
  ScriptedRandom random;
  // Nine Cyrillic letters are enough for four colours; eight emoji flags are not.
  EXPECT_NO_THROW(MakeMarkup(Request(Mode::FourColor, "абвгдеёжз"), random));
  std::string flags;
  for (int k = 0; k < 8; ++k) flags += "\U0001F1F7\U0001F1FA";
  EXPECT_THROW(MakeMarkup(Request(Mode::FourColor, flags), random), TextTooShort);
  flags += "\U0001F1F7\U0001F1FA";
  const std::string markup = MakeMarkup(Request(Mode::FourColor, flags), random);
  EXPECT_EQ(Elements(Unwrapped(markup)).front().content, "\U0001F1F7\U0001F1FA");
}

TEST(MakeMarkupTest, LongTextKeepsEveryCharacter) {
  ScriptedRandom random;
  std::string text;
  for (int k = 0; k < 100000; ++k) text += static_cast<char>('a' + k % 26);
  for (Mode mode : {Mode::Spectrum, Mode::TwoColor, Mode::ThreeColor, Mode::FourColor}) {
    std::string joined;
    for (const auto& e : Elements(Unwrapped(MakeMarkup(Request(mode, text), random)))) {
      joined += e.content;
    }
    EXPECT_EQ(joined, text) << static_cast<int>(mode);
  }
}

}  // namespace
}  // namespace tamrela
