// What the real program says about options that are given twice, numbers, switches and colours
// that are not what they look like, the end of the options, and what a template writes around
// the spaces of the spectrum mode.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "run_program.h"
#include "test_support.h"

namespace tamrela::cli {
namespace {

using tamrela::testing::RunShell;
using tamrela::testing::ShellQuote;
using tamrela::testing::TempDir;
using testing::RunProgram;
using testing::RunResult;

const std::string kTry = "Try 'tamrela-markup --help'.\n";

// The message the program gives for a command line it refuses, with the line that follows it.
std::string Refused(const std::string& message) {
  return "tamrela-markup: " + message + "\n" + kTry;
}

TEST(OptionMessagesTest, EachCommandLineGetsItsOwnAnswer) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string err;    // the whole of standard error
    std::string out{};  // the whole of standard output
  };
  const std::string switchValues =
      "switch value; switch values: true, false, yes, no, on, off, 1, 0";
  const std::string onlyTab = "; only tab may stand in it";
  const std::vector<Case> cases = {
      // An option is given once; a second one is not silently put in place of the first.
      {"mode twice", {"--mode", "2", "--mode", "3", "x"}, 2, Refused("--mode is given twice")},
      {"seed twice", {"--seed", "1", "--seed=2", "x"}, 2, Refused("--seed is given twice")},
      {"face twice", {"--face", "a", "--face", "b", "x"}, 2, Refused("--face is given twice")},
      {"stops twice",
       {"--stops", "red,blue", "--stops", "red,lime", "x"},
       2,
       Refused("--stops is given twice")},
      {"limits twice",
       {"--limits", "3", "--limits", "4", "x"},
       2,
       Refused("--limits is given twice")},
      {"size three times",
       {"--size", "3", "--size", "4", "--size", "none", "x"},
       2,
       Refused("--size is given 3 times")},
      {"a switch and its negation",
       {"--italic", "--no-italic", "--no-bold", "--bold", "x"},
       2,
       Refused("--italic/--no-italic is given twice")},
      {"a flag twice", {"--escape", "--escape", "x"}, 2, Refused("--escape is given twice")},
      // The # hint only where the shell may have cut a # comment: at the end of the line.
      {"stops followed by a text",
       {"--mode", "gradient", "--stops", "red", "Hello"},
       2,
       Refused("--stops: mode gradient takes 2..32 colours, got 1")},
      {"stops at the end of the line",
       {"--mode", "gradient", "--stops", "red"},
       2,
       Refused(
           "--stops: mode gradient takes 2..32 colours, got 1; quote colours that start with #")},
      // Each number names its option's own range.
      {"scheme below its range",
       {"--mode", "spectrum", "--scheme", "-1", "x"},
       2,
       Refused("--scheme: '-1' is not a whole number 0..4 in decimal digits")},
      {"limit below its range",
       {"--limits", "-1", "x"},
       2,
       Refused("--limits: '-1' is not a whole number 1..20 in decimal digits")},
      // A switch's value is one of those it takes.
      {"bold=maybe", {"--bold=maybe", "x"}, 2, Refused("--bold: 'maybe' is not a " + switchValues)},
      {"escape=sure",
       {"--escape=sure", "x"},
       2,
       Refused("--escape: 'sure' is not a " + switchValues)},
      // A letter that looks Latin but is not.
      {"Cyrillic e in red",
       {"--stops", "r\u0435d,blue", "x"},
       2,
       Refused("--stops: 'r\u0435d' is not a colour: it holds '\u0435' (U+0435), which is not a "
               "Latin letter")},
      // "--" ends the options.
      {"text that starts with -",
       {"--", "-hello"},
       0,
       "",
       "<B><font size=4 face=\"Times New Roman\"><font color=FF0000>-</font><font color=CC0033>h"
       "</font><font color=990066>e</font><font color=660099>l</font><font color=3300CC>l</font>"
       "<font color=0000FF>o</font></font></B>\n"},
      {"options after --",
       {"--", "-a", "-b"},
       2,
       Refused("TEXT is one argument, not 2: '-a' '-b'; put a text with spaces in quotes")},
      // The separator is held to the template's rules.
      {"separator clearing the screen",
       {"--template", "{hex}", "--separator", "\x1B[2J", "Hi"},
       2,
       Refused("--separator: separator holds a control character at byte offset 0" + onlyTab)},
      {"separator with a C1 CSI",
       {"--template", "{hex}", "--separator",
        "\xC2\x9B"
        "31m",
        "Hi"},
       2,
       Refused("--separator: separator holds a control character at byte offset 0" + onlyTab)},
      {"separator of a lone byte",
       {"--template", "{hex}", "--separator", "\x9B", "Hi"},
       2,
       Refused("--separator: separator is not valid UTF-8 at byte offset 0")},
      // A template writes the spectrum's spaces inside its instances.
      {"template in the spectrum mode",
       {"--mode", "spectrum", "--template", "{hex}:{text}", "--separator", "|", " a  b "},
       0,
       "",
       "9900FF: a  |FFFF00:b \n"},
      {"template on spaces alone",
       {"--mode", "spectrum", "--template", "{hex}:{text}", "--separator", "|", "   "},
       0,
       "",
       "000000:   \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ExpectRun(RunProgram(c.args), c.status, c.err, c.out);
  }
}

// Spectrum lines with spaces at either end, doubled and alone, through a JSON template: each
// output line, made an array, is read by python3's json module and gives back its input line.
TEST(OptionMessagesTest, JsonTemplateOfTheSpectrumIsJson) {
  if (RunShell("command -v python3 >/dev/null") != 0) GTEST_SKIP() << "no python3";
  const TempDir dir("tamrela-markup-json");
  const std::string input = " Say  \"hi\" \nx\n   \n\ttab end \n";
  { std::ofstream(dir.path() / "in", std::ios::binary) << input; }
  const std::string readBack =
      "import json, sys\n"
      "for line in sys.stdin.read().splitlines():\n"
      "    runs = json.loads('[' + line + ']')\n"
      "    assert all(len(run['c']) == 7 and run['c'][0] == '#' for run in runs), line\n"
      "    print(''.join(run['t'] for run in runs))\n";
  for (const char* lines : {"", "--across-lines"}) {
    SCOPED_TRACE(lines);
    const std::string command =
        ShellQuote(TAMRELA_MARKUP_BINARY) + " " + lines +
        R"( --mode spectrum --template '{{"c":"#{hex}","t":"{text}"}}' --template-escape json )"
        "--separator , <" +
        dir.Quoted("in") + " | python3 -c " + ShellQuote(readBack) + " >" + dir.Quoted("out");
    ASSERT_EQ(RunShell("set -o pipefail; " + command), 0);
    EXPECT_EQ(dir.Read("out"), input);
  }
}

// An HTML template puts every space inside an element: the line is elements and nothing else.
TEST(OptionMessagesTest, HtmlTemplateOfTheSpectrumLeavesNoTextOutside) {
  const RunResult result =
      RunProgram({"--mode", "spectrum", "--template", "<span style=\"color:#{hex}\">{text}</span>",
                  "--template-escape", "html", " a <b>  c "});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::regex element(R"(<span style="color:#[0-9A-F]{6}">([^<]*)</span>)");
  std::string text;
  std::string rest = result.out;
  ASSERT_TRUE(rest.ends_with("\n"));
  rest.pop_back();
  for (std::smatch match; std::regex_search(rest, match, element);) {
    ASSERT_EQ(match.position(), 0) << "text outside the elements: " << rest;
    text += match[1];
    rest = match.suffix();
  }
  EXPECT_EQ(rest, "");
  EXPECT_EQ(text, " a &lt;b&gt;  c ");
}

}  // namespace
}  // namespace tamrela::cli
