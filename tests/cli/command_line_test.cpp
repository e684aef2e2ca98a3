// What a user meets on the command line, run through the real program: the mistakes people make
// and the forms they write, each with its whole answer, and the help at a terminal's width.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "markup/writing/formats.h"
#include "run_program.h"
#include "test_support.h"

namespace tamrela::cli {
namespace {

using testing::RunProgram;
using testing::RunResult;

const std::string kTry = "Try 'tamrela-markup --help'.\n";

// The default style around the runs, as an output line.
std::string Styled(const std::string& runs) {
  return tamrela::testing::Styled(runs) + "\n";
}

const std::string kRedBlueHi = Styled("<font color=FF0000>H</font><font color=0000FF>i</font>");

TEST(CommandLineTest, MistakesAndAcceptedForms) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string err;  // the whole of standard error
    std::string out;  // the whole of standard output
  };
  const std::string redGreenHi = Styled("<font color=FF0000>H</font><font color=00FF00>i</font>");
  const std::vector<Case> cases = {
      // A first try colours any text.
      {"default mode, two characters", {"Hi"}, 0, "", kRedBlueHi},
      {"default mode, one character", {"H"}, 0, "", Styled("<font color=FF0000>H</font>")},
      {"mode 4 writes a short text uncoloured",
       {"--mode", "4", "Hi"},
       1,
       "tamrela-markup: text has 2 characters, mode 4 needs at least 9\n",
       Styled("Hi")},
      {"mode 3 writes a short text uncoloured",
       {"--mode", "3", "Hi"},
       1,
       "tamrela-markup: text has 2 characters, mode 3 needs at least 6\n",
       Styled("Hi")},
      // Names in any case, and only names.
      {"format in capitals",
       {"--format", "BBCode", "Hi"},
       0,
       "",
       "[color=#FF0000]H[/color][color=#0000FF]i[/color]\n"},
      {"mode in capitals",
       {"--mode", "SPECTRUM", "--scheme", "2", "H"},
       0,
       "",
       Styled("<font color=FF0000>H</font>")},
      {"format not a name",
       {"--format", "bbcode2", "Hi"},
       2,
       "tamrela-markup: --format: 'bbcode2' is not a format; formats: font, html, bbcode, ansi, "
       "minimessage, minimessage-gradient, legacy, ampersand-hex, section-hex, tellraw-json, "
       "section-16, unity, pango, irc, latex, terraria, tmux\n" +
           kTry,
       ""},
      {"format by number",
       {"--format", "2", "Hi"},
       2,
       "tamrela-markup: --format: '2' is not a format; formats: font, html, bbcode, ansi, "
       "minimessage, minimessage-gradient, legacy, ampersand-hex, section-hex, tellraw-json, "
       "section-16, unity, pango, irc, latex, terraria, tmux\n" +
           kTry,
       ""},
      {"mode by its tab number",
       {"--mode", "1", "Hi"},
       2,
       "tamrela-markup: --mode: '1' is not a mode; modes: spectrum, 2, 3, 4, gradient\n" + kTry,
       ""},
      {"escape not a name",
       {"--template", "{text}", "--template-escape", "yaml", "Hi"},
       2,
       "tamrela-markup: --template-escape: 'yaml' is not an escape; escapes: none, json, html\n" +
           kTry,
       ""},
      // Words the shell split or dropped.
      {"text in two words",
       {"Hello", "World"},
       2,
       "tamrela-markup: TEXT is one argument, not 2: 'Hello' 'World'; put a text with spaces in "
       "quotes\n" +
           kTry,
       ""},
      {"stops lost to an unquoted #",
       {"--stops"},
       2,
       "tamrela-markup: --stops needs a value; quote colours that start with #\n" + kTry,
       ""},
      {"second stop lost to an unquoted #",
       {"--mode", "2", "--stops", "ff0000"},
       2,
       "tamrela-markup: --stops: mode 2 takes 2 colours, got 1; quote colours that start with #\n" +
           kTry,
       ""},
      {"one stop too many",
       {"--mode", "2", "--stops", "red,lime,blue", "Hi"},
       2,
       "tamrela-markup: --stops: mode 2 takes 2 colours, got 3\n" + kTry,
       ""},
      // Unknown options.
      {"unknown option",
       {"--frobnicate", "Hi"},
       2,
       "tamrela-markup: unknown option '--frobnicate'\n" + kTry,
       ""},
      {"misspelt option",
       {"--formt", "html", "Hi"},
       2,
       "tamrela-markup: unknown option '--formt'; did you mean --format?\n" + kTry,
       ""},
      {"start of an option",
       {"--sep", ",", "Hi"},
       2,
       "tamrela-markup: unknown option '--sep'; did you mean --separator?\n" + kTry,
       ""},
      {"unknown option with a value",
       {"--colour=red", "Hi"},
       2,
       "tamrela-markup: unknown option '--colour'; did you mean --colors?\n" + kTry,
       ""},
      {"missing value", {"--mode"}, 2, "tamrela-markup: --mode needs a value\n" + kTry, ""},
      // Colours as people write them.
      {"colour names", {"--stops", "Red,blue", "Hi"}, 0, "", kRedBlueHi},
      {"three digits with and without #", {"--stops", "#f00,00F", "Hi"}, 0, "", kRedBlueHi},
      {"spaces around commas", {"--stops", " ff0000 , #0000ff ", "Hi"}, 0, "", kRedBlueHi},
      {"CSS names are CSS's", {"--stops", "red,LIME", "Hi"}, 0, "", redGreenHi},
      {"misspelt colour",
       {"--stops", "red,bleu", "Hi"},
       2,
       "tamrela-markup: --stops: 'bleu' is not a colour: write RRGGBB, #RRGGBB, RGB, #RGB or a CSS "
       "colour name such as red; did you mean blue?\n" +
           kTry,
       ""},
      {"colour code of five digits",
       {"--stops", "ff000,00f", "Hi"},
       2,
       "tamrela-markup: --stops: 'ff000' is not a colour: write RRGGBB, #RRGGBB, RGB, #RGB or a "
       "CSS colour name such as red\n" +
           kTry,
       ""},
      {"empty colour",
       {"--stops", "red,,blue", "Hi"},
       2,
       "tamrela-markup: --stops: 'red,,blue' has an empty item\n" + kTry,
       ""},
      {"empty limit",
       {"--mode", "3", "--limits", "5,,5", "abcdefgh"},
       2,
       "tamrela-markup: --limits: '5,,5' has an empty item\n" + kTry,
       ""},
      {"limit not a number",
       {"--limits", "ten", "Hi"},
       2,
       "tamrela-markup: --limits: 'ten' is not a whole number 1..20 in decimal digits\n" + kTry,
       ""},
      {"blank colour",
       {"--stops", "red, ,blue", "Hi"},
       2,
       "tamrela-markup: --stops: a colour is missing between two commas; put a list with spaces "
       "in quotes\n" +
           kTry,
       ""},
      {"blend in capitals", {"--blend", "RGB", "Hi"}, 0, "", kRedBlueHi},
      {"blend not a name",
       {"--blend", "1", "Hi"},
       2,
       "tamrela-markup: --blend: '1' is not a blend; blends: rgb, oklab, oklch, hsl\n" + kTry,
       ""},
      // Style parts left out.
      {"no size",
       {"--size", "none", "Hi"},
       0,
       "",
       "<B><font face=\"Times New Roman\"><font color=FF0000>H</font><font color=0000FF>i</font>"
       "</font></B>\n"},
      {"no size and no face",
       {"--size", "None", "--face", "", "Hi"},
       0,
       "",
       "<B><font color=FF0000>H</font><font color=0000FF>i</font></B>\n"},
      {"no size in BBCode",
       {"--format", "bbcode", "--bold", "--size", "none", "--face", "", "Hi"},
       0,
       "",
       "[b][color=#FF0000]H[/color][color=#0000FF]i[/color][/b]\n"},
      {"size not a number",
       {"--size", "big", "Hi"},
       2,
       "tamrela-markup: --size: 'big' is not a font size 1..7 or none\n" + kTry,
       ""},
      {"size out of range",
       {"--size", "8", "Hi"},
       2,
       "tamrela-markup: --size: 8 is not a font size 1..7\n" + kTry,
       ""},
      // Templates for data.
      {"JSON with a separator",
       {"--template", R"({{"c":"#{hex}","t":"{text}"}})", "--template-escape", "json",
        "--separator", ",", "\"\\"},
       0,
       "",
       R"({"c":"#FF0000","t":"\""},{"c":"#0000FF","t":"\\"})"
       "\n"},
      {"HTML escape",
       {"--template", "<b title=\"{text}\">", "--template-escape", "HTML", "'&"},
       0,
       "",
       "<b title=\"&#39;\"><b title=\"&amp;\">\n"},
      {"separator without a template",
       {"--separator", ",", "Hi"},
       2,
       "tamrela-markup: --separator requires --template\n" + kTry,
       ""},
      {"format and template",
       {"--format", "html", "--template", "{text}", "Hi"},
       2,
       "tamrela-markup: --format and --template cannot be given together\n" + kTry,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ExpectRun(RunProgram(c.args), c.status, c.err, c.out);
  }
}

std::size_t Widest(const std::string& text) {
  std::size_t widest = 0;
  for (const std::string& line : tamrela::testing::Lines(text)) {
    widest = std::max(widest, line.size());
  }
  return widest;
}

// A line too short for its mode is not lost: it is written as its text, uncoloured, in the style
// and escaped as the format escapes any text, with the message naming it and status 1.
TEST(CommandLineTest, ShortLinesAreWrittenUncoloured) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string out;
    std::string err;
  };
  const std::string tooShort =
      "tamrela-markup: line 1: text has 2 characters, mode 4 needs at least 9\n";
  const std::vector<Case> cases = {
      {"font keeps the window's style and escapes",
       {"--mode", "3", "--escape"},
       "ab\n<c>&\n\xFF\n",
       Styled("ab") + Styled("&lt;c&gt;&amp;") + "\n",
       "tamrela-markup: line 1: text has 2 characters, mode 3 needs at least 6\n"
       "tamrela-markup: line 2: text has 4 characters, mode 3 needs at least 6\n"
       "tamrela-markup: line 3: text is not valid UTF-8 at byte offset 0\n"},
      {"html always escapes",
       {"--mode", "4", "--format", "html", "--bold"},
       "<3\n",
       "<b>&lt;3</b>\n",
       "tamrela-markup: line 1: text has 2 characters, mode 4 needs at least 9\n"},
      {"a line that --escape refuses stays empty",
       {"--mode", "4", "--format", "bbcode", "--escape", "--italic"},
       "ab\n[b]\n",
       "[i]ab[/i]\n\n",
       tooShort + "tamrela-markup: line 2: text holds '[b' at byte offset 0, which bbcode reads "
                  "as markup and cannot escape (--escape)\n"},
      {"ansi ends the line with a reset",
       {"--mode", "4", "--format", "ansi"},
       "ab\r\n",
       "ab\x1B[0m\n",
       tooShort},
      {"within --max-bytes", {"--mode", "4", "--max-bytes", "60"}, "ab\n", Styled("ab"), tooShort},
      {"over --max-bytes, an empty line",
       {"--mode", "4", "--max-bytes", "10"},
       "ab\n",
       "\n",
       tooShort},
      {"the text argument",
       {"--mode", "4", "--format", "minimessage", "a<b"},
       "",
       "a\\<b\n",
       "tamrela-markup: text has 3 characters, mode 4 needs at least 9\n"},
      {"all of standard input across lines, one message",
       {"--across-lines", "--mode", "4", "--format", "minimessage", "--bold"},
       "ab\r\n\ncd\n",
       "<b>ab</b>\r\n\n<b>cd</b>\n",
       "tamrela-markup: standard input has 4 characters, mode 4 needs at least 9\n"},
      {"across lines, a line not UTF-8 still refused",
       {"--across-lines", "--mode", "4", "--format", "html"},
       "ab\n\xFF\n",
       "ab\n\n",
       "tamrela-markup: standard input has 2 characters, mode 4 needs at least 9\n"
       "tamrela-markup: line 2: text is not valid UTF-8 at byte offset 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult result = RunProgram(c.args, c.input);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.status, 1);
  }
}

TEST(CommandLineTest, HelpFitsTheWidth) {
  struct Case {
    const char* environment;
    std::size_t width;
  };
  // Not a terminal and no COLUMNS: 80.
  for (const Case& c : {Case{"", 80}, Case{"COLUMNS=80", 80}, Case{"COLUMNS=60", 60},
                        Case{"COLUMNS=132", 132}, Case{"COLUMNS=x", 80}}) {
    SCOPED_TRACE(c.environment);
    const RunResult help = RunProgram({"--help"}, "", {.environment = c.environment});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_LE(Widest(help.out), c.width);
    EXPECT_GT(Widest(help.out), c.width - 12) << "the lines fill the width";
  }
}

TEST(CommandLineTest, HelpNamesEachOptionOnceAndTheModesShortestTexts) {
  const std::string help = RunProgram({"--help"}).out;
  // The first line says what the tool does and names no formats of its own, which would fall
  // behind the table; the list below it names every one.
  const std::string first = help.substr(0, help.find('\n'));
  for (const char* format : {"HTML font", "BBCode", "ANSI", "MiniMessage", "legacy"}) {
    EXPECT_THAT(first, ::testing::Not(::testing::HasSubstr(format)));
  }
  const std::string formats = help.substr(help.find("\nFormats"));
  for (const tamrela::FormatInfo& info : tamrela::kFormats) {
    const std::string row = "\n  " + std::string(info.name);
    EXPECT_TRUE(formats.find(row + " ") != std::string::npos ||
                formats.find(row + "\n") != std::string::npos)
        << info.name;
  }
  std::vector<std::string> rows;
  for (const std::string& line : tamrela::testing::Lines(help)) {
    if (line.starts_with("  -")) rows.push_back(line);
  }
  for (const char* option : {"-h, --help",
                             "--version",
                             "--mode MODE",
                             "--scheme N",
                             "--stops COLOURS",
                             "--limits",
                             "--size N|none",
                             "--face NAME",
                             "--italic, --no-italic",
                             "--bold, --no-bold",
                             "--format FORMAT",
                             "--template STR",
                             "--template-escape HOW",
                             "--separator STR",
                             "--escape",
                             "--blend BLEND",
                             "--colors DEPTH",
                             "--across-lines",
                             "--max-bytes N",
                             "--seed N",
                             "--max-line-bytes N"}) {
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                            [&](const std::string& row) {
                              return row.starts_with(std::string("  ") + option);
                            }),
              1)
        << option;
  }
  for (const char* line :
       {"  --mode MODE            Colouring mode, from the list below (default gradient)\n",
        "  --size N|none          Font size 1..7, or none to leave the size out of every\n",
        "  spectrum  19 colour slots from a built-in palette, any text\n",
        "  2         a gradient through 2 colours, any text\n",
        "  Modes spectrum, 2, 3 and 4 are the window's, kept byte for byte: in the font\n",
        "  3         a gradient through 3 colours, 6 characters or more\n",
        "  4         a gradient through 4 colours, 9 characters or more; the window\n"}) {
    EXPECT_NE(help.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(help.find("{false}"), std::string::npos);
  EXPECT_EQ(help.find("TEXT TEXT"), std::string::npos);
}

}  // namespace
}  // namespace tamrela::cli
