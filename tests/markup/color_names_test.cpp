// ParseColor on a table of written forms, accepted and refused: hex codes long and short, with or
// without '#', and CSS names in any case; and every name of the CSS table read back through it.
// The CSS colour functions against values worked by hand from CSS Color 4's definitions, and what
// ReadColor says about the ones it refuses.

#include "markup/color/color_names.h"

#include <gmock/gmock.h>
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

// Channels in 0..255 are rounded to the nearest whole number, halves up; a percentage p is
// p * 255 / 100. hsl(h s l) is sRGB l - a * max(-1, min(k - 3, 9 - k, 1)) for k = (n + h / 30)
// mod 12, n = 0, 8, 4 for red, green, blue and a = s * min(l, 1 - l).
TEST(ParseColorTest, CssColorFunctions) {
  struct Case {
    const char* text;
    Rgb rgb;
  };
  const Rgb red{255, 0, 0};
  const Rgb lime{0, 255, 0};
  const Rgb blue{0, 0, 255};
  const Rgb cyan{0, 255, 255};
  const std::vector<Case> cases = {
      {"rgb(255,0,0)", red},
      {"rgb(255, 0, 0)", red},
      {"rgb(255 0 0)", red},
      {"  RGB( 255  0\t0 ) ", red},
      {"rgba(255, 0, 0)", red},
      {"rgba(255, 0, 0, 1)", red},
      {"rgba(255,0,0,100%)", red},
      {"rgb(255 0 0 / 1)", red},
      {"rgb(255 0 0 / 100%)", red},
      {"rgba(255 0 0 / 1.0)", red},
      {"rgb(100% 0% 0%)", red},
      {"rgb(100%, 0%, 0%)", red},
      {"rgb(50%, 50%, 50%)", {128, 128, 128}},  // 127.5 rounds up
      {"rgb(20% 40% 60%)", {51, 102, 153}},     // exactly #336699
      {"rgb(10% 0 0)", {26, 0, 0}},             // the space form may mix: 25.5
      {"rgb(127.5 0.49 254.5)", {128, 0, 255}},
      {"rgb(127.4, 1e2, +.5)", {127, 100, 1}},
      {"hsl(120, 100%, 50%)", lime},
      {"hsl(120deg 100% 50%)", lime},
      {"HSLA(120DEG, 100%, 50%, 1)", lime},
      {"hsl(120 100% 50% / 100%)", lime},
      {"hsl(120 100 50)", lime},  // the space form takes numbers for percentages
      {"hsl(0 100% 50%)", red},
      {"hsl(240, 100%, 50%)", blue},
      {"hsl(-120 100% 50%)", blue},
      {"hsl(480 100% 50%)", lime},
      {"hsl(360 100% 50%)", red},
      {"hsl(0.5turn 100% 50%)", cyan},
      {"hsl(200grad 100% 50%)", cyan},
      {"hsl(3.14159265rad 100% 50%)", cyan},
      {"hsl(120 100% 25%)", {0, 128, 0}},  // CSS's own example: green, 127.5 rounded up
      {"hsl(30 100% 50%)", {255, 128, 0}},
      {"hsl(60, 100%, 50%)", {255, 255, 0}},
      {"hsl(0 0% 50%)", {128, 128, 128}},
      {"hsl(0 0% 100%)", {255, 255, 255}},
      {"hsl(300 100% 75%)", {255, 128, 255}},  // a = 0.25: 0.5 and 1 are 127.5 and 255
      {"hsl(210 50% 40%)", {51, 102, 153}},    // a = 0.2: 0.2, 0.4, 0.6 of 255
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseColor(c.text), c.rgb);
    EXPECT_EQ(ReadColor(c.text).problem, "");
  }
}

TEST(ParseColorTest, RefusedColorFunctionsSayWhy) {
  using ::testing::HasSubstr;
  struct Case {
    const char* text;
    const char* problem;  // a part of what ReadColor says
  };
  const std::vector<Case> cases = {
      {"rgb(300,0,0)", "300 is out of range 0..255 for a channel"},
      {"rgb(-1 0 0)", "-1 is out of range 0..255"},
      {"rgb(101% 0% 0%)", "101% is out of range 0%..100%"},
      {"rgb(255, 0%, 0)", "all three channels as numbers or all as percentages"},
      {"rgba(255, 0, 0, 0.5)", "markup has no transparency"},
      {"rgb(255 0 0 / 0%)", "markup has no transparency"},
      {"hsla(120, 100%, 50%, 0)", "markup has no transparency"},
      {"rgba(255, 0, 0, half)", "'half' is not an alpha"},
      {"rgb(255, 0)", "rgb() takes three values"},
      {"rgb(255 0 0 0)", "rgb() takes three values"},
      {"rgb(255, 0 0)", "rgb() takes three values"},
      {"rgb(255, 0, 0 / 1)", "rgb() takes three values"},
      {"rgb()", "rgb() takes three values"},
      {"rgb(255 0 0 /)", "rgb() takes three values"},
      {"rgb(255,,0)", "rgb() takes three values"},
      {"rgb(255,0,0", "no closing bracket"},
      {"rgb(red, 0, 0)", "'red' is not a channel"},
      {"rgb(1.5.5 0 0)", "'1.5.5' is not a channel"},
      {"rgb(255px 0 0)", "'255px' is not a channel"},
      {"lab(50% 0 0)", "'lab()' is not a colour function"},
      {"hsl(120, 100, 50)", "'100' is not a saturation: write a percentage"},
      {"hsl(120 100% 50px)", "'50px' is not a lightness"},
      {"hsl(120 150% 50%)", "150% is out of range 0%..100% for the saturation"},
      {"hsl(120px 100% 50%)", "'120px' is not a hue"},
      {"hsl(none 100% 50%)", "'none' is not a hue"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ColorReading reading = ReadColor(c.text);
    EXPECT_EQ(reading.rgb, std::nullopt);
    EXPECT_THAT(reading.problem, HasSubstr(c.problem));
  }
}

// A number too large for a double is refused as out of range, never read as the zero from_chars
// leaves behind; one too small to hold is the zero it is closest to.
TEST(ParseColorTest, NumbersBeyondADoubleAreOutOfRange) {
  using ::testing::HasSubstr;
  struct Case {
    const char* text;
    const char* problem;  // a part of what ReadColor says
  };
  const std::vector<Case> cases = {
      {"rgb(1e309,0,0)", "1e309 is out of range 0..255 for a channel"},
      {"rgb(0 0 -1e309)", "-1e309 is out of range 0..255 for a channel"},
      {"rgb(0 1E+400 0)", "1E+400 is out of range 0..255 for a channel"},
      {"rgb(0, 1e99999999999999999999, 0)", "is out of range 0..255 for a channel"},
      {"rgb(0 0 0.0000001e316)", "0.0000001e316 is out of range 0..255 for a channel"},
      {"rgb(1e309% 0% 0%)", "1e309% is out of range 0%..100% for a channel"},
      {"hsl(0,1e309%,50%)", "1e309% is out of range 0%..100% for the saturation"},
      {"hsl(0 100% -1e309%)", "-1e309% is out of range 0%..100% for the lightness"},
      {"hsl(1e309turn,100%,50%)", "1e309turn is too large an angle for a hue"},
      {"hsl(-1e309 100% 50%)", "-1e309 is too large an angle for a hue"},
      {"hsl(1e400grad 100% 50%)", "1e400grad is too large an angle for a hue"},
      {"rgb(0 0 0 / 1e309)", "markup has no transparency"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ColorReading reading = ReadColor(c.text);
    EXPECT_EQ(reading.rgb, std::nullopt);
    EXPECT_THAT(reading.problem, HasSubstr(c.problem));
  }
}

// Every finite angle is a hue, taken modulo a whole turn in its own unit: one too large to turn
// into degrees without overflowing is still a hue, and whole turns add nothing.
TEST(ParseColorTest, HuesModuloATurnInTheirOwnUnit) {
  const Rgb red{255, 0, 0};
  const Rgb cyan{0, 255, 255};
  struct Case {
    const char* text;
    std::optional<Rgb> rgb;
  };
  const std::vector<Case> cases = {
      {"hsl(1e308turn,100%,50%)", red},  // 1e308 is a whole number of turns
      {"hsl(3turn,100%,50%)", red},
      {"hsl(-3turn 100% 50%)", red},
      {"hsl(2.5turn 100% 50%)", cyan},
      {"hsl(-0.5turn 100% 50%)", cyan},
      {"hsl(1200grad 100% 50%)", red},
      {"hsl(1e4grad 100% 50%)", red},  // 25 turns
      {"hsl(1000200grad 100% 50%)", cyan},
      {"hsl(1e20deg 100% 50%)", ParseColor("hsl(280deg 100% 50%)")},  // 10^20 = 280 mod 360
      {"hsl(3600180 100% 50%)", cyan},
      {"hsl(1e-400turn 100% 50%)", red},
      {"rgb(1e-400, 0, 0)", Rgb{0, 0, 0}},
      {"rgb(2.55e2 0 0)", red},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseColor(c.text), c.rgb);
  }
  // A radian is no fraction of a turn a double holds, but a large angle in radians is a hue too.
  EXPECT_EQ(ReadColor("hsl(1e308rad 100% 50%)").problem, "");
  EXPECT_NE(ParseColor("hsl(1e308rad 100% 50%)"), std::nullopt);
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
