// The hue blends against colours worked out apart from the engine: HSL by hand from CSS Color 4's
// formulas, OKLCh by a short Python script that takes the published OKLab matrices and CSS
// Color 4's hue rules (shorter, longer, a missing hue taking the other's before the arc is
// chosen), rounds each channel to the nearest and clips it to 0..255; its numbers are pasted
// below. And the gradients that turn a
// full circle between two equal stops.

#include "markup/color/color_mix.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "markup/coloring/gradient.h"
#include "markup/markup.h"
#include "test_support.h"

namespace tamrela {
namespace {

using testing::ScriptedRandom;

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kYellow{255, 255, 0};

struct MixCase {
  const char* name;
  Rgb from;
  Rgb to;
  double t;
  Mixing mixing;
  Rgb expected;
};

void ExpectMixes(std::span<const MixCase> cases) {
  for (const MixCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MixColors(c.from, c.to, c.t, c.mixing), c.expected);
  }
}

TEST(MixColorsTest, HslTurnsItsHueByCssRules) {
  const Mixing shorter{Blend::Hsl, HueInterpolation::Shorter};
  const Mixing longer{Blend::Hsl, HueInterpolation::Longer};
  const MixCase cases[] = {
      // Hue 0 to 240: the shorter arc runs down through 300, the longer up through 120.
      {"red to blue, shorter, half way: magenta", kRed, kBlue, 0.5, shorter, {255, 0, 255}},
      {"red to blue, longer, half way: green", kRed, kBlue, 0.5, longer, {0, 255, 0}},
      {"blue to red, longer, half way: green", kBlue, kRed, 0.5, longer, {0, 255, 0}},
      {"red to green, shorter, half way: yellow", kRed, kGreen, 0.5, shorter, {255, 255, 0}},
      {"red to green, longer, half way: blue", kRed, kGreen, 0.5, longer, {0, 0, 255}},
      // Equal hues the longer way: a whole turn, hue 120 a third of the way, 180 half way.
      {"red to red, longer, a third", kRed, kRed, 1.0 / 3, longer, {0, 255, 0}},
      {"red to red, longer, half way", kRed, kRed, 0.5, longer, {0, 255, 255}},
      {"red to red, shorter, half way", kRed, kRed, 0.5, shorter, kRed},
      // White has no hue and takes red's: saturation 0.5, lightness 0.75; the shorter way hue 0
      // gives 0.875, 0.625, 0.625 of 255, the longer way round the equal hues 180 degrees,
      // 0.625, 0.875, 0.875.
      {"red to white keeps red's hue", kRed, kWhite, 0.5, shorter, {223, 159, 159}},
      {"red to white the longer way: a full turn", kRed, kWhite, 0.5, longer, {159, 223, 223}},
      {"black to white: a grey", kBlack, kWhite, 0.5, shorter, {128, 128, 128}},
      {"the ends are the stops", kYellow, kBlue, 0.0, longer, kYellow},
      {"the ends are the stops", kYellow, kBlue, 1.0, longer, kBlue},
  };
  ExpectMixes(cases);
}

TEST(MixColorsTest, OklchMatchesAnIndependentReference) {
  const Mixing shorter{Blend::Oklch, HueInterpolation::Shorter};
  const Mixing longer{Blend::Oklch, HueInterpolation::Longer};
  const MixCase cases[] = {
      {"red to white keeps red's hue", kRed, kWhite, 0.5, shorter, {255, 161, 145}},
      {"red to white the longer way: a full turn", kRed, kWhite, 0.5, longer, {57, 217, 239}},
      {"red to blue, shorter", kRed, kBlue, 0.5, shorter, {186, 0, 194}},
      {"red to blue, longer", kRed, kBlue, 0.5, longer, {0, 147, 0}},
      {"red to red, longer, half way", kRed, kRed, 0.5, longer, {0, 169, 219}},
      {"red to red, longer, a quarter", kRed, kRed, 0.25, longer, {123, 153, 0}},
      {"black to green keeps green's hue", kBlack, {0, 128, 0}, 0.5, shorter, {0, 46, 0}},
      {"yellow to blue, shorter", kYellow, kBlue, 0.3, shorter, {0, 237, 123}},
      {"yellow to blue, longer", kYellow, kBlue, 0.3, longer, {255, 130, 0}},
      {"red to green, longer", kRed, kGreen, 0.5, longer, {89, 153, 255}},
  };
  ExpectMixes(cases);
}

TEST(MixColorsTest, RgbIsEachGradientsOwn) {
  EXPECT_THROW(MixColors(kRed, kBlue, 0.5, Blend::Rgb), std::invalid_argument);
}

TEST(MixColorsTest, OnlyAColourWithAHueTurnsFully) {
  const Mixing longer{Blend::Oklch, HueInterpolation::Longer};
  EXPECT_TRUE(TurnsFully(kRed, longer));
  EXPECT_TRUE(TurnsFully(kRed, {Blend::Hsl, HueInterpolation::Longer}));
  EXPECT_FALSE(TurnsFully(kRed, {Blend::Hsl, HueInterpolation::Shorter}));
  EXPECT_FALSE(TurnsFully(kRed, {Blend::OkLab, HueInterpolation::Longer}));
  for (const Rgb grey : {kWhite, kBlack, Rgb{128, 128, 128}}) {
    EXPECT_FALSE(TurnsFully(grey, longer));
    EXPECT_FALSE(TurnsFully(grey, {Blend::Hsl, HueInterpolation::Longer}));
  }
}

// The colours, in order, that a request gives its characters.
std::vector<Rgb> ColorsOf(const MarkupRequest& request) {
  ScriptedRandom random;
  std::vector<Rgb> colors;
  for (const ColoredRun& run : MakeColoredRuns(request, random)) {
    for (std::size_t k = 0; k < CountCharacters(run.text); ++k) colors.push_back(*run.color);
  }
  return colors;
}

// `--stops red,red --blend oklch --hue longer` is a rainbow: red at both ends, a new colour on
// every character between, in every mode with two equal stops; the shorter way stays red.
TEST(HueBlendGradientTest, EqualStopsTheLongerWayTurnAFullCircle) {
  for (const Mode mode : {Mode::Gradient, Mode::TwoColor}) {
    for (const Blend blend : {Blend::Oklch, Blend::Hsl}) {
      SCOPED_TRACE(std::string(ModeName(mode)) + " blend " +
                   std::to_string(static_cast<int>(blend)));
      MarkupRequest request = testing::Request(mode, std::string(12, 'x'));
      request.stops = {Rgb{255, 0, 0}, Rgb{255, 0, 0}};
      request.limits = mode == Mode::Gradient ? std::vector<int>{} : std::vector<int>{20};
      request.blend = blend;
      request.hue = HueInterpolation::Longer;
      const std::vector<Rgb> colors = ColorsOf(request);
      ASSERT_EQ(colors.size(), 12u);
      EXPECT_EQ(colors.front(), kRed);
      EXPECT_EQ(colors.back(), kRed);
      std::set<std::tuple<int, int, int>> seen;
      for (const Rgb& c : colors) seen.insert({c.red, c.green, c.blue});
      EXPECT_EQ(seen.size(), 11u);
      request.hue = HueInterpolation::Shorter;
      EXPECT_EQ(ColorsOf(request), std::vector<Rgb>(12, kRed));
    }
  }
}

// Two equal greys have no hue to turn: the gradient stays grey.
TEST(HueBlendGradientTest, EqualGreysStayFlat) {
  MarkupRequest request = testing::Request(Mode::Gradient, "abcdef");
  request.stops = {Rgb{128, 128, 128}, Rgb{128, 128, 128}};
  request.limits = {};
  request.blend = Blend::Hsl;
  request.hue = HueInterpolation::Longer;
  EXPECT_EQ(ColorsOf(request), std::vector<Rgb>(6, Rgb{128, 128, 128}));
}

}  // namespace
}  // namespace tamrela
