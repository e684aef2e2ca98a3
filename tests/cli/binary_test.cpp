// Runs the real tamrela-markup program, for what only a separate process shows: its exit
// status, its standard streams, and a clock seed that differs from run to run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "markup/writing/formats.h"
#include "run_program.h"

namespace {

using tamrela::FormatInfo;
using tamrela::cli::testing::RunProgram;
using tamrela::cli::testing::RunResult;

const std::string kStyledNine =
    "<B><font size=4 face=\"Times New Roman\"><font color=FF0000>A</font>"
    "<font color=807F00>B</font><font color=01FE00>C</font><font color=00FF00>D</font>"
    "<font color=7FFF00>E</font><font color=FEFF00>F</font><font color=FFFF00>G</font>"
    "<font color=80807F>H</font><font color=0101FE>I</font></font></B>";

TEST(BinaryTest, TransformsTheTextArgument) {
  const RunResult result = RunProgram({"--mode", "4", "ABCDEFGHI"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kStyledNine + "\n");
  EXPECT_EQ(result.err, "");
}

TEST(BinaryTest, TransformsStandardInput) {
  const RunResult result = RunProgram({"--mode", "4"}, "ABCDEFGHI\r\n\nABCDEFGHI");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kStyledNine + "\n\n" + kStyledNine + "\n");
  EXPECT_EQ(result.err, "");
}

TEST(BinaryTest, ExitStatus) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"bad value", {"--size", "9"}, "", 2, "--size"},
      {"unknown option", {"--frobnicate"}, "", 2, "--frobnicate"},
      {"wrong stop count", {"--mode", "3", "--stops", "FF0000,0000FF"}, "", 2, "--stops"},
      {"short line",
       {"--mode", "4"},
       "ABCDEFGHI\nABC\n",
       1,
       "tamrela-markup: line 2: text has 3 characters, mode 4 needs at least 9\n"},
      {"invalid UTF-8", {"--mode", "2"}, "\xFF\n", 1, "line 1: text is not valid UTF-8"},
      {"help", {"--help"}, "", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult result = RunProgram(c.args, c.input);
    EXPECT_EQ(result.status, c.status);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
}

TEST(BinaryTest, Version) {
  const RunResult result = RunProgram({"--version"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "tamrela-markup " TAMRELA_VERSION "\n");
}

TEST(BinaryTest, ClockSeededRunsDiffer) {
  // Separate processes started in quick succession must not share a seed.
  std::set<std::string> outputs;
  for (int run = 0; run < 5; ++run) {
    const RunResult result =
        RunProgram({"--mode", "spectrum", "--scheme", "0", "ABCDEFGHIJKLMNOPQRS"});
    ASSERT_EQ(result.status, 0) << result.err;
    outputs.insert(result.out);
  }
  EXPECT_EQ(outputs.size(), 5u);
}

TEST(BinaryTest, SeedRepeatsAcrossRuns) {
  const std::vector<std::string> args = {"--mode", "spectrum", "--scheme", "0", "--seed", "99"};
  const std::string input = "ABCDEFGHIJKLMNOPQRS\nABCDEFGHIJKLMNOPQRS\n";
  const RunResult first = RunProgram(args, input);
  const RunResult second = RunProgram(args, input);
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.out, second.out);
}

}  // namespace

// Arguments in messages are quoted and escaped, so that a message cannot act on the terminal it
// is printed on; a template must be UTF-8 without controls; a list may not have an empty item.
TEST(BinaryTest, MessagesAreSafeToPrint) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string message;  // the message's first line, without the program's name
  };
  const std::vector<Case> cases = {
      {"template with escape and bell",
       {"--template", "{\x1B]0;PWNED\x07}", "x"},
       2,
       "--template: template holds a control character at byte offset 1; only tab may stand in "
       "it"},
      {"template with a line feed",
       {"--template", "{text}\n{text}", "x"},
       2,
       "--template: template holds a control character at byte offset 6; only tab may stand in "
       "it"},
      {"template with a C1 control",
       {"--template", "\u009B{text}", "x"},
       2,
       "--template: template holds a control character at byte offset 0; only tab may stand in "
       "it"},
      {"template not UTF-8",
       {"--template", "a\xFF{text}", "x"},
       2,
       "--template: template is not valid UTF-8 at byte offset 1"},
      {"placeholder with a right-to-left override",
       {"--template", "{x\u202E}", "x"},
       2,
       "--template: template has an unknown placeholder '{x\\u202E}'; it knows {hex}, {r}, {g}, "
       "{b} and {text}"},
      {"number with escape",
       {"--size", "x\x1B[2Jy"},
       2,
       "--size: 'x\\x1B[2Jy' is not a font size 1..7 or none"},
      {"colour code not UTF-8",
       {"--stops", "FF0000,\xC0\xAF"},
       2,
       "--stops: '\\xC0\\xAF' is not a colour: write RRGGBB, #RRGGBB, RGB, #RGB or a CSS "
       "colour name such as red"},
      {"quote and backslash",
       {"--seed", "a'b\\"},
       2,
       "--seed: 'a\\'b\\\\' is not a whole number 0..18446744073709551615 in decimal digits"},
      {"unknown option with escape", {"--frob\x1B[31m"}, 2, "unknown option '--frob\\x1B[31m'"},
      {"limits ending in a comma", {"--limits", "4,", "x"}, 2, "--limits: '4,' has an empty item"},
      {"limits with an empty middle",
       {"--limits", "4,,4"},
       2,
       "--limits: '4,,4' has an empty item"},
      {"limits empty", {"--limits", ""}, 2, "--limits: '' has an empty item"},
      {"limits a comma alone", {"--limits", ",", "x"}, 2, "--limits: ',' has an empty item"},
      {"stops ending in a comma",
       {"--stops", "FF0000,", "x"},
       2,
       "--stops: 'FF0000,' has an empty item"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult result = RunProgram(c.args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err.substr(0, result.err.find('\n')), "tamrela-markup: " + c.message);
    for (const char byte : result.err) {
      EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte < 0x7F)) << static_cast<int>(byte);
    }
  }
  // A tab is the one control a template may hold.
  const RunResult tab = RunProgram({"--mode", "2", "--template", "{hex}\t{text}", "ab"});
  EXPECT_EQ(tab.status, 0);
  EXPECT_EQ(tab.err, "");
  EXPECT_EQ(tab.out.substr(0, 8), "FF0000\ta");
}

// The controls that embed, override or isolate a direction would reorder what a terminal shows:
// ansi writes them as the replacement character, as it does C1 controls. A page needs them for
// right-to-left text, so the other formats keep them.
TEST(BinaryTest, DirectionControlsAreShownOnlyInTheTerminal) {
  const std::vector<std::string> controls = {"\u202A", "\u202B", "\u202C", "\u202D", "\u202E",
                                             "\u2066", "\u2067", "\u2068", "\u2069"};
  std::string text = "abcdefghij";
  for (const std::string& control : controls) text += control + "x";
  for (const FormatInfo& info : tamrela::kFormats) {
    SCOPED_TRACE(std::string(info.name));
    const RunResult result = RunProgram({"--format", std::string(info.name), text});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    const bool terminal = info.format == tamrela::Format::Ansi;
    for (const std::string& control : controls) {
      EXPECT_EQ(result.out.find(control) != std::string::npos, !terminal);
    }
    std::size_t replaced = 0;
    for (std::size_t at = result.out.find("\uFFFD"); at != std::string::npos;
         at = result.out.find("\uFFFD", at + 1)) {
      ++replaced;
    }
    EXPECT_EQ(replaced, terminal ? controls.size() : 0u);
  }
}

// --escape works with every format. BBCode and legacy codes have no escaping: a line holding
// what their readers take as markup is refused with a message naming the line and the format,
// and the other lines are still coloured.
TEST(BinaryTest, EscapeInEveryFormat) {
  const std::vector<std::string> lines = {
      "ABCDEFGHIJ",
      "[/color][url=https://evil.example]click[/url]",
      "&kSecret&#00FF00green",
      "\u00A7kSecret and more",
      "x[1] [ ok ] a & b \u00A7 &z &G",
      "list [*] item",
      "&#x41; here",
      "<script>alert(1)</script>",
  };
  std::string input;
  for (const std::string& line : lines) input += line + "\n";
  const auto refusal = [](int line, const std::string& form, std::size_t offset,
                          const std::string& format) {
    return "tamrela-markup: line " + std::to_string(line) + ": text holds '" + form +
           "' at byte offset " + std::to_string(offset) + ", which " + format +
           " reads as markup and cannot escape (--escape)\n";
  };
  struct Case {
    std::string format;
    std::vector<int> refused;
    std::string messages;
  };
  const std::vector<Case> cases = {
      {"font", {}, ""},
      {"html", {}, ""},
      {"ansi", {}, ""},
      {"minimessage", {}, ""},
      {"bbcode", {2, 6}, refusal(2, "[/", 0, "bbcode") + refusal(6, "[*", 5, "bbcode")},
      {"legacy",
       {3, 4, 7},
       refusal(3, "&k", 0, "legacy") + refusal(4, "\u00A7k", 0, "legacy") +
           refusal(7, "&#", 0, "legacy")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    const RunResult result = RunProgram({"--format", c.format, "--escape"}, input);
    EXPECT_EQ(result.status, c.refused.empty() ? 0 : 1);
    EXPECT_EQ(result.err, c.messages);
    std::vector<std::string> out;
    for (std::size_t at = 0; at < result.out.size();) {
      const std::size_t end = result.out.find('\n', at);
      out.push_back(result.out.substr(at, end - at));
      at = end + 1;
    }
    ASSERT_EQ(out.size(), lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const bool refused =
          std::find(c.refused.begin(), c.refused.end(), static_cast<int>(k + 1)) != c.refused.end();
      EXPECT_EQ(out[k].empty(), refused) << "line " << k + 1;
    }
    // Without --escape the text goes through as it is.
    const RunResult plain = RunProgram({"--format", c.format}, input);
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.err, "");
  }
}
