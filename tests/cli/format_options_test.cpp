// The tool's output options (--format, --escape, --template, --max-bytes) against the engine's
// own writers on the same lines and seed; options that do not go together, numbers written in
// decimal only, and the manual describing every format.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "cli/markup_tool.h"
#include "markup/writing/size_budget.h"
#include "run_command.h"
#include "run_program.h"
#include "test_support.h"

namespace tamrela::cli {
namespace {

using tamrela::testing::FormatOf;
using tamrela::testing::Request;
using testing::ExpectRun;
using ::testing::HasSubstr;
using testing::RunCommand;
using testing::RunProgram;
using testing::RunResult;

constexpr std::uint64_t kSeed = 4242;
const std::vector<std::string> kLines = {"Hello <world> & {you}", "", "\x1B[2J still text",
                                         "Привет, мир! \U0001F44D\U0001F3FD"};

std::string Input() {
  std::string input;
  for (const std::string& line : kLines) input += line + "\n";
  return input;
}

// What the tool writes with no style option: the window's style in the font format, no style
// at all in the others.
FontStyle DefaultStyleOf(const OutputFormat& format) {
  FontStyle style;
  if (format.format != Format::Font || format.runTemplate) style = {.face = "", .parts = {}};
  return style;
}

OutputFormat WithDefaultSize(OutputFormat format) {
  format.writeSize = format.format == Format::Font && !format.runTemplate;
  return format;
}

// The engine's runs of every line in `format` with no style option, one generator for all lines.
std::string Expected(const OutputFormat& given) {
  const OutputFormat format = WithDefaultSize(given);
  const FontStyle style = DefaultStyleOf(format);
  MarkupRequest request = Request(Mode::FourColor, "");
  request.style = style;
  const CheckedSettings settings = CheckSettings(request);
  SeededRandom random(kSeed);
  std::string out;
  for (const std::string& line : kLines) {
    if (!line.empty()) out += WriteMarkup(MakeColoredRuns(line, settings, random), style, format);
    out += "\n";
  }
  return out;
}

TEST(FormatOptionsTest, EachFormatWritesTheEnginesRuns) {
  struct Case {
    std::vector<std::string> args;
    OutputFormat format;
  };
  OutputFormat escaped;
  escaped.escapeText = true;
  OutputFormat pattern;
  pattern.runTemplate.emplace("{{{r} {g} {b}}}{text}#{hex}");
  std::vector<Case> cases = {
      {{}, {}}, {{"--escape"}, escaped}, {{"--template", "{{{r} {g} {b}}}{text}#{hex}"}, pattern}};
  for (const FormatInfo& info : kFormats) {
    cases.push_back({{"--format", std::string(info.name)}, FormatOf(info.format)});
  }
  // The formats that always escape their text write the same with --escape.
  for (const Format format : {Format::Html, Format::Ansi, Format::MiniMessage, Format::Irc,
                              Format::Latex, Format::Terraria, Format::Tmux}) {
    const std::string name(std::find_if(kFormats.begin(), kFormats.end(), [&](const auto& info) {
                             return info.format == format;
                           })->name);
    cases.push_back({{"--format", name, "--escape"}, FormatOf(format)});
  }
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--mode", "4", "--seed", std::to_string(kSeed)});
    const RunResult result = RunCommand(args, Input());
    EXPECT_EQ(result.status, kExitSuccess) << ::testing::PrintToString(c.args) << result.err;
    EXPECT_EQ(result.out, Expected(c.format)) << ::testing::PrintToString(c.args);
  }
}

// Outside the font format the style is written only where an option asks for it; the font
// format keeps the window's style unless told otherwise.
TEST(FormatOptionsTest, StyleOnlyWhereAsked) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const std::string font = "<font color=FF0000>H</font><font color=0000FF>i</font>";
  const std::vector<Case> cases = {
      {{"--format", "bbcode"}, "[color=#FF0000]H[/color][color=#0000FF]i[/color]"},
      {{"--format", "bbcode", "--bold", "--size", "4", "--face", "Arial"},
       "[b][font=Arial][size=4][color=#FF0000]H[/color][color=#0000FF]i[/color][/size][/font][/b]"},
      {{"--format", "html"},
       "<span style=\"color:#FF0000\">H</span><span style=\"color:#0000FF\">i</span>"},
      {{"--format", "html", "--size", "4"},
       "<span style=\"font-size:large\"><span style=\"color:#FF0000\">H</span><span "
       "style=\"color:#0000FF\">i</span></span>"},
      {{"--format", "ansi"}, "\x1B[38;2;255;0;0mH\x1B[38;2;0;0;255mi\x1B[0m"},
      {{"--format", "ansi", "--bold"}, "\x1B[1m\x1B[38;2;255;0;0mH\x1B[38;2;0;0;255mi\x1B[0m"},
      {{"--format", "minimessage", "--italic"}, "<i><#FF0000>H<#0000FF>i<reset>"},
      {{"--format", "legacy", "--bold"}, "&#FF0000&lH&#0000FF&li&r"},
      {{"--format", "font"}, "<B><font size=4 face=\"Times New Roman\">" + font + "</font></B>"},
      {{"--no-bold", "--size", "none"}, "<font face=\"Times New Roman\">" + font + "</font>"},
      {{"--italic", "--size", "2"},
       "<B><I><font size=2 face=\"Times New Roman\">" + font + "</font></I></B>"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--mode", "2", "Hi"});
    const RunResult result = RunCommand(args);
    EXPECT_EQ(result.status, kExitSuccess) << ::testing::PrintToString(c.args) << result.err;
    EXPECT_EQ(result.out, c.out + "\n") << ::testing::PrintToString(c.args);
  }
}

TEST(FormatOptionsTest, RefusesOptionsThatDoNotGoTogether) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const std::vector<Case> cases = {
      {{"--format", "html", "--template", "{text}"}, "cannot be given together"},
      {{"--format", "xml"}, "--format"},
      {{"--template", "{text}", "--escape"}, "--escape: a --template writes the text as it is"},
      {{"--template", "{colour}{text}"}, "--template: template has an unknown placeholder"},
      {{"--template", "{text"}, "--template: template has a '{' with no '}'"},
      {{"--format", "bbcode", "--face", "A]B"}, "--face: a BBCode font face"},
      {{"--format", "irc", "--colors", "16"}, "formats take sixteen colours"},
      {{"--format", "latex", "--colors", "256"}, "--colors: only the ansi format"},
      {{"--format", "tmux", "--colors", "256"}, "--colors: only the ansi format"},
      {{"--format", "terraria", "--colors", "16"}, "formats take sixteen colours"},
  };
  for (const Case& c : cases) {
    const RunResult result = RunCommand(c.args, Input());
    EXPECT_EQ(result.status, kExitBadUsage) << ::testing::PrintToString(c.args);
    EXPECT_THAT(result.err, HasSubstr(c.message)) << ::testing::PrintToString(c.args);
    EXPECT_EQ(result.out, "");
  }
}

// Terraria's chat and tmux's status line take none of the text for markup, through the program:
// a ']' in a tag of its own, a '[' that would open a tag in uncoloured text inside a tag the game
// does not know, a backslash that ends a run after its tag (a tag ending in one would not close);
// every # and % doubled for tmux, its colours in lower case (#D and #F are aliases there). Markup
// read from either goes back into the other.
TEST(FormatOptionsTest, TerrariaAndTmuxKeepTheTextFromActingAsMarkup) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string out;
  };
  const std::vector<std::string> red = {"--mode", "gradient", "--stops", "red,red"};
  const auto with = [&red](std::vector<std::string> args) {
    args.insert(args.end(), red.begin(), red.end());
    return args;
  };
  const Case cases[] = {
      {with({"--format", "terraria"}), "[c/00FF00:free] a]]b\n",
       "[c/FF0000:[c/00FF00:free][c/FF0000:] a][c/FF0000:]][c/FF0000:]b]\n"},
      {with({"--format", "terraria"}), "to\\\n", "[c/FF0000:to]\\\n"},
      {{"--format", "terraria", "--mode", "2", "--stops", "red,blue"},
       "a\\b\n",
       "[c/FF0000:a][c/0100FE:\\b]\n"},
      {{"--from", "tmux", "--keep-colors", "--format", "terraria"},
       "##[x:y] #[fg=#dd0000]z\n",
       "#[raw:[]x:y] [c/DD0000:z]\n"},
      {with({"--format", "tmux"}), "C# 100% #{pane_id} #(date) #[fg=red]\n",
       "#[fg=#ff0000]C## 100%% ##{pane_id} ##(date) ##[fg=red]#[default]\n"},
      {{"--format", "tmux", "--mode", "2", "--stops", "DDEEFF,F0D0A0", "--italic"},
       "Hi\n",
       "#[italics]#[fg=#ddeeff]H#[fg=#f0d0a0]i#[default]\n"},
      {{"--from", "terraria", "--keep-colors", "--format", "tmux"},
       "[c/FF0000:#1] [i:2]\n",
       "#[fg=#ff0000]##1 [i:2]#[default]\n"},
  };
  for (const Case& c : cases) {
    const RunResult result = RunCommand(c.args, c.input);
    EXPECT_EQ(result.status, kExitSuccess) << ::testing::PrintToString(c.args) << result.err;
    EXPECT_EQ(result.out, c.out) << ::testing::PrintToString(c.args) << " of " << c.input;
  }
}

TEST(FormatOptionsTest, MaxBytesFitsOrRefusesEachLine) {
  const OutputFormat bbcode = WithDefaultSize(FormatOf(Format::BbCode));
  MarkupRequest request = Request(Mode::FourColor, "");
  request.style = DefaultStyleOf(bbcode);
  const CheckedSettings settings = CheckSettings(request);
  // A budget the first line fits in only with lower limits; the third line is too long for it.
  SeededRandom random(kSeed);
  const std::size_t budget =
      MakeMarkupWithin(kLines[0], settings.WithLimitsCappedAt(3), bbcode, 100000, random).size();
  const std::string tooLong(budget, 'x');
  const RunResult result = RunCommand({"--mode", "4", "--format", "bbcode", "--max-bytes",
                                       std::to_string(budget), "--seed", std::to_string(kSeed)},
                                      kLines[0] + "\n\n" + tooLong + "\n" + kLines[0] + "\n");
  EXPECT_EQ(result.status, kExitLineFailed);
  SeededRandom expected(kSeed);
  const std::string first = MakeMarkupWithin(kLines[0], settings, bbcode, budget, expected);
  EXPECT_LE(first.size(), budget);
  EXPECT_THAT(result.out, ::testing::StartsWith(first + "\n\n\n"));  // the refused line's is empty
  EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 4);
  EXPECT_THAT(result.err, HasSubstr("line 3: markup needs at least "));
  EXPECT_THAT(result.err, HasSubstr("more than --max-bytes " + std::to_string(budget)));
}

// Numbers are plain decimal digits: what is typed is what is used.
TEST(FormatOptionsTest, NumbersAreDecimalOnly) {
  struct Option {
    std::vector<std::string> before;  // other options the number needs
    const char* name;
    const char* ten;  // a value the option takes, written as "10" or what stands for it
  };
  const std::vector<Option> options = {
      {{"--mode", "spectrum"}, "--scheme", "4"},
      {{"--mode", "2"}, "--limits", "10"},
      {{}, "--size", "7"},
      {{}, "--seed", "10"},
      {{}, "--max-bytes", "1000"},
      {{}, "--max-line-bytes", "1000"},
  };
  for (const Option& option : options) {
    const auto run = [&](const std::string& value) {
      std::vector<std::string> args = option.before;
      args.insert(args.end(), {option.name, value, "--seed", "1", "Hello world"});
      if (std::string(option.name) == "--seed") args.erase(args.end() - 3, args.end() - 1);
      return RunCommand(args);
    };
    const RunResult plain = run(option.ten);
    ASSERT_EQ(plain.status, kExitSuccess) << option.name << plain.err;
    const RunResult zeros = run(std::string("00") + option.ten);
    EXPECT_EQ(zeros.status, kExitSuccess) << option.name;
    EXPECT_EQ(zeros.out, plain.out) << option.name << ": leading zeros change nothing";
    for (const std::string bad : {"0x10", "0X1", "0b1", "0o7", "+1", "-1", " 1", "1 ", "1x", "",
                                  "1e1", "1.0", "99999999999999999999999"}) {
      const RunResult refused = run(bad);
      EXPECT_EQ(refused.status, kExitBadUsage) << option.name << " '" << bad << "'";
      EXPECT_THAT(refused.err, HasSubstr(option.name)) << option.name << " '" << bad << "'";
      EXPECT_EQ(refused.out, "") << option.name << " '" << bad << "'";
    }
  }
}

// The manual describes each format of the engine's table under --format, so that a new format
// cannot be left out of it.
TEST(FormatOptionsTest, ManualDescribesEveryFormat) {
  std::ifstream page(TAMRELA_MANUAL_PAGE);
  ASSERT_TRUE(page) << TAMRELA_MANUAL_PAGE;
  const std::string manual((std::istreambuf_iterator<char>(page)),
                           std::istreambuf_iterator<char>());
  for (const FormatInfo& info : kFormats) {
    // roff writes a hyphen as "\-".
    std::string roffName;
    for (const char c : info.name) roffName += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(manual.find(".TP\n.B " + roffName + "\n"), std::string::npos) << info.name;
  }
}

// The help of --escape says what it does in every format, as the format's row has it, so that a
// format added later is named there too: each in the clause of its way of escaping.
TEST(FormatOptionsTest, EscapeHelpNamesEveryFormat) {
  const std::string help = RunProgram({"--help"}, {}, {.environment = "COLUMNS=1000"}).out;
  const std::size_t start = help.find("  --escape ");
  ASSERT_NE(start, std::string::npos);
  const std::string line = help.substr(start, help.find('\n', start) - start);
  std::vector<std::string> clauses;
  for (std::size_t at = line.find(": ") + 2; at < line.size();) {
    const std::size_t end = std::min(line.find("; ", at), line.size());
    clauses.push_back(line.substr(at, end - at));
    at = end + 2;
  }
  const auto clauseWith = [&clauses](std::string_view words) {
    for (const std::string& clause : clauses) {
      if (clause.find(words) != std::string::npos) return clause;
    }
    return std::string();
  };
  for (const FormatInfo& info : kFormats) {
    const std::regex named("(^|[ ,])" + std::string(info.name) + "([ ,]|$)");
    switch (EscapingOf(info.format)) {
      case TextEscaping::OnRequest: {
        // Its note is a clause of its own, after the summary or another format's clause.
        const std::string clause = std::string(info.name) + " " + std::string(info.escapeNote);
        EXPECT_TRUE(line.find(": " + clause + "; ") != std::string::npos ||
                    line.find("; " + clause + "; ") != std::string::npos)
            << info.name;
        break;
      }
      case TextEscaping::Never:
        EXPECT_TRUE(std::regex_search(clauseWith("which cannot escape"), named)) << info.name;
        break;
      case TextEscaping::Always:
        EXPECT_TRUE(std::regex_search(clauseWith("always escape"), named)) << info.name;
        break;
    }
  }
}

// --underline and --strikethrough through the program itself, on the default red-to-blue "Hi":
// each format's own codes, in the order the style opens, repeated after every colour where a
// colour resets the style; the font format's markup is the window's without them; a template,
// which writes no style, refuses them wherever the options stand.
TEST(FormatOptionsTest, UnderlineAndStrikethroughInEveryFormat) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
    std::string out;
  };
  const std::string refused = "\nTry 'tamrela-markup --help'.\n";
  const Case cases[] = {
      {{"--underline", "--strikethrough"},
       0,
       "",
       "<B><U><S><font size=4 face=\"Times New Roman\"><font color=FF0000>H</font>"
       "<font color=0000FF>i</font></font></S></U></B>\n"},
      {{"--no-underline", "--no-strikethrough"},
       0,
       "",
       "<B><font size=4 face=\"Times New Roman\"><font color=FF0000>H</font>"
       "<font color=0000FF>i</font></font></B>\n"},
      {{"--format", "html", "--underline"},
       0,
       "",
       "<u><span style=\"color:#FF0000\">H</span><span style=\"color:#0000FF\">i</span></u>\n"},
      {{"--format", "bbcode", "--strikethrough", "--bold"},
       0,
       "",
       "[b][s][color=#FF0000]H[/color][color=#0000FF]i[/color][/s][/b]\n"},
      {{"--format", "ansi", "--underline", "--strikethrough"},
       0,
       "",
       "\x1B[4m\x1B[9m\x1B[38;2;255;0;0mH\x1B[38;2;0;0;255mi\x1B[0m\n"},
      {{"--format", "minimessage", "--strikethrough", "--underline"},
       0,
       "",
       "<u><st><#FF0000>H<#0000FF>i<reset>\n"},
      {{"--format", "legacy", "--underline"}, 0, "", "&#FF0000&nH&#0000FF&ni&r\n"},
      {{"--format", "ampersand-hex", "--bold", "--strikethrough"},
       0,
       "",
       "&x&F&F&0&0&0&0&l&mH&x&0&0&0&0&F&F&l&mi&r\n"},
      {{"--format", "section-hex", "--underline"},
       0,
       "",
       "\u00A7x\u00A7F\u00A7F\u00A70\u00A70\u00A70\u00A70\u00A7nH"
       "\u00A7x\u00A70\u00A70\u00A70\u00A70\u00A7F\u00A7F\u00A7ni\u00A7r\n"},
      {{"--format", "tellraw-json", "--underline", "--italic", "--strikethrough"},
       0,
       "",
       R"([{"text":"","italic":true,"underlined":true,"strikethrough":true},)"
       R"({"color":"#FF0000","text":"H"},{"color":"#0000FF","text":"i"}])"
       "\n"},
      {{"--underline", "--template", "{hex}"},
       2,
       "tamrela-markup: --underline: a --template writes no style, so it has no underline" +
           refused,
       ""},
      {{"--template", "{hex}", "--strikethrough"},
       2,
       "tamrela-markup: --strikethrough: a --template writes no style, so it has no "
       "strikethrough" +
           refused,
       ""},
      {{"--format", "irc", "--underline", "--strikethrough", "--bold"},
       0,
       "",
       "\x02\x1F\x1E\x03"
       "04H\x03"
       "60i\x0F\n"},
      {{"--format", "latex", "--strikethrough", "--italic"},
       0,
       "",
       "\\textit{\\sout{\\textcolor[HTML]{FF0000}{H}\\textcolor[HTML]{0000FF}{i}}}\n"},
      {{"--template", "{hex}", "--no-underline"}, 0, "", "FF00000000FF\n"},
      {{"--format", "tmux", "--underline", "--strikethrough", "--bold"},
       0,
       "",
       "#[bold]#[underscore]#[strikethrough]#[fg=#ff0000]H#[fg=#0000ff]i#[default]\n"},
      // Terraria's chat has no style tags: it refuses the lines as a template does, and leaves
      // out the bold and italic the window's options may ask for.
      {{"--format", "terraria", "--underline"},
       2,
       "tamrela-markup: --underline: terraria writes no style, so it has no underline" + refused,
       ""},
      {{"--strikethrough", "--format", "Terraria"},
       2,
       "tamrela-markup: --strikethrough: terraria writes no style, so it has no strikethrough" +
           refused,
       ""},
      {{"--format", "terraria", "--bold", "--italic", "--no-underline", "--size", "3", "--face",
        "A]"},
       0,
       "",
       "[c/FF0000:H][c/0000FF:i]\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back("Hi");
    SCOPED_TRACE(::testing::PrintToString(args));
    ExpectRun(RunProgram(args), c.status, c.err, c.out);
  }
}

// IRC's and LaTeX's text never acts as their markup, through the program: IRC's colour codes
// always have two digits, so a digit after one stays text, a comma and a digit after one are kept
// from reading as a background by two bold codes, which cancel out, and the codes of the text
// itself are shown as pictures; LaTeX's special characters are written as commands and its line
// ends as pictures. Neither writes a size or face, which it has no way of showing.
TEST(FormatOptionsTest, IrcAndLatexTextNeverActsAsMarkup) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const std::vector<Case> cases = {
      {{"--format", "irc", ",5 and 42"},
       "\x03"
       "04\x02\x02,5 and 42\x0F"},
      {{"--format", "irc", ",x,5"},
       "\x03"
       "04,x,5\x0F"},
      {{"--format", "irc", "--mode", "gradient", "--stops", "red,blue", "1,2"},
       "\x03"
       "041\x03"
       "38,\x03"
       "602\x0F"},
      {{"--format", "irc",
        "a\x02"
        "b\x03"
        "4\x0F"
        "c\x1D"},
       "\x03"
       "04a\u2402b\u24034\u240Fc\u241D\x0F"},
      {{"--format", "irc", "--stops", "#000001,#FFFFFE", "--mode", "gradient", "ab"},
       "\x03"
       "01a\x03"
       "00b\x0F"},
      {{"--format", "latex", R"(a\b{c}$&#^_~%<>|)"},
       R"(\textcolor[HTML]{FF0000}{a\textbackslash{}b\{c\}\$\&\#\textasciicircum{})"
       R"(\_\textasciitilde{}\%\textless{}\textgreater{}\textbar{}})"},
      {{"--format", "latex", "two\rlines\x01"}, "\\textcolor[HTML]{FF0000}{two\u240Dlines\u2401}"},
      {{"--format", "latex", "--size", "5", "--face", "Arial", "x"},
       "\\textcolor[HTML]{FF0000}{x}"},
  };
  for (const Case& c : cases) {
    // One red run unless the case gives its own stops.
    std::vector<std::string> args = c.args;
    if (std::ranges::find(args, "--stops") == args.end())
      args.insert(args.begin(), {"--stops", "red,red"});
    SCOPED_TRACE(::testing::PrintToString(args));
    ExpectRun(RunProgram(args), 0, "", c.out + "\n");
  }
}

// A LaTeX line fitted to --max-length closes every brace it opens, and reads back as its text.
TEST(FormatOptionsTest, LatexFittedToALengthKeepsItsBracesBalanced) {
  const std::string text = "Hello {world}, 100% of #1 \\o/ ~ ^_^";
  const auto balanced = [](const std::string& markup) {
    int depth = 0;
    for (std::size_t at = 0; at < markup.size(); ++at) {
      if (markup[at] == '\\')
        ++at;  // \{ and \} are characters, not braces
      else if (markup[at] == '{')
        ++depth;
      else if (markup[at] == '}' && --depth < 0)
        return false;
    }
    return depth == 0;
  };
  const RunResult whole = RunProgram({"--format", "latex", "--bold", text});
  ASSERT_EQ(whole.status, 0) << whole.err;
  for (const std::size_t length : {whole.out.size() - 2, whole.out.size() / 2, std::size_t{200}}) {
    SCOPED_TRACE(length);
    const RunResult fitted =
        RunProgram({"--format", "latex", "--bold", "--max-length", std::to_string(length), text});
    ASSERT_EQ(fitted.status, 0) << fitted.err;
    EXPECT_LE(fitted.out.size(), length + 1);
    EXPECT_LT(fitted.out.size(), whole.out.size());
    EXPECT_TRUE(balanced(fitted.out)) << fitted.out;
    EXPECT_EQ(RunProgram({"--from", "latex", "--strip"}, fitted.out).out, text + "\n");
  }
}

}  // namespace
}  // namespace tamrela::cli
