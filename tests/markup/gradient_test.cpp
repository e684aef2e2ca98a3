#include "markup/gradient.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "markup/markup.h"
#include "test_support.h"

namespace tamrela {
namespace {

using testing::Element;
using testing::Elements;
using testing::ScriptedRandom;
using testing::Unwrapped;
using List = std::vector<Element>;

constexpr ColorValue kRed = RgbColor(0xFF, 0, 0);
constexpr ColorValue kLime = RgbColor(0, 0xFF, 0);
constexpr ColorValue kYellow = RgbColor(0xFF, 0xFF, 0);
constexpr ColorValue kBlue = RgbColor(0, 0, 0xFF);

List TwoColor(std::string_view text, int limit, ColorValue start = kRed, ColorValue end = kBlue) {
  return Elements(Unwrapped(MakeTwoColorMarkup(text, start, end, limit, FontStyle{})));
}

List ThreeColor(std::string_view text, std::array<ColorValue, 3> stops, std::array<int, 2> limits) {
  return Elements(Unwrapped(MakeThreeColorMarkup(text, stops, limits, FontStyle{})));
}

List FourColor(std::string_view text, std::array<ColorValue, 4> stops, std::array<int, 3> limits,
               RandomSource& random) {
  return Elements(Unwrapped(MakeFourColorMarkup(text, stops, limits, FontStyle{}, random)));
}

struct TwoColorCase {
  const char* text;
  int limit;
  List expected;
};

TEST(TwoColorMarkupTest, WorkedExamples) {
  const TwoColorCase cases[] = {
      {"Hello world",
       20,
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
      {"abcdefghij", 4, {{"FF0000", "abc"}, {"AA0055", "def"}, {"5500AA", "gh"}, {"0000FF", "ij"}}},
      {"abcde",
       4,
       {{"FF0000", "a"}, {"C0003F", "b"}, {"81007E", "c"}, {"4200BD", "d"}, {"0300FC", "e"}}},
      {"abcdefg", 1, {{"FF0000", "abcde"}, {"0000FF", "fg"}}},
      {"a", 20, {{"FF0000", "a"}}},
      {"ab", 1, {{"FF0000", "a"}, {"0000FF", "b"}}},
      {"abc", 2, {{"FF0000", "a"}, {"80007F", "b"}, {"0100FE", "c"}}},
      {"abcd", 2, {{"FF0000", "ab"}, {"0000FF", "cd"}}},
      {"Пр\u0301и", 20, {{"FF0000", "П"}, {"80007F", "р\u0301"}, {"0100FE", "и"}}},
  };
  for (const TwoColorCase& c : cases) {
    EXPECT_EQ(TwoColor(c.text, c.limit), c.expected) << c.text << " limit " << c.limit;
  }
}

TEST(TwoColorMarkupTest, EqualStopsGiveOneElementWhateverTheLimit) {
  for (int limit : {1, 2, 20}) {
    EXPECT_EQ(TwoColor("abcdefgh", limit, kRed, kRed), (List{{"FF0000", "abcdefgh"}}));
  }
  // One and two characters do not compare the stops.
  EXPECT_EQ(TwoColor("ab", 20, kRed, kRed), (List{{"FF0000", "a"}, {"FF0000", "b"}}));
}

TEST(TwoColorMarkupTest, SlotCountFollowsTheLimit) {
  const std::string twentyOne(21, 'x');
  const std::string twentyTwo(22, 'x');
  EXPECT_EQ(TwoColor(twentyOne, 20).size(), 21u);  // one character more than the limit
  EXPECT_EQ(TwoColor(twentyTwo, 20).size(), 20u);
  EXPECT_EQ(TwoColor("abcdefghijk", 10).size(), 11u);
  EXPECT_EQ(TwoColor("abcdefghijkl", 10).size(), 10u);
  // The 21 colours stay between the stops; the last falls short of blue.
  const List elements = TwoColor(twentyOne, 20);
  EXPECT_EQ(elements.front().code, "FF0000");
  EXPECT_EQ(elements.back().code, "0F00F0");  // 255 - 20 * 12
}

TEST(TwoColorMarkupTest, ConstantChannelStaysConstant) {
  for (const Element& e :
       TwoColor("abcdefgh", 20, RgbColor(0x10, 0x80, 0), RgbColor(0xF0, 0x80, 0xFF))) {
    EXPECT_EQ(e.code.substr(2, 2), "80");
  }
}

TEST(TwoColorMarkupTest, ResolvesSystemColoursThroughTheCaller) {
  const ColorValue buttonFace = static_cast<ColorValue>(0x8000000F);
  const SystemColorResolver resolve = [](ColorValue) { return Rgb{0xF0, 0xF0, 0xF0}; };
  const std::string markup = MakeTwoColorMarkup("abc", buttonFace, kBlue, 20, FontStyle{}, resolve);
  EXPECT_EQ(Elements(Unwrapped(markup)).front().code, "F0F0F0");
  EXPECT_THROW(MakeTwoColorMarkup("abc", buttonFace, kBlue, 20, FontStyle{}),
               std::invalid_argument);
}

TEST(TwoColorMarkupTest, RefusesBadSettings) {
  EXPECT_THROW(MakeTwoColorMarkup("", kRed, kBlue, 20, FontStyle{}), TextTooShort);
  EXPECT_THROW(MakeTwoColorMarkup("abc", kRed, kBlue, 0, FontStyle{}), std::invalid_argument);
  EXPECT_THROW(MakeTwoColorMarkup("abc", kRed, kBlue, 21, FontStyle{}), std::invalid_argument);
  EXPECT_THROW(MakeTwoColorMarkup("a\xFF", kRed, kBlue, 20, FontStyle{}), InvalidText);
}

struct ThreeColorCase {
  const char* text;
  std::array<ColorValue, 3> stops;
  std::array<int, 2> limits;
  List expected;
};

TEST(ThreeColorMarkupTest, WorkedExamples) {
  const std::array<ColorValue, 3> rgb = {kRed, kLime, kBlue};
  const ThreeColorCase cases[] = {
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
  };
  for (const ThreeColorCase& c : cases) {
    EXPECT_EQ(ThreeColor(c.text, c.stops, c.limits), c.expected) << c.text;
  }
}

TEST(ThreeColorMarkupTest, HalvesAndTheirSlots) {
  const std::array<ColorValue, 3> rgb = {kRed, kLime, kBlue};
  // The odd character goes to the first half.
  EXPECT_EQ(ThreeColor("abcdef", {kRed, kRed, kBlue}, {10, 10}).front().content, "abc");
  // An 11-character half with limit 10 gets a colour per character: 11 + 10 elements.
  EXPECT_EQ(ThreeColor(std::string(21, 'x'), rgb, {10, 10}).size(), 21u);
  // 12-character halves get ten slots each.
  EXPECT_EQ(ThreeColor(std::string(24, 'x'), rgb, {10, 10}).size(), 20u);
  EXPECT_THROW(ThreeColor("abcde", rgb, {10, 10}), TextTooShort);
  try {
    ThreeColor("abcde", rgb, {10, 10});
  } catch (const TextTooShort& error) {
    EXPECT_EQ(error.minimum(), 6);
  }
  EXPECT_THROW(ThreeColor("abcdef", rgb, {10, 11}), std::invalid_argument);
}

TEST(FourColorMarkupTest, WorkedExamplesWithEachDraw) {
  const std::array<ColorValue, 4> stops = {kRed, kLime, kYellow, kBlue};
  ScriptedRandom drawZero({0});
  EXPECT_EQ(FourColor("ABCDEFGHIJ", stops, {6, 6, 6}, drawZero), (List{{"FF0000", "A"},
                                                                       {"AA5500", "B"},
                                                                       {"55AA00", "C"},
                                                                       {"00FF00", "D"},
                                                                       {"00FF00", "E"},
                                                                       {"7FFF00", "F"},
                                                                       {"FEFF00", "G"},
                                                                       {"FFFF00", "H"},
                                                                       {"80807F", "I"},
                                                                       {"0101FE", "J"}}));
  EXPECT_EQ(drawZero.bounds, (std::vector<int>{2}));
  ScriptedRandom drawOne({1});
  EXPECT_EQ(FourColor("ABCDEFGHIJ", stops, {6, 6, 6}, drawOne), (List{{"FF0000", "A"},
                                                                      {"807F00", "B"},
                                                                      {"01FE00", "C"},
                                                                      {"00FF00", "D"},
                                                                      {"55FF00", "E"},
                                                                      {"AAFF00", "F"},
                                                                      {"FFFF00", "G"},
                                                                      {"FFFF00", "H"},
                                                                      {"80807F", "I"},
                                                                      {"0101FE", "J"}}));
  ScriptedRandom none;
  EXPECT_EQ(FourColor("ABCDEFGHIJKLMNOPQR", stops, {3, 6, 1}, none), (List{{"FF0000", "AB"},
                                                                           {"807F00", "CDE"},
                                                                           {"01FE00", "F"},
                                                                           {"00FF00", "G"},
                                                                           {"33FF00", "H"},
                                                                           {"66FF00", "I"},
                                                                           {"99FF00", "J"},
                                                                           {"CCFF00", "K"},
                                                                           {"FFFF00", "L"},
                                                                           {"FFFF00", "MNOP"},
                                                                           {"0000FF", "QR"}}));
  EXPECT_TRUE(none.bounds.empty());
  EXPECT_EQ(FourColor("ABCDEFGHI", stops, {6, 6, 6}, none), (List{{"FF0000", "A"},
                                                                  {"807F00", "B"},
                                                                  {"01FE00", "C"},
                                                                  {"00FF00", "D"},
                                                                  {"7FFF00", "E"},
                                                                  {"FEFF00", "F"},
                                                                  {"FFFF00", "G"},
                                                                  {"80807F", "H"},
                                                                  {"0101FE", "I"}}));
}

TEST(FourColorMarkupTest, EqualStops) {
  ScriptedRandom none;
  EXPECT_EQ(FourColor("ABCDEFGHI", {kRed, kLime, kLime, kBlue}, {6, 6, 6}, none),
            (List{{"FF0000", "A"},
                  {"807F00", "B"},
                  {"01FE00", "C"},
                  {"00FF00", "DEF"},
                  {"00FF00", "G"},
                  {"00807F", "H"},
                  {"0001FE", "I"}}));
  EXPECT_EQ(FourColor("ABCDEFGHI", {kBlue, kBlue, kBlue, kBlue}, {6, 6, 6}, none),
            (List{{"0000FF", "ABC"}, {"0000FF", "DEF"}, {"0000FF", "GHI"}}));
}

TEST(FourColorMarkupTest, PieceSlots) {
  const std::array<ColorValue, 4> stops = {kRed, kLime, kYellow, kBlue};
  ScriptedRandom none;
  // 30 characters, limits 3, 6, 6: slots of 5, 3, 2, then 2, 2, 1, 2, 2, 1 twice.
  const List elements = FourColor(std::string(30, 'x'), stops, {3, 6, 6}, none);
  std::vector<std::size_t> sizes;
  for (const Element& e : elements) sizes.push_back(e.content.size());
  EXPECT_EQ(sizes, (std::vector<std::size_t>{5, 3, 2, 2, 2, 1, 2, 2, 1, 2, 2, 1, 2, 2, 1}));
  EXPECT_EQ(elements.back().code, "0000FF");
  // Three 7-character pieces with limit 6 get a colour per character.
  EXPECT_EQ(FourColor(std::string(21, 'x'), stops, {6, 6, 6}, none).size(), 21u);
  // Limit 1 gives two elements, the second exactly the end stop; limit 2 on three characters
  // gives three.
  const List limitOne = FourColor("ABCDEFGHI", stops, {1, 2, 1}, none);
  EXPECT_EQ(limitOne, (List{{"FF0000", "AB"},
                            {"00FF00", "C"},
                            {"00FF00", "D"},
                            {"7FFF00", "E"},
                            {"FEFF00", "F"},
                            {"FFFF00", "GH"},
                            {"0000FF", "I"}}));
}

TEST(FourColorMarkupTest, RefusesShortTextsAndBadLimits) {
  ScriptedRandom none;
  const std::array<ColorValue, 4> stops = {kRed, kLime, kYellow, kBlue};
  try {
    FourColor("ABCDEFGH", stops, {6, 6, 6}, none);
    ADD_FAILURE() << "eight characters accepted";
  } catch (const TextTooShort& error) {
    EXPECT_EQ(error.minimum(), 9);
  }
  EXPECT_THROW(FourColor("ABCDEFGHI", stops, {6, 7, 6}, none), std::invalid_argument);
  EXPECT_TRUE(none.bounds.empty());
}

// With all stops equal each piece is one element, so the elements show how the text was cut.
std::vector<std::size_t> PieceLengths(std::size_t length, RandomSource& random) {
  const ColorValue c = kRed;
  std::vector<std::size_t> lengths;
  for (const Element& e : FourColor(std::string(length, 'x'), {c, c, c, c}, {6, 6, 6}, random)) {
    lengths.push_back(e.content.size());
  }
  return lengths;
}

TEST(FourColorMarkupTest, LeftoversGoToTheFirstTwoPiecesOnly) {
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
  ScriptedRandom oneThenZero({1, 0});
  EXPECT_EQ(PieceLengths(11, oneThenZero), (std::vector<std::size_t>{4, 4, 3}));
  EXPECT_EQ(oneThenZero.bounds, (std::vector<int>{2, 2}));
}

}  // namespace
}  // namespace tamrela
