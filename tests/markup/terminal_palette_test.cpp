// The terminal's 256- and 16-colour palettes: a table of entries and their colours, and the
// nearest-entry search against trying every entry.

#include "markup/terminal_palette.h"

#include <gtest/gtest.h>

#include "markup/color_code.h"
#include "markup/oklab.h"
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
  }
}

TEST(TerminalPaletteTest, EveryCubeAndGreyEntryIsItsOwnNearest) {
  for (int index = 16; index < 256; ++index) {
    EXPECT_EQ(Nearest256(PaletteColor(index)), index);
  }
  for (int index = 0; index < 16; ++index) EXPECT_EQ(Nearest16(PaletteColor(index)), index);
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
