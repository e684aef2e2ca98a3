// OKLab conversion and blending, against coordinates and mixes from a separate colour library
// and values worked by hand; and each gradient mode blended in OKLab against the same in RGB.

#include "markup/color/oklab.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "markup/markup.h"
#include "test_support.h"

namespace tamrela {
namespace {

Rgb Hex(std::uint32_t code) {
  return {static_cast<std::uint8_t>(code >> 16), static_cast<std::uint8_t>(code >> 8),
          static_cast<std::uint8_t>(code)};
}

// OKLab coordinates of a few colours, as a separate colour library computes them.
TEST(OkLabTest, CoordinatesMatchAnIndependentLibrary) {
  struct Case {
    std::uint32_t rgb;
    double lightness, a, b;
  };
  const Case cases[] = {{0xFF0000, 0.627955, 0.224863, 0.125846},
                        {0x00FF00, 0.866440, -0.233888, 0.179498},
                        {0x0000FF, 0.452014, -0.032457, -0.311528},
                        {0x808080, 0.599871, 0, 0}};
  for (const Case& c : cases) {
    const OkLab lab = ToOkLab(Hex(c.rgb));
    EXPECT_NEAR(lab.lightness, c.lightness, 2e-6) << std::hex << c.rgb;
    EXPECT_NEAR(lab.a, c.a, 2e-6) << std::hex << c.rgb;
    EXPECT_NEAR(lab.b, c.b, 2e-6) << std::hex << c.rgb;
  }
}

// Worked by hand: white is L = 1 with no colour, since each row of both matrices sums to 1 (to
// the matrices' ten digits), and black is all zero.
TEST(OkLabTest, WhiteAndBlackWorkedByHand) {
  const OkLab white = ToOkLab(Hex(0xFFFFFF));
  EXPECT_NEAR(white.lightness, 1, 1e-7);
  EXPECT_NEAR(white.a, 0, 1e-7);
  EXPECT_NEAR(white.b, 0, 1e-7);
  const OkLab black = ToOkLab(Hex(0x000000));
  EXPECT_EQ(black.lightness, 0);
  EXPECT_EQ(black.a, 0);
  EXPECT_EQ(black.b, 0);
}

// Worked by hand: halfway from black to white is L = 0.5, a = b = 0, so l', m' and s' are 0.5,
// l, m and s are 0.125, and so is each linear channel; 1.055 * 0.125^(1 / 2.4) - 0.055 = 0.3886,
// times 255 is 99.1: #636363, where sRGB mixing gives #7F7F7F.
TEST(OkLabTest, MidpointOfBlackAndWhiteWorkedByHand) {
  EXPECT_EQ(ToRgb(Mix(ToOkLab(Hex(0)), ToOkLab(Hex(0xFFFFFF)), 0.5)), Hex(0x636363));
  EXPECT_EQ(ToRgb({0.5, 0, 0}), Hex(0x636363));
}

TEST(OkLabTest, EveryColourComesBackAsItWas) {
  for (const Rgb& color : testing::ColorGrid(3)) {
    ASSERT_EQ(ToRgb(ToOkLab(color)), color) << RgbToHtmlCode(color);
  }
}

TEST(OkLabTest, ColoursOutsideTheGamutAreClamped) {
  EXPECT_EQ(ToRgb({1.5, 0, 0}), Hex(0xFFFFFF));
  EXPECT_EQ(ToRgb({-0.3, 0, 0}), Hex(0x000000));
  // Redder than sRGB's red: red stays at the top, green and blue at the bottom.
  EXPECT_EQ(ToRgb({0.63, 0.4, 0.126}), Hex(0xFF0000));
}

// A limit of 5 gives five slots at 0, 1/4, 1/2, 3/4 and 1 of the way; a limit of 4 gives four at
// 0, 1/3, 2/3 and 1. The colours are a separate colour library's mixes in OKLab.
TEST(OkLabTest, TwoColourSlotsTakeTheIndependentLibrarysMixes) {
  struct Case {
    std::uint32_t from, to;
    std::vector<std::uint32_t> quarters;  // 0, 1/4, 1/2, 3/4, 1
    std::vector<std::uint32_t> thirds;    // 0, 1/3, 2/3, 1
  };
  const Case cases[] = {
      {0xFF0000,
       0x00FF00,
       {0xFF0000, 0xED7300, 0xD0A800, 0xA0D500, 0x00FF00},
       {0xFF0000, 0xE58700, 0xB3C700, 0x00FF00}},
      {0xFF0000,
       0x0000FF,
       {0xFF0000, 0xC6496D, 0x8C53A2, 0x5147D2, 0x0000FF},
       {0xFF0000, 0xB34F80, 0x654EC2, 0x0000FF}},
      {0x000000,
       0xFFFFFF,
       {0x000000, 0x222222, 0x636363, 0xAEAEAE, 0xFFFFFF},
       {0x000000, 0x363636, 0x949494, 0xFFFFFF}},
      {0x123456,
       0xFEDCBA,
       {0x123456, 0x4A5C70, 0x83858A, 0xBFB0A2, 0xFEDCBA},
       {0x123456, 0x5D6979, 0xABA19A, 0xFEDCBA}},
      {0xFFFF00,
       0x0000FF,
       {0xFFFF00, 0xB5D797, 0x6CABC7, 0x1D77E7, 0x0000FF},
       {0xFFFF00, 0x9CC9AA, 0x3A8ADE, 0x0000FF}},
      {0x00FFFF,
       0xFF00FF,
       {0x00FFFF, 0x9CD8FF, 0xCCACFF, 0xEA78FF, 0xFF00FF},
       {0x00FFFF, 0xAFCAFF, 0xE28BFF, 0xFF00FF}},
  };
  for (const Case& c : cases) {
    for (const auto& [limit, expected] : {std::pair{5, c.quarters}, std::pair{4, c.thirds}}) {
      MarkupRequest request = testing::Request(Mode::TwoColor, std::string(20, 'x'));
      request.stops = {Hex(c.from), Hex(c.to)};
      request.limits = {limit};
      request.blend = Blend::OkLab;
      SeededRandom random(1);
      std::vector<std::uint32_t> colors;
      for (const ColoredRun& run : MakeColoredRuns(request, random)) {
        colors.push_back(static_cast<std::uint32_t>(run.color->red << 16 | run.color->green << 8 |
                                                    run.color->blue));
      }
      EXPECT_EQ(colors, expected) << std::hex << c.from << " to " << c.to << " limit " << limit;
    }
  }
}

// OKLab changes the colours only: every gradient mode cuts its text into the same runs, each
// piece still starts at its first stop, and the random draws are the same.
TEST(OkLabTest, EveryGradientModeKeepsItsSlots) {
  const std::vector<std::string> texts = {"abcdefghi", "Привет, мир! Как дела?",
                                          std::string(61, 'q'), std::string(200, 'w')};
  for (const Mode mode : {Mode::TwoColor, Mode::ThreeColor, Mode::FourColor, Mode::Gradient}) {
    for (const std::string& text : texts) {
      for (const int limit : {1, 3, 6}) {
        MarkupRequest request = testing::Request(mode, text);
        for (int& each : request.limits) each = limit;
        SeededRandom rgbDraws(9);
        const std::vector<ColoredRun> rgb = MakeColoredRuns(request, rgbDraws);
        request.blend = Blend::OkLab;
        SeededRandom okDraws(9);
        const std::vector<ColoredRun> ok = MakeColoredRuns(request, okDraws);
        ASSERT_EQ(ok.size(), rgb.size()) << text;
        for (std::size_t k = 0; k < ok.size(); ++k) EXPECT_EQ(ok[k].text, rgb[k].text) << text;
        EXPECT_EQ(ok.front().color, rgb.front().color);
        EXPECT_EQ(rgbDraws.UniformBelow(1000), okDraws.UniformBelow(1000));
      }
    }
  }
}

}  // namespace
}  // namespace tamrela
