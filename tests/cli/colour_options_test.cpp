// The options of the gradient through many stops, its blending, colours as CSS writes them, the
// terminal's colour depth, presets and colouring across lines, each through the tool as main()
// runs it.

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "cli/markup_tool.h"
#include "markup/coloring/across_lines.h"
#include "run_command.h"
#include "run_program.h"
#include "test_support.h"

namespace tamrela::cli {
namespace {

using tamrela::testing::FontElement;
using tamrela::testing::Styled;
using ::testing::HasSubstr;
using testing::RunCommand;
using testing::RunProgram;
using testing::RunResult;

const std::string kLines = "Hello world, 123\nПривет\n\nab\nx\n" + std::string(300, 'z') + "\n";

struct SameOutputCase {
  std::vector<std::string> args;
  std::vector<std::string> sameAs;  // options that must give the same output
};

TEST(ColourOptionsTest, OptionsThatMustAgree) {
  const SameOutputCase cases[] = {
      // Positions where CSS would put the stops anyway change nothing, in every blend.
      {{"--mode", "gradient", "--stops", "FF0000 0%,00FF00,0000FF 100%"},
       {"--mode", "gradient", "--stops", "FF0000,00FF00,0000FF"}},
      {{"--mode", "gradient", "--stops", "red, lime 50%, blue", "--blend", "oklab", "--format",
        "ansi"},
       {"--mode", "gradient", "--stops", "FF0000,00FF00,0000FF", "--blend", "oklab", "--format",
        "ansi"}},
      {{"--mode", "gradient", "--stops", "red,lime 25%,blue 20%,yellow"},
       {"--mode", "gradient", "--stops", "red,lime 25%,blue 25%,yellow"}},
      // One limit stands for every transition.
      {{"--mode", "gradient", "--stops", "FF0000,00FF00,0000FF,FFFFFF", "--limits", "3"},
       {"--mode", "gradient", "--stops", "FF0000,00FF00,0000FF,FFFFFF", "--limits", "3,3,3"}},
      // The default mode is the gradient, red to blue.
      {{}, {"--mode", "gradient"}},
      {{"--mode", "gradient"}, {"--mode", "gradient", "--stops", "FF0000,0000FF"}},
      // rgb is the default blend.
      {{"--mode", "3", "--blend", "rgb"}, {"--mode", "3"}},
      {{"--blend", "rgb"}, {}},
      // CSS's colour functions stand for the colours they name; their commas do not split the
      // list, and a position may follow them.
      {{"--mode", "gradient", "--stops", "rgb(255,0,0), gold 30%, hsl(240,100%,50%)"},
       {"--mode", "gradient", "--stops", "red, gold 30%, blue"}},
      {{"--mode", "gradient", "--stops", "rgb(100% 0% 0%), rgb(255 215 0) 30%, RGBA(0, 0, 255, 1)"},
       {"--mode", "gradient", "--stops", "red, gold 30%, blue"}},
      {{"--mode", "4", "--stops",
        "rgb(255 0 0 / 100%),hsl(120deg 100% 50%),hsla(60, 100%, 50%, 1),hsl(0.6667turn 100% 50%)"},
       {"--mode", "4", "--stops", "red,lime,yellow,blue"}},
      // 24bit is another name of truecolor.
      {{"--format", "ansi", "--colors", "24bit"}, {"--format", "ansi", "--colors", "truecolor"}},
      {{"--format", "ansi", "--colors", "24BIT", "--mode", "spectrum"},
       {"--format", "ansi", "--colors", "truecolor", "--mode", "spectrum"}},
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
      // Every character its own colour, each stop on its own character, halfway rounded up.
      {{"--mode", "gradient", "--stops", "FF0000,00FF00,0000FF", "abcd"},
       Styled(FontElement("FF0000", "a") + FontElement("808000", "b") + FontElement("00FF00", "c") +
              FontElement("0000FF", "d"))},
      {{"--mode", "gradient", "--stops", "FF0000,00FF00,0000FF", "abcde"},
       Styled(FontElement("FF0000", "a") + FontElement("808000", "b") + FontElement("00FF00", "c") +
              FontElement("008080", "d") + FontElement("0000FF", "e"))},
      {{"--mode", "gradient", "--stops", "red, gold 30%, blue", "--format", "minimessage",
        "--no-bold", "abcdefghijk"},
       "<#FF0000>a<#FF4800>b<#FF8F00>c<#FFD700>d<#DBB824>e<#B69A49>f<#927B6D>g<#6D5C92>h<#493DB6>i"
       "<#241FDB>j<#0000FF>k<reset>"},
      // A limit groups neighbours, and still reaches both stops.
      {{"--mode", "gradient", "--stops", "#ff5555,#55ffff", "--limits", "4", "--format",
        "minimessage", "--no-bold", "abcdefghij"},
       "<#FF5555>abc<#C68E8E>de<#8EC6C6>fgh<#55FFFF>ij<reset>"},
      // Halfway from black to white: #636363 in OKLab, #7F7F7F in sRGB steps.
      {{"--mode", "2", "--stops", "000000,FFFFFF", "--blend", "oklab", "abc"},
       Styled(FontElement("000000", "a") + FontElement("636363", "b") +
              FontElement("FFFFFF", "c"))},
      {{"--mode", "2", "--stops", "000000,FFFFFF", "--blend", "rgb", "abc"},
       Styled(FontElement("000000", "a") + FontElement("7F7F7F", "b") +
              FontElement("FEFEFE", "c"))},
      // Round the hue circle in HSL: the longer way between two equal reds is the full turn, one
      // sixth of it (60 degrees) a character; the shorter way does not move. White has no hue and
      // takes red's, the saturation and lightness meeting halfway: hsl(0 50% 75%) the shorter way,
      // hsl(180 50% 75%) the longer, a full turn as between two equal hues.
      {{"--stops", "red,red", "--blend", "hsl", "--hue", "longer", "--format", "minimessage",
        "abcdefg"},
       "<#FF0000>a<#FFFF00>b<#00FF00>c<#00FFFF>d<#0000FF>e<#FF00FF>f<#FF0000>g<reset>"},
      {{"--stops", "red,red", "--blend", "HSL", "--format", "minimessage", "abcdefg"},
       "<#FF0000>abcdefg<reset>"},
      {{"--stops", "red,white", "--blend", "hsl", "--format", "minimessage", "abc"},
       "<#FF0000>a<#DF9F9F>b<#FFFFFF>c<reset>"},
      {{"--stops", "red,white", "--blend", "hsl", "--hue", "longer", "--format", "minimessage",
        "abc"},
       "<#FF0000>a<#9FDFDF>b<#FFFFFF>c<reset>"},
      // The middle stop colours two neighbouring runs; every format but font writes it once,
      // and --max-bytes counts the runs as written.
      {{"--mode", "3", "--limits", "1,1", "--format", "legacy", "--bold", "abcdef"},
       "&#FF0000&lab&#00FF00&lcde&#0000FF&lf&r"},
      {{"--mode", "3", "--limits", "1,1", "--format", "legacy", "--bold", "--max-bytes", "38",
        "abcdef"},
       "&#FF0000&lab&#00FF00&lcde&#0000FF&lf&r"},
      {{"--mode", "3", "--limits", "1,1", "--format", "minimessage", "--no-bold", "abcdef"},
       "<#FF0000>ab<#00FF00>cde<#0000FF>f<reset>"},
      {{"--mode", "3", "--limits", "1,1", "--template", "{hex}:{text};", "abcdef"},
       "FF0000:ab;00FF00:cde;0000FF:f;"},
      {{"--mode", "3", "--limits", "1,1", "abcdef"},
       Styled(FontElement("FF0000", "ab") + FontElement("00FF00", "c") +
              FontElement("00FF00", "de") + FontElement("0000FF", "f"))},
      // Terminal colour depths; neighbouring colours of one palette entry share its code.
      {{"--format", "ansi", "--colors", "truecolor", "--mode", "2", "--limits", "1", "--no-bold",
        "ab"},
       "\x1B[38;2;255;0;0ma\x1B[38;2;0;0;255mb\x1B[0m"},
      {{"--format", "ansi", "--mode", "2", "--limits", "1", "--no-bold", "ab"},
       "\x1B[38;2;255;0;0ma\x1B[38;2;0;0;255mb\x1B[0m"},
      {{"--format", "ansi", "--colors", "256", "--mode", "2", "--limits", "1", "--no-bold", "ab"},
       "\x1B[38;5;196ma\x1B[38;5;21mb\x1B[0m"},
      {{"--format", "ansi", "--colors", "16", "--mode", "2", "--limits", "1", "--no-bold", "ab"},
       "\x1B[91ma\x1B[34mb\x1B[0m"},
      {{"--format", "ansi", "--bold", "--colors", "16", "--mode", "2", "--stops", "FF0000,FF2020",
        "abcdef"},
       "\x1B[1m\x1B[91mabcdef\x1B[0m"},
      // The eight basic colours: bright red, white and grey fold into red, white and black.
      {{"--format", "ansi", "--colors", "8", "--mode", "2", "--limits", "1", "--no-bold", "ab"},
       "\x1B[31ma\x1B[34mb\x1B[0m"},
      {{"--format", "ansi", "--colors", "8", "--mode", "3", "--stops", "white, #202020, #ff3030",
        "--limits", "1,1", "--no-bold", "abcdef"},
       "\x1B[37mab\x1B[30mcde\x1B[31mf\x1B[0m"},
      {{"--mode", "2", "--stops", "FF0000,00FF00", "--limits", "3", "--blend", "oklab", "abcdef"},
       Styled(FontElement("FF0000", "ab") + FontElement("D0A800", "cde") +
              FontElement("00FF00", "f"))},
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
      {{"--mode", "2", "--stops", "red, blue 50%"},
       "--stops: mode 2 takes colours without positions; only mode gradient places its stops"},
      {{"--mode", "gradient", "--stops", "red, blue 150%"},
       "--stops: position 150% is out of range 0%..100%"},
      {{"--mode", "gradient", "--stops", "red, blue50%"},
       "--stops: 'blue50%' is not a colour: put a space between a colour and its position"},
      {{"--mode", "gradient", "--stops", "red, blue x%"},
       "--stops: 'x%' is not a position: write a percentage such as 30%"},
      {{"--blend", "lab"}, "--blend"},
      {{"--blend", "1"}, "--blend"},
      {{"--mode", "spectrum", "--blend", "oklab"}, "--blend: mode spectrum mixes no colours"},
      {{"--hue", "longer"}, "--hue: only the blends oklch and hsl turn a hue"},
      {{"--blend", "oklab", "--hue", "longer"}, "--hue: only the blends oklch and hsl turn a hue"},
      {{"--blend", "oklch", "--hue", "round"},
       "--hue: 'round' is not a hue direction; directions: shorter, longer"},
      {{"--layout", "columns"}, "--layout requires --across-lines"},
      {{"--across-lines", "--layout", "rows"},
       "--layout: 'rows' is not a layout; layouts: reading, columns, diagonal"},
      {{"--format", "ansi", "--colors", "9"},
       "--colors: '9' is not a colour depth; depths: auto, truecolor, 24bit, 256, 16, 8\n"},
      {{"--stops", "rgb(300,0,0), blue"},
       "--stops: 'rgb(300,0,0)' is not a colour: 300 is out of range 0..255 for a channel\n"},
      {{"--stops", "red, rgba(0, 0, 255, 0.5)"},
       "--stops: 'rgba(0, 0, 255, 0.5)' is not a colour: alpha 0.5 would make it see-through"},
      {{"--stops", "hsl(120, 100, 50), blue"},
       "--stops: 'hsl(120, 100, 50)' is not a colour: '100' is not a saturation"},
      {{"--stops", "rgb(255, 0, 0, blue"},
       "--stops: 'rgb(255, 0, 0, blue' is not a colour: the colour function has no closing "
       "bracket"},
      {{"--format", "html", "--colors", "256"},
       "--colors: only the ansi format takes the 256-colour palette\n"},
      {{"--colors", "truecolor"},
       "--colors: only the ansi, legacy, ampersand-hex and section-hex formats take 24-bit "
       "colour\n"},
      {{"--template", "{hex}", "--colors", "16"},
       "--colors: only the ansi, legacy, ampersand-hex, section-hex and section-16 formats take "
       "sixteen colours\n"},
      // The game's code formats take their hex codes or the game's sixteen, and name them.
      {{"--format", "legacy", "--colors", "256"},
       "--colors: legacy takes 24-bit colour or sixteen colours; only the ansi format takes the "
       "256-colour palette\n"},
      {{"--format", "section-hex", "--colors", "8"},
       "--colors: section-hex takes 24-bit colour or sixteen colours; only the ansi format takes "
       "the eight basic colours\n"},
      {{"--format", "section-16", "--colors", "truecolor"},
       "--colors: section-16 takes sixteen colours; only the ansi, legacy, ampersand-hex and "
       "section-hex formats take 24-bit colour\n"},
      {{"--for", "minecraft-motd", "--colors", "24bit"}, "--colors: section-16 takes sixteen"},
      // A destination's format, which the user did not name, is named as the destination's.
      {{"--for", "minecraft-chat", "--colors", "16"},
       "formats take sixteen colours (--for minecraft-chat writes minimessage)\n"},
      {{"--for", "minecraft-motd", "--colors", "truecolor"},
       "take 24-bit colour (--for minecraft-motd writes section-16)\n"},
  };
  for (const RefusedCase& c : cases) {
    std::vector<std::string> args = c.args;
    if (c.status == kExitBadUsage) args.push_back("text");
    const RunResult result = RunCommand(args);
    EXPECT_EQ(result.status, c.status) << ::testing::PrintToString(c.args);
    EXPECT_THAT(result.err, HasSubstr(c.message)) << ::testing::PrintToString(c.args);
  }
}

TEST(ColourOptionsTest, AutoColorsFollowTheTerminalAndColorterm) {
  struct Case {
    bool terminal;
    const char* colorterm;
    ColorDepth expected;
  };
  const Case cases[] = {
      {false, nullptr, ColorDepth::TrueColor},      {false, "", ColorDepth::TrueColor},
      {false, "none", ColorDepth::TrueColor},       {true, "truecolor", ColorDepth::TrueColor},
      {true, "24bit", ColorDepth::TrueColor},       {true, nullptr, ColorDepth::Palette256},
      {true, "", ColorDepth::Palette256},           {true, "yes", ColorDepth::Palette256},
      {true, "TRUECOLOR ", ColorDepth::Palette256},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AutoColorDepth(c.terminal, c.colorterm), c.expected)
        << c.terminal << " " << (c.colorterm ? c.colorterm : "(unset)");
  }
}

// The program's output on a pseudo-terminal, with COLORTERM set to `colorterm` or unset, and
// NO_COLOR set to `noColor` or unset.
std::string OnTerminal(const std::vector<std::string>& args, const char* colorterm,
                       const char* noColor = nullptr) {
  int terminal = -1;
  const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child < 0) return "<no pseudo-terminal>";
  if (child == 0) {
    if (colorterm == nullptr) {
      unsetenv("COLORTERM");
    } else {
      setenv("COLORTERM", colorterm, 1);
    }
    if (noColor == nullptr) {
      unsetenv("NO_COLOR");
    } else {
      setenv("NO_COLOR", noColor, 1);
    }
    testing::ExecProgram(args);
  }
  std::string out;
  char buffer[4096];
  for (ssize_t got; (got = read(terminal, buffer, sizeof buffer)) > 0;) out.append(buffer, got);
  close(terminal);
  waitpid(child, nullptr, 0);
  return out;
}

TEST(ColourOptionsTest, AutoColorsOnARealTerminal) {
  const std::vector<std::string> args = {"--format", "ansi", "--mode",    "2",
                                         "--limits", "1",    "--no-bold", "ab"};
  const std::string palette = "\x1B[38;5;196ma\x1B[38;5;21mb\x1B[0m";
  const std::string trueColor = "\x1B[38;2;255;0;0ma\x1B[38;2;0;0;255mb\x1B[0m";
  // The terminal turns the line feed into CR LF.
  EXPECT_EQ(OnTerminal(args, nullptr), palette + "\r\n");
  EXPECT_EQ(OnTerminal(args, "xterm"), palette + "\r\n");
  EXPECT_EQ(OnTerminal(args, "truecolor"), trueColor + "\r\n");
  EXPECT_EQ(OnTerminal(args, "24bit"), trueColor + "\r\n");
  std::vector<std::string> sixteen = args;
  sixteen.insert(sixteen.begin(), {"--colors", "16"});
  EXPECT_EQ(OnTerminal(sixteen, "truecolor"), "\x1B[91ma\x1B[34mb\x1B[0m\r\n");
  // The game's codes are no terminal's: auto writes their hex codes on any terminal, where a
  // terminal's 256 colours would be refused.
  std::vector<std::string> legacy = args;
  legacy[1] = "legacy";
  EXPECT_EQ(OnTerminal(legacy, nullptr), "&#FF0000a&#0000FFb&r\r\n");
}

// The built-in presets stand for their stops, by --stops or by --preset, in any letter case.
TEST(ColourOptionsTest, PresetsStandForTheirStops) {
  const SameOutputCase cases[] = {
      {{"--stops", "rainbow"}, {"--stops", "#FF4040, #FF9A1F, #FFE03D, #3DDC5A, #4D9BFF, #B77CFF"}},
      {{"--preset", "Rainbow"},
       {"--stops", "#FF4040, #FF9A1F, #FFE03D, #3DDC5A, #4D9BFF, #B77CFF"}},
      {{"--stops", " OCEAN ", "--format", "ansi", "--colors", "8"},
       {"--stops", "#03045E, #0077B6, #00B4D8, #90E0EF", "--format", "ansi", "--colors", "8"}},
      {{"--preset", "monochrome", "--mode", "2"}, {"--mode", "2", "--stops", "black, white"}},
  };
  for (const SameOutputCase& c : cases) {
    const RunResult result = RunCommand(c.args, kLines);
    const RunResult expected = RunCommand(c.sameAs, kLines);
    EXPECT_EQ(result.status, kExitSuccess) << ::testing::PrintToString(c.args) << result.err;
    EXPECT_EQ(result.out, expected.out) << ::testing::PrintToString(c.args);
  }
  const RunResult unknown = RunCommand({"--preset", "sunrays", "x"});
  EXPECT_EQ(unknown.status, kExitBadUsage);
  EXPECT_THAT(unknown.err, HasSubstr("--preset: 'sunrays' is not a preset; presets: rainbow, "));
  const RunResult both = RunCommand({"--preset", "ocean", "--stops", "red,blue", "x"});
  EXPECT_EQ(both.status, kExitBadUsage);
  EXPECT_THAT(both.err, HasSubstr("cannot be given together"));
}

// The user's own presets: a bad line is told with the file and its line, and the rest still
// load; a user's preset takes a built-in one's place; the file is found through XDG_CONFIG_HOME,
// or else under HOME.
TEST(ColourOptionsTest, PresetsOfTheUsersOwn) {
  const tamrela::testing::TempDir dir("tamrela-presets");
  for (const char* folder : {"xdg/tamrela", "home/.config/tamrela"}) {
    std::filesystem::create_directories(dir.path() / folder);
    std::ofstream(dir.path() / folder / "presets") << "# my gradients\n"
                                                      "\n"
                                                      "mine = #123456, gold 40%, rgb(0, 0, 255)\n"
                                                      "no equals sign here\n"
                                                      "red = blue, white\n"
                                                      "  Rainbow =black,white  \n"
                                                      "broken = rgb(300,0,0), blue\n"
                                                      "sp ace = red, blue\n";
  }
  const std::string file = (dir.path() / "xdg/tamrela/presets").string();
  const std::string told = "tamrela-markup: " + file + ":4: write a preset as name = stops\n" +
                           "tamrela-markup: " + file +
                           ":5: 'red' names a colour, and cannot "
                           "name a preset\n" +
                           "tamrela-markup: " + file +
                           ":7: 'rgb(300,0,0)' is not a colour: 300 "
                           "is out of range 0..255 for a channel\n" +
                           "tamrela-markup: " + file +
                           ":8: 'sp ace' is not a preset name: "
                           "write letters, digits, - and _ only\n";
  const testing::ProgramSetup xdg{.environment =
                                      "XDG_CONFIG_HOME=" + (dir.path() / "xdg").string()};
  const RunResult mine = RunProgram({"--preset", "mine", "Hello"}, "", xdg);
  EXPECT_EQ(mine.status, kExitSuccess);
  EXPECT_EQ(mine.err, told);
  EXPECT_EQ(mine.out, RunCommand({"--stops", "#123456, gold 40%, rgb(0, 0, 255)", "Hello"}).out);
  const RunResult rainbow = RunProgram({"--stops", "rainbow", "Hi"}, "", xdg);
  EXPECT_EQ(rainbow.out, RunCommand({"--stops", "black, white", "Hi"}).out);
  // A run that names no preset reads no file, and says nothing of it.
  EXPECT_EQ(RunProgram({"--stops", "red, blue", "Hi"}, "", xdg).err, "");
  const testing::ProgramSetup home{.environment =
                                       "-u XDG_CONFIG_HOME HOME=" + (dir.path() / "home").string()};
  const RunResult fallback = RunProgram({"--list-presets"}, "", home);
  EXPECT_EQ(fallback.status, kExitSuccess);
  EXPECT_THAT(fallback.err, HasSubstr("home/.config/tamrela/presets:4: write a preset as"));
  EXPECT_THAT(fallback.out, HasSubstr("\nmine        #123456, gold 40%, rgb(0, 0, 255)\n"));
  EXPECT_THAT(fallback.out, HasSubstr("\nrainbow     black,white\n"));
  EXPECT_THAT(fallback.out, ::testing::StartsWith("sunset      #2E1A47, "));
}

// --list-presets colours each name with its own gradient on a terminal, as --colors auto would,
// and writes plain names when NO_COLOR is set or the output is no terminal.
TEST(ColourOptionsTest, ListPresetsColoursOnlyATerminal) {
  const std::string plain = RunProgram({"--list-presets"}).out;
  EXPECT_THAT(plain, ::testing::StartsWith(
                         "rainbow     #FF4040, #FF9A1F, #FFE03D, #3DDC5A, #4D9BFF, #B77CFF\n"));
  EXPECT_EQ(plain.find('\x1B'), std::string::npos);
  std::string crlf;
  for (const char c : plain) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(OnTerminal({"--list-presets"}, "truecolor", "1"), crlf);
  const std::string coloured = OnTerminal({"--list-presets"}, "truecolor");
  EXPECT_THAT(coloured, ::testing::StartsWith("\x1B[38;2;255;64;64mr\x1B[38;2;"));
  EXPECT_THAT(coloured,
              HasSubstr("\x1B[0m     #FF4040, #FF9A1F, #FFE03D, #3DDC5A, #4D9BFF, #B77CFF\r\n"));
  EXPECT_THAT(OnTerminal({"--list-presets"}, nullptr), HasSubstr("\x1B[38;5;"));
}

// The input of the --across-lines cases: a CR LF line, an empty line, Cyrillic, an emoji
// sequence and a last line without its line end.
const std::string kBlock =
    "drwxr-xr-x  2 root root 4096 .\r\n-rw-r--r--  1 root root  220 a.txt\n\n"
    "Привет, мир \U0001F44D\U0001F3FD\n<b>&amp;</b>";

// The engine's colours over all of the block's lines, each line written in `format`.
std::string AcrossLinesMarkup(const MarkupRequest& request, const OutputFormat& format,
                              std::uint64_t seed) {
  const CheckedSettings settings = CheckSettings(request);
  std::vector<std::string> lines;
  std::vector<bool> crLf;
  std::size_t characters = 0;
  for (std::size_t at = 0; at <= kBlock.size();) {
    std::size_t end = kBlock.find('\n', at);
    if (end == std::string::npos) end = kBlock.size();
    std::string line = kBlock.substr(at, end - at);
    crLf.push_back(line.ends_with('\r'));
    if (crLf.back()) line.pop_back();
    characters += CountCharacters(line);
    lines.push_back(line);
    at = end + 1;
  }
  SeededRandom random(seed);
  AcrossLinesColorer colorer(characters, settings, random);
  std::string out;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (!lines[k].empty()) out += WriteMarkup(colorer.Next(lines[k]), settings.style(), format);
    out += crLf[k] ? "\r\n" : "\n";
  }
  return out;
}

struct AcrossLinesCase {
  std::vector<std::string> args;
  Mode mode;
  std::vector<StopColor> stops;
  std::vector<int> limits;
  Format format = Format::Font;
  std::optional<TerminalColors> colors{};
  Blend blend = Blend::Rgb;
};

std::vector<AcrossLinesCase> AcrossLinesCases() {
  return {
      {{"--mode", "2"}, Mode::TwoColor, DefaultStops(Mode::TwoColor), {20}},
      {{"--mode", "4", "--format", "ansi"},
       Mode::FourColor,
       DefaultStops(Mode::FourColor),
       {6, 6, 6},
       Format::Ansi},
      {{"--mode", "gradient", "--stops", "FF0000,FFFF00,00FF00,0000FF", "--limits", "4", "--format",
        "html", "--blend", "oklab"},
       Mode::Gradient,
       {Rgb{255, 0, 0}, Rgb{255, 255, 0}, Rgb{0, 255, 0}, Rgb{0, 0, 255}},
       {4},
       Format::Html,
       std::nullopt,
       Blend::OkLab},
      {{"--mode", "spectrum", "--format", "legacy"}, Mode::Spectrum, {}, {}, Format::Legacy},
      {{"--mode", "3", "--format", "ansi", "--colors", "256"},
       Mode::ThreeColor,
       DefaultStops(Mode::ThreeColor),
       {10, 10},
       Format::Ansi,
       TerminalColors::Palette256},
  };
}

TEST(ColourOptionsTest, AcrossLinesColoursTheBlockAsOneText) {
  for (const AcrossLinesCase& c : AcrossLinesCases()) {
    MarkupRequest request;
    request.mode = c.mode;
    request.stops = c.stops;
    request.limits = c.limits;
    request.blend = c.blend;
    OutputFormat format;
    format.format = c.format;
    format.terminalColors = c.colors;
    if (c.format != Format::Font) {  // no style unless asked, outside the font format
      request.style = {.face = "", .parts = {}};
      format.writeSize = false;
    }
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--across-lines", "--seed", "12"});
    const RunResult result = RunCommand(args, kBlock);
    EXPECT_EQ(result.status, kExitSuccess) << ::testing::PrintToString(c.args) << result.err;
    EXPECT_EQ(result.out, AcrossLinesMarkup(request, format, 12))
        << ::testing::PrintToString(c.args);
  }
}

TEST(ColourOptionsTest, AcrossLinesReadsAFileTwiceAndHoldsAPipe) {
  // Larger than the block the program reads at once, and than a mapped file's smallest size.
  std::string big;
  for (int k = 0; big.size() < (std::size_t{3} << 20); ++k) {
    big += "line " + std::to_string(k) + (k % 3 == 0 ? " Ёжик\r\n" : " of the listing\n");
  }
  for (const std::string* input : {&kBlock, static_cast<const std::string*>(&big)}) {
    const std::vector<std::string> args = {"--across-lines", "--format", "ansi", "--mode", "4",
                                           "--seed",         "3"};
    const RunResult inProcess = RunCommand(args, *input);
    ASSERT_EQ(inProcess.status, kExitSuccess) << inProcess.err;
    for (const bool pipe : {false, true}) {
      const RunResult run = RunProgram(args, *input, {.pipe = pipe});
      EXPECT_EQ(run.status, kExitSuccess) << run.err;
      EXPECT_TRUE(run.out == inProcess.out) << (pipe ? "pipe" : "file");
    }
  }
  // A file is read line by line, twice; a pipe is held whole, up to --max-line-bytes.
  const std::string lines = "12345678\n12345678\n";
  const std::vector<std::string> limited = {"--across-lines", "--mode", "2", "--max-line-bytes",
                                            "10"};
  const RunResult file = RunProgram(limited, lines);
  EXPECT_EQ(file.status, kExitSuccess) << file.err;
  EXPECT_EQ(std::count(file.out.begin(), file.out.end(), '\n'), 2);
  const RunResult pipe = RunProgram(limited, lines, {.pipe = true});
  EXPECT_EQ(pipe.status, kExitLineFailed);
  EXPECT_EQ(pipe.out, "");
  EXPECT_THAT(pipe.err, HasSubstr("standard input is longer than --max-line-bytes 10 bytes"));
  // A line of a file longer than the limit is refused alone.
  const RunResult longLine = RunProgram(
      {"--across-lines", "--mode", "2", "--stops", "FF0000,FF0000", "--max-line-bytes", "3"},
      "ab\nabcd\nc\n");
  EXPECT_EQ(longLine.status, kExitLineFailed);
  EXPECT_EQ(longLine.out, Styled(FontElement("FF0000", "ab")) + "\n\n" +
                              Styled(FontElement("FF0000", "c")) + "\n");
  EXPECT_EQ(longLine.err, "tamrela-markup: line 2: text is longer than --max-line-bytes 3 bytes\n");
}

TEST(ColourOptionsTest, AcrossLinesRefusals) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string out;
    std::string message;
  };
  const Case cases[] = {
      {{"--across-lines", "text"},
       "",
       kExitBadUsage,
       "",
       "TEXT and --across-lines cannot be given together"},
      {{"--across-lines", "--max-bytes", "100"}, "", kExitBadUsage, "", "--across-lines"},
      {{"--across-lines", "--mode", "4"},
       "abcd\nefgh\n",
       kExitLineFailed,
       Styled("abcd") + "\n" + Styled("efgh") + "\n",
       "standard input has 8 characters, mode 4 needs at least 9"},
      {{"--across-lines", "--mode", "2", "--stops", "FF0000,FF0000"},
       "ab\n\xFF\ncd\n",
       kExitLineFailed,
       Styled(FontElement("FF0000", "ab")) + "\n\n" + Styled(FontElement("FF0000", "cd")) + "\n",
       "line 2: text is not valid UTF-8 at byte offset 0"},
      {{"--across-lines", "--mode", "2", "--max-line-bytes", "3"},
       "ab\nabcd\n",
       kExitLineFailed,
       "",
       "longer than --max-line-bytes 3"},
      {{"--across-lines", "--mode", "4"}, "", kExitSuccess, "", ""},
      {{"--across-lines", "--mode", "4"}, "\n\n", kExitSuccess, "\n\n", ""},
  };
  for (const Case& c : cases) {
    const RunResult result = RunCommand(c.args, c.input);
    EXPECT_EQ(result.status, c.status) << ::testing::PrintToString(c.args);
    EXPECT_EQ(result.out, c.out) << ::testing::PrintToString(c.args);
    EXPECT_THAT(result.err, HasSubstr(c.message)) << ::testing::PrintToString(c.args);
  }
}

}  // namespace
}  // namespace tamrela::cli
