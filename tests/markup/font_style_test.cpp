/*
 * Checks the tags a font style puts round one piece of text, and which styles are refused.
 * ApplyFontStyle sets the font element innermost, then italic, then bold, while FontElement writes
 * a colour element alone. CheckFontStyle returns nothing to compare: it throws for a bad style.
 */
#include "markup/font_style.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tamrela {
namespace {

TEST(ApplyFontStyleTest, NestsFontThenItalicThenBold) {
  EXPECT_EQ(ApplyFontStyle("T", {4, "Arial", true, true}),
            "<B><I><font size=4 face=\"Arial\">T</font></I></B>");
  EXPECT_EQ(ApplyFontStyle("T", {7, "", false, false}), "<font size=7 face=\"\">T</font>");
  EXPECT_EQ(ApplyFontStyle("T", {1, "Times New Roman", true, false}),
            "<I><font size=1 face=\"Times New Roman\">T</font></I>");
  EXPECT_EQ(FontElement("FF0000", "a b"), "<font color=FF0000>a b</font>");
}

TEST(ApplyFontStyleTest, RefusesStylesThatBreakTheMarkup) {
  // A quote in the face would end the attribute early, and size 8 is one past the accepted 7.
  const FontStyle refused[] = {{0, "Arial", false, true},
                               {8, "Arial", false, true},
                               {4, "Ari\"al", false, true},
                               {4, "<script>", false, true},
                               {4, "Arial\n", false, true}};
  for (const FontStyle& style : refused) {
    EXPECT_THROW(CheckFontStyle(style), std::invalid_argument) << style.face << style.size;
  }
  EXPECT_NO_THROW(CheckFontStyle({4, "", false, false}));
  EXPECT_NO_THROW(CheckFontStyle({7, "Comic Sans Ms", true, true}));
}

}  // namespace
}  // namespace tamrela
