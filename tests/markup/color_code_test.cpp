// Colour values written as HTML codes, on a few worked values: red in the low byte, and system
// colours only through a resolver.

#include "markup/color_code.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tamrela {
namespace {

TEST(ColorToHtmlCodeTest, RedIsTheLowByte) {
  EXPECT_EQ(ColorToHtmlCode(RgbColor(0xFF, 0, 0)), "FF0000");
  EXPECT_EQ(ColorToHtmlCode(0x00FF0000), "0000FF");
  EXPECT_EQ(ColorToHtmlCode(RgbColor(0x0A, 0xBC, 0x01)), "0ABC01");
  EXPECT_EQ(ColorToHtmlCode(0), "000000");
}

TEST(ColorToHtmlCodeTest, SystemColourGoesThroughTheResolver) {
  const auto buttonFace = static_cast<ColorValue>(0x8000000F);
  ColorValue asked = 0;
  const SystemColorResolver resolve = [&asked](ColorValue color) {
    asked = color;
    return Rgb{0xD4, 0xD0, 0xC8};
  };
  EXPECT_EQ(ColorToHtmlCode(buttonFace, resolve), "D4D0C8");
  EXPECT_EQ(asked, buttonFace);
  EXPECT_THROW(ColorToHtmlCode(buttonFace), std::invalid_argument);
}

}  // namespace
}  // namespace tamrela
