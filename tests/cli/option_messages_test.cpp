// What the real program says about options that are given twice, numbers, switches and colours
// that are not what they look like, the end of the options, and what a template writes around
// the spaces of the spectrum mode. The tables of names the options take: every name parses in
// any letter case to its own value, every other word is refused with the table's list, and the
// manual's synopsis of each option lists exactly the table's names, in its order.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "cli/option_names.h"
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
      // Enough colours for the mode: none can have been lost, whatever else is wrong with them.
      {"enough stops at the end of the line",
       {"--mode", "gradient", "--stops", "red, blue 120%"},
       2,
       Refused("--stops: position 120% is out of range 0%..100%")},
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

std::string Manual() {
  std::ifstream page(TAMRELA_MANUAL_PAGE);
  return {std::istreambuf_iterator<char>(page), std::istreambuf_iterator<char>()};
}

// The values the manual's synopsis line of `option` lists, as in
// `.BR \-\-blend " \fBrgb\fP|\fBoklab\fP"`, without their font changes.
std::vector<std::string> ManualValues(const std::string& manual, std::string_view option) {
  std::string escaped;
  for (const char c : option) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
  const std::size_t line = manual.find("\n.BR " + escaped + " \"");
  if (line == std::string::npos) return {};
  const std::size_t open = manual.find('"', line);
  const std::string quoted = manual.substr(open + 1, manual.find('"', open + 1) - open - 1);
  std::vector<std::string> values(1);
  for (std::size_t k = 0; k < quoted.size(); ++k) {
    if (quoted[k] == '\\' && k + 2 < quoted.size() && quoted[k + 1] == 'f') {
      k += 2;  // \fB, \fP, \fR, \fI
    } else if (quoted[k] == '|') {
      values.emplace_back();
    } else if (quoted[k] != ' ') {
      values.back() += quoted[k];
    }
  }
  return values;
}

template <typename Value>
void ExpectTableHolds(const NamedValues<Value>& table, const std::string& manual) {
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (const NamedValue<Value>& row : table.rows) {
    const std::string name(row.name);
    names.push_back(name);
    EXPECT_TRUE(seen.insert(name).second) << table.option << ": " << name << " twice";
    EXPECT_EQ(name, LowerCase(name)) << table.option;
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(FindName(table, upper), row.value) << table.option << " " << upper;
  }
  EXPECT_EQ(ManualValues(manual, table.option), names) << table.option;
  for (const char* bad : {"", "x", "0", "auto2", " rgb"}) {
    if (FindName(table, bad)) continue;
    EXPECT_EQ(NotANameMessage(table, bad),
              "'" + std::string(bad) + "' is not " + std::string(table.aName) + "; " +
                  std::string(table.listName) + ": " + NameList(table));
  }
}

TEST(OptionNamesTest, EachTableParsesAndIsInTheManual) {
  const std::string manual = Manual();
  ASSERT_FALSE(manual.empty()) << TAMRELA_MANUAL_PAGE;
  ExpectTableHolds(kModeNames, manual);
  ExpectTableHolds(kBlendNames, manual);
  ExpectTableHolds(kHueNames, manual);
  ExpectTableHolds(kLayoutNames, manual);
  ExpectTableHolds(kEscapeNames, manual);
  ExpectTableHolds(kDepthNames, manual);
  ExpectTableHolds(kUnitNames, manual);
  ExpectTableHolds(kFrameStyleNames, manual);
  ExpectTableHolds(kFrameOutputNames, manual);
}

// `text` as roff writes it, each '-' as "\-".
std::string Roff(std::string_view text) {
  std::string escaped;
  for (const char c : text) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
  return escaped;
}

// Every long option the help lists that takes a name from a list, with the names its refusal of
// a wrong one gives: "--blend: '?' is not a blend; blends: rgb, oklab". Found from the program
// itself, so that a new option with names is among them; the presets are the built-in ones.
std::vector<std::pair<std::string, std::vector<std::string>>> OptionsWithNames() {
  const std::string help = RunProgram({"--help"}).out;
  const std::regex optionLine(R"(\n  (?:-\w, )?(--[a-z-]+))");
  std::vector<std::pair<std::string, std::vector<std::string>>> options;
  for (std::sregex_iterator it(help.begin(), help.end(), optionLine), end; it != end; ++it) {
    const std::string option = (*it)[1];
    const std::string err =
        RunProgram({"--template", "x", option, "?", "x"}, {},
                   {.environment = "XDG_CONFIG_HOME=/nonexistent HOME=/nonexistent"})
            .err;
    const std::regex refusal("^tamrela-markup: " + option +
                             ": '\\?' is not [^;]*; [^:]*: ([^\n]*)\n");
    std::smatch match;
    if (!std::regex_search(err, match, refusal)) continue;
    std::vector<std::string> names;
    const std::string list = match[1];
    for (std::size_t at = 0; at <= list.size();) {
      const std::size_t comma = std::min(list.find(", ", at), list.size());
      names.push_back(list.substr(at, comma - at));
      at = comma + 2;
    }
    options.emplace_back(option, names);
  }
  return options;
}

// The manual names every name of every option that takes one: in the option's synopsis, as
// `.BR \-\-hue " \fBshorter\fP|\fBlonger\fP"`, in its order, or where it has none (the formats,
// the presets) each as an entry of its own.
TEST(OptionNamesTest, TheManualNamesEveryNameOfEveryOption) {
  const std::string manual = Manual();
  ASSERT_FALSE(manual.empty()) << TAMRELA_MANUAL_PAGE;
  const auto options = OptionsWithNames();
  ASSERT_FALSE(options.empty());
  for (const auto& [option, names] : options) {
    SCOPED_TRACE(option);
    const std::vector<std::string> synopsis = ManualValues(manual, option);
    if (!synopsis.empty()) {
      EXPECT_EQ(synopsis, names);
      continue;
    }
    for (const std::string& name : names) {
      const bool entry = manual.find("\n.B " + Roff(name) + "\n") != std::string::npos ||
                         manual.find("\n.BR " + Roff(name) + " ") != std::string::npos;
      EXPECT_TRUE(entry) << name;
    }
  }
}

// Where the README writes an option with its names, as `--hue shorter|longer`, they are the names
// the program takes, in its order.
TEST(OptionNamesTest, TheReadmeListsTheNamesOfEachOptionItLists) {
  std::ifstream file(TAMRELA_README);
  const std::string readme{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(readme.empty()) << TAMRELA_README;
  for (const auto& [option, names] : OptionsWithNames()) {
    SCOPED_TRACE(option);
    const std::regex listed("`" + option + " ([^`| ]+(?:\\|[^`| ]+)+)`");
    for (std::sregex_iterator it(readme.begin(), readme.end(), listed), end; it != end; ++it) {
      const std::string list = (*it)[1];
      std::vector<std::string> given;
      for (std::size_t at = 0; at <= list.size();) {
        const std::size_t bar = std::min(list.find('|', at), list.size());
        given.push_back(list.substr(at, bar - at));
        at = bar + 1;
      }
      EXPECT_EQ(given, names);
    }
  }
}

// The formats' manual entries are held by FormatOptionsTest; their table follows the engine's.
TEST(OptionNamesTest, FormatsAndModesFollowTheEnginesTables) {
  ASSERT_EQ(kFormatNames.rows.size(), kFormats.size());
  for (std::size_t k = 0; k < kFormats.size(); ++k) {
    EXPECT_EQ(kFormatNames.rows[k].name, kFormats[k].name);
    EXPECT_EQ(kFormatNames.rows[k].value, kFormats[k].format);
  }
  ASSERT_EQ(kModeNames.rows.size(), kModeTable.size());
  for (std::size_t k = 0; k < kModeTable.size(); ++k) {
    EXPECT_EQ(kModeNames.rows[k].name, kModeTable[k].name);
    EXPECT_EQ(kModeNames.rows[k].value, kModeTable[k].mode);
  }
}

// A name is taken by the option in any case, and a wrong one is refused naming the option.
TEST(OptionNamesTest, TheProgramTakesEveryName) {
  const auto run = [](std::vector<std::string> args) {
    args.push_back("Hi");
    return testing::RunCommand(args);
  };
  for (const auto& row : kBlendNames.rows) {
    EXPECT_EQ(run({"--mode", "2", "--blend", std::string(row.name)}).status, 0) << row.name;
  }
  for (const auto& row : kDepthNames.rows) {
    EXPECT_EQ(run({"--format", "ansi", "--colors", std::string(row.name)}).status, 0) << row.name;
  }
  for (const auto& row : kEscapeNames.rows) {
    EXPECT_EQ(run({"--template", "{text}", "--template-escape", std::string(row.name)}).status, 0)
        << row.name;
  }
  const RunResult refused = run({"--colors", "sixteen"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "tamrela-markup: --colors: " + NotANameMessage(kDepthNames, "sixteen") +
                             "\nTry 'tamrela-markup --help'.\n");
}

}  // namespace
}  // namespace tamrela::cli
