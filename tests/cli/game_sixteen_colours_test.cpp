// --colors 16 in the game's code formats, through the program: legacy and ampersand-hex write
// &0..&f, section-hex §0..§f, each colour the nearest in OKLab of the game's sixteen, runs of one
// code merged, the style after every colour code and the reset at the end, read back by the
// formats' own readers; the depths these formats do not take are refused.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "cli/option_names.h"
#include "markup/color/oklab.h"
#include "markup/reading/format_reading.h"
#include "markup/reading/markup_read.h"
#include "markup/writing/formats.h"
#include "run_program.h"
#include "test_support.h"

namespace tamrela::cli {
namespace {

using ::testing::HasSubstr;
using testing::RunProgram;
using testing::RunResult;

// The game's chat colours, codes 0 to f, as its players' references list them.
constexpr std::array<Rgb, 16> kGamePalette = {{{0x00, 0x00, 0x00},
                                               {0x00, 0x00, 0xAA},
                                               {0x00, 0xAA, 0x00},
                                               {0x00, 0xAA, 0xAA},
                                               {0xAA, 0x00, 0x00},
                                               {0xAA, 0x00, 0xAA},
                                               {0xFF, 0xAA, 0x00},
                                               {0xAA, 0xAA, 0xAA},
                                               {0x55, 0x55, 0x55},
                                               {0x55, 0x55, 0xFF},
                                               {0x55, 0xFF, 0x55},
                                               {0x55, 0xFF, 0xFF},
                                               {0xFF, 0x55, 0x55},
                                               {0xFF, 0x55, 0xFF},
                                               {0xFF, 0xFF, 0x55},
                                               {0xFF, 0xFF, 0xFF}}};

// The palette's colour nearest `color` in OKLab, the lower code of two as near.
Rgb NearestOfPalette(const Rgb& color) {
  const OkLab lab = ToOkLab(color);
  const Rgb* best = &kGamePalette[0];
  for (const Rgb& entry : kGamePalette) {
    if (DistanceSquared(lab, ToOkLab(entry)) < DistanceSquared(lab, ToOkLab(*best))) best = &entry;
  }
  return *best;
}

bool InPalette(const Rgb& color) {
  return std::find(kGamePalette.begin(), kGamePalette.end(), color) != kGamePalette.end();
}

// Each byte of a reading's text with the colour and style it shows in.
struct Shown {
  std::string text;
  std::vector<std::optional<Rgb>> colors;
  std::vector<StyleParts> parts;
};

Shown Read(Format format, std::string_view markup) {
  MarkupRead read;
  ReadFormat(format, markup, read);
  Shown shown{read.text, std::vector<std::optional<Rgb>>(read.text.size()),
              std::vector<StyleParts>(read.text.size())};
  for (const ReadRun& run : read.runs) {
    for (std::size_t at = run.begin; at < run.end; ++at) {
      shown.colors[at] = run.color;
      shown.parts[at] = run.parts;
    }
  }
  return shown;
}

std::vector<std::string> Lines(const std::string& out) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < out.size();) {
    const std::size_t end = out.find('\n', at);
    lines.push_back(out.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

struct GameFormat {
  std::string name;
  Format format;
  std::string lead;  // what leads each code
};
const GameFormat kGameFormats[] = {{"legacy", Format::Legacy, "&"},
                                   {"ampersand-hex", Format::AmpersandHex, "&"},
                                   {"section-hex", Format::SectionHex, "\u00A7"}};

// The colour codes of a markup, in order, and what follows each up to the next colour code or the
// text: the style codes written after it.
struct Code {
  char digit;
  std::string styleAfter;
};
std::vector<Code> ColorCodes(const std::string& markup, const std::string& lead) {
  const std::regex code(lead + "([0-9a-f])((?:" + lead + "[lonm])*)");
  std::vector<Code> codes;
  for (std::sregex_iterator it(markup.begin(), markup.end(), code), end; it != end; ++it) {
    codes.push_back({(*it)[1].str()[0], (*it)[2]});
  }
  return codes;
}

// Every line in sixteen colours shows the text the line shows in the format's hex codes, in the
// same style, each colour the palette's nearest to the hex code's, written as one code a colour
// change, the style after each and the reset at the end. Before, the program refused these
// formats --colors 16.
TEST(GameSixteenColoursTest, EachColourIsTheNearestOfTheGamesSixteen) {
  struct Case {
    std::vector<std::string> args;
    std::string style;  // the style codes after every colour code, without their lead
  };
  const Case cases[] = {
      {{}, ""},
      {{"--bold", "--underline"}, "ln"},
      {{"--italic", "--strikethrough", "--blend", "oklch"}, "om"},
      {{"--mode", "spectrum"}, ""},
      {{"--preset", "rainbow", "--escape"}, ""},
      {{"--stops", "#ff0000, #00ff00 30%, #0000ff", "--skip-spaces"}, ""},
  };
  const std::string input =
      "Hello, colourful world\n\nПривет, мир! \U0001F44D\U0001F3FD\nx\n   spaces  around  \n" +
      std::string(120, 'w') + "\n";
  for (const GameFormat& game : kGameFormats) {
    for (const Case& c : cases) {
      SCOPED_TRACE(game.name + " " + ::testing::PrintToString(c.args));
      std::vector<std::string> args = c.args;
      args.insert(args.end(), {"--format", game.name, "--seed", "11", "--colors"});
      args.push_back("truecolor");
      const RunResult hex = RunProgram(args, input);
      args.back() = "16";
      const RunResult sixteen = RunProgram(args, input);
      ASSERT_EQ(hex.status, 0) << hex.err;
      ASSERT_EQ(sixteen.status, 0) << sixteen.err;
      const std::vector<std::string> hexLines = Lines(hex.out);
      const std::vector<std::string> lines = Lines(sixteen.out);
      ASSERT_EQ(lines.size(), hexLines.size());
      for (std::size_t k = 0; k < lines.size(); ++k) {
        SCOPED_TRACE(lines[k]);
        const Shown expected = Read(game.format, hexLines[k]);
        const Shown shown = Read(game.format, lines[k]);
        ASSERT_EQ(shown.text, expected.text);
        for (std::size_t at = 0; at < shown.text.size(); ++at) {
          ASSERT_EQ(shown.parts[at], expected.parts[at]) << at;
          ASSERT_EQ(shown.colors[at].has_value(), expected.colors[at].has_value()) << at;
          if (shown.colors[at]) {
            ASSERT_EQ(*shown.colors[at], NearestOfPalette(*expected.colors[at])) << at;
          }
        }
        EXPECT_EQ(lines[k].find(game.lead + "#"), std::string::npos) << "a hex code";
        EXPECT_EQ(lines[k].find(game.lead + "x"), std::string::npos) << "a hex code";
        const std::vector<Code> codes = ColorCodes(lines[k], game.lead);
        std::string style;
        for (const char part : c.style) style += game.lead + part;
        for (std::size_t n = 0; n < codes.size(); ++n) {
          EXPECT_EQ(codes[n].styleAfter, style) << n;
          if (n > 0) {
            EXPECT_NE(codes[n].digit, codes[n - 1].digit) << "a code repeated at " << n;
          }
        }
        if (!lines[k].empty()) {
          EXPECT_TRUE(lines[k].ends_with(game.lead + "r"));
        }
      }
    }
  }
}

// Worked lines, the program's own reading of them, and the places they go.
TEST(GameSixteenColoursTest, WorkedLines) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string out;
  };
  const std::vector<std::string> redToBlue = {"--stops", "red, blue", "Hello world"};
  const auto with = [&redToBlue](std::vector<std::string> args) {
    args.insert(args.end(), redToBlue.begin(), redToBlue.end());
    return args;
  };
  const Case cases[] = {
      {with({"--format", "legacy", "--colors", "16"}), "", "&cHe&4ll&5o w&1orl&9d&r\n"},
      {with({"--format", "ampersand-hex", "--colors", "16", "--bold"}), "",
       "&c&lHe&4&lll&5&lo w&1&lorl&9&ld&r\n"},
      {with({"--format", "section-hex", "--colors", "16"}), "",
       "\u00A7cHe\u00A74ll\u00A75o w\u00A71orl\u00A79d\u00A7r\n"},
      // Colours given by the input are brought to the palette, and the output is read back.
      {{"--from", "legacy", "--keep-colors", "--format", "section-hex", "--colors", "16"},
       "&#FF0000Red &#00AA00green &eyellow&r plain\n",
       "\u00A7cRed \u00A72green \u00A7eyellow plain\u00A7r\n"},
      {{"--from", "section-hex", "--keep-colors", "--format", "legacy"},
       "\u00A7cHe\u00A74ll\u00A75o\u00A7r\n",
       "&#FF5555He&#AA0000ll&#AA00AAo&r\n"},
      // A destination of the game's sixteen takes --colors 16, and writes what it always did.
      {{"--for", "minecraft-motd", "--colors", "16", "--stops", "#FA0, #FA0", "Hi"},
       "",
       "\\u00A76Hi\\u00A7r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const RunResult result = RunProgram(c.args, c.input);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, c.out);
  }
}

// A budget is held in sixteen colours as in any: the markup fits, and its colours are the
// palette's.
TEST(GameSixteenColoursTest, MaxLengthAndMaxBytesFitTheSixteenColourMarkup) {
  const std::string line = "A line long enough to need its colours cut down, twice over";
  struct Case {
    std::vector<std::string> args;
    std::size_t most;  // the largest line allowed, in bytes
  };
  const Case cases[] = {
      {{"--format", "legacy", "--max-bytes", "90"}, 90},
      {{"--format", "section-hex", "--max-bytes", "120", "--bold"}, 120},
      // Each section sign is one UTF-16 unit but two bytes.
      {{"--format", "section-hex", "--max-length", "100", "--unit", "utf16"}, 200},
      {{"--format", "ampersand-hex", "--for", "minecraft-chat"}, 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--colors", "16", "--preset", "rainbow", line});
    const RunResult result = RunProgram(args);
    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_TRUE(result.out.ends_with("\n"));
    const std::string markup = result.out.substr(0, result.out.size() - 1);
    EXPECT_LE(markup.size(), c.most);
    const Format format = *FindName(kFormatNames, c.args[1]);
    const Shown shown = Read(format, markup);
    EXPECT_EQ(shown.text, line);
    for (const std::optional<Rgb>& color : shown.colors) {
      ASSERT_TRUE(color && InPalette(*color)) << markup;
    }
  }
  // The game's codes are shorter than its hex codes: a budget that cuts a gradient's colours in
  // hex codes keeps them all in sixteen.
  const auto legacy = [&line](std::vector<std::string> args) {
    args.insert(args.end(), {"--format", "legacy", "--preset", "rainbow", line});
    return RunProgram(args);
  };
  const RunResult cut = legacy({"--max-bytes", "200"});
  ASSERT_EQ(cut.status, 0) << cut.err;
  EXPECT_NE(cut.out, legacy({}).out);
  const RunResult sixteen = legacy({"--max-bytes", "200", "--colors", "16"});
  ASSERT_EQ(sixteen.status, 0) << sixteen.err;
  EXPECT_EQ(sixteen.out, legacy({"--colors", "16"}).out);
}

// --escape holds in sixteen colours: a line holding the format's own codes is refused, others
// are written; a code of the other lead is text.
TEST(GameSixteenColoursTest, EscapeRefusesTheFormatsOwnCodes) {
  const RunResult refused =
      RunProgram({"--format", "legacy", "--colors", "16", "--escape"}, "fine\nnot &cfine\n");
  EXPECT_EQ(refused.status, 1);
  EXPECT_THAT(refused.err, HasSubstr("line 2"));
  ASSERT_EQ(Lines(refused.out).size(), 2u);
  EXPECT_EQ(Read(Format::Legacy, Lines(refused.out)[0]).text, "fine");
  const RunResult section =
      RunProgram({"--format", "section-hex", "--colors", "16", "--escape", "a &cb"});
  EXPECT_EQ(section.status, 0) << section.err;
  EXPECT_EQ(Read(Format::SectionHex, section.out.substr(0, section.out.size() - 1)).text, "a &cb");
}

// The formats whose --colors 16 is the game's sixteen besides their hex codes, from their rows.
std::vector<std::string> GameSixteenFormats() {
  std::vector<std::string> names;
  for (const FormatInfo& info : kFormats) {
    if (info.sixteenColors != nullptr && TakesColors(info, TerminalColors::TrueColor)) {
      names.emplace_back(info.name);
    }
  }
  return names;
}

// `text` from `from` up to `to` after it, its white space runs as one space.
std::string Passage(const std::string& text, const std::string& from, const std::string& to) {
  const std::size_t begin = text.find(from);
  if (begin == std::string::npos) return {};
  const std::string passage = text.substr(begin, text.find(to, begin + from.size()) - begin);
  return std::regex_replace(passage, std::regex("\\s+"), " ");
}

// The help's, the manual's and the README's words on --colors name every format that takes the
// game's sixteen colours, and the README's example writes what it shows.
TEST(GameSixteenColoursTest, HelpManualAndReadmeNameTheFormats) {
  const std::vector<std::string> names = GameSixteenFormats();
  ASSERT_FALSE(names.empty());
  const std::string help = Passage(RunProgram({"--help"}).out, "\n  --colors", "\n  --");
  const std::string manual =
      Passage(tamrela::testing::ReadFile(TAMRELA_MANUAL_PAGE), "\n.BR \\-\\-colors ", "\n.TP");
  const std::string readmeFile = tamrela::testing::ReadFile(TAMRELA_README);
  const std::string readme = Passage(readmeFile, "`--colors 16` writes", "```\n\n");
  ASSERT_FALSE(help.empty());
  ASSERT_FALSE(manual.empty());
  ASSERT_FALSE(readme.empty());
  for (const std::string& name : names) {
    EXPECT_THAT(help, HasSubstr(name));
    EXPECT_THAT(manual, HasSubstr(std::regex_replace(name, std::regex("-"), "\\-")));
    EXPECT_THAT(readme, HasSubstr("`" + name + "`"));
  }
  std::smatch example;
  const std::regex line(
      "\\n\\$ build/src/cli/tamrela-markup (--format legacy --colors 16 [^\\n]*)\\n([^\\n]*)\\n");
  ASSERT_TRUE(std::regex_search(readmeFile, example, line));
  const tamrela::testing::TempDir dir("tamrela-readme-sixteen");
  ASSERT_EQ(tamrela::testing::RunShell(tamrela::testing::ShellQuote(TAMRELA_MARKUP_BINARY) + " " +
                                       example[1].str() + " >" + dir.Quoted("out")),
            0);
  EXPECT_EQ(dir.Read("out"), example[2].str() + "\n");
}

}  // namespace
}  // namespace tamrela::cli
