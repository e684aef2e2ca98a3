// Hard bands through the program: a colour with two places holds it between them, bands meet at
// an edge with nothing between, on a line, across lines, in frames and within a budget; the flag
// presets are such bands; --print-stops writes a band back so that it reads the same.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "markup/reading/format_reading.h"
#include "markup/reading/markup_read.h"
#include "run_program.h"

namespace tamrela::cli {
namespace {

using ::testing::HasSubstr;
using testing::RunProgram;
using testing::RunResult;

const std::map<char, std::string> kLegend = {
    {'R', "FF0000"}, {'B', "0000FF"}, {'W', "FFFFFF"}, {'L', "00FF00"}, {'K', "000000"}};

// Each line of `out`, read back from `format`, as a letter a character: its colour's in kLegend,
// or '?' for another colour and '-' for none.
std::vector<std::string> Letters(const std::string& out, Format format,
                                 const std::map<char, std::string>& legend = kLegend) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    MarkupRead read;
    ReadFormat(format, line, read);
    std::string letters;
    for (const std::optional<Rgb>& color : CodePointColors(read)) {
      char letter = color ? '?' : '-';
      for (const auto& [name, code] : legend) {
        if (color && RgbToHtmlCode(*color) == code) letter = name;
      }
      letters += letter;
    }
    lines.push_back(letters);
  }
  return lines;
}

struct BandCase {
  std::vector<std::string> args;
  std::string input;  // on standard input, for --across-lines
  std::vector<std::string> expected;
};

TEST(BandsTest, BandsAreSolidBlocksThatMeetAtAnEdge) {
  const std::string ten(10, 'x');
  const BandCase cases[] = {
      {{"--stops", "red 0% 50%, blue 50% 100%", ten}, "", {"RRRRRBBBBB"}},
      {{"--stops", "red 0% 50%, blue 50% 100%", "--limits", "1", ten}, "", {"RRRRRBBBBB"}},
      {{"--stops", "red 0% 33.33%, white 33.33% 66.66%, blue 66.66% 100%", "xxxxxxxxx"},
       "",
       {"RRRWWWBBB"}},
      // Overlapping bands: the later one starts where the earlier ends.
      {{"--stops", "red 0% 60%, blue 40% 100%", ten}, "", {"RRRRRRBBBB"}},
      // A band of no width at an end still shows on the end's character, as the first and the
      // last stop always do.
      {{"--stops", "white 0% 0%, red 0% 50%, blue 50% 100%", ten}, "", {"WRRRRBBBBB"}},
      {{"--stops", "red 0% 50%, blue 50% 100%, white 100% 100%", ten}, "", {"RRRRRBBBBW"}},
      // A band between two gradients.
      {{"--stops", "black, red 40% 60%, black", ten}, "", {"K???RR???K"}},
      // Across lines, in reading order and by columns.
      {{"--across-lines", "--stops", "red 0% 50%, blue 50% 100%"},
       "abcde\nfghij\n",
       {"RRRRR", "BBBBB"}},
      {{"--across-lines", "--layout", "columns", "--stops", "red 0% 50%, blue 50% 100%"},
       "abcdefgh\nabcdefgh\n",
       {"RRRRBBBB", "RRRRBBBB"}},
  };
  for (const BandCase& c : cases) {
    std::vector<std::string> args = {"--format", "ansi"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(::testing::PrintToString(args));
    const RunResult result = RunProgram(args, c.input);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Letters(result.out, Format::Ansi), c.expected);
  }
}

TEST(BandsTest, AColourTakesAtMostTwoPlaces) {
  struct Refusal {
    std::string stops;
    std::string message;
  };
  const Refusal refusals[] = {
      {"red 0% 50% 70%, blue",
       "--stops: 'red 0% 50% 70%' has 3 positions: a colour takes one, or two for a band held "
       "between them"},
      {"0% 50%, blue", "--stops: '0% 50%' has no colour before its positions"},
      {"red0% 50%, blue",
       "--stops: 'red0% 50%' is not a colour: put a space between a colour and its position"},
      {"red 0% 5O%, blue", "--stops: '5O%' is not a position: write a percentage such as 30%"},
      {"red 0% 150%, blue", "--stops: position 150% is out of range 0%..100%"},
  };
  // Seventeen bands are 34 stops, two more than the gradient takes.
  std::string seventeen;
  for (int band = 0; band < 17; ++band) {
    seventeen += (band > 0 ? ", #" : "#") + std::string(band % 2 ? "FF0000 " : "0000FF ") +
                 std::to_string(band * 5) + "% " + std::to_string(band * 5 + 5) + "%";
  }
  const RunResult tooMany = RunProgram({"--stops", seventeen, "text"});
  EXPECT_EQ(tooMany.status, 2);
  EXPECT_THAT(tooMany.err, HasSubstr("--stops: mode gradient takes 2..32 colours, got 34; a colour "
                                     "with two places counts as two"));
  for (const Refusal& r : refusals) {
    const RunResult result = RunProgram({"--stops", r.stops, "text"});
    EXPECT_EQ(result.status, 2) << r.stops;
    EXPECT_THAT(result.err, HasSubstr("tamrela-markup: " + r.message)) << r.stops;
    EXPECT_EQ(result.out, "");
  }
  // The window's modes take no places, a band's no more than any other.
  const RunResult two = RunProgram({"--mode", "2", "--stops", "red 0% 50%", "text"});
  EXPECT_EQ(two.status, 2);
  EXPECT_THAT(two.err, HasSubstr("mode 2 takes colours without positions"));
}

// The flags are bands of solid colour in their stripes' order, each an even share of a line
// whose length divides evenly.
TEST(BandsTest, FlagPresetsAreSolidBands) {
  struct Flag {
    std::string name;
    std::size_t length;
    std::map<char, std::string> legend;
    std::string expected;
  };
  const Flag flags[] = {
      {"pride",
       12,
       {{'r', "E40303"},
        {'o', "FF8C00"},
        {'y', "FFED00"},
        {'g', "008026"},
        {'b', "004DFF"},
        {'v', "750787"}},
       "rrooyyggbbvv"},
      {"trans", 10, {{'b', "5BCEFA"}, {'p', "F5A9B8"}, {'w', "FFFFFF"}}, "bbppwwppbb"},
      {"bisexual", 10, {{'p', "D60270"}, {'l', "9B4F96"}, {'b', "0038A8"}}, "ppppllbbbb"},
      {"pansexual", 9, {{'p', "FF218C"}, {'y', "FFD800"}, {'b', "21B1FF"}}, "pppyyybbb"},
      {"nonbinary",
       8,
       {{'y', "FFF433"}, {'w', "FFFFFF"}, {'p', "9B59D0"}, {'k', "2D2D2D"}},
       "yywwppkk"},
      {"lesbian",
       10,
       {{'1', "D52D00"}, {'2', "FF9A56"}, {'w', "FFFFFF"}, {'4', "D362A4"}, {'5', "A30262"}},
       "1122ww4455"},
      {"asexual",
       8,
       {{'k', "000000"}, {'g', "A3A3A3"}, {'w', "FFFFFF"}, {'p', "800080"}},
       "kkggwwpp"},
      {"ukraine", 6, {{'b', "0057B7"}, {'y', "FFD700"}}, "bbbyyy"},
      {"germany", 9, {{'k', "000000"}, {'r', "DD0000"}, {'g', "FFCE00"}}, "kkkrrrggg"},
      {"france", 6, {{'b', "000091"}, {'w', "FFFFFF"}, {'r', "E1000F"}}, "bbwwrr"},
      {"italy", 3, {{'g', "008C45"}, {'w', "F4F5F0"}, {'r', "CD212A"}}, "gwr"},
  };
  for (const Flag& flag : flags) {
    SCOPED_TRACE(flag.name);
    const RunResult result =
        RunProgram({"--format", "ansi", "--preset", flag.name, std::string(flag.length, 'x')});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Letters(result.out, Format::Ansi, flag.legend),
              std::vector<std::string>{flag.expected});
  }
  // The list names each flag in its note.
  const std::string list =
      RunProgram({"--list-presets"}, "", {.environment = "XDG_CONFIG_HOME=/nonexistent"}).out;
  for (const Flag& flag : flags) {
    EXPECT_THAT(list, ::testing::ContainsRegex("\n" + flag.name + " +#[^\n]* 0% [^\n]*\\(flag"))
        << flag.name;
  }
}

// In frames bands go round as they stand, the loop closing with an edge: every frame is solid
// bands, each the one before moved on by a step.
TEST(BandsTest, BandsGoRoundInFrames) {
  const RunResult result = RunProgram(
      {"--format", "ansi", "--frames", "4", "--stops", "red 0% 50%, blue 50% 100%", "xxxxxxxx"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(Letters(result.out, Format::Ansi),
            (std::vector<std::string>{"RRRRBBBB", "RRBBBBRR", "BBBBRRRR", "BBRRRRBB"}));
  const RunResult flag =
      RunProgram({"--format", "ansi", "--frames", "3", "--frame-style", "reversed", "--stops",
                  "red 0% 33.33%, white 33.33% 66.66%, blue 66.66% 100%", "xxxxxx"});
  ASSERT_EQ(flag.status, 0) << flag.err;
  EXPECT_EQ(Letters(flag.out, Format::Ansi),
            (std::vector<std::string>{"RRWWBB", "BBRRWW", "WWBBRR"}));
}

// Within a budget the bands stay whole: the fit gives the gradient beside them what room there
// is, and every band's colour is still there.
TEST(BandsTest, BandsStayWholeWithinABudget) {
  const std::string text(60, 'x');
  const std::vector<std::string> args = {"--format", "bbcode", "--stops",
                                         "red 0% 25%, white 25% 50%, black, blue", text};
  const RunResult whole = RunProgram(args);
  ASSERT_EQ(whole.status, 0) << whole.err;
  for (std::size_t budget : {whole.out.size() - 1, whole.out.size() / 2, std::size_t{260}}) {
    std::vector<std::string> within = args;
    within.insert(within.end(), {"--max-bytes", std::to_string(budget)});
    const RunResult fitted = RunProgram(within);
    ASSERT_EQ(fitted.status, 0) << budget << ": " << fitted.err;
    EXPECT_LE(fitted.out.size(), budget + 1) << budget;  // and its line end
    const std::string letters = Letters(fitted.out, Format::BbCode)[0];
    EXPECT_EQ(letters.substr(0, 30), std::string(15, 'R') + std::string(15, 'W')) << budget;
    EXPECT_EQ(letters.back(), 'B') << budget;
  }
}

// --print-stops writes a band as the colour with both its places, and its stops give the line
// back as it was.
TEST(BandsTest, PrintedStopsReadBackTheSameBands) {
  const RunResult halves = RunProgram(
      {"--format", "ansi", "--stops", "red 0% 50%, blue 50% 100%", std::string(10, 'x')});
  const RunResult printed = RunProgram({"--from", "ansi", "--print-stops", "32"}, halves.out);
  ASSERT_EQ(printed.status, 0) << printed.err;
  EXPECT_EQ(printed.out, "#FF0000 0% 44.44%,#0000FF 55.56% 100%\n");
  struct Line {
    std::vector<std::string> stops;
    std::size_t length;
  };
  const Line lines[] = {
      {{"--stops", "red 0% 50%, blue 50% 100%"}, 10},
      {{"--preset", "pride"}, 37},
      {{"--preset", "bisexual"}, 1000},
      {{"--stops", "black, red 40% 60%, black"}, 25},
      {{"--preset", "germany"}, 7},
  };
  for (const Line& line : lines) {
    SCOPED_TRACE(::testing::PrintToString(line.stops) + " " + std::to_string(line.length));
    const std::string text(line.length, 'x');
    std::vector<std::string> args = {"--format", "ansi"};
    args.insert(args.end(), line.stops.begin(), line.stops.end());
    args.push_back(text);
    const RunResult original = RunProgram(args);
    ASSERT_EQ(original.status, 0) << original.err;
    const RunResult stops = RunProgram({"--from", "ansi", "--print-stops", "32"}, original.out);
    ASSERT_EQ(stops.status, 0) << stops.err;
    const std::string list = stops.out.substr(0, stops.out.find('\n'));
    const RunResult again = RunProgram({"--format", "ansi", "--stops", list, text});
    ASSERT_EQ(again.status, 0) << list << ": " << again.err;
    EXPECT_EQ(again.out, original.out) << list;
  }
}

// A presets file takes bands as --stops does, and tells a colour with three places by its line.
TEST(BandsTest, PresetsFilesTakeBands) {
  const tamrela::testing::TempDir dir("tamrela-bands");
  std::filesystem::create_directories(dir.path() / "tamrela");
  std::ofstream(dir.path() / "tamrela" / "presets") << "halves = red 0% 50%, blue 50% 100%\n"
                                                    << "threeplaces = red 0% 10% 20%, blue\n";
  const testing::ProgramSetup xdg{.environment = "XDG_CONFIG_HOME=" + dir.path().string()};
  const RunResult result =
      RunProgram({"--format", "ansi", "--preset", "halves", std::string(10, 'x')}, "", xdg);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(Letters(result.out, Format::Ansi), std::vector<std::string>{"RRRRRBBBBB"});
  EXPECT_EQ(result.err, "tamrela-markup: " + (dir.path() / "tamrela" / "presets").string() +
                            ":2: 'red 0% 10% 20%' has 3 positions: a colour takes one, or two for "
                            "a band held between them\n");
}

}  // namespace
}  // namespace tamrela::cli
