// The font markup writer on tables of worked cases: how the style tags nest, each run's colour
// tag, and appending after markup already in the buffer.

#include "markup/writing/formats.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tamrela {
namespace {

constexpr Rgb kRed{0xFF, 0, 0};
constexpr Rgb kTeal{0x0A, 0xBC, 0x01};

TEST(WriteFontMarkupTest, NestsSizeAndFaceThenItalicThenBold) {
  const ColoredRun runs[] = {{"T", kRed}};
  struct Case {
    FontStyle style;
    const char* markup;
  };
  const Case cases[] = {
      {{4, "Arial", tamrela::testing::ItalicBold(true, true)},
       "<B><I><font size=4 face=\"Arial\"><font color=FF0000>T</font>"
       "</font></I></B>"},
      {{7, "", tamrela::testing::ItalicBold(false, false)},
       "<font size=7 face=\"\"><font color=FF0000>T</font></font>"},
      {{1, "Times New Roman", tamrela::testing::ItalicBold(true, false)},
       "<I><font size=1 face=\"Times New Roman\"><font color=FF0000>T</font></font></I>"},
      {{}, "<B><font size=4 face=\"Times New Roman\"><font color=FF0000>T</font></font></B>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WriteMarkup(runs, c.style), c.markup) << c.style.face << c.style.size;
  }
}

TEST(WriteFontMarkupTest, RunsInOrder) {
  const FontStyle plain{3, "F", tamrela::testing::ItalicBold(false, false)};
  const std::string open = "<font size=3 face=\"F\">";
  struct Case {
    const char* name;
    std::vector<ColoredRun> runs;
    std::string body;
  };
  const std::vector<Case> cases = {
      {"none", {}, ""},
      {"colours upper-case, red first", {{"a b", kTeal}}, "<font color=0ABC01>a b</font>"},
      {"bare run",
       {{"x", kRed}, {" ", std::nullopt}, {"y", kTeal}},
       "<font color=FF0000>x</font> <font color=0ABC01>y</font>"},
      {"empty runs skipped",
       {{"", kRed}, {"x", kRed}, {"", std::nullopt}},
       "<font color=FF0000>x</font>"},
      {"text passed through", {{"<&>\"</font>", kRed}}, "<font color=FF0000><&>\"</font></font>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WriteMarkup(c.runs, plain), open + c.body + "</font>") << c.name;
  }
}

TEST(WriteFontMarkupTest, AppendsAfterWhatIsThere) {
  const ColoredRun runs[] = {{"x", kRed}};
  MarkupBuffer out;
  out += "before ";
  AppendMarkup(out, runs, {});
  EXPECT_EQ(out.bytes(), "before " + WriteMarkup(runs, {}));
}

}  // namespace
}  // namespace tamrela
