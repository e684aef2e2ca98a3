// Colours brought to a contrast against the page (--background, --min-contrast), every colour at
// one lightness (--lightness) and the presets on a dark page, through the program as a user runs
// it. The contrast is worked out here from WCAG 2's published formula, not by the program's code.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "cli/markup_tool.h"
#include "markup/color/game_palette.h"
#include "markup/color/irc_palette.h"
#include "markup/color/oklab.h"
#include "markup/color/terminal_palette.h"
#include "run_program.h"

namespace tamrela::cli {
namespace {

using ::testing::HasSubstr;
using testing::RunProgram;
using testing::RunResult;

// WCAG 2: the relative luminance of an sRGB colour, and the contrast of two.
double Luminance(const Rgb& c) {
  const auto linear = [](std::uint8_t channel) {
    const double s = channel / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

double Contrast(const Rgb& x, const Rgb& y) {
  const double a = Luminance(x);
  const double b = Luminance(y);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

Rgb FromHex(const std::string& hex) {
  const auto value = static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16));
  return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value)};
}

std::string Hex(const Rgb& c) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", c.red, c.green, c.blue);
  return text;
}

double HueDistance(double x, double y) {
  const double d = std::fmod(std::abs(x - y), 360.0);
  return std::min(d, 360 - d);
}

// The colour of every character, read back from a template that writes each run's text and
// colour: the text is letters only, so that the runs split where the colours do.
const std::string kRunTemplate = "{text}={hex} ";

std::vector<Rgb> CharacterColors(const std::string& out) {
  std::vector<Rgb> colors;
  static const std::regex run("([a-zA-Z]+)=([0-9A-F]{6}) ");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), run); it != std::sregex_iterator();
       ++it) {
    colors.insert(colors.end(), (*it)[1].length(), FromHex((*it)[2].str()));
  }
  return colors;
}

std::string Letters(std::size_t count) {
  std::string text;
  for (std::size_t k = 0; k < count; ++k) text += static_cast<char>('a' + k % 26);
  return text;
}

// Random gradients, pages and ratios: every colour written reads at the ratio, keeps its hue
// where it has one, and one that read already is written as it was.
TEST(ContrastOptionsTest, EveryColourWrittenReadsOnItsPage) {
  std::mt19937 random(4521);
  std::uniform_int_distribution<int> channel(0, 255);
  std::uniform_int_distribution<int> stopCount(2, 5);
  std::uniform_real_distribution<double> ratio(1, 9);
  const char* const blends[] = {"rgb", "oklab", "oklch", "hsl"};
  const auto any = [&] {
    return Rgb{static_cast<std::uint8_t>(channel(random)),
               static_cast<std::uint8_t>(channel(random)),
               static_cast<std::uint8_t>(channel(random))};
  };
  const std::string text = Letters(90);
  int moved = 0;
  for (int k = 0; k < 40; ++k) {
    std::string stops;
    for (int s = stopCount(random); s > 0; --s) stops += (stops.empty() ? "" : ",") + Hex(any());
    const Rgb page = any();
    char least[16];
    std::snprintf(least, sizeof least, "%.2f", ratio(random));
    const double floor = std::stod(least);
    const std::vector<std::string> plainArgs = {
        "--stops", stops, "--blend", blends[k % 4], "--template", kRunTemplate, text};
    std::vector<std::string> args = plainArgs;
    args.insert(args.end(), {"--background", "#" + Hex(page), "--min-contrast", least});
    SCOPED_TRACE(::testing::PrintToString(args));
    const RunResult plain = RunProgram(plainArgs);
    const RunResult read = RunProgram(args);
    ASSERT_EQ(read.status, kExitSuccess) << read.err;
    const std::vector<Rgb> before = CharacterColors(plain.out);
    const std::vector<Rgb> after = CharacterColors(read.out);
    ASSERT_EQ(after.size(), text.size());
    ASSERT_EQ(before.size(), text.size());
    const double y = Luminance(page);
    const bool reachable = (y + 0.05) * floor - 0.05 <= 1 || (y + 0.05) / floor - 0.05 >= 0;
    for (std::size_t c = 0; c < text.size(); ++c) {
      if (Contrast(before[c], page) >= floor) {
        EXPECT_EQ(Hex(after[c]), Hex(before[c])) << "character " << c;
        continue;
      }
      ++moved;
      if (!reachable) continue;
      EXPECT_GE(Contrast(after[c], page), floor)
          << Hex(before[c]) << " became " << Hex(after[c]) << " on " << Hex(page);
      const OkLch from = ToOkLch(before[c]);
      const OkLch to = ToOkLch(after[c]);
      if (from.chroma > 0.04 && to.chroma > 0.04) {
        EXPECT_LT(HueDistance(from.hue, to.hue), 5)
            << Hex(before[c]) << " became " << Hex(after[c]);
      }
    }
  }
  EXPECT_GT(moved, 200);
}

// The colours of each format's markup, as its codes write them.
std::vector<Rgb> ColorsIn(const std::string& markup, const std::regex& code) {
  std::vector<Rgb> colors;
  for (auto it = std::sregex_iterator(markup.begin(), markup.end(), code);
       it != std::sregex_iterator(); ++it) {
    if (it->size() == 4 && (*it)[2].matched) {
      colors.push_back({static_cast<std::uint8_t>(std::stoi((*it)[1])),
                        static_cast<std::uint8_t>(std::stoi((*it)[2])),
                        static_cast<std::uint8_t>(std::stoi((*it)[3]))});
    } else {
      std::string digits = (*it)[1];
      digits.erase(std::remove_if(digits.begin(), digits.end(),
                                  [](char c) { return c == '&' || c == '\xC2' || c == '\xA7'; }),
                   digits.end());
      colors.push_back(FromHex(digits));
    }
  }
  return colors;
}

// The terminal's palette entries as the markup names them: 38;5;N, 3N and 9N.
std::vector<Rgb> PaletteColorsIn(const std::string& markup) {
  std::vector<Rgb> colors;
  static const std::regex code("\x1B\\[(?:[0-9;]*;)?(38;5;([0-9]+)|3([0-7])|9([0-7]))m");
  for (auto it = std::sregex_iterator(markup.begin(), markup.end(), code);
       it != std::sregex_iterator(); ++it) {
    int entry = 0;
    if ((*it)[2].matched) entry = std::stoi((*it)[2]);
    if ((*it)[3].matched) entry = std::stoi((*it)[3]);
    if ((*it)[4].matched) entry = 8 + std::stoi((*it)[4]);
    colors.push_back(PaletteColor(entry));
  }
  return colors;
}

// The game's colours as its codes led by `lead` name them: 0..9 and a..f.
std::vector<Rgb> GameColorsIn(const std::string& markup, const std::string& lead) {
  std::vector<Rgb> colors;
  const std::regex code(lead + "([0-9a-f])");
  for (auto it = std::sregex_iterator(markup.begin(), markup.end(), code);
       it != std::sregex_iterator(); ++it) {
    colors.push_back(GameColor(std::stoi((*it)[1], nullptr, 16)));
  }
  return colors;
}

// IRC's colours as its \x03NN codes name them.
std::vector<Rgb> IrcColorsIn(const std::string& markup) {
  std::vector<Rgb> colors;
  static const std::regex code("\x03([0-9]{2})");
  for (auto it = std::sregex_iterator(markup.begin(), markup.end(), code);
       it != std::sregex_iterator(); ++it) {
    colors.push_back(IrcColor(std::stoi((*it)[1])));
  }
  return colors;
}

// One gradient that vanishes on a dark page, dark blue to dark green, in every format, across
// lines, within a byte budget and in a terminal's palettes: every colour written reads.
TEST(ContrastOptionsTest, EveryFormatAndWayOfWritingKeepsTheContrast) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string code;  // a colour's code: its six digits, or its three channels
    bool palette = false;
    std::string gameLead{};  // what leads a code of the game's sixteen colours, where they are
    bool irc = false;        // IRC's palette codes
  };
  const std::string hex = "([0-9A-F]{6})";
  const Case cases[] = {
      {{"--format", "font"}, "", "color=" + hex},
      {{"--format", "html"}, "", "#" + hex},
      {{"--format", "bbcode"}, "", "#" + hex},
      {{"--format", "minimessage"}, "", "<#" + hex},
      {{"--format", "legacy"}, "", "&#" + hex},
      {{"--format", "ampersand-hex"}, "", "&x((?:&[0-9A-F]){6})"},
      {{"--format", "section-hex"}, "", "\xC2\xA7x((?:\xC2\xA7[0-9A-F]){6})"},
      {{"--format", "tellraw-json"}, "", "\"#" + hex},
      {{"--format", "ansi"}, "", "38;2;([0-9]+);([0-9]+);([0-9]+)"},
      {{"--format", "ansi", "--colors", "256"}, "", "", true},
      {{"--format", "ansi", "--colors", "16"}, "", "", true},
      {{"--format", "ansi", "--colors", "8"}, "", "", true},
      {{"--format", "section-16"}, "", "", false, "\u00A7"},
      {{"--format", "legacy", "--colors", "16"}, "", "", false, "&"},
      {{"--format", "section-hex", "--colors", "16", "--max-bytes", "60"}, "", "", false, "\u00A7"},
      {{"--format", "unity"}, "", "<color=#" + hex},
      {{"--format", "pango"}, "", "foreground=\"#" + hex},
      {{"--format", "latex"}, "", "\\{" + hex + "\\}"},
      {{"--format", "terraria"}, "", "c/" + hex},
      {{"--format", "tmux"}, "", "fg=#([0-9a-f]{6})"},
      {{"--format", "irc"}, "", "", false, "", true},
      {{"--format", "irc", "--max-bytes", "40"}, "", "", false, "", true},
      {{"--template", "{hex} "}, "", hex},
      {{"--format", "minimessage", "--max-bytes", "120"}, "", "<#" + hex},
      {{"--format", "html", "--across-lines"},
       "Dark blue to\ndark green,\nacross lines\n",
       "#" + hex},
      {{"--format", "html", "--across-lines", "--layout", "diagonal"},
       "abc def\nghi jkl\n",
       "#" + hex},
      {{"--mode", "4", "--format", "bbcode"}, "", "#" + hex},
      {{"--mode", "spectrum", "--scheme", "1", "--seed", "7", "--format", "html"}, "", "#" + hex},
  };
  const Rgb page = FromHex("1E1E1E");
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--background", "#1E1E1E", "--min-contrast", "4.5"};
    if (std::find(c.args.begin(), c.args.end(), "--mode") == c.args.end()) {
      args.insert(args.end(), {"--stops", "#000080, #003300, #200040"});
    }
    args.insert(args.end(), c.args.begin(), c.args.end());
    if (c.input.empty()) args.push_back("Hard to read on a dark page");
    SCOPED_TRACE(::testing::PrintToString(args));
    const RunResult result = RunProgram(args, c.input);
    ASSERT_EQ(result.status, kExitSuccess) << result.err;
    const std::vector<Rgb> colors = c.irc                 ? IrcColorsIn(result.out)
                                    : !c.gameLead.empty() ? GameColorsIn(result.out, c.gameLead)
                                    : c.palette           ? PaletteColorsIn(result.out)
                                                : ColorsIn(result.out, std::regex(c.code));
    ASSERT_FALSE(colors.empty()) << result.out;
    for (const Rgb& color : colors) EXPECT_GE(Contrast(color, page), 4.5) << Hex(color);
  }
}

// What reads already stays: the same command without the options, or with a ratio every colour
// meets, writes the same bytes; --background alone changes nothing.
TEST(ContrastOptionsTest, ColoursThatReadAreWrittenAsTheyAre) {
  const std::vector<std::string> base = {"--stops", "gold, white", "--format", "ansi",
                                         "Bright on a dark page"};
  const std::string plain = RunProgram(base).out;
  const std::vector<std::vector<std::string>> same = {
      {"--background", "#1E1E1E", "--min-contrast", "4.5"},
      {"--background", "black", "--min-contrast", "1"},
      {"--background", "white"},
  };
  for (const std::vector<std::string>& extra : same) {
    std::vector<std::string> args = base;
    args.insert(args.end(), extra.begin(), extra.end());
    const RunResult result = RunProgram(args);
    EXPECT_EQ(result.status, kExitSuccess) << result.err;
    EXPECT_EQ(result.out, plain) << ::testing::PrintToString(extra);
  }
}

// A destination brings the page its markup is read on: Discord's dark theme, #313338, for
// --for discord, whose eight colours are the entries that reach the ratio there.
TEST(ContrastOptionsTest, ADestinationBringsItsPage) {
  const RunResult result = RunProgram({"--for", "discord", "--min-contrast", "4.5", "--stops",
                                       "navy,darkgreen", "Hello there, readers"});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::vector<Rgb> colors = PaletteColorsIn(result.out);
  ASSERT_FALSE(colors.empty()) << result.out;
  for (const Rgb& color : colors) EXPECT_GE(Contrast(color, FromHex("313338")), 4.5);
}

// Bad values: one message naming the option and what it takes, and exit 2.
TEST(ContrastOptionsTest, BadValuesAreRefusedWithTheOptionAndItsRange) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--min-contrast", "4.5"},
       "--min-contrast: name the page's colour with --background COLOUR"},
      {{"--background", "black", "--min-contrast", "22"},
       "--min-contrast: '22' is not a number 1..21"},
      {{"--background", "black", "--min-contrast", "0.5"},
       "--min-contrast: '0.5' is not a number 1..21"},
      {{"--background", "black", "--min-contrast", "high"},
       "--min-contrast: 'high' is not a number 1..21"},
      {{"--background", "black", "--min-contrast", "nan"},
       "--min-contrast: 'nan' is not a number 1..21"},
      {{"--background", "black", "--min-contrast", "-3"},
       "--min-contrast: '-3' is not a number 1..21"},
      {{"--background", "pitch", "--min-contrast", "3"}, "--background: 'pitch' is not a colour"},
      {{"--background", "rgb(300, 0, 0)"}, "--background: 'rgb(300, 0, 0)' is not a colour"},
      {{"--lightness", "1.5"}, "--lightness: '1.5' is not a number 0..1 or auto"},
      {{"--lightness", "bright"}, "--lightness: 'bright' is not a number 0..1 or auto"},
      {{"--lightness", "auto", "--mode", "spectrum"},
       "--lightness: auto is the stops' lightness, and mode spectrum has no stops"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back("Hello");
    const RunResult result = RunProgram(args);
    EXPECT_EQ(result.status, kExitBadUsage) << ::testing::PrintToString(c.args);
    EXPECT_THAT(result.err, ::testing::StartsWith("tamrela-markup: " + c.message))
        << ::testing::PrintToString(c.args);
    EXPECT_EQ(result.out, "");
  }
}

// The bright presets read at 3:1 on a dark page at every character of a long line; the rainbow's
// green and blue among them.
TEST(ContrastOptionsTest, BrightPresetsReadOnADarkPageAtEveryCharacter) {
  const Rgb page = FromHex("1E1E1E");
  const std::string text = Letters(1200);
  for (const char* preset :
       {"rainbow", "sunrise", "fire", "ice", "pastel", "neon", "candy", "aurora"}) {
    const RunResult result = RunProgram({"--preset", preset, "--template", kRunTemplate, text});
    ASSERT_EQ(result.status, kExitSuccess) << result.err;
    const std::vector<Rgb> colors = CharacterColors(result.out);
    ASSERT_EQ(colors.size(), text.size()) << preset;
    const Rgb worst = *std::min_element(
        colors.begin(), colors.end(),
        [&](const Rgb& x, const Rgb& y) { return Contrast(x, page) < Contrast(y, page); });
    EXPECT_GE(Contrast(worst, page), 3) << preset << " at " << Hex(worst);
  }
}

// Those dark by design say so where the presets are listed.
TEST(ContrastOptionsTest, PresetsDarkByDesignSaySo) {
  const std::string list =
      RunProgram({"--list-presets"}, "", {.environment = "XDG_CONFIG_HOME=/nonexistent"}).out;
  for (const char* dark : {"sunset", "ocean", "forest"}) {
    EXPECT_THAT(list,
                ::testing::ContainsRegex(std::string("\n") + dark +
                                         " +[^\n]*\\(dark by design: reads on a light page\\)\n"));
  }
  EXPECT_THAT(list, ::testing::StartsWith("rainbow     #"));
  EXPECT_THAT(list, ::testing::Not(HasSubstr("rainbow     #FF4040, #FF9A1F, #FFE03D, #3DDC5A, "
                                             "#4D9BFF, #B77CFF  (")));
}

// The hue blend turning the whole circle at one lightness: the rainbow of one red stop is
// evenly bright, its yellow a light one rather than an olive; auto takes the stops' average.
TEST(ContrastOptionsTest, ALightnessTurnsTheHueCircleEvenlyBright) {
  const std::string text = Letters(360);
  const std::vector<std::string> rainbow = {"--stops", "red,red",    "--blend",    "oklch", "--hue",
                                            "longer",  "--template", kRunTemplate, text};
  struct Case {
    std::vector<std::string> extra;
    double lightness;
  };
  const Case cases[] = {{{"--lightness", "0.8"}, 0.8}, {{"--lightness", "0.9"}, 0.9}};
  for (const Case& c : cases) {
    std::vector<std::string> args = rainbow;
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const RunResult result = RunProgram(args);
    ASSERT_EQ(result.status, kExitSuccess) << result.err;
    const std::vector<Rgb> colors = CharacterColors(result.out);
    ASSERT_EQ(colors.size(), text.size());
    // The yellow: the colour whose hue is nearest OKLCh's yellow, 110 degrees.
    const Rgb yellow =
        *std::min_element(colors.begin(), colors.end(), [](const Rgb& x, const Rgb& y) {
          return HueDistance(ToOkLch(x).hue, 110) < HueDistance(ToOkLch(y).hue, 110);
        });
    EXPECT_GE(Luminance(yellow), 0.5) << Hex(yellow);
    for (const Rgb& color : colors) {
      EXPECT_NEAR(ToOkLab(color).lightness, c.lightness, 0.01) << Hex(color);
    }
  }
  // Red and blue average a lightness of 0.54.
  const RunResult average = RunProgram(
      {"--stops", "red,blue", "--lightness", "auto", "--template", kRunTemplate, Letters(40)});
  ASSERT_EQ(average.status, kExitSuccess) << average.err;
  for (const Rgb& color : CharacterColors(average.out)) {
    EXPECT_NEAR(ToOkLab(color).lightness, (0.627955 + 0.452014) / 2, 0.01) << Hex(color);
  }
}

}  // namespace
}  // namespace tamrela::cli
