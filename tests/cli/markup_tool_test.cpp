#include "cli/markup_tool.h"

#include "run_command.h"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tamrela::cli {
namespace {

using testing::RunCommand;
using testing::RunResult;

using Elements = std::vector<std::pair<std::string, std::string>>;  // colour code, characters

std::string Join(const Elements& elements) {
  std::string markup;
  for (const auto& [code, text] : elements)
    markup += "<font color=" + code + ">" + text + "</font>";
  return markup;
}

// The wrapper of the default style: size 4, "Times New Roman", bold.
std::string Styled(const std::string& markup) {
  return "<B><font size=4 face=\"Times New Roman\">" + markup + "</font></B>";
}

std::vector<std::string> Lines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream stream(out);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

const Elements kFourColorNine = {{"FF0000", "A"}, {"807F00", "B"}, {"01FE00", "C"},
                                 {"00FF00", "D"}, {"7FFF00", "E"}, {"FEFF00", "F"},
                                 {"FFFF00", "G"}, {"80807F", "H"}, {"0101FE", "I"}};

const Elements kTwoColorHelloWorld = {{"FF0000", "H"}, {"E60019", "e"}, {"CD0032", "l"},
                                      {"B4004B", "l"}, {"9B0064", "o"}, {"82007D", " "},
                                      {"690096", "w"}, {"5000AF", "o"}, {"3700C8", "r"},
                                      {"1E00E1", "l"}, {"0500FA", "d"}};

// "Hello world" in the normal spectrum scheme: the space stands alone in its slot and stays bare.
const std::string kSpectrumHelloWorld =
    Join({{"FF0099", "H"}, {"FF00CC", "e"}, {"CC00FF", "l"}, {"3300FF", "l"}, {"00CCFF", "o"}}) +
    " " +
    Join({{"00FF99", "w"}, {"99FF00", "o"}, {"FFFF00", "r"}, {"FFCC00", "l"}, {"FF0000", "d"}});

TEST(MarkupToolTest, DefaultsAreTheWindowsInitialSettings) {
  const RunResult result = RunCommand({"ABCDEFGHI"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, Styled(Join(kFourColorNine)) + "\n");
  EXPECT_EQ(result.err, "");
}

TEST(MarkupToolTest, TransformsInEveryMode) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string markup;  // inside the default style
  };
  const std::vector<Case> cases = {
      {"two colours", {"--mode", "2", "Hello world"}, Join(kTwoColorHelloWorld)},
      {"three colours",
       {"--mode", "3", "abcdefg"},
       Join({{"FF0000", "a"},
             {"AA5500", "b"},
             {"55AA00", "c"},
             {"00FF00", "d"},
             {"00FF00", "e"},
             {"00807F", "f"},
             {"0001FE", "g"}})},
      {"spectrum, default scheme", {"--mode", "spectrum", "Hello world"}, kSpectrumHelloWorld},
      {"spectrum in upper case", {"--mode", "SPECTRUM", "Hello world"}, kSpectrumHelloWorld},
      {"four colours named", {"--mode", "4", "ABCDEFGHI"}, Join(kFourColorNine)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult result = RunCommand(c.args);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, Styled(c.markup) + "\n");
  }
}

TEST(MarkupToolTest, SchemeChoosesThePaletteRow) {
  // A single character lands in the last slot, whose colour is the scheme's first one.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1", "CC0000"}, {"2", "FF0000"}, {"3", "FF6666"}, {"4", "FFCCCC"}};
  for (const auto& [scheme, code] : cases) {
    SCOPED_TRACE("scheme " + scheme);
    const RunResult result = RunCommand({"--mode", "spectrum", "--scheme", scheme, "x"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, Styled(Join({{code, "x"}})) + "\n");
  }
}

TEST(MarkupToolTest, StopsAcceptHashAndAnyCase) {
  // Equal stops give one element in the first stop's colour, so the code shows how each
  // spelling was read, channel order included.
  const std::vector<std::string> spellings = {"12AB9F,12AB9F", "#12ab9f,#12AB9F", "12aB9f,#12Ab9F"};
  for (const auto& stops : spellings) {
    SCOPED_TRACE(stops);
    const RunResult result = RunCommand({"--mode", "2", "--stops", stops, "abc"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, Styled(Join({{"12AB9F", "abc"}})) + "\n");
  }
}

TEST(MarkupToolTest, StopsSetTheGradient) {
  const RunResult reversed =
      RunCommand({"--mode", "2", "--stops", "0000FF,FF0000", "--limits", "1", "abcdefg"});
  EXPECT_EQ(reversed.status, 0) << reversed.err;
  EXPECT_EQ(reversed.out, Styled(Join({{"0000FF", "abcde"}, {"FF0000", "fg"}})) + "\n");

  // Stops 2 and 3 equal: the second half is one element in the shared colour.
  const RunResult three = RunCommand({"--mode", "3", "--stops", "FF0000,00FF00,00FF00", "abcdefg"});
  EXPECT_EQ(three.status, 0) << three.err;
  EXPECT_EQ(three.out, Styled(Join({{"FF0000", "a"},
                                    {"AA5500", "b"},
                                    {"55AA00", "c"},
                                    {"00FF00", "d"},
                                    {"00FF00", "efg"}})) +
                           "\n");

  const RunResult four = RunCommand({"--stops", "FF0000,00FF00,00FF00,0000FF", "ABCDEFGHI"});
  EXPECT_EQ(four.status, 0) << four.err;
  EXPECT_EQ(four.out, Styled(Join({{"FF0000", "A"},
                                   {"807F00", "B"},
                                   {"01FE00", "C"},
                                   {"00FF00", "DEF"},
                                   {"00FF00", "G"},
                                   {"00807F", "H"},
                                   {"0001FE", "I"}})) +
                          "\n");
}

TEST(MarkupToolTest, LimitsApplyToEachTransition) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    Elements elements;
  };
  const std::vector<Case> cases = {
      {"two colours, limit 4",
       {"--mode", "2", "--limits", "4", "abcdefghij"},
       {{"FF0000", "abc"}, {"AA0055", "def"}, {"5500AA", "gh"}, {"0000FF", "ij"}}},
      {"three colours, limits 1 and 2",
       {"--mode", "3", "--limits", "1,2", "abcdefghijklmnopqrst"},
       {{"FF0000", "abcdefg"}, {"00FF00", "hij"}, {"00FF00", "klmnopq"}, {"0000FF", "rst"}}},
      {"four colours, limits 3, 6 and 1",
       {"--limits", "3,6,1", "ABCDEFGHIJKLMNOPQR"},
       {{"FF0000", "AB"},
        {"807F00", "CDE"},
        {"01FE00", "F"},
        {"00FF00", "G"},
        {"33FF00", "H"},
        {"66FF00", "I"},
        {"99FF00", "J"},
        {"CCFF00", "K"},
        {"FFFF00", "L"},
        {"FFFF00", "MNOP"},
        {"0000FF", "QR"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult result = RunCommand(c.args);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, Styled(Join(c.elements)) + "\n");
  }
}

TEST(MarkupToolTest, StyleOptionsShapeTheWrapper) {
  const std::string inner = Join({{"12AB9F", "abc"}});
  struct Case {
    std::vector<std::string> style;
    std::string markup;
  };
  const std::vector<Case> cases = {
      {{"--size", "7"}, "<B><font size=7 face=\"Times New Roman\">" + inner + "</font></B>"},
      {{"--face", "Arial"}, "<B><font size=4 face=\"Arial\">" + inner + "</font></B>"},
      {{"--face", ""}, "<B><font size=4 face=\"\">" + inner + "</font></B>"},
      {{"--face", "Курсив & Co"}, "<B><font size=4 face=\"Курсив & Co\">" + inner + "</font></B>"},
      {{"--no-bold"}, "<font size=4 face=\"Times New Roman\">" + inner + "</font>"},
      {{"--italic"}, "<B><I><font size=4 face=\"Times New Roman\">" + inner + "</font></I></B>"},
      {{"--italic", "--no-bold", "--size", "1", "--face", "Verdana"},
       "<I><font size=1 face=\"Verdana\">" + inner + "</font></I>"},
      {{"--italic", "--no-italic"}, Styled(inner)},
      {{"--no-bold", "--bold"}, Styled(inner)},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--mode", "2", "--stops", "12AB9F,12AB9F"};
    args.insert(args.end(), c.style.begin(), c.style.end());
    args.push_back("abc");
    SCOPED_TRACE(::testing::PrintToString(args));
    const RunResult result = RunCommand(args);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, c.markup + "\n");
  }
}

TEST(MarkupToolTest, TextIsPassedThroughUnescaped) {
  const RunResult result = RunCommand({"--mode", "2", "--stops", "000000,000000", "a<b>&\"c"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, Styled(Join({{"000000", "a<b>&\"c"}})) + "\n");
}

TEST(MarkupToolTest, StandardInputLineByLine) {
  // With equal stops each line becomes one element, so the lines are easy to follow.
  const auto one = [](const std::string& text) { return Styled(Join({{"12AB9F", text}})) + "\n"; };
  struct Case {
    const char* name;
    std::string input;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"no input", "", ""},
      {"LF", "abc\ndef\n", one("abc") + one("def")},
      {"CR LF", "abc\r\ndef\r\n", one("abc") + one("def")},
      {"mixed line ends", "abc\r\ndef\nghi\r\n", one("abc") + one("def") + one("ghi")},
      {"last line without line end", "abc\ndef", one("abc") + one("def")},
      {"empty lines", "\nabc\n\n\r\ndef\n\n", "\n" + one("abc") + "\n\n" + one("def") + "\n"},
      {"only an empty line", "\n", "\n"},
      {"CR inside a line stays", "a\rb\r\n", one("a\rb")},
      {"second CR before LF stays", "abc\r\r\n", one("abc\r")},
      {"Cyrillic", "привет\nмир\n", one("привет") + one("мир")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult result = RunCommand({"--mode", "2", "--stops", "12AB9F,12AB9F"}, c.input);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, "");
  }
}

TEST(MarkupToolTest, TextArgumentIgnoresStandardInput) {
  const RunResult result = RunCommand({"--mode", "2", "Hello world"}, "ignored\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, Styled(Join(kTwoColorHelloWorld)) + "\n");
}

TEST(MarkupToolTest, EmptyTextGivesAnEmptyLine) {
  for (const char* mode : {"spectrum", "2", "3", "4"}) {
    SCOPED_TRACE(mode);
    const RunResult result = RunCommand({"--mode", mode, ""});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "\n");
  }
}

TEST(MarkupToolTest, StandardInputUsesTheDefaults) {
  const RunResult result = RunCommand({}, "ABCDEFGHI\r\n");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, Styled(Join(kFourColorNine)) + "\n");
}

TEST(MarkupToolTest, VeryLongLine) {
  const std::string line(10 * 1024 * 1024, 'x');
  const RunResult result =
      RunCommand({"--mode", "2", "--stops", "12AB9F,12AB9F"}, line + "\nabc\n");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            Styled(Join({{"12AB9F", line}})) + "\n" + Styled(Join({{"12AB9F", "abc"}})) + "\n");
}

TEST(MarkupToolTest, SameSeedRepeatsRandomResults) {
  const std::string text = "ABCDEFGHIJKLMNOPQRS";
  struct Case {
    const char* name;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {"random scheme", {"--mode", "spectrum", "--scheme", "0"}},
      {"four-colour split", {"--mode", "4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--seed", "12345"});
    const std::string input = text + "\n" + text + "X\n" + text + "XY\n";
    const RunResult first = RunCommand(args, input);
    const RunResult second = RunCommand(args, input);
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(Lines(first.out).size(), 3u);
  }
}

TEST(MarkupToolTest, SeedStartsTheGeneratorOnce) {
  // All lines draw from one generator: the random scheme colours the same line differently
  // the second time, and the first line of a run matches a single-text run with that seed.
  const std::string text = "ABCDEFGHIJKLMNOPQRS";
  const std::vector<std::string> args = {"--mode", "spectrum", "--scheme", "0", "--seed", "7"};
  const RunResult lines = RunCommand(args, text + "\n" + text + "\n");
  ASSERT_EQ(lines.status, 0) << lines.err;
  const auto out = Lines(lines.out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_NE(out[0], out[1]);

  std::vector<std::string> single = args;
  single.push_back(text);
  EXPECT_EQ(RunCommand(single).out, out[0] + "\n");
}

TEST(MarkupToolTest, DifferentSeedsGiveDifferentRandomColours) {
  const std::string text = "ABCDEFGHIJKLMNOPQRS";
  std::set<std::string> outputs;
  for (const char* seed : {"0", "1", "2", "3", "18446744073709551615"}) {
    const RunResult result =
        RunCommand({"--mode", "spectrum", "--scheme", "0", "--seed", seed, text});
    ASSERT_EQ(result.status, 0) << result.err;
    outputs.insert(result.out);
  }
  EXPECT_EQ(outputs.size(), 5u);
}

TEST(MarkupToolTest, SeedIsDecimal) {
  const auto colours = [](const char* seed) {
    return RunCommand(
               {"--mode", "spectrum", "--scheme", "0", "--seed", seed, "ABCDEFGHIJKLMNOPQRS"})
        .out;
  };
  EXPECT_EQ(colours("010"), colours("10"));
  EXPECT_NE(colours("010"), colours("8"));
}

TEST(MarkupToolTest, ClockSeededRunsDiffer) {
  // Nineteen slots, each one of 54 colours: two equal runs are out of reach by chance.
  const std::string text = "ABCDEFGHIJKLMNOPQRS";
  std::set<std::string> outputs;
  for (int run = 0; run < 5; ++run) {
    const RunResult result = RunCommand({"--mode", "spectrum", "--scheme", "0", text});
    ASSERT_EQ(result.status, 0) << result.err;
    outputs.insert(result.out);
  }
  EXPECT_EQ(outputs.size(), 5u);
}

TEST(MarkupToolTest, FourColorSplitIsOneOfTheTwoOutcomes) {
  const std::string drawZero = Styled(Join({{"FF0000", "A"},
                                            {"AA5500", "B"},
                                            {"55AA00", "C"},
                                            {"00FF00", "D"},
                                            {"00FF00", "E"},
                                            {"7FFF00", "F"},
                                            {"FEFF00", "G"},
                                            {"FFFF00", "H"},
                                            {"80807F", "I"},
                                            {"0101FE", "J"}})) +
                               "\n";
  const std::string drawOne = Styled(Join({{"FF0000", "A"},
                                           {"807F00", "B"},
                                           {"01FE00", "C"},
                                           {"00FF00", "D"},
                                           {"55FF00", "E"},
                                           {"AAFF00", "F"},
                                           {"FFFF00", "G"},
                                           {"FFFF00", "H"},
                                           {"80807F", "I"},
                                           {"0101FE", "J"}})) +
                              "\n";
  std::set<std::string> seen;
  for (int seed = 0; seed < 64; ++seed) {
    const RunResult result = RunCommand({"--seed", std::to_string(seed), "ABCDEFGHIJ"});
    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_TRUE(result.out == drawZero || result.out == drawOne) << result.out;
    seen.insert(result.out);
  }
  EXPECT_EQ(seen.size(), 2u);
}

TEST(MarkupToolTest, BadOptionsExitWithStatus2) {
  struct Case {
    std::vector<std::string> args;
    std::string message;  // part of what standard error must say
  };
  const std::vector<Case> cases = {
      {{"--mode", "5"}, "--mode"},
      {{"--mode", "1"}, "--mode"},
      {{"--mode", "0"}, "--mode"},
      {{"--mode"}, "--mode"},
      {{"--scheme", "5"}, "--scheme"},
      {{"--mode", "spectrum", "--scheme", "-1"}, "--scheme"},
      {{"--mode", "spectrum", "--scheme", "two"}, "--scheme"},
      {{"--mode", "2", "--scheme", "1"}, "--scheme"},
      {{"--scheme", "2"}, "--scheme"},
      {{"--size", "0"}, "--size"},
      {{"--size", "8"}, "--size"},
      {{"--size", "big"}, "--size"},
      {{"--face", "Times \"New\" Roman"}, "--face"},
      {{"--face", "a<b"}, "--face"},
      {{"--face", "a>b"}, "--face"},
      {{"--face", "tab\there"}, "--face"},
      {{"--face", "line\nbreak"}, "--face"},
      {{"--stops", "FF000,0000FF", "--mode", "2"}, "FF000"},
      {{"--stops", "FF00000,0000FF", "--mode", "2"}, "FF00000"},
      {{"--stops", "GG0000,0000FF", "--mode", "2"}, "GG0000"},
      {{"--stops", "##FF0000,0000FF", "--mode", "2"}, "##FF0000"},
      {{"--stops", "0x0000FF,0000FF", "--mode", "2"}, "0x0000FF"},
      {{"--stops", ",0000FF", "--mode", "2"}, "--stops"},
      {{"--mode", "2", "--stops", "FF0000"}, "--stops: mode 2 takes 2 colours, got 1"},
      {{"--mode", "2", "--stops", "FF0000,00FF00,0000FF"},
       "--stops: mode 2 takes 2 colours, got 3"},
      {{"--mode", "3", "--stops", "FF0000,0000FF"}, "--stops: mode 3 takes 3 colours, got 2"},
      {{"--stops", "FF0000,00FF00,0000FF"}, "--stops: mode 4 takes 4 colours, got 3"},
      {{"--mode", "spectrum", "--stops", "FF0000,0000FF"}, "--stops"},
      {{"--mode", "spectrum", "--limits", "5"}, "--limits"},
      {{"--mode", "2", "--limits", "21"}, "--limits"},
      {{"--mode", "2", "--limits", "0"}, "--limits"},
      {{"--mode", "2", "--limits", "5,5"}, "--limits: mode 2 takes 1 limit, got 2"},
      {{"--mode", "3", "--limits", "11,10"}, "--limits: 11 is out of range 1..10 for mode 3"},
      {{"--mode", "3", "--limits", "10"}, "--limits: mode 3 takes 2 limits, got 1"},
      {{"--limits", "6,7,6"}, "--limits: 7 is out of range 1..6 for mode 4"},
      {{"--limits", "6,6"}, "--limits: mode 4 takes 3 limits, got 2"},
      {{"--limits", "6,x,6"}, "--limits"},
      {{"--seed", "x"}, "--seed"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "18446744073709551616"}, "--seed"},
      {{"--colour", "red"}, "--colour"},
      {{"one", "two"}, "two"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const RunResult result = RunCommand(c.args, "ABCDEFGHI\n");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("tamrela-markup: "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
}

TEST(MarkupToolTest, RefusedLinesExitWithStatus1) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::vector<std::string> messages;  // one line each, in order
  };
  const std::vector<Case> cases = {
      {"four colours, too short",
       {},
       "ABCDEFGHI\nABCD\n",
       {"tamrela-markup: line 2: text has 4 characters, mode 4 needs at least 9"}},
      {"three colours, too short",
       {"--mode", "3"},
       "abcde\nabcdef\n",
       {"tamrela-markup: line 1: text has 5 characters, mode 3 needs at least 6"}},
      {"characters, not bytes",
       {},
       "привет\n",
       {"tamrela-markup: line 1: text has 6 characters, mode 4 needs at least 9"}},
      {"one character",
       {},
       "x\r\n",
       {"tamrela-markup: line 1: text has 1 character, mode 4 needs at least 9"}},
      {"invalid UTF-8",
       {"--mode", "2"},
       "abc\nab\xFF\n",
       {"tamrela-markup: line 2: text is not valid UTF-8 at byte offset 2"}},
      {"invalid UTF-8 in a short text",
       {},
       "\xC3\n",
       {"tamrela-markup: line 1: text is not valid UTF-8 at byte offset 0"}},
      {"two refused lines",
       {"--mode", "3"},
       "abc\n\nabcdefg\n\xE2\x82\n",
       {"tamrela-markup: line 1: text has 3 characters, mode 3 needs at least 6",
        "tamrela-markup: line 4: text is not valid UTF-8 at byte offset 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult result = RunCommand(c.args, c.input);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(Lines(result.err), c.messages);

    // Refused lines leave an empty line and every other line is still transformed.
    const auto in = Lines(c.input);
    const auto out = Lines(result.out);
    ASSERT_EQ(out.size(), in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
      const bool refused =
          result.err.find("line " + std::to_string(i + 1) + ":") != std::string::npos;
      EXPECT_EQ(out[i].empty(), refused || in[i].empty()) << "line " << i + 1;
    }
  }
}

TEST(MarkupToolTest, RefusedTextArgumentNamesNoLine) {
  const RunResult result = RunCommand({"--mode", "3", "abc"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "\n");
  EXPECT_EQ(result.err, "tamrela-markup: text has 3 characters, mode 3 needs at least 6\n");
}

TEST(MarkupToolTest, HelpAndVersion) {
  const RunResult help = RunCommand({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  for (const char* option :
       {"--mode", "--scheme", "--stops", "--limits", "--size", "--face", "--italic", "--no-italic",
        "--bold", "--no-bold", "--seed", "--version"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }

  const RunResult version = RunCommand({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "tamrela-markup " TAMRELA_VERSION "\n");
}

TEST(BuildRequestTest, DefaultsPerMode) {
  struct Case {
    Mode mode;
    std::vector<ColorValue> stops;
    std::vector<int> limits;
  };
  const ColorValue red = RgbColor(255, 0, 0);
  const ColorValue lime = RgbColor(0, 255, 0);
  const ColorValue yellow = RgbColor(255, 255, 0);
  const ColorValue blue = RgbColor(0, 0, 255);
  const std::vector<Case> cases = {
      {Mode::TwoColor, {red, blue}, {20}},
      {Mode::ThreeColor, {red, lime, blue}, {10, 10}},
      {Mode::FourColor, {red, lime, yellow, blue}, {6, 6, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    ToolOptions options;
    options.mode = c.mode;
    const MarkupRequest request = BuildRequest(options);
    EXPECT_EQ(request.mode, c.mode);
    EXPECT_EQ(request.stops, c.stops);
    EXPECT_EQ(request.limits, c.limits);
  }

  ToolOptions spectrum;
  spectrum.mode = Mode::Spectrum;
  EXPECT_EQ(BuildRequest(spectrum).scheme, 2);
}

TEST(BuildRequestTest, RefusesSettingsOutOfRange) {
  // Options filled in by code rather than by the parser get the same checks.
  ToolOptions scheme;
  scheme.mode = Mode::Spectrum;
  scheme.scheme = 5;
  EXPECT_THROW(BuildRequest(scheme), std::invalid_argument);

  ToolOptions size;
  size.style.size = 0;
  EXPECT_THROW(BuildRequest(size), std::invalid_argument);

  ToolOptions face;
  face.style.face = "a\"b";
  EXPECT_THROW(BuildRequest(face), std::invalid_argument);

  std::istringstream in("ABCDEFGHI\n");
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunTool(size, in, out, err), 2);
  EXPECT_EQ(out.str(), "");
  EXPECT_NE(err.str().find("tamrela-markup: "), std::string::npos);
}

}  // namespace
}  // namespace tamrela::cli
