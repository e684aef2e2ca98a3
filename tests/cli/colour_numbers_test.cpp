// Numbers in colours at the edges of what a double holds, through the real program: a number too
// large is refused with the message of a channel out of range, never read as zero, and an angle
// too large to turn into degrees is still a hue, modulo a turn.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/markup_tool.h"
#include "run_program.h"

namespace tamrela::cli {
namespace {

using ::testing::HasSubstr;
using testing::RunProgram;
using testing::RunResult;

TEST(ColourNumbersTest, NumbersTooLargeAreRefusedAsOutOfRange) {
  struct Case {
    std::string stop;
    std::string message;
  };
  const Case cases[] = {
      {"rgb(1e309,0,0)",
       "tamrela-markup: --stops: 'rgb(1e309,0,0)' is not a colour: 1e309 is out of range 0..255 "
       "for a channel\n"},
      {"rgb(0 0 -1e309)", "-1e309 is out of range 0..255 for a channel\n"},
      {"rgb(1e999% 0% 0%)", "1e999% is out of range 0%..100% for a channel\n"},
      {"hsl(0,1e309%,50%)",
       "tamrela-markup: --stops: 'hsl(0,1e309%,50%)' is not a colour: 1e309% is out of range "
       "0%..100% for the saturation\n"},
      {"hsl(0 100% 1e309%)", "1e309% is out of range 0%..100% for the lightness\n"},
      {"hsl(1e309turn,100%,50%)", "1e309turn is too large an angle for a hue\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stop);
    const RunResult result = RunProgram({"--format", "html", "--stops", c.stop + ", blue", "ab"});
    EXPECT_EQ(result.status, kExitBadUsage);
    EXPECT_THAT(result.err, HasSubstr(c.message));
    EXPECT_EQ(result.out, "");
  }
}

TEST(ColourNumbersTest, LargeAnglesAreHuesModuloATurn) {
  struct Case {
    std::string stop;
    std::string sameAs;
  };
  const Case cases[] = {
      {"hsl(1e308turn,100%,50%)", "red"}, {"hsl(3turn,100%,50%)", "hsl(0turn,100%,50%)"},
      {"hsl(2.5turn 100% 50%)", "cyan"},  {"hsl(1e4grad 100% 50%)", "red"},
      {"hsl(-1080deg 100% 50%)", "red"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stop);
    const RunResult result = RunProgram({"--format", "html", "--stops", c.stop + ", blue", "ab"});
    const RunResult expected =
        RunProgram({"--format", "html", "--stops", c.sameAs + ", blue", "ab"});
    EXPECT_EQ(result.status, kExitSuccess);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, expected.out);
  }
  // A large angle in radians is some hue: a colour, whichever.
  const RunResult radians =
      RunProgram({"--format", "html", "--stops", "hsl(1e308rad 100% 50%), blue", "ab"});
  EXPECT_EQ(radians.status, kExitSuccess);
  EXPECT_EQ(radians.err, "");
  EXPECT_THAT(radians.out, ::testing::Not(HasSubstr("#FFFFFF")));
}

}  // namespace
}  // namespace tamrela::cli
