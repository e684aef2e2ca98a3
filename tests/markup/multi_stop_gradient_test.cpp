// The gradient through many stops, held to the two-colour mode that each of its transitions is:
// the same markup for two stops and the same runs piece by piece on random stops and limits;
// the text's split into transitions, a worked example, and what is refused.

#include "markup/multi_stop_gradient.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "markup/markup.h"
#include "test_support.h"

namespace tamrela {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Property;
using ::testing::Throws;

const std::vector<std::string> kTexts = {
    "a",
    "ab",
    "abc",
    "Hello world",
    "Привет, мир!",
    "e\u0301e\u0301e\u0301 \U0001F1F7\U0001F1FA\U0001F44D\U0001F3FD",
    "line\r\nend",
    std::string(21, 'x'),
    std::string(22, 'y'),
    std::string(200, 'z')};

MarkupRequest Request(Mode mode, const std::string& text, std::vector<ColorValue> stops,
                      std::vector<int> limits) {
  MarkupRequest request;
  request.mode = mode;
  request.text = text;
  request.stops = std::move(stops);
  request.limits = std::move(limits);
  return request;
}

std::string Markup(const MarkupRequest& request) {
  SeededRandom random(1);
  return MakeMarkup(request, random);
}

ColorValue RandomColor(std::mt19937& random) {
  std::uniform_int_distribution<int> channel(0, 255);
  return RgbColor(static_cast<std::uint8_t>(channel(random)),
                  static_cast<std::uint8_t>(channel(random)),
                  static_cast<std::uint8_t>(channel(random)));
}

TEST(MultiStopGradientTest, TwoStopsGiveTheTwoColorModesMarkup) {
  const std::vector<std::vector<ColorValue>> stopPairs = {
      {testing::kRed, testing::kBlue},
      {RgbColor(0x12, 0x34, 0x56), RgbColor(0xFE, 0xDC, 0xBA)},
      {testing::kLime, testing::kLime},
      {RgbColor(0, 0, 0), RgbColor(255, 255, 255)}};
  for (const std::string& text : kTexts) {
    for (const auto& stops : stopPairs) {
      for (const int limit : {1, 2, 5, 19, 20}) {
        EXPECT_EQ(Markup(Request(Mode::Gradient, text, stops, {limit})),
                  Markup(Request(Mode::TwoColor, text, stops, {limit})))
            << text << " limit " << limit;
      }
    }
  }
}

TEST(MultiStopGradientTest, TransitionLengthsAreEvenTheEarlierTakingTheExtra) {
  struct Case {
    std::size_t length;
    std::size_t transitions;
    std::vector<std::size_t> expected;
  };
  const Case cases[] = {{1, 1, {1}},
                        {7, 1, {7}},
                        {7, 2, {4, 3}},
                        {7, 3, {3, 2, 2}},
                        {8, 3, {3, 3, 2}},
                        {9, 3, {3, 3, 3}},
                        {3, 3, {1, 1, 1}},
                        {10, 4, {3, 3, 2, 2}},
                        {31, 31, std::vector<std::size_t>(31, 1)},
                        {33, 31, [] {
                           std::vector<std::size_t> lengths(31, 1);
                           lengths[0] = lengths[1] = 2;
                           return lengths;
                         }()}};
  for (const Case& c : cases) {
    EXPECT_EQ(TransitionLengths(c.length, c.transitions), c.expected)
        << c.length << " over " << c.transitions;
  }
}

// Each transition's piece, coloured on its own by the two-colour mode, gives the runs the
// gradient mode gives that piece.
TEST(MultiStopGradientTest, EachTransitionIsTheTwoColorGradientOfItsPiece) {
  std::mt19937 random(77);
  for (int round = 0; round < 300; ++round) {
    const std::size_t stopCount = std::uniform_int_distribution<std::size_t>(2, 32)(random);
    std::vector<ColorValue> stops;
    for (std::size_t k = 0; k < stopCount; ++k) {
      // Now and then a stop repeats the one before, which gives a one-colour piece.
      stops.push_back(k > 0 && random() % 5 == 0 ? stops.back() : RandomColor(random));
    }
    std::vector<int> limits;
    for (std::size_t k = 0; k + 1 < stopCount; ++k) {
      limits.push_back(std::uniform_int_distribution<int>(1, 20)(random));
    }
    const std::size_t length =
        std::uniform_int_distribution<std::size_t>(stopCount - 1, 300)(random);
    std::string text;
    for (std::size_t k = 0; k < length; ++k) text += k % 3 == 0 ? "ж" : "q";

    SeededRandom draws(1);
    const MarkupRequest request = Request(Mode::Gradient, text, stops, limits);
    std::vector<std::pair<std::string, std::optional<Rgb>>> runs;
    for (const ColoredRun& run : MakeColoredRuns(request, draws)) {
      runs.emplace_back(run.text, run.color);
    }

    std::vector<std::pair<std::string, std::optional<Rgb>>> expected;
    std::size_t at = 0;
    const std::vector<std::size_t> pieces = TransitionLengths(length, stopCount - 1);
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      std::string piece;
      for (std::size_t c = 0; c < pieces[k]; ++c, ++at) piece += at % 3 == 0 ? "ж" : "q";
      const MarkupRequest two =
          Request(Mode::TwoColor, piece, {stops[k], stops[k + 1]}, {limits[k]});
      for (const ColoredRun& run : MakeColoredRuns(two, draws)) {
        expected.emplace_back(run.text, run.color);
      }
    }
    ASSERT_EQ(runs, expected) << "round " << round;
  }
}

TEST(MultiStopGradientTest, OneLimitStandsForEveryTransition) {
  const std::vector<ColorValue> stops = {testing::kRed, testing::kLime, testing::kYellow,
                                         testing::kBlue, RgbColor(0, 0, 0)};
  for (const std::string& text : kTexts) {
    if (text.size() < 40) continue;
    EXPECT_EQ(Markup(Request(Mode::Gradient, text, stops, {7})),
              Markup(Request(Mode::Gradient, text, stops, {7, 7, 7, 7})));
  }
}

TEST(MultiStopGradientTest, WorkedExampleOfThreeStops) {
  // Four characters over two transitions: two each, each piece its start and end colour.
  const std::string markup = Markup(
      Request(Mode::Gradient, "abcd", {testing::kRed, testing::kLime, testing::kBlue}, {20}));
  EXPECT_EQ(testing::Elements(testing::Unwrapped(markup)),
            (std::vector<testing::Element>{
                {"FF0000", "a"}, {"00FF00", "b"}, {"00FF00", "c"}, {"0000FF", "d"}}));
}

TEST(MultiStopGradientTest, RefusesStopsLimitsAndTextsThatDoNotFit) {
  const auto setting = [](std::vector<ColorValue> stops, std::vector<int> limits) {
    return [stops, limits] { CheckSettings(Request(Mode::Gradient, "", stops, limits)); };
  };
  const std::vector<ColorValue> one = {testing::kRed};
  const std::vector<ColorValue> three = {testing::kRed, testing::kLime, testing::kBlue};
  const std::vector<ColorValue> many(33, testing::kRed);
  EXPECT_THAT(setting(one, {20}), Throws<InvalidSetting>(Property(
                                      &InvalidSetting::reason, HasSubstr("2..32 colours, got 1"))));
  EXPECT_THAT(setting(many, {20}),
              Throws<InvalidSetting>(Property(&InvalidSetting::reason, HasSubstr("got 33"))));
  EXPECT_NO_THROW(setting(std::vector<ColorValue>(32, testing::kRed), {20})());
  EXPECT_THAT(setting(three, {20, 20, 20}),
              Throws<InvalidSetting>(Property(&InvalidSetting::setting, Setting::Limits)));
  EXPECT_THAT(setting(three, {}),
              Throws<InvalidSetting>(Property(&InvalidSetting::setting, Setting::Limits)));
  EXPECT_THAT(setting(three, {20, 21}),
              Throws<InvalidSetting>(Property(&InvalidSetting::reason, HasSubstr("1..20"))));
  EXPECT_THAT(setting(three, {0}),
              Throws<InvalidSetting>(Property(&InvalidSetting::setting, Setting::Limits)));

  const std::vector<ColorValue> five(5, testing::kRed);
  SeededRandom random(1);
  const MarkupRequest threeCharacters = Request(Mode::Gradient, "abc", five, {3});
  const MarkupRequest fourCharacters = Request(Mode::Gradient, "abcd", five, {3});
  EXPECT_THAT([&] { MakeColoredRuns(threeCharacters, random); },
              Throws<TextTooShort>(Property(&TextTooShort::minimum, 4)));
  EXPECT_EQ(MakeColoredRuns(fourCharacters, random).size(), 4u);
}

}  // namespace
}  // namespace tamrela
