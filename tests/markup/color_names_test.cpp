// ParseColor on a table of written forms, accepted and refused: hex codes long and short, with or
// without '#', and CSS names in any case; and every name of the CSS table read back through it.

#include "markup/color_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tamrela {
namespace {

TEST(ParseColorTest, WrittenForms) {
  struct Case {
    const char* text;
    std::optional<Rgb> rgb;
  };
  const Rgb orange{0xFF, 0xA5, 0x00};
  const std::vector<Case> cases = {
      {"FFA500", orange},
      {"ffa500", orange},
      {"#FfA500", orange},
      {"  ffa500\t", orange},
      {"f80", Rgb{0xFF, 0x88, 0x00}},
      {"#F80", Rgb{0xFF, 0x88, 0x00}},
      {"#000", Rgb{0, 0, 0}},
      {"orange", orange},
      {"Orange", orange},
      {" ORANGE ", orange},
      {"rebeccapurple", Rgb{0x66, 0x33, 0x99}},
      {"grey", Rgb{0x80, 0x80, 0x80}},
      {"GRAY", Rgb{0x80, 0x80, 0x80}},
      {"darkslategrey", Rgb{0x2F, 0x4F, 0x4F}},
      {"lightgoldenrodyellow", Rgb{0xFA, 0xFA, 0xD2}},
      {"green", Rgb{0x00, 0x80, 0x00}},
      {"lime", Rgb{0x00, 0xFF, 0x00}},
      // Refused: wrong lengths, stray characters, names CSS does not have.
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"#", std::nullopt},
      {"##FFA500", std::nullopt},
      {"FFA50", std::nullopt},
      {"FFA5000", std::nullopt},
      {"#FFAA", std::nullopt},
      {"GG0000", std::nullopt},
      {"0xFFA5", std::nullopt},
      {"FF A500", std::nullopt},
      {"transparent", std::nullopt},
      {"oranges", std::nullopt},
      {"light gray", std::nullopt},
      {"#orange", std::nullopt},
      {"lightgoldenrodyellowish", std::nullopt},
      {"oran\xC3\xA7"
       "e",
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseColor(c.text), c.rgb);
  }
}

TEST(CssNamedColorsTest, EveryNameOnceAndEachParsesToItsColour) {
  const auto names = CssNamedColors();
  EXPECT_EQ(names.size(), 148u);
  std::set<std::string_view> seen;
  for (const NamedColor& color : names) {
    SCOPED_TRACE(std::string(color.name));
    EXPECT_TRUE(seen.insert(color.name).second);
    EXPECT_EQ(ParseColor(color.name), color.rgb);
  }
}

}  // namespace
}  // namespace tamrela
