// WCAG 2 luminance and contrast against the figures WCAG and its checkers publish, and colours
// brought to a contrast: they read, keep their hue, and move no further than they must.

#include "markup/color/contrast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "markup/color/game_palette.h"
#include "markup/color/oklab.h"
#include "markup/color/terminal_palette.h"

namespace tamrela {
namespace {

Rgb Hex(std::uint32_t code) {
  return {static_cast<std::uint8_t>(code >> 16), static_cast<std::uint8_t>(code >> 8),
          static_cast<std::uint8_t>(code)};
}

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kDarkPage{0x1E, 0x1E, 0x1E};

double HueDistance(double x, double y) {
  const double d = std::fmod(std::abs(x - y), 360.0);
  return std::min(d, 360 - d);
}

TEST(ContrastTest, LuminanceOfThePrimariesAndGreys) {
  struct Case {
    std::uint32_t rgb;
    double luminance;
  };
  const Case cases[] = {{0xFFFFFF, 1},       {0x000000, 0},        {0xFF0000, 0.2126},
                        {0x00FF00, 0.7152},  {0x0000FF, 0.0722},   {0x808080, 0.2158605},
                        {0x777777, 0.18447}, {0x1E1E1E, 0.0129830}};
  for (const Case& c : cases) {
    EXPECT_NEAR(RelativeLuminance(Hex(c.rgb)), c.luminance, 1e-5) << std::hex << c.rgb;
  }
}

TEST(ContrastTest, RatiosAsPublished) {
  struct Case {
    std::uint32_t x;
    std::uint32_t y;
    double ratio;
  };
  const Case cases[] = {
      {0x000000, 0xFFFFFF, 21},    {0xFFFFFF, 0x000000, 21},    {0x777777, 0xFFFFFF, 4.478},
      {0x767676, 0xFFFFFF, 4.542}, {0x0000FF, 0xFFFFFF, 8.592}, {0xFF0000, 0xFFFFFF, 3.998},
      {0x008000, 0xFFFFFF, 5.140}, {0xFFFF00, 0xFFFFFF, 1.074}, {0x123456, 0x123456, 1},
      {0x0000FF, 0x1E1E1E, 1.941}, {0x008000, 0x1E1E24, 3.228}};
  for (const Case& c : cases) {
    EXPECT_NEAR(ContrastRatio(Hex(c.x), Hex(c.y)), c.ratio, 0.006)
        << std::hex << c.x << " on " << c.y;
  }
}

TEST(ContrastTest, AColourThatReadsIsLeftAsItIs) {
  EXPECT_EQ(BroughtToContrast(Hex(0xFFFF00), {kDarkPage, 4.5}), Hex(0xFFFF00));
  EXPECT_EQ(BroughtToContrast(Hex(0x767676), {kWhite, 4.5}), Hex(0x767676));
  EXPECT_EQ(BroughtToContrast(Hex(0x123456), {Hex(0x123456), 1}), Hex(0x123456));
}

// Each way as the colour's place against the page asks: blue on a dark page lighter, yellow on
// white darker, and a grey on its own grey the nearer way.
TEST(ContrastTest, MovesTheWayThatNeedsTheLeastChange) {
  struct Case {
    std::uint32_t color;
    std::uint32_t page;
    double ratio;
    bool lighter;
  };
  const Case cases[] = {{0x0000FF, 0x1E1E1E, 3, true},
                        {0x008000, 0x1E1E1E, 4.5, true},
                        {0xFFFF00, 0xFFFFFF, 4.5, false},
                        {0x808080, 0x808080, 3, false},
                        {0x606060, 0x707070, 2, false},
                        {0xC0C0C0, 0xA0A0A0, 2, true},
                        // White cannot get darker than black on a grey this dark.
                        {0x101010, 0x303030, 4, true}};
  for (const Case& c : cases) {
    const Rgb color = Hex(c.color);
    const Rgb moved = BroughtToContrast(color, {Hex(c.page), c.ratio});
    EXPECT_GE(ContrastRatio(moved, Hex(c.page)), c.ratio) << std::hex << c.color;
    EXPECT_EQ(ToOkLab(moved).lightness > ToOkLab(color).lightness, c.lighter)
        << std::hex << c.color << " on " << c.page;
  }
}

TEST(ContrastTest, ARatioNoLightnessReachesTakesWhiteOrBlack) {
  EXPECT_EQ(BroughtToContrast(Hex(0x808080), {Hex(0x777777), 21}), kBlack);
  EXPECT_EQ(BroughtToContrast(Hex(0x808080), {Hex(0x888888), 21}), kBlack);
  EXPECT_EQ(BroughtToContrast(Hex(0x404040), {kBlack, 21}), kWhite);
  EXPECT_EQ(BroughtToContrast(Hex(0xFF0000), {Hex(0x3A3A3A), 12}), kWhite);
}

// Random colours, pages and ratios: every colour moved reads, keeps its hue where it has one,
// and is no lighter (or darker) than it must be: halfway back it would not read.
TEST(ContrastTest, RandomColoursReadKeepTheirHueAndMoveTheLeast) {
  std::mt19937 random(20270104);
  std::uniform_int_distribution<int> channel(0, 255);
  std::uniform_real_distribution<double> ratio(1, 12);
  const auto any = [&] {
    return Rgb{static_cast<std::uint8_t>(channel(random)),
               static_cast<std::uint8_t>(channel(random)),
               static_cast<std::uint8_t>(channel(random))};
  };
  int moved = 0;
  for (int k = 0; k < 3000; ++k) {
    const Rgb color = any();
    const ContrastFloor floor{any(), ratio(random)};
    const Rgb result = BroughtToContrast(color, floor);
    const double page = RelativeLuminance(floor.background);
    const bool reachable =
        (page + 0.05) * floor.ratio - 0.05 <= 1 || (page + 0.05) / floor.ratio - 0.05 >= 0;
    if (!reachable) continue;
    ASSERT_GE(ContrastRatio(result, floor.background), floor.ratio)
        << RgbToHtmlCode(color) << " on " << RgbToHtmlCode(floor.background);
    if (result == color) continue;
    ++moved;
    const OkLch from = ToOkLch(color);
    const OkLch to = ToOkLch(result);
    if (from.chroma > 0.04 && to.chroma > 0.04) {
      EXPECT_LT(HueDistance(from.hue, to.hue), 4)
          << RgbToHtmlCode(color) << " became " << RgbToHtmlCode(result);
    }
    const OkLch halfway{(from.lightness + to.lightness) / 2, from.chroma, from.hue};
    const Rgb back = ToRgbInGamut(halfway);
    const bool sameSide = (RelativeLuminance(back) > page) == (RelativeLuminance(result) > page);
    if (sameSide) {
      EXPECT_LT(ContrastRatio(back, floor.background), floor.ratio)
          << RgbToHtmlCode(color) << " became " << RgbToHtmlCode(result) << " on "
          << RgbToHtmlCode(floor.background);
    }
  }
  EXPECT_GT(moved, 1000);
}

TEST(ContrastTest, InGamutKeepsAColourInsideAndLowersOnlyTheChromaOfOneOutside) {
  for (const std::uint32_t code : {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFF00u, 0x7F3FBFu}) {
    EXPECT_EQ(ToRgbInGamut(ToOkLch(Hex(code))), Hex(code)) << std::hex << code;
  }
  // Blue at a yellow's lightness has far less chroma to show in sRGB.
  const OkLch blue = ToOkLch(Hex(0x0000FF));
  const Rgb light = ToRgbInGamut({0.9, blue.chroma, blue.hue});
  const OkLch got = ToOkLch(light);
  EXPECT_NEAR(got.lightness, 0.9, 0.005);
  EXPECT_LT(HueDistance(got.hue, blue.hue), 3);
  EXPECT_LT(got.chroma, blue.chroma / 2);
  EXPECT_GT(got.chroma, 0.04);
}

// The palette's nearest entry to a colour brought to a contrast need not read itself; the entry
// written is the nearest that does.
TEST(ContrastTest, PaletteEntriesThatReadArePreferred) {
  const ContrastFloor floor{kDarkPage, 4.5};
  for (const TerminalColors colors :
       {TerminalColors::Palette256, TerminalColors::Palette16, TerminalColors::Palette8}) {
    for (const std::uint32_t code : {0x3B5BFFu, 0x7A4CFFu, 0x2E8B57u, 0xC04040u}) {
      const Rgb color = BroughtToContrast(Hex(code), floor);
      const int entry = NearestReadableEntry(colors, color, floor);
      EXPECT_GE(ContrastRatio(PaletteColor(entry), kDarkPage), 4.5)
          << std::hex << code << " in depth " << static_cast<int>(colors);
    }
  }
  // Where an entry reads, it is the nearest entry as before.
  EXPECT_EQ(NearestReadableEntry(TerminalColors::Palette16, Hex(0xFFFF00), floor),
            Nearest16(Hex(0xFFFF00)));
  // Where none reads, the nearest of all.
  const ContrastFloor impossible{Hex(0x777777), 21};
  EXPECT_EQ(NearestReadableEntry(TerminalColors::Palette8, Hex(0x0000FF), impossible),
            Nearest8(Hex(0x0000FF)));
  EXPECT_EQ(NearestReadableEntry(TerminalColors::TrueColor, Hex(0x0000FF), floor), -1);
}

// The game's sixteen colours likewise: the code written reads on the page, the nearest that does;
// where the nearest reads it is kept, and where none reads the nearest of all.
TEST(ContrastTest, GameColorsThatReadArePreferred) {
  const ContrastFloor floor{kDarkPage, 4.5};
  for (const std::uint32_t code : {0x3B5BFFu, 0x7A4CFFu, 0x2E8B57u, 0xC04040u, 0x000080u}) {
    const Rgb color = BroughtToContrast(Hex(code), floor);
    const int readable = NearestReadableGameColor(color, floor);
    EXPECT_GE(ContrastRatio(GameColor(readable), kDarkPage), 4.5) << std::hex << code;
    const OkLab lab = ToOkLab(color);
    for (int other = 0; other < 16; ++other) {
      if (ContrastRatio(GameColor(other), kDarkPage) < 4.5) continue;
      EXPECT_LE(DistanceSquared(lab, ToOkLab(GameColor(readable))),
                DistanceSquared(lab, ToOkLab(GameColor(other))))
          << std::hex << code << " nearer " << other;
    }
  }
  EXPECT_EQ(NearestReadableGameColor(Hex(0xFFFF00), floor), NearestGameColor(Hex(0xFFFF00)));
  const ContrastFloor impossible{Hex(0x777777), 21};
  EXPECT_EQ(NearestReadableGameColor(Hex(0x0000FF), impossible), NearestGameColor(Hex(0x0000FF)));
}

}  // namespace
}  // namespace tamrela
