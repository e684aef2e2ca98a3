// The readers of every format: what each writer writes reads back as its text and colours, the
// game's codes, MiniMessage's names and gradient read as the game's palette and MiniMessage's
// rule give them (worked out here), and markup that is broken or unknown stays text.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "markup/color/terminal_palette.h"
#include "markup/markup.h"
#include "markup/reading/format_reading.h"
#include "markup/text/utf8.h"
#include "markup/writing/formats.h"
#include "published_irc_colors.h"
#include "test_support.h"

namespace tamrela {
namespace {

Rgb Hex(std::string_view code) {
  const auto channel = [code](std::size_t at) {
    return static_cast<std::uint8_t>(std::stoi(std::string(code.substr(at, 2)), nullptr, 16));
  };
  return {channel(0), channel(2), channel(4)};
}

MarkupRead Read(Format format, std::string_view markup) {
  MarkupRead read;
  ReadFormat(format, markup, read);
  return read;
}

// The colour of each code point of `text` as the runs give them.
std::vector<std::optional<Rgb>> ColorsOfRuns(std::span<const ColoredRun> runs, bool endless) {
  std::vector<std::optional<Rgb>> colors;
  std::optional<Rgb> last;
  for (const ColoredRun& run : runs) {
    // Where colours have no end, a run without one shows in the colour before it.
    const std::optional<Rgb> color = run.color || !endless ? run.color : last;
    if (run.color) last = run.color;
    ForEachCodePoint(run.text, [&](std::int32_t, std::string_view) { colors.push_back(color); });
  }
  return colors;
}

// Texts with emoji, Cyrillic, combining marks and the markup characters of every format.
std::string RandomText(std::mt19937& random) {
  static const std::vector<std::string> kPieces = {"a",
                                                   "Z",
                                                   " ",
                                                   "<",
                                                   ">",
                                                   "&",
                                                   "\\",
                                                   "[",
                                                   "]",
                                                   "{",
                                                   "}",
                                                   "\"",
                                                   "'",
                                                   "\t",
                                                   "\x1B",
                                                   "\x7F",
                                                   "ж",
                                                   "Ё",
                                                   "§",
                                                   "&c",
                                                   "§x",
                                                   "&#",
                                                   "<b>",
                                                   "[b]",
                                                   "&amp;",
                                                   "#",
                                                   "\x1B[31m",
                                                   "e\u0301",
                                                   "\U0001F44D\U0001F3FD",
                                                   "\U0001F1F7\U0001F1FA",
                                                   "\u6F22",
                                                   "</font>",
                                                   ":"};
  std::uniform_int_distribution<std::size_t> length(1, 40);
  std::uniform_int_distribution<std::size_t> piece(0, kPieces.size() - 1);
  std::string text;
  for (std::size_t n = length(random); n > 0; --n) text += kPieces[piece(random)];
  return text;
}

MarkupRequest RandomRequest(std::mt19937& random, std::string text) {
  MarkupRequest request;
  request.mode = static_cast<Mode>(std::uniform_int_distribution<int>(0, 4)(random));
  request.text = std::move(text);
  std::uniform_int_distribution<int> channel(0, 255);
  const int stops = request.mode == Mode::Gradient ? 3 : StopCount(request.mode);
  for (int k = 0; k < stops; ++k) {
    request.stops.push_back(Rgb{static_cast<std::uint8_t>(channel(random)),
                                static_cast<std::uint8_t>(channel(random)),
                                static_cast<std::uint8_t>(channel(random))});
  }
  request.limits = request.mode == Mode::Gradient ? std::vector<int>{}
                                                  : std::vector<int>(LimitCount(request.mode), 2);
  return request;
}

TEST(MarkupReaderTest, EveryFormatReadsBackTheTextColoursAndStyleItsWriterWrote) {
  std::mt19937 random(20270104);
  const FontStyle style{4, "Arial", {StylePart::Bold, StylePart::Underline}};
  int checked = 0;
  for (int round = 0; round < 400; ++round) {
    const MarkupRequest request = RandomRequest(random, RandomText(random));
    std::vector<ColoredRun> runs;
    try {
      SeededRandom draws(round);
      runs = MakeColoredRuns(request, draws);
    } catch (const TextTooShort&) {
      continue;
    }
    for (const FormatInfo& info : kFormats) {
      SCOPED_TRACE(std::string(info.name) + " of " + request.text);
      OutputFormat format;
      format.format = info.format;
      format.escapeText = true;
      std::string markup;
      try {
        markup = WriteMarkup(runs, style, format);
      } catch (const UnescapableText&) {
        continue;  // text no reader could tell from markup
      }
      const MarkupRead read = Read(info.format, markup);
      ASSERT_EQ(read.text, request.text);
      // A format that spreads colours over its text gives them back within a step, character by
      // character: minimessage_gradient_test holds it to that.
      const std::vector<std::optional<Rgb>> colors =
          ColorsOfRuns(runs, info.dialect->colorsHaveNoEnd);
      if (info.format == Format::Terraria) {
        ASSERT_EQ(testing::ButOfBackslashes(CodePointColors(read), request.text),
                  testing::ButOfBackslashes(colors, request.text));
      } else if (!info.colorsWithinAStep) {
        ASSERT_EQ(CodePointColors(read), colors);
      }
      // The parts the format has tags for; where a colour code carries the style, text before
      // the first has none.
      StyleParts shown = style.parts;
      for (const StylePartInfo& part : kStyleParts) {
        if (!ShowsStylePart(info.format, part.part)) shown.set(part.part, false);
      }
      for (const ReadRun& run : read.runs) {
        if (run.color || !info.dialect->styleAfterEachColor) {
          ASSERT_EQ(run.parts, shown);
        }
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 2000);
}

TEST(MarkupReaderTest, TheClassicCodesAreTheGamesPaletteWithEitherLead) {
  // The game's palette, code by code.
  const std::pair<char, std::string_view> kPalette[] = {
      {'0', "000000"}, {'1', "0000AA"}, {'2', "00AA00"}, {'3', "00AAAA"},
      {'4', "AA0000"}, {'5', "AA00AA"}, {'6', "FFAA00"}, {'7', "AAAAAA"},
      {'8', "555555"}, {'9', "5555FF"}, {'a', "55FF55"}, {'b', "55FFFF"},
      {'c', "FF5555"}, {'d', "FF55FF"}, {'e', "FFFF55"}, {'f', "FFFFFF"}};
  for (const auto& [code, hex] : kPalette) {
    for (const auto& [format, lead] : {std::pair{Format::Legacy, std::string("&")},
                                       std::pair{Format::SectionHex, std::string("\u00A7")}}) {
      for (const char written : {code, static_cast<char>(std::toupper(code))}) {
        const MarkupRead read = Read(format, lead + written + "x");
        SCOPED_TRACE(lead + written);
        ASSERT_EQ(read.text, "x");
        EXPECT_EQ(read.runs.at(0).color, Hex(hex));
      }
    }
  }
  // The styles, a colour code ending them as in the game, and the reset.
  const MarkupRead read = Read(Format::AmpersandHex, "&l&oa&cb&nc&md&kе&rf");
  ASSERT_EQ(read.text, "abcdеf");
  ASSERT_EQ(read.runs.size(), 5u);
  EXPECT_EQ(read.runs[0].parts, (StyleParts{StylePart::Bold, StylePart::Italic}));
  EXPECT_EQ(read.runs[0].color, std::nullopt);
  EXPECT_EQ(read.runs[1].parts, StyleParts{});
  EXPECT_EQ(read.runs[1].color, Hex("FF5555"));
  EXPECT_EQ(read.runs[2].parts, StyleParts{StylePart::Underline});
  EXPECT_EQ(read.runs[3].parts, (StyleParts{StylePart::Underline, StylePart::Strikethrough}));
  EXPECT_EQ(read.runs[4].color, std::nullopt);
  EXPECT_EQ(read.runs[4].parts, StyleParts{});
  // The hex forms.
  EXPECT_EQ(Read(Format::Legacy, "&#1a2B3cx").runs.at(0).color, Hex("1A2B3C"));
  EXPECT_EQ(Read(Format::Legacy, "&x&1&a&2&B&3&cx").runs.at(0).color, Hex("1A2B3C"));
  EXPECT_EQ(Read(Format::SectionHex, "§x§1§a§2§B§3§cx").runs.at(0).color, Hex("1A2B3C"));
}

TEST(MarkupReaderTest, MiniMessagesNamedColoursAreTheGamesSixteen) {
  const std::pair<std::string_view, std::string_view> kNames[] = {
      {"black", "000000"},     {"dark_blue", "0000AA"},    {"dark_green", "00AA00"},
      {"dark_aqua", "00AAAA"}, {"dark_red", "AA0000"},     {"dark_purple", "AA00AA"},
      {"gold", "FFAA00"},      {"gray", "AAAAAA"},         {"dark_gray", "555555"},
      {"blue", "5555FF"},      {"green", "55FF55"},        {"aqua", "55FFFF"},
      {"red", "FF5555"},       {"light_purple", "FF55FF"}, {"yellow", "FFFF55"},
      {"white", "FFFFFF"}};
  for (const auto& [name, hex] : kNames) {
    SCOPED_TRACE(name);
    const std::string tag(name);
    for (const std::string& markup : {"<" + tag + ">x", "<color:" + tag + ">x</color>",
                                      "<colour:" + tag + ">x", "<c:" + tag + ">x"}) {
      const MarkupRead read = Read(Format::MiniMessage, markup);
      ASSERT_EQ(read.text, "x") << markup;
      EXPECT_EQ(read.runs.at(0).color, Hex(hex)) << markup;
    }
  }
  // A closing tag gives back the colour before it; <reset> ends every colour and style.
  const MarkupRead read =
      Read(Format::MiniMessage, "<red>a<#00FF00><b>b</#00FF00>c</b></red>d<gold><i>e<reset>f");
  ASSERT_EQ(read.text, "abcdef");
  const std::vector<std::optional<Rgb>> expected = {Hex("FF5555"), Hex("00FF00"), Hex("FF5555"),
                                                    std::nullopt,  Hex("FFAA00"), std::nullopt};
  EXPECT_EQ(CodePointColors(read), expected);
  EXPECT_EQ(read.runs.back().parts, StyleParts{});
}

// MiniMessage's published rule, worked out on its own: k colours over n code points, code point
// i at p = i(k-1)/(n-1) + phase(k-1); mixed from colours floor(p) and ceil(p), modulo k, at
// t = p - floor(p) held to 0..1, each channel a + t(b - a) in single precision, half up.
std::vector<Rgb> PublishedGradient(const std::vector<Rgb>& colors, double phase, int n) {
  std::vector<Rgb> out;
  const int k = static_cast<int>(colors.size());
  for (int i = 0; i < n; ++i) {
    const double p = (n == 1 ? 0.0 : static_cast<double>(i) * (k - 1) / (n - 1)) + phase * (k - 1);
    const int below = static_cast<int>(std::floor(p));
    const int above = static_cast<int>(std::ceil(p));
    const Rgb& a = colors[static_cast<std::size_t>(((below % k) + k) % k)];
    const Rgb& b = colors[static_cast<std::size_t>(((above % k) + k) % k)];
    const float t = std::clamp(static_cast<float>(p - below), 0.0f, 1.0f);
    const auto channel = [t](std::uint8_t x, std::uint8_t y) {
      return static_cast<std::uint8_t>(std::floor(x + t * (static_cast<float>(y) - x) + 0.5f));
    };
    out.push_back({channel(a.red, b.red), channel(a.green, b.green), channel(a.blue, b.blue)});
  }
  return out;
}

TEST(MarkupReaderTest, TheGradientTagColoursByMiniMessagesRule) {
  struct Case {
    std::string_view arguments;
    std::vector<Rgb> colors;
    double phase;
  };
  const Case cases[] = {
      {"#FF0000:#0000FF", {Hex("FF0000"), Hex("0000FF")}, 0},
      {"red:gold:aqua", {Hex("FF5555"), Hex("FFAA00"), Hex("55FFFF")}, 0},
      {"#123456:#FEDCBA:#00FF7F:black",
       {Hex("123456"), Hex("FEDCBA"), Hex("00FF7F"), Hex("000000")},
       0},
      {"#FF0000:#0000FF:0.5", {Hex("FF0000"), Hex("0000FF")}, 0.5},
      {"red:blue:green:-0.25", {Hex("FF5555"), Hex("5555FF"), Hex("55FF55")}, -0.25},
  };
  const std::string texts[] = {"x", "ab", "Gradient", "Привет, мир! \U0001F44D\U0001F3FD",
                               std::string(57, 'w')};
  for (const Case& c : cases) {
    for (const std::string& text : texts) {
      SCOPED_TRACE(std::string(c.arguments) + " over " + text);
      const MarkupRead read = Read(Format::MiniMessage, "<gradient:" + std::string(c.arguments) +
                                                            ">" + text + "</gradient>");
      ASSERT_EQ(read.text, text);
      int n = 0;
      ForEachCodePoint(text, [&n](std::int32_t, std::string_view) { ++n; });
      const std::vector<Rgb> expected = PublishedGradient(c.colors, c.phase, n);
      const std::vector<std::optional<Rgb>> colors = CodePointColors(read);
      ASSERT_EQ(colors.size(), expected.size());
      for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(colors[i], expected[i]) << i;
    }
  }
  // Unclosed, the gradient runs to the end of the line; after it the colour before it comes back.
  const MarkupRead read =
      Read(Format::MiniMessage, "<blue>a<gradient:#000000:#FFFFFF>bcd</gradient>e");
  const std::vector<std::optional<Rgb>> expected = {Hex("5555FF"), Hex("000000"), Hex("808080"),
                                                    Hex("FFFFFF"), Hex("5555FF")};
  EXPECT_EQ(CodePointColors(read), expected);
}

TEST(MarkupReaderTest, TerminalCodesReadAsTheAnsiWritersPalette) {
  struct Case {
    std::string_view markup;
    std::string_view text;
    std::vector<std::optional<Rgb>> colors;
  };
  const Case cases[] = {
      {"\x1B[31mx", "x", {PaletteColor(1)}},
      {"\x1B[97mx", "x", {PaletteColor(15)}},
      {"\x1B[38;5;196mx", "x", {PaletteColor(196)}},
      {"\x1B[38;2;1;2;3mx", "x", {Rgb{1, 2, 3}}},
      {"\x1B[1;34mdir\x1B[0m f",
       "dir f",
       {PaletteColor(4), PaletteColor(4), PaletteColor(4), std::nullopt, std::nullopt}},
      {"\x1B[31mx\x1B[39my", "xy", {PaletteColor(1), std::nullopt}},
      {"\x1B[01;32mx\x1B[Ky", "xy", {PaletteColor(2), PaletteColor(2)}},
      {"\x1B[48;5;1;33mx", "x", {PaletteColor(3)}},
  };
  for (const Case& c : cases) {
    const MarkupRead read = Read(Format::Ansi, c.markup);
    EXPECT_EQ(read.text, c.text) << c.markup;
    EXPECT_EQ(CodePointColors(read), c.colors) << c.markup;
  }
  const MarkupRead styled = Read(Format::Ansi, "\x1B[1;3;4;9ma\x1B[22;23mb\x1B[24;29mc");
  ASSERT_EQ(styled.runs.size(), 3u);
  EXPECT_EQ(styled.runs[0].parts, (StyleParts{StylePart::Bold, StylePart::Italic,
                                              StylePart::Underline, StylePart::Strikethrough}));
  EXPECT_EQ(styled.runs[1].parts, (StyleParts{StylePart::Underline, StylePart::Strikethrough}));
  EXPECT_EQ(styled.runs[2].parts, StyleParts{});
}

TEST(MarkupReaderTest, HtmlAndBbCodeTakeAnyCssColour) {
  struct Case {
    Format format;
    std::string_view markup;
    std::string_view hex;
  };
  const Case cases[] = {
      {Format::Html, "<span style=\"color: rebeccapurple\">x</span>", "663399"},
      {Format::Html, "<SPAN STYLE='background-color:red; color:hsl(240, 100%, 50%)'>x</SPAN>",
       "0000FF"},
      {Format::Html, "<font color=\"#0f0\">x</font>", "00FF00"},
      {Format::Font, "<font color=FF8000>x</font>", "FF8000"},
      {Format::Html, "<span style=\"color:rgb(1 2 3)\">x</span>", "010203"},
      {Format::BbCode, "[color=red]x[/color]", "FF0000"},
      {Format::BbCode, "[color=#abc]x[/color]", "AABBCC"},
      {Format::BbCode, "[COLOR=#A1B2C3]x[/COLOR]", "A1B2C3"},
  };
  for (const Case& c : cases) {
    const MarkupRead read = Read(c.format, c.markup);
    EXPECT_EQ(read.text, "x") << c.markup;
    EXPECT_EQ(CodePointColors(read), std::vector<std::optional<Rgb>>{Hex(c.hex)}) << c.markup;
  }
}

TEST(MarkupReaderTest, BrokenOrUnknownMarkupStaysText) {
  struct Case {
    Format format;
    std::string_view markup;
    std::string_view text;
  };
  const Case cases[] = {
      {Format::Html, "<span style=\"color:red\"", "<span style=\"color:red\""},
      {Format::Html, "<div>a</div></span>&bogus;", "<div>a</div></span>&bogus;"},
      {Format::Html, "<span style=\"color:red\">a", "a"},
      {Format::Font, "a &lt; b &#x1F44D; &#0; &#xD800;", "a < b \U0001F44D &#0; &#xD800;"},
      {Format::BbCode, "[color=nothing]a[/color][/b][url]", "[color=nothing]a[/color][/b][url]"},
      {Format::BbCode, "[color=red", "[color=red"},
      {Format::Ansi, "a\x1B[38;2;255", "a\x1B[38;2;255"},
      {Format::Ansi, "a\x1B[", "a\x1B["},
      {Format::Ansi, "a\x1B", "a\x1B"},
      {Format::Ansi, "\x1B(B", "\x1B(B"},
      {Format::MiniMessage, "<#FF00>a<foo>b</red>c<gradient:red:nocolour>d",
       "<#FF00>a<foo>b</red>c<gradient:red:nocolour>d"},
      {Format::MiniMessage, "<red", "<red"},
      {Format::MiniMessage, "\\<red>\\\\ \\a", "<red>\\ \\a"},
      {Format::Legacy, "&#GG0000a&zc&", "&#GG0000a&zc&"},
      // A hex code cut short is an x and the classic codes that follow it.
      {Format::Legacy, "&x&F&Fb", "&xb"},
      {Format::SectionHex, "§x§F§F§0§0§0a§", "§xa§"},
      // Terraria: a cut tag, a colour the game cannot read, an object tag, a '[' after a
      // backslash, a name too long; a tag of a name the game does not know shows its text.
      {Format::Terraria, "[c/FF0000:a", "[c/FF0000:a"},
      {Format::Terraria, "[c/red:a] [c/123456789:b] [c:c]", "[c/red:a] [c/123456789:b] [c:c]"},
      {Format::Terraria, "[i:4956] [i/p59,s2:4956] [n:Guide]",
       "[i:4956] [i/p59,s2:4956] [n:Guide]"},
      {Format::Terraria, "\\[c/FF0000:a] [abcdefghijk:b]", "\\[c/FF0000:a] [abcdefghijk:b]"},
      {Format::Terraria, "[note:a] [raw:[]", "a ["},
      // tmux: a style it does not know, a cut one, a format, an alias and a strftime code.
      {Format::Tmux, "#[bogus]a#[fg=#GG0000]b#[fg=red", "#[bogus]a#[fg=#GG0000]b#[fg=red"},
      {Format::Tmux, "#{pane_id} #(date) #H %H ##[x] ###[bold]y",
       "#{pane_id} #(date) #H %H #[x] #y"},
      {Format::Tmux, "a##b%%c", "a#b%c"},
      {Format::TellrawJson, "[{\"text\":\"a\"", "[{\"text\":\"a\""},
      {Format::TellrawJson, "{\"text\":\"a\"} b", "{\"text\":\"a\"} b"},
      {Format::TellrawJson, "{\"text\":\"a\\q\"}", "{\"text\":\"a\\q\"}"},
      {Format::TellrawJson, "[\"a\",{\"text\":\"\\u00e9\\ud83d\\udc4d\",\"color\":\"red\"}]",
       "a\u00E9\U0001F44D"},
      // A colour code takes two digits at most, a background only after a colour; \x04 without
      // a hex colour ends the colour, as \x03 does without digits.
      {Format::Irc,
       "\x03,5a\x03"
       "100b\x04GG",
       ",5a0bGG"},
      {Format::Latex, "\\textcolor[HTML]{FF00}{a}", "\\textcolor[HTML]{FF00}{a}"},
      {Format::Latex, "\\textcolor{red}{a} \\foo{b} 100% ~", "\\textcolor{red}{a} \\foo{b} 100% ~"},
      {Format::Latex, "a}b\\\\{c}\\textbf{d", "a}b\\\\{c}d"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Read(c.format, c.markup).text, c.text) << c.markup;
  }
  // Bytes that are not UTF-8 on both sides of a tag inside a gradient stay two pieces of text,
  // each coloured on its own, not one code point across the tag.
  const MarkupRead split =
      Read(Format::MiniMessage, "<gradient:#000000:#FFFFFF>\xE2\x90<b>\x9B</gradient>");
  EXPECT_EQ(split.text, "\xE2\x90\x9B");
  std::size_t end = 0;
  for (const ReadRun& run : split.runs) {
    EXPECT_EQ(run.begin, end);
    EXPECT_GT(run.end, run.begin);
    end = run.end;
  }
  EXPECT_EQ(end, split.text.size());
  // The game's first component is the parent of the rest of an array.
  const MarkupRead parent =
      Read(Format::TellrawJson,
           "[{\"text\":\"a\",\"color\":\"gold\",\"bold\":true},\"b\",{\"text\":\"c\","
           "\"color\":\"#010203\",\"extra\":[\"d\",{\"text\":\"e\",\"bold\":false}]}]");
  ASSERT_EQ(parent.text, "abcde");
  const std::vector<std::optional<Rgb>> colors = {Hex("FFAA00"), Hex("FFAA00"), Hex("010203"),
                                                  Hex("010203"), Hex("010203")};
  EXPECT_EQ(CodePointColors(parent), colors);
  EXPECT_EQ(parent.runs.back().parts, StyleParts{});
  EXPECT_EQ(parent.runs.front().parts, StyleParts{StylePart::Bold});
}

TEST(MarkupReaderTest, IrcCodesAreMircsPaletteAndToggles) {
  for (int code = 0; code < 99; ++code) {
    const std::string digits = {static_cast<char>('0' + code / 10),
                                static_cast<char>('0' + code % 10)};
    const MarkupRead read = Read(Format::Irc, "\x03" + digits + "x");
    SCOPED_TRACE(digits);
    ASSERT_EQ(read.text, "x");
    EXPECT_EQ(read.runs.at(0).color, Hex(testing::kPublishedIrcColors[code]));
  }
  // One digit, a background left out, 99 the client's own colour, \x04's hex colour; the style
  // codes toggle, \x0F ends everything, \x16 and \x11 show nothing this program writes.
  const MarkupRead read = Read(Format::Irc,
                               "\x02\x1D"
                               "a\x03"
                               "4,12b\x03"
                               "99c\x1D\x1F\x1E\x04"
                               "102030d\x03"
                               "e\x02\x16\x11"
                               "f\x03"
                               "3\x0Fg");
  ASSERT_EQ(read.text, "abcdefg");
  const std::vector<std::optional<Rgb>> colors = {std::nullopt,  Hex("FF0000"), std::nullopt,
                                                  Hex("102030"), std::nullopt,  std::nullopt,
                                                  std::nullopt};
  EXPECT_EQ(CodePointColors(read), colors);
  const StyleParts boldItalic{StylePart::Bold, StylePart::Italic};
  const StyleParts rest{StylePart::Bold, StylePart::Underline, StylePart::Strikethrough};
  const std::vector<StyleParts> parts = {
      boldItalic, boldItalic, boldItalic,
      rest,       rest,       {StylePart::Underline, StylePart::Strikethrough},
      {}};
  ASSERT_EQ(read.runs.size(), parts.size());
  for (std::size_t k = 0; k < parts.size(); ++k) EXPECT_EQ(read.runs[k].parts, parts[k]) << k;
}

TEST(MarkupReaderTest, LatexAsPeopleWriteIt) {
  const MarkupRead read = Read(
      Format::Latex,
      "\\textbf{a\\textcolor [HTML] {1A2b3C} {b\\emph{c}}\\textcolor[html]{FFFFFF}{\\uline{d}}}"
      "\\sout{e\\textbackslash f\\textasciitilde{}g}{\\%\\_h}");
  ASSERT_EQ(read.text, "abcde\\f~g{%_h}");
  const std::vector<std::optional<Rgb>> colors = {
      std::nullopt, Hex("1A2B3C"), Hex("1A2B3C"), Hex("FFFFFF"), std::nullopt,
      std::nullopt, std::nullopt,  std::nullopt,  std::nullopt,  std::nullopt,
      std::nullopt, std::nullopt,  std::nullopt,  std::nullopt};
  EXPECT_EQ(CodePointColors(read), colors);
  const std::vector<StyleParts> parts = {{StylePart::Bold},
                                         {StylePart::Bold},
                                         {StylePart::Bold, StylePart::Italic},
                                         {StylePart::Bold, StylePart::Underline},
                                         {StylePart::Strikethrough},
                                         {}};
  ASSERT_EQ(read.runs.size(), parts.size());
  for (std::size_t k = 0; k < parts.size(); ++k) EXPECT_EQ(read.runs[k].parts, parts[k]) << k;
}

TEST(MarkupReaderTest, TerrariaAndTmuxTakeTheColoursTheirReadersShow) {
  struct Case {
    Format format;
    std::string_view markup;
    std::string_view text;
    std::vector<std::optional<Rgb>> colors;
  };
  const std::optional<Rgb> none;
  const Case cases[] = {
      // A ']' first is a tag's one character; the first ']' after it closes the tag.
      {Format::Terraria, "[c/FF0000:]]", "]", {Hex("FF0000")}},
      {Format::Terraria, "[c/FF0000:a]]", "a]", {Hex("FF0000"), none}},
      {Format::Terraria, "[c/FF0000:a\\]b]", "a\\]b", std::vector(4, std::optional(Hex("FF0000")))},
      // The game reads the hex digits as a number, its low 24 bits the colour.
      {Format::Terraria, "[COLOR/f00:x]", "x", {Hex("000F00")}},
      {Format::Terraria, "[c/7FFFFFFF:x]", "x", {Hex("FFFFFF")}},
      {Format::Terraria, "a[x:b][c/00FF00:[c]", "ab[c", {none, none, Hex("00FF00"), Hex("00FF00")}},
      {Format::Tmux,
       "#[fg=red]a#[fg=colour21,bold]b#[default]c",
       "abc",
       {PaletteColor(1), PaletteColor(21), none}},
      {Format::Tmux,
       "###[fg=#00ff00]##a#[fg=default]b",
       "##ab",
       {none, Hex("00FF00"), Hex("00FF00"), none}},
      {Format::Tmux, "#[fg=brightblue nobold]x", "x", {PaletteColor(12)}},
  };
  for (const Case& c : cases) {
    const MarkupRead read = Read(c.format, c.markup);
    EXPECT_EQ(read.text, c.text) << c.markup;
    EXPECT_EQ(CodePointColors(read), c.colors) << c.markup;
  }
  // tmux's attributes and their no forms; default ends them all.
  const MarkupRead styled = Read(Format::Tmux,
                                 "#[bold,italics]a#[underscore]b#[nobold noitalics]c"
                                 "#[strikethrough]d#[default]e");
  ASSERT_EQ(styled.runs.size(), 5U);
  EXPECT_EQ(styled.runs[0].parts, (StyleParts{StylePart::Bold, StylePart::Italic}));
  EXPECT_EQ(styled.runs[1].parts,
            (StyleParts{StylePart::Bold, StylePart::Italic, StylePart::Underline}));
  EXPECT_EQ(styled.runs[2].parts, StyleParts{StylePart::Underline});
  EXPECT_EQ(styled.runs[3].parts, (StyleParts{StylePart::Underline, StylePart::Strikethrough}));
  EXPECT_EQ(styled.runs[4].parts, StyleParts{});
}

TEST(MarkupReaderTest, AnyFormatIsFoundByTheReaderThatUnderstandsMostOfIt) {
  const std::string text = "Hi, мир \U0001F44D & <ok>";
  const std::vector<ColoredRun> runs = {{std::string_view(text).substr(0, 4), Rgb{255, 0, 0}},
                                        {std::string_view(text).substr(4), Rgb{0, 0, 255}}};
  for (const FormatInfo& info : kFormats) {
    SCOPED_TRACE(info.name);
    OutputFormat format;
    format.format = info.format;
    format.escapeText = info.unescapableMarkup == nullptr;
    const std::string markup = WriteMarkup(runs, FontStyle{}, format);
    MarkupRead read;
    MarkupRead spare;
    const Format found = ReadAnyFormat(markup, read, spare);
    EXPECT_EQ(InfoOf(found).reader.read, info.reader.read);
    EXPECT_EQ(read.text, text);
    if (!info.colorsWithinAStep) {
      EXPECT_EQ(CodePointColors(read), ColorsOfRuns(runs, false));
    }
  }
  // Plain text is read as it is.
  MarkupRead read;
  MarkupRead spare;
  ReadAnyFormat("plain text: a < b, [x]", read, spare);
  EXPECT_EQ(read.text, "plain text: a < b, [x]");
  EXPECT_EQ(CodePointColors(read), std::vector<std::optional<Rgb>>(22, std::nullopt));
  // A bracketed note, as Terraria would take for a tag of a name it does not know, and a doubled
  // # are no evidence of a format: the line stays as it is.
  for (const std::string_view line : {"[note: later] C## %%"}) {
    ReadAnyFormat(line, read, spare);
    EXPECT_EQ(read.text, line);
  }
}

}  // namespace
}  // namespace tamrela
