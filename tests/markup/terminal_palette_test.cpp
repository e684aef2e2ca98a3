// The terminal's 256- and 16-colour palettes: a table of entries and their colours, and the
// nearest-entry search against trying every entry.

#include "markup/color/terminal_palette.h"

#include <gtest/gtest.h>

#include "markup/color/color_code.h"
#include "markup/color/oklab.h"
#include "test_support.h"

namespace tamrela {
namespace {

// The nearest entry by trying every one, the lowest-numbered of equally near ones.
int NearestByTryingAll(const Rgb& color, int first, int end) {
  const OkLab lab = ToOkLab(color);
  int nearest = first;
  for (int index = first + 1; index < end; ++index) {
    if (DistanceSquared(lab, ToOkLab(PaletteColor(index))) <
        DistanceSquared(lab, ToOkLab(PaletteColor(nearest)))) {
      nearest = index;
    }
  }
  return nearest;
}

// The search that passes over entries by their lightness finds what trying every entry finds.
TEST(TerminalPaletteTest, NearestEntryIsTheNearestOfAll) {
  for (const Rgb& color : testing::ColorGrid(15)) {
    ASSERT_EQ(Nearest256(color), NearestByTryingAll(color, 16, 256)) << RgbToHtmlCode(color);
    ASSERT_EQ(Nearest16(color), NearestByTryingAll(color, 0, 16)) << RgbToHtmlCode(color);
    ASSERT_EQ(Nearest8(color), NearestByTryingAll(color, 0, 8)) << RgbToHtmlCode(color);
  }
}

TEST(TerminalPaletteTest, EveryCubeAndGreyEntryIsItsOwnNearest) {
  for (int index = 16; index < 256; ++index) {
    EXPECT_EQ(Nearest256(PaletteColor(index)), index);
  }
  for (int index = 0; index < 16; ++index) EXPECT_EQ(Nearest16(PaletteColor(index)), index);
  for (int index = 0; index < 8; ++index) EXPECT_EQ(Nearest8(PaletteColor(index)), index);
}

// The eight basic colours take the bright ones' colours to their own hue: bright red is red,
// bright white and grey go to white (entry 7, #E5E5E5) or black by lightness.
TEST(TerminalPaletteTest, EightColoursFoldTheBrightOnesIn) {
  struct Case {
    Rgb color;
    int entry;
  };
  const Case cases[] = {{{255, 0, 0}, 1},     {{0, 255, 0}, 2},   {{255, 255, 0}, 3},
                        {{0, 0, 255}, 4},     {{255, 0, 255}, 5}, {{0, 255, 255}, 6},
                        {{255, 255, 255}, 7}, {{0, 0, 0}, 0},     {{20, 20, 20}, 0},
                        {{200, 200, 200}, 7}, {{128, 0, 0}, 1}};
  for (const Case& c : cases) EXPECT_EQ(Nearest8(c.color), c.entry) << RgbToHtmlCode(c.color);
  for (const Rgb& color : testing::ColorGrid(7)) {
    EXPECT_EQ(NearestEntry(TerminalColors::Palette8, color), Nearest8(color));
    EXPECT_EQ(NearestEntry(TerminalColors::Palette16, color), Nearest16(color));
    EXPECT_EQ(NearestEntry(TerminalColors::Palette256, color), Nearest256(color));
    EXPECT_EQ(NearestEntry(TerminalColors::TrueColor, color), -1);
  }
}

TEST(TerminalPaletteTest, PaletteColorsOfTheCubeAndTheGreyRamp) {
  struct Case {
    int index;
    Rgb color;
  };
  const Case cases[] = {{16, {0, 0, 0}},   {21, {0, 0, 255}},      {196, {255, 0, 0}},
                        {46, {0, 255, 0}}, {231, {255, 255, 255}}, {67, {95, 135, 175}},
                        {232, {8, 8, 8}},  {255, {238, 238, 238}}, {9, {255, 0, 0}},
                        {4, {0, 0, 0xEE}}};
  for (const Case& c : cases) EXPECT_EQ(PaletteColor(c.index), c.color) << c.index;
  EXPECT_THROW(PaletteColor(256), std::out_of_range);
  EXPECT_THROW(PaletteColor(-1), std::out_of_range);
}

}  // namespace
}  // namespace tamrela
