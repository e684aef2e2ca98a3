// tamrela-markup run in this process: each option, on TEXT and on standard input, against the
// engine's markup for the request it describes and the same seed; reading line by line, the seed,
// and the options and lines it refuses, each with its status and message.

#include "cli/markup_tool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "run_command.h"
#include "test_support.h"

namespace tamrela::cli {
namespace {

using tamrela::testing::FontElement;
using tamrela::testing::Lines;
using tamrela::testing::Styled;
using ::testing::HasSubstr;
using testing::RunCommand;
using testing::RunResult;
using ::testing::ThrowsMessage;

// The engine's markup for `request`, drawing from a generator seeded with `seed`, line by line.
std::string EngineMarkup(MarkupRequest request, const std::vector<std::string>& lines,
                         std::uint64_t seed) {
  SeededRandom random(seed);
  std::string out;
  for (const std::string& line : lines) {
    request.text = line;
    out += (line.empty() ? "" : MakeMarkup(request, random)) + "\n";
  }
  return out;
}

struct OptionCase {
  const char* name;
  std::vector<std::string> args;  // before --seed and the text
  Mode mode;
  std::function<void(MarkupRequest&)> change;  // from the mode's defaults
  std::vector<std::string> lines = {"Hello world, 123"};
};

// Each option reaches the engine's request: the tool's output is the engine's markup for the
// request the options describe, read independently here. The engine's own tests pin the markup.
TEST(MarkupToolTest, OptionsReachTheRequest) {
  const auto same = [](MarkupRequest&) {};
  const std::vector<OptionCase> cases = {
      {"defaults: the gradient, red to blue",
       {},
       Mode::Gradient,
       [](auto& r) {
         r.stops = {tamrela::testing::kRed, tamrela::testing::kBlue};
       }},
      {"spectrum", {"--mode", "spectrum"}, Mode::Spectrum, same},
      {"spectrum in upper case", {"--mode", "SPECTRUM"}, Mode::Spectrum, same},
      {"two colours", {"--mode", "2"}, Mode::TwoColor, same},
      {"three colours", {"--mode", "3"}, Mode::ThreeColor, same},
      {"four colours named", {"--mode", "4"}, Mode::FourColor, same},
      {"scheme 0",
       {"--mode", "spectrum", "--scheme", "0"},
       Mode::Spectrum,
       [](auto& r) { r.scheme = 0; }},
      {"scheme 1",
       {"--mode", "spectrum", "--scheme", "1"},
       Mode::Spectrum,
       [](auto& r) { r.scheme = 1; }},
      {"scheme 3",
       {"--mode", "spectrum", "--scheme", "3"},
       Mode::Spectrum,
       [](auto& r) { r.scheme = 3; }},
      {"scheme 4",
       {"--mode", "spectrum", "--scheme", "4"},
       Mode::Spectrum,
       [](auto& r) { r.scheme = 4; }},
      {"stops with hash and any case",
       {"--mode", "2", "--stops", "#12ab9f,0A0b0C"},
       Mode::TwoColor,
       [](auto& r) {
         r.stops = {Rgb{0x12, 0xAB, 0x9F}, Rgb{10, 11, 12}};
       }},
      {"three stops",
       {"--mode", "3", "--stops", "0000FF,FF0000,00FF00"},
       Mode::ThreeColor,
       [](auto& r) {
         r.stops = {Rgb{0, 0, 0xFF}, Rgb{0xFF, 0, 0}, Rgb{0, 0xFF, 0}};
       }},
      {"four stops",
       {"--mode", "4", "--stops", "FF0000,00FF00,00FF00,123456"},
       Mode::FourColor,
       [](auto& r) {
         r.stops = {Rgb{0xFF, 0, 0}, Rgb{0, 0xFF, 0}, Rgb{0, 0xFF, 0}, Rgb{0x12, 0x34, 0x56}};
       }},
      {"limit of two colours",
       {"--mode", "2", "--limits", "4"},
       Mode::TwoColor,
       [](auto& r) { r.limits = {4}; }},
      {"limits of three colours",
       {"--mode", "3", "--limits", "1,2"},
       Mode::ThreeColor,
       [](auto& r) {
         r.limits = {1, 2};
       }},
      {"limits of four colours",
       {"--mode", "4", "--limits", "3,6,1"},
       Mode::FourColor,
       [](auto& r) {
         r.limits = {3, 6, 1};
       }},
      {"size", {"--mode", "2", "--size", "7"}, Mode::TwoColor, [](auto& r) { r.style.size = 7; }},
      {"face",
       {"--mode", "2", "--face", "Arial"},
       Mode::TwoColor,
       [](auto& r) { r.style.face = "Arial"; }},
      {"empty face",
       {"--mode", "2", "--face", ""},
       Mode::TwoColor,
       [](auto& r) { r.style.face = ""; }},
      {"face with markup characters",
       {"--mode", "2", "--face", "Курсив & Co"},
       Mode::TwoColor,
       [](auto& r) { r.style.face = "Курсив & Co"; }},
      {"not bold",
       {"--mode", "2", "--no-bold"},
       Mode::TwoColor,
       [](auto& r) { r.style.parts.set(StylePart::Bold, false); }},
      {"italic",
       {"--mode", "2", "--italic"},
       Mode::TwoColor,
       [](auto& r) { r.style.parts.set(StylePart::Italic); }},
      {"every style option",
       {"--mode", "2", "--italic", "--no-bold", "--size", "1", "--face", "Verdana"},
       Mode::TwoColor,
       [](auto& r) {
         r.style = {1, "Verdana", tamrela::testing::ItalicBold(true, false)};
       }},
      {"text passed through", {"--mode", "2"}, Mode::TwoColor, same, {"a<b>&\"c"}},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.name);
    MarkupRequest request = tamrela::testing::Request(c.mode, "");
    c.change(request);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--seed", "99"});
    const std::string expected = EngineMarkup(request, c.lines, 99);
    // As TEXT, and as standard input.
    std::vector<std::string> withText = args;
    withText.push_back(c.lines.front());
    RunResult result = RunCommand(withText, "ignored\n");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, expected);
    result = RunCommand(args, c.lines.front() + "\r\n");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, expected);
  }
}

TEST(MarkupToolTest, StandardInputLineByLine) {
  // With equal stops each line becomes one element, so the lines are easy to follow.
  const auto one = [](const std::string& text) {
    return Styled(FontElement("12AB9F", text)) + "\n";
  };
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

TEST(MarkupToolTest, EmptyTextGivesAnEmptyLine) {
  for (const ModeTraits& traits : kModeTable) {
    SCOPED_TRACE(traits.name);
    const RunResult result = RunCommand({"--mode", std::string(traits.name), ""});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "\n");
  }
}

TEST(MarkupToolTest, VeryLongLine) {
  const std::string line(10 * 1024 * 1024, 'x');
  const RunResult result =
      RunCommand({"--mode", "2", "--stops", "12AB9F,12AB9F"}, line + "\nabc\n");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, Styled(FontElement("12AB9F", line)) + "\n" +
                            Styled(FontElement("12AB9F", "abc")) + "\n");
}

const std::string kTwoSpectrumLines = "ABCDEFGHIJKLMNOPQRS\nABCDEFGHIJKLMNOPQRS\n";

// The seed reaches the engine's generator, started once for the whole run: every line draws
// from it in turn, as the engine's markup of the same lines with a generator of that seed shows.
TEST(MarkupToolTest, SeedStartsTheEnginesGeneratorOnce) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    Mode mode;
    int scheme;
    std::vector<std::string> lines;
  };
  const std::string text = "ABCDEFGHIJKLMNOPQRS";
  const std::vector<Case> cases = {
      {"random scheme",
       {"--mode", "spectrum", "--scheme", "0"},
       Mode::Spectrum,
       0,
       {text, text + "X", text + "XY"}},
      {"four-colour split", {"--mode", "4"}, Mode::FourColor, 2, {text, text + "X", text + "XY"}},
      {"four-colour split of ten characters",
       {"--mode", "4"},
       Mode::FourColor,
       2,
       {"ABCDEFGHIJ", "ABCDEFGHIJ", "ABCDEFGHIJ", "ABCDEFGHIJ"}},
  };
  for (const Case& c : cases) {
    for (const std::uint64_t seed : {0ULL, 1ULL, 12345ULL, 18446744073709551615ULL}) {
      SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
      MarkupRequest request = tamrela::testing::Request(c.mode, "");
      request.scheme = c.scheme;
      std::vector<std::string> args = c.args;
      args.insert(args.end(), {"--seed", std::to_string(seed)});
      std::string input;
      for (const std::string& line : c.lines) input += line + "\n";
      const RunResult result = RunCommand(args, input);
      EXPECT_EQ(result.status, 0) << result.err;
      EXPECT_EQ(result.out, EngineMarkup(request, c.lines, seed));
    }
  }
}

// Runs that must give the same output, or must not.
TEST(MarkupToolTest, SeedsRepeatOrDiffer) {
  struct Case {
    const char* name;
    std::vector<std::string> first;
    std::vector<std::string> second;
    bool same;
  };
  const std::vector<std::string> random = {"--mode", "spectrum", "--scheme", "0"};
  const auto with = [&random](std::vector<std::string> more) {
    std::vector<std::string> args = random;
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  const std::vector<Case> cases = {
      {"same seed", with({"--seed", "12345"}), with({"--seed", "12345"}), true},
      {"decimal, not octal", with({"--seed", "010"}), with({"--seed", "10"}), true},
      {"not read as octal", with({"--seed", "010"}), with({"--seed", "8"}), false},
      {"first line of a run is the same text alone", with({"--seed", "7"}),
       with({"--seed", "7", "ABCDEFGHIJKLMNOPQRS"}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult first = RunCommand(c.first, kTwoSpectrumLines);
    const RunResult second = RunCommand(c.second, kTwoSpectrumLines);
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(second.status, 0) << second.err;
    // Compared on the first line, which every case has.
    EXPECT_EQ(Lines(first.out).front() == Lines(second.out).front(), c.same);
  }
  // The second line of a run draws on, so the same text comes out differently.
  const std::vector<std::string> lines =
      Lines(RunCommand(with({"--seed", "7"}), kTwoSpectrumLines).out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0], lines[1]);
}

// Nineteen slots, each one of 54 colours: two equal runs are out of reach by chance.
TEST(MarkupToolTest, DifferentSeedsAndClockSeedsGiveDifferentColours) {
  const std::vector<std::vector<std::string>> runs = {{"--seed", "0"},
                                                      {"--seed", "1"},
                                                      {"--seed", "2"},
                                                      {"--seed", "3"},
                                                      {"--seed", "18446744073709551615"}};
  for (const bool clock : {false, true}) {
    SCOPED_TRACE(clock ? "seeded from the clock" : "different seeds");
    std::set<std::string> outputs;
    for (const auto& seed : runs) {
      std::vector<std::string> args = {"--mode", "spectrum", "--scheme", "0"};
      if (!clock) args.insert(args.end(), seed.begin(), seed.end());
      args.push_back("ABCDEFGHIJKLMNOPQRS");
      const RunResult result = RunCommand(args);
      ASSERT_EQ(result.status, 0) << result.err;
      outputs.insert(result.out);
    }
    EXPECT_EQ(outputs.size(), runs.size());
  }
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
      {{"--mode", "4", "--stops", "FF0000,00FF00,0000FF"},
       "--stops: mode 4 takes 4 colours, got 3"},
      {{"--mode", "spectrum", "--stops", "FF0000,0000FF"},
       "--stops: mode spectrum takes no colours"},
      {{"--mode", "spectrum", "--limits", "5"}, "--limits: mode spectrum takes no limits"},
      {{"--mode", "spectrum", "--scheme", "5"}, "--scheme: 5 is not a scheme 0..4"},
      {{"--mode", "2", "--scheme", "1"}, "--scheme: mode 2 has no schemes, only mode spectrum"},
      {{"--size", "0"}, "--size: 0 is not a font size 1..7"},
      {{"--face", "a<b"}, "--face: a font face may not hold"},
      {{"--mode", "2", "--limits", "21"}, "--limits: 21 is out of range 1..20 for mode 2"},
      {{"--mode", "2", "--limits", "0"}, "--limits: 0 is out of range 1..20 for mode 2"},
      {{"--mode", "2", "--limits", "5,5"}, "--limits: mode 2 takes 1 limit, got 2"},
      {{"--mode", "3", "--limits", "11,10"}, "--limits: 11 is out of range 1..10 for mode 3"},
      {{"--mode", "3", "--limits", "10"}, "--limits: mode 3 takes 2 limits, got 1"},
      {{"--mode", "4", "--limits", "6,7,6"}, "--limits: 7 is out of range 1..6 for mode 4"},
      {{"--mode", "4", "--limits", "6,6"}, "--limits: mode 4 takes 3 limits, got 2"},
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
       {"--mode", "4"},
       "ABCDEFGHI\nABCD\n",
       {"tamrela-markup: line 2: text has 4 characters, mode 4 needs at least 9"}},
      {"three colours, too short",
       {"--mode", "3"},
       "abcde\nabcdef\n",
       {"tamrela-markup: line 1: text has 5 characters, mode 3 needs at least 6"}},
      {"characters, not bytes",
       {"--mode", "4"},
       "привет\n",
       {"tamrela-markup: line 1: text has 6 characters, mode 4 needs at least 9"}},
      {"one character",
       {"--mode", "4"},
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

    // A line too short for its mode is written uncoloured in the style, a refused one leaves an
    // empty line, and every other line is still transformed.
    const auto in = Lines(c.input);
    const auto out = Lines(result.out);
    ASSERT_EQ(out.size(), in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
      const std::string line = "line " + std::to_string(i + 1) + ": ";
      const std::string text = in[i].substr(0, in[i].find('\r'));
      if (result.err.find(line + "text has ") != std::string::npos) {
        EXPECT_EQ(out[i], Styled(text)) << line;
      } else {
        const bool refused = result.err.find(line) != std::string::npos;
        EXPECT_EQ(out[i].empty(), refused || in[i].empty()) << line;
      }
    }
  }
}

TEST(MarkupToolTest, RefusedTextArgumentNamesNoLine) {
  const RunResult result = RunCommand({"--mode", "3", "abc"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, Styled("abc") + "\n");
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

// The engine's mode table is the one statement of the window's modes' defaults (held to the
// window's by the engine's tests); the tool fills in exactly those, and red to blue for the
// gradient, its own default mode.
TEST(BuildRequestTest, DefaultsPerMode) {
  const std::vector<StopColor> redToBlue = {tamrela::testing::kRed, tamrela::testing::kBlue};
  EXPECT_EQ(BuildRequest(ToolOptions{}).mode, Mode::Gradient);
  EXPECT_EQ(BuildRequest(ToolOptions{}).stops, redToBlue);
  for (const ModeTraits& traits : kModeTable) {
    SCOPED_TRACE(traits.name);
    ToolOptions options;
    options.mode = traits.mode;
    const MarkupRequest request = BuildRequest(options);
    EXPECT_EQ(request.mode, traits.mode);
    EXPECT_EQ(request.scheme, 2);
    EXPECT_EQ(request.stops, DefaultStops(traits.mode));
    EXPECT_EQ(request.limits, DefaultLimits(traits.mode));
  }
}

// Options filled in by code rather than by the parser get the same checks, named by option.
TEST(CheckOptionsTest, NamesTheOptionAtFault) {
  struct Case {
    const char* name;
    std::function<void(ToolOptions&)> change;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"scheme", [](auto& o) { o.mode = Mode::Spectrum, o.scheme = 5; }, "--scheme: "},
      {"scheme for a gradient", [](auto& o) { o.scheme = 1; }, "--scheme: "},
      {"stops", [](auto& o) { o.stops = {Rgb{}}; }, "--stops: "},
      {"limits",
       [](auto& o) {
         o.limits = {6, 6, 7};
       },
       "--limits: "},
      {"size", [](auto& o) { o.style.size = 0; }, "--size: "},
      {"face", [](auto& o) { o.style.face = "a\"b"; }, "--face: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToolOptions options;
    c.change(options);
    EXPECT_THAT([&] { CheckOptions(options); },
                ThrowsMessage<std::invalid_argument>(HasSubstr(c.message)));
    std::istringstream in("ABCDEFGHI\n");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunTool(options, in, out, err), kExitBadUsage);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str().rfind(std::string("tamrela-markup: ") + c.message, 0), 0u) << err.str();
  }
}

}  // namespace
}  // namespace tamrela::cli
