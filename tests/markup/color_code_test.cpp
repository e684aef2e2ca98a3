// Stop colours written as HTML codes, on a few worked values: the channels in the order red,
// green, blue, and system colours only through a resolver.

#include "markup/color/color_code.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tamrela {
namespace {

TEST(ColorToHtmlCodeTest, RedGreenBlueInTwoUpperCaseDigitsEach) {
  EXPECT_EQ(ColorToHtmlCode(Rgb{0xFF, 0, 0}), "FF0000");
  EXPECT_EQ(ColorToHtmlCode(Rgb{0, 0, 0xFF}), "0000FF");
  EXPECT_EQ(ColorToHtmlCode(Rgb{0x0A, 0xBC, 0x01}), "0ABC01");
  EXPECT_EQ(ColorToHtmlCode(Rgb{}), "000000");
}

TEST(ColorToHtmlCodeTest, SystemColourGoesThroughTheResolver) {
  const SystemColor buttonFace{15};
  SystemColor asked{0};
  const SystemColorResolver resolve = [&asked](SystemColor color) {
    asked = color;
    return Rgb{0xD4, 0xD0, 0xC8};
  };
  EXPECT_EQ(ColorToHtmlCode(buttonFace, resolve), "D4D0C8");
  EXPECT_EQ(asked, buttonFace);
  EXPECT_THROW(ColorToHtmlCode(buttonFace), std::invalid_argument);
}

TEST(ColorToHtmlCodeTest, RgbColourNeedsNoResolver) {
  const SystemColorResolver refuse = [](SystemColor) -> Rgb {
    throw std::logic_error("an RGB colour asked the resolver");
  };
  EXPECT_EQ(ColorToHtmlCode(Rgb{0x12, 0x34, 0x56}, refuse), "123456");
}

}  // namespace
}  // namespace tamrela
