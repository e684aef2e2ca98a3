// The options of the gradient through many stops, its blending, the terminal's colour depth and
// colouring across lines, each through the tool as main() runs it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/markup_tool.h"
#include "run_command.h"

namespace tamrela::cli {
namespace {

using ::testing::HasSubstr;
using testing::RunCommand;
using testing::RunResult;

std::string Styled(const std::string& markup) {
  return "<B><font size=4 face=\"Times New Roman\">" + markup + "</font></B>";
}

std::string Element(const std::string& code, const std::string& text) {
  return "<font color=" + code + ">" + text + "</font>";
}

const std::string kLines = "Hello world, 123\nПривет\n\nab\nx\n" + std::string(300, 'z') + "\n";

struct SameOutputCase {
  std::vector<std::string> args;
  std::vector<std::string> sameAs;  // options that must give the same output
};

TEST(ColourOptionsTest, OptionsThatMustAgree) {
  const SameOutputCase cases[] = {
      // Two stops are the two-colour mode, in every format and blend.
      {{"--mode", "gradient", "--stops", "FF0000,0000FF"}, {"--mode", "2"}},
      {{"--mode", "gradient", "--stops", "123456,FEDCBA", "--limits", "7"},
       {"--mode", "2", "--stops", "123456,FEDCBA", "--limits", "7"}},
      {{"--mode", "gradient", "--stops", "00FF00,00FF00", "--format", "html"},
       {"--mode", "2", "--stops", "00FF00,00FF00", "--format", "html"}},
      {{"--mode", "gradient", "--stops", "FF0000,0000FF", "--blend", "oklab", "--format", "ansi"},
       {"--mode", "2", "--blend", "oklab", "--format", "ansi"}},
      // One limit stands for every transition.
      {{"--mode", "gradient", "--stops", "FF0000,00FF00,0000FF,FFFFFF", "--limits", "3"},
       {"--mode", "gradient", "--stops", "FF0000,00FF00,0000FF,FFFFFF", "--limits", "3,3,3"}},
      // The gradient mode's defaults are the four-colour mode's stops, each transition 20.
      {{"--mode", "gradient"}, {"--mode", "gradient", "--stops", "FF0000,00FF00,FFFF00,0000FF"}},
      {{"--mode", "gradient"}, {"--mode", "gradient", "--limits", "20,20,20"}},
      // rgb is the default blend.
      {{"--mode", "3", "--blend", "rgb"}, {"--mode", "3"}},
      {{"--blend", "rgb"}, {}},
  };
  for (const SameOutputCase& c : cases) {
    std::vector<std::string> args = c.args;
    std::vector<std::string> same = c.sameAs;
    for (auto* each : {&args, &same}) each->insert(each->end(), {"--seed", "5"});
    const RunResult result = RunCommand(args, kLines);
    const RunResult expected = RunCommand(same, kLines);
    EXPECT_EQ(result.status, expected.status) << ::testing::PrintToString(c.args) << result.err;
    EXPECT_EQ(result.out, expected.out) << ::testing::PrintToString(c.args);
  }
}

struct OutputCase {
  std::vector<std::string> args;
  std::string out;
};

TEST(ColourOptionsTest, WorkedOutputs) {
  const OutputCase cases[] = {
      {{"--mode", "gradient", "--stops", "FF0000,00FF00,0000FF", "abcd"},
       Styled(Element("FF0000", "a") + Element("00FF00", "b") + Element("00FF00", "c") +
              Element("0000FF", "d"))},
      {{"--mode", "gradient", "--stops", "FF0000,00FF00,0000FF", "abcde"},
       Styled(Element("FF0000", "a") + Element("807F00", "b") + Element("01FE00", "c") +
              Element("00FF00", "d") + Element("0000FF", "e"))},
      // Halfway from black to white: #636363 in OKLab, #7F7F7F in sRGB steps.
      {{"--mode", "2", "--stops", "000000,FFFFFF", "--blend", "oklab", "abc"},
       Styled(Element("000000", "a") + Element("636363", "b") + Element("FFFFFF", "c"))},
      {{"--mode", "2", "--stops", "000000,FFFFFF", "--blend", "rgb", "abc"},
       Styled(Element("000000", "a") + Element("7F7F7F", "b") + Element("FEFEFE", "c"))},
      // The middle stop colours two neighbouring runs; every format but font writes it once,
      // and --max-bytes counts the runs as written.
      {{"--mode", "3", "--limits", "1,1", "--format", "legacy", "abcdef"},
       "&#FF0000&lab&#00FF00&lcde&#0000FF&lf"},
      {{"--mode", "3", "--limits", "1,1", "--format", "legacy", "--max-bytes", "36", "abcdef"},
       "&#FF0000&lab&#00FF00&lcde&#0000FF&lf"},
      {{"--mode", "3", "--limits", "1,1", "--format", "minimessage", "--no-bold", "abcdef"},
       "<#FF0000>ab<#00FF00>cde<#0000FF>f"},
      {{"--mode", "3", "--limits", "1,1", "--template", "{hex}:{text};", "abcdef"},
       "FF0000:ab;00FF00:cde;0000FF:f;"},
      {{"--mode", "3", "--limits", "1,1", "abcdef"},
       Styled(Element("FF0000", "ab") + Element("00FF00", "c") + Element("00FF00", "de") +
              Element("0000FF", "f"))},
      {{"--mode", "2", "--stops", "FF0000,00FF00", "--limits", "3", "--blend", "oklab", "abcdef"},
       Styled(Element("FF0000", "ab") + Element("D0A800", "cde") + Element("00FF00", "f"))},
  };
  for (const OutputCase& c : cases) {
    const RunResult result = RunCommand(c.args);
    EXPECT_EQ(result.status, kExitSuccess) << ::testing::PrintToString(c.args) << result.err;
    EXPECT_EQ(result.out, c.out + "\n") << ::testing::PrintToString(c.args);
  }
}

struct RefusedCase {
  std::vector<std::string> args;
  std::string message;
  int status = kExitBadUsage;
};

TEST(ColourOptionsTest, RefusedOptionsSayWhatIsWrong) {
  const std::string stops33 = [] {
    std::string list = "000000";
    for (int k = 1; k < 33; ++k) list += ",000000";
    return list;
  }();
  const RefusedCase cases[] = {
      {{"--mode", "gradient", "--stops", "FF0000"},
       "--stops: mode gradient takes 2..32 colours, got 1"},
      {{"--mode", "gradient", "--stops", stops33},
       "--stops: mode gradient takes 2..32 colours, got 33"},
      {{"--mode", "gradient", "--stops", "FF0000,00FF00,0000FF", "--limits", "1,2,3"},
       "--limits: mode gradient takes one limit for all transitions or 2 limits"},
      {{"--mode", "gradient", "--limits", "21"}, "--limits: 21 is out of range 1..20"},
      {{"--mode", "gradient", "--limits", "0"}, "--limits: 0 is out of range 1..20"},
      {{"--mode", "3", "--limits", "5"}, "--limits: mode 3 takes 2 limits, got 1"},
      {{"--mode", "gradient", "--stops", "FF0000,00FF00,0000FF,FFFFFF", "ab"},
       "mode gradient needs at least 3",
       kExitLineFailed},
      {{"--blend", "lab"}, "--blend"},
      {{"--blend", "1"}, "--blend"},
      {{"--mode", "spectrum", "--blend", "oklab"}, "--blend: mode spectrum mixes no colours"},
  };
  for (const RefusedCase& c : cases) {
    std::vector<std::string> args = c.args;
    if (c.status == kExitBadUsage) args.push_back("text");
    const RunResult result = RunCommand(args);
    EXPECT_EQ(result.status, c.status) << ::testing::PrintToString(c.args);
    EXPECT_THAT(result.err, HasSubstr(c.message)) << ::testing::PrintToString(c.args);
  }
}

}  // namespace
}  // namespace tamrela::cli
