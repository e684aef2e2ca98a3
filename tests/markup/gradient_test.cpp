// The two-, three- and four-colour gradients on worked examples: each element's colour and text,
// with the random draws scripted and the draws asked for checked; element counts of long pieces,
// where the leftover characters go, and the texts and limits refused.

#include "markup/coloring/gradient.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "markup/markup.h"
#include "test_support.h"

namespace tamrela {
namespace {

using testing::Element;
using testing::kBlue;
using testing::kLime;
using testing::kRed;
using testing::kYellow;
using ::testing::Property;
using testing::ScriptedRandom;
using ::testing::Throws;
using List = std::vector<Element>;

// The elements of `text` coloured through `stops` (their number sets the mode) with `limits`.
List Gradient(std::string_view text, std::vector<StopColor> stops, std::vector<int> limits,
              RandomSource& random) {
  MarkupRequest request;
  request.mode = static_cast<Mode>(stops.size() - 1);
  request.text = text;
  request.stops = std::move(stops);
  request.limits = std::move(limits);
  return testing::ElementsOf(MakeColoredRuns(request, random));
}

List Gradient(std::string_view text, std::vector<StopColor> stops, std::vector<int> limits) {
  ScriptedRandom random;
  return Gradient(text, std::move(stops), std::move(limits), random);
}

List TwoColor(std::string_view text, int limit, StopColor start = kRed, StopColor end = kBlue) {
  return Gradient(text, {start, end}, {limit});
}

struct WorkedExample {
  const char* text;
  std::vector<StopColor> stops;
  std::vector<int> limits;
  List expected;
};

TEST(GradientTest, TwoColorWorkedExamples) {
  const std::vector<StopColor> redBlue = {kRed, kBlue};
  const WorkedExample cases[] = {
      {"Hello world",
       redBlue,
       {20},
       {{"FF0000", "H"},
        {"E60019", "e"},
        {"CD0032", "l"},
        {"B4004B", "l"},
        {"9B0064", "o"},
        {"82007D", " "},
        {"690096", "w"},
        {"5000AF", "o"},
        {"3700C8", "r"},
        {"1E00E1", "l"},
        {"0500FA", "d"}}},
      {"abcdefghij",
       redBlue,
       {4},
       {{"FF0000", "abc"}, {"AA0055", "def"}, {"5500AA", "gh"}, {"0000FF", "ij"}}},
      {"abcde",
       redBlue,
       {4},
       {{"FF0000", "a"}, {"C0003F", "b"}, {"81007E", "c"}, {"4200BD", "d"}, {"0300FC", "e"}}},
      {"abcdefg", redBlue, {1}, {{"FF0000", "abcde"}, {"0000FF", "fg"}}},
      {"abcdefg", {kBlue, kRed}, {1}, {{"0000FF", "abcde"}, {"FF0000", "fg"}}},
      {"a", redBlue, {20}, {{"FF0000", "a"}}},
      {"ab", redBlue, {1}, {{"FF0000", "a"}, {"0000FF", "b"}}},
      {"abc", redBlue, {2}, {{"FF0000", "a"}, {"80007F", "b"}, {"0100FE", "c"}}},
      {"abcd", redBlue, {2}, {{"FF0000", "ab"}, {"0000FF", "cd"}}},
      {"Пр\u0301и", redBlue, {20}, {{"FF0000", "П"}, {"80007F", "р\u0301"}, {"0100FE", "и"}}},
  };
  for (const WorkedExample& c : cases) {
    EXPECT_EQ(Gradient(c.text, c.stops, c.limits), c.expected) << c.text << " " << c.limits[0];
  }
}

TEST(GradientTest, EqualStopsGiveOneElementWhateverTheLimit) {
  for (int limit : {1, 2, 20}) {
    EXPECT_EQ(TwoColor("abcdefgh", limit, kRed, kRed), (List{{"FF0000", "abcdefgh"}}));
  }
  // One and two characters do not compare the stops.
  EXPECT_EQ(TwoColor("ab", 20, kRed, kRed), (List{{"FF0000", "a"}, {"FF0000", "b"}}));
}

TEST(GradientTest, TwentyOneColoursStayBetweenTheStops) {
  // One character more than the limit: a colour per character, the last falling short of blue.
  const List elements = TwoColor(std::string(21, 'x'), 20);
  ASSERT_EQ(elements.size(), 21u);
  EXPECT_EQ(elements.front().code, "FF0000");
  EXPECT_EQ(elements.back().code, "0F00F0");  // 255 - 20 * 12
}

TEST(GradientTest, ConstantChannelStaysConstant) {
  for (const Element& e : TwoColor("abcdefgh", 20, Rgb{0x10, 0x80, 0}, Rgb{0xF0, 0x80, 0xFF})) {
    EXPECT_EQ(e.code.substr(2, 2), "80");
  }
}

TEST(GradientTest, SystemColoursAreResolvedThroughTheRequest) {
  const auto buttonFace = SystemColor{15};
  MarkupRequest request = testing::Request(Mode::TwoColor, "abc");
  request.stops = {buttonFace, kBlue};
  request.resolveSystemColor = [](SystemColor) { return Rgb{0xF0, 0xF0, 0xF0}; };
  ScriptedRandom random;
  EXPECT_EQ(testing::ElementsOf(MakeColoredRuns(request, random)).front().code, "F0F0F0");
  // A system colour is not the plain colour it resolves to: the piece still runs its steps.
  request.stops = {buttonFace, Rgb{0xF0, 0xF0, 0xF0}};
  EXPECT_EQ(MakeColoredRuns(request, random).size(), 3u);
  request.resolveSystemColor = nullptr;
  EXPECT_THAT([&] { MakeMarkup(request, random); },
              Throws<InvalidSetting>(Property(&InvalidSetting::setting, Setting::Stops)));
}

TEST(GradientTest, ThreeColorWorkedExamples) {
  const std::vector<StopColor> rgb = {kRed, kLime, kBlue};
  const WorkedExample cases[] = {
      {"abcdefg",
       rgb,
       {10, 10},
       {{"FF0000", "a"},
        {"AA5500", "b"},
        {"55AA00", "c"},
        {"00FF00", "d"},
        {"00FF00", "e"},
        {"00807F", "f"},
        {"0001FE", "g"}}},
      {"abcdefghijklmnopqrst",
       rgb,
       {3, 10},
       {{"FF0000", "abcde"},
        {"807F00", "fgh"},
        {"01FE00", "ij"},
        {"00FF00", "k"},
        {"00E31C", "l"},
        {"00C738", "m"},
        {"00AB54", "n"},
        {"008F70", "o"},
        {"00738C", "p"},
        {"0057A8", "q"},
        {"003BC4", "r"},
        {"001FE0", "s"},
        {"0003FC", "t"}}},
      {"abcdefghijklmnopqrst",
       rgb,
       {1, 2},
       {{"FF0000", "abcdefg"}, {"00FF00", "hij"}, {"00FF00", "klmnopq"}, {"0000FF", "rst"}}},
      {"abcdefg",
       {kRed, kLime, kLime},
       {10, 10},
       {{"FF0000", "a"}, {"AA5500", "b"}, {"55AA00", "c"}, {"00FF00", "d"}, {"00FF00", "efg"}}},
      {"abcdefg",
       {kRed, kRed, kBlue},
       {10, 10},
       {{"FF0000", "abcd"}, {"FF0000", "e"}, {"80007F", "f"}, {"0100FE", "g"}}},
      {"abcdef", {kBlue, kBlue, kBlue}, {10, 10}, {{"0000FF", "abc"}, {"0000FF", "def"}}},
      // The odd character goes to the first half.
      {"abcdef",
       {kRed, kRed, kBlue},
       {10, 10},
       {{"FF0000", "abc"}, {"FF0000", "d"}, {"80007F", "e"}, {"0100FE", "f"}}},
  };
  for (const WorkedExample& c : cases) {
    EXPECT_EQ(Gradient(c.text, c.stops, c.limits), c.expected) << c.text;
  }
}

TEST(GradientTest, ElementCountsOfLongPieces) {
  struct Case {
    std::size_t length;
    std::vector<int> limits;
    std::size_t elements;
  };
  const Case cases[] = {
      {21, {20}, 21},  // one character more than the limit: a colour per character
      {22, {20}, 20},      {11, {10}, 11}, {12, {10}, 10},
      {21, {10, 10}, 21},   // an 11-character half with limit 10: a colour per character
      {24, {10, 10}, 20},   // 12-character halves: ten slots each
      {21, {6, 6, 6}, 21},  // three 7-character pieces with limit 6
      {30, {3, 6, 6}, 15},
  };
  for (const Case& c : cases) {
    std::vector<StopColor> stops = {kRed, kLime, kYellow, kBlue};
    stops.resize(c.limits.size() + 1);
    EXPECT_EQ(Gradient(std::string(c.length, 'x'), stops, c.limits).size(), c.elements)
        << c.length << " characters, " << c.limits.size() << " limits";
  }
}

struct FourColorCase {
  const char* text;
  std::vector<StopColor> stops;
  std::vector<int> limits;
  std::deque<int> draws;
  std::vector<int> bounds;  // what the draws were asked for
  List expected;
};

TEST(GradientTest, FourColorWorkedExamplesWithEachDraw) {
  const std::vector<StopColor> stops = {kRed, kLime, kYellow, kBlue};
  const FourColorCase cases[] = {
      {"ABCDEFGHIJ",
       stops,
       {6, 6, 6},
       {0},
       {2},
       {{"FF0000", "A"},
        {"AA5500", "B"},
        {"55AA00", "C"},
        {"00FF00", "D"},
        {"00FF00", "E"},
        {"7FFF00", "F"},
        {"FEFF00", "G"},
        {"FFFF00", "H"},
        {"80807F", "I"},
        {"0101FE", "J"}}},
      {"ABCDEFGHIJ",
       stops,
       {6, 6, 6},
       {1},
       {2},
       {{"FF0000", "A"},
        {"807F00", "B"},
        {"01FE00", "C"},
        {"00FF00", "D"},
        {"55FF00", "E"},
        {"AAFF00", "F"},
        {"FFFF00", "G"},
        {"FFFF00", "H"},
        {"80807F", "I"},
        {"0101FE", "J"}}},
      {"ABCDEFGHIJKLMNOPQR",
       stops,
       {3, 6, 1},
       {},
       {},
       {{"FF0000", "AB"},
        {"807F00", "CDE"},
        {"01FE00", "F"},
        {"00FF00", "G"},
        {"33FF00", "H"},
        {"66FF00", "I"},
        {"99FF00", "J"},
        {"CCFF00", "K"},
        {"FFFF00", "L"},
        {"FFFF00", "MNOP"},
        {"0000FF", "QR"}}},
      {"ABCDEFGHI",
       stops,
       {6, 6, 6},
       {},
       {},
       {{"FF0000", "A"},
        {"807F00", "B"},
        {"01FE00", "C"},
        {"00FF00", "D"},
        {"7FFF00", "E"},
        {"FEFF00", "F"},
        {"FFFF00", "G"},
        {"80807F", "H"},
        {"0101FE", "I"}}},
      // Limit 1 gives two elements, the second exactly the end stop; limit 2 on three characters
      // gives three.
      {"ABCDEFGHI",
       stops,
       {1, 2, 1},
       {},
       {},
       {{"FF0000", "AB"},
        {"00FF00", "C"},
        {"00FF00", "D"},
        {"7FFF00", "E"},
        {"FEFF00", "F"},
        {"FFFF00", "GH"},
        {"0000FF", "I"}}},
      {"ABCDEFGHI",
       {kRed, kLime, kLime, kBlue},
       {6, 6, 6},
       {},
       {},
       {{"FF0000", "A"},
        {"807F00", "B"},
        {"01FE00", "C"},
        {"00FF00", "DEF"},
        {"00FF00", "G"},
        {"00807F", "H"},
        {"0001FE", "I"}}},
      {"ABCDEFGHI",
       {kBlue, kBlue, kBlue, kBlue},
       {6, 6, 6},
       {},
       {},
       {{"0000FF", "ABC"}, {"0000FF", "DEF"}, {"0000FF", "GHI"}}},
      // Both leftovers, drawn to piece 2 and then piece 1.
      {"ABCDEFGHIJK",
       {kRed, kRed, kBlue, kBlue},
       {6, 6, 6},
       {1, 0},
       {2, 2},
       {{"FF0000", "ABCD"},
        {"FF0000", "E"},
        {"AA0055", "F"},
        {"5500AA", "G"},
        {"0000FF", "H"},
        {"0000FF", "IJK"}}},
  };
  for (const FourColorCase& c : cases) {
    ScriptedRandom random(c.draws);
    EXPECT_EQ(Gradient(c.text, c.stops, c.limits, random), c.expected) << c.text;
    EXPECT_EQ(random.bounds, c.bounds) << c.text;
  }
  // With 30 characters and limits 3, 6, 6: slots of 5, 3, 2, then 2, 2, 1, 2, 2, 1 twice.
  std::vector<std::size_t> sizes;
  for (const Element& e : Gradient(std::string(30, 'x'), stops, {3, 6, 6})) {
    sizes.push_back(e.content.size());
  }
  EXPECT_EQ(sizes, (std::vector<std::size_t>{5, 3, 2, 2, 2, 1, 2, 2, 1, 2, 2, 1, 2, 2, 1}));
}

TEST(GradientTest, RefusesShortTextsAndBadLimits) {
  struct Case {
    const char* text;
    std::vector<StopColor> stops;
    std::vector<int> limits;
    int minimum;  // 0: the limits are refused
  };
  const Case cases[] = {
      {"", {kRed, kBlue}, {20}, 1},
      {"abcde", {kRed, kLime, kBlue}, {10, 10}, 6},
      {"ABCDEFGH", {kRed, kLime, kYellow, kBlue}, {6, 6, 6}, 9},
      {"abc", {kRed, kBlue}, {0}, 0},
      {"abc", {kRed, kBlue}, {21}, 0},
      {"abcdef", {kRed, kLime, kBlue}, {10, 11}, 0},
      {"ABCDEFGHI", {kRed, kLime, kYellow, kBlue}, {6, 7, 6}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ScriptedRandom random;
    const auto make = [&] { Gradient(c.text, c.stops, c.limits, random); };
    if (c.minimum > 0) {
      EXPECT_THAT(make, Throws<TextTooShort>(Property(&TextTooShort::minimum, c.minimum)));
    } else {
      EXPECT_THAT(make,
                  Throws<InvalidSetting>(Property(&InvalidSetting::setting, Setting::Limits)));
    }
    EXPECT_TRUE(random.bounds.empty());
  }
  EXPECT_THROW(TwoColor("a\xFF", 20), InvalidText);
}

// With all stops equal each piece is one element, so the elements show how the text was cut.
std::vector<std::size_t> PieceLengths(std::size_t length, RandomSource& random) {
  std::vector<std::size_t> lengths;
  for (const Element& e :
       Gradient(std::string(length, 'x'), {kRed, kRed, kRed, kRed}, {6, 6, 6}, random)) {
    lengths.push_back(e.content.size());
  }
  return lengths;
}

TEST(GradientTest, FourColorLeftoversGoToTheFirstTwoPiecesOnly) {
  using Cut = std::vector<std::size_t>;
  const std::pair<std::size_t, std::set<Cut>> cases[] = {
      {9, {{3, 3, 3}}},
      {10, {{4, 3, 3}, {3, 4, 3}}},
      {11, {{5, 3, 3}, {3, 5, 3}, {4, 4, 3}}},
  };
  for (const auto& [length, outcomes] : cases) {
    std::set<Cut> seen;
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
      SeededRandom random(seed);
      seen.insert(PieceLengths(length, random));
    }
    EXPECT_EQ(seen, outcomes) << length << " characters";
  }
}

}  // namespace
}  // namespace tamrela
