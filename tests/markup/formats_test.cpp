// Each output format's writer, against its whole markup written out by hand: awkward runs, run
// templates, terminal palette depths and controls, escapes at every offset, and the markup in a
// text that BBCode and legacy readers would take as their own.

#include "markup/writing/formats.h"
#include "markup/errors.h"
#include "markup/writing/markup_in_text.h"
#include "test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tamrela {
namespace {

using ::testing::AllOf;
using testing::FormatOf;
using ::testing::HasSubstr;
using ::testing::Property;
using ::testing::Throws;

constexpr Rgb kRed{0xFF, 0, 0};
// In decimal this is 0, 128, 127 and in hex 00807F: hex forms must keep the leading zeros, and
// decimal forms must not add any.
constexpr Rgb kTeal{0x00, 0x80, 0x7F};

// Markup characters, a bare space, braces, a backslash, controls (ESC, DEL, CR, tab) and an
// emoji sequence with its skin tone.
const std::vector<ColoredRun> kRuns = {
    {"a<b>&", kRed},
    {" ", std::nullopt},
    {"", kRed},
    {"{x}\\<\x1B[2J\x7F\r\t\U0001F44D\U0001F3FD", kTeal},
};

const FontStyle kPlain{3, "", {}};
const FontStyle kFull{5, "Tom's \\ & Co", {StylePart::Italic, StylePart::Bold}};
// Bold with a line under and through the text, neither of which the window writes.
const FontStyle kLined{.size = 3,
                       .face = "",
                       .parts = {StylePart::Bold, StylePart::Underline, StylePart::Strikethrough}};

// One row of the table: a style and a format applied to kRuns. The expected string is the whole
// output, so a stray or missing byte anywhere fails the row, and the name tells which row it was.
struct WriterCase {
  const char* name;
  OutputFormat format;
  FontStyle style;
  std::string expected;
};

// Font markup with the text escaped as HTML.
OutputFormat EscapedFont() {
  OutputFormat output = FormatOf(Format::Font);
  output.escapeText = true;
  return output;
}

std::vector<WriterCase> WriterCases() {
  OutputFormat pattern;
  pattern.runTemplate.emplace("{{{hex}}}:{r},{g},{b}:{text}|");
  const auto noSize = [](Format format) {
    OutputFormat output = FormatOf(format);
    output.writeSize = false;
    return output;
  };
  OutputFormat json;
  json.runTemplate.emplace(R"({{"c":"{hex}","t":"{text}"}})", TextEscape::Json, ",");
  OutputFormat html;
  html.runTemplate.emplace("<b title='{text}'>{text}</b>", TextEscape::Html, "\t");
  // The teal run's text as it is and escaped as HTML; the same two with its controls shown as
  // pictures but CR, a line end, kept; and with the terminal's controls shown, CR too.
  const std::string teal = "{x}\\<\x1B[2J\x7F\r\t\U0001F44D\U0001F3FD";
  const std::string tealHtml = "{x}\\&lt;\x1B[2J\x7F\r\t\U0001F44D\U0001F3FD";
  const std::string tealShown = "{x}\\<\u241B[2J\u2421\r\t\U0001F44D\U0001F3FD";
  const std::string tealHtmlShown = "{x}\\&lt;\u241B[2J\u2421\r\t\U0001F44D\U0001F3FD";
  const std::string tealAnsi = "{x}\\<\u241B[2J\u2421\u240D\t\U0001F44D\U0001F3FD";
  const std::string redHtml = "a&lt;b&gt;&amp;";
  const std::string htmlFace = "font-family:'Tom\\'s \\\\ &amp; Co'";
  return {
      {"font", FormatOf(Format::Font), kFull,
       "<B><I><font size=5 face=\"Tom's \\ & Co\"><font color=FF0000>a<b>&</font> "
       "<font color=00807F>" +
           teal + "</font></font></I></B>"},
      {"font_escaped", EscapedFont(), kPlain,
       "<font size=3 face=\"\"><font color=FF0000>" + redHtml + "</font> <font color=00807F>" +
           tealHtml + "</font></font>"},
      {"html", FormatOf(Format::Html), kFull,
       "<b><i><span style=\"font-size:x-large;" + htmlFace + "\"><span style=\"color:#FF0000\">" +
           redHtml + "</span> <span style=\"color:#00807F\">" + tealHtmlShown +
           "</span></span></i></b>"},
      {"html_plain", FormatOf(Format::Html), kPlain,
       "<span style=\"font-size:medium\"><span style=\"color:#FF0000\">" + redHtml +
           "</span> <span style=\"color:#00807F\">" + tealHtmlShown + "</span></span>"},
      {"bbcode", FormatOf(Format::BbCode), kFull,
       "[b][i][font=Tom's \\ & Co][size=5][color=#FF0000]a<b>&[/color] [color=#00807F]" +
           tealShown + "[/color][/size][/font][/i][/b]"},
      {"bbcode_plain", FormatOf(Format::BbCode), kPlain,
       "[size=3][color=#FF0000]a<b>&[/color] [color=#00807F]" + tealShown + "[/color][/size]"},
      {"ansi", FormatOf(Format::Ansi), kFull,
       "\x1B[1m\x1B[3m\x1B[38;2;255;0;0ma<b>& \x1B[38;2;0;128;127m" + tealAnsi + "\x1B[0m"},
      {"ansi_plain", FormatOf(Format::Ansi), kPlain,
       "\x1B[38;2;255;0;0ma<b>& \x1B[38;2;0;128;127m" + tealAnsi + "\x1B[0m"},
      {"minimessage", FormatOf(Format::MiniMessage), kFull,
       "<b><i><#FF0000>a\\<b>& <#00807F>{x}\\\\\\<\u241B[2J\u2421\r\t\U0001F44D\U0001F3FD<reset>"},
      {"minimessage_gradient", FormatOf(Format::MiniMessageGradient), kFull,
       "<b><i><#FF0000>a\\<b>& <#00807F>{x}\\\\\\<\u241B[2J\u2421\r\t\U0001F44D\U0001F3FD<reset>"},
      {"legacy", FormatOf(Format::Legacy), kFull,
       "&#FF0000&l&oa<b>& &#00807F&l&o" + tealShown + "&r"},
      {"legacy_plain", FormatOf(Format::Legacy), kPlain,
       "&#FF0000a<b>& &#00807F" + tealShown + "&r"},
      {"ampersand_hex", FormatOf(Format::AmpersandHex), kFull,
       "&x&F&F&0&0&0&0&l&oa<b>& &x&0&0&8&0&7&F&l&o" + tealShown + "&r"},
      {"section_hex_plain", FormatOf(Format::SectionHex), kPlain,
       "\u00A7x\u00A7F\u00A7F\u00A70\u00A70\u00A70\u00A70a<b>& "
       "\u00A7x\u00A70\u00A70\u00A78\u00A70\u00A77\u00A7F" +
           tealShown + "\u00A7r"},
      {"tellraw_json", FormatOf(Format::TellrawJson), kFull,
       R"([{"text":"","bold":true,"italic":true},{"color":"#FF0000","text":"a<b>& "},)"
       R"({"color":"#00807F","text":"{x}\\<\u001B[2J)"
       "\x7F"
       R"(\r\t)"
       "\U0001F44D\U0001F3FD"
       R"("}])"},
      {"font_lined", FormatOf(Format::Font), kLined,
       "<B><U><S><font size=3 face=\"\"><font color=FF0000>a<b>&</font> <font color=00807F>" +
           teal + "</font></font></S></U></B>"},
      {"html_lined", FormatOf(Format::Html), kLined,
       "<b><u><s><span style=\"font-size:medium\"><span style=\"color:#FF0000\">" + redHtml +
           "</span> <span style=\"color:#00807F\">" + tealHtmlShown + "</span></span></s></u></b>"},
      {"bbcode_lined", FormatOf(Format::BbCode), kLined,
       "[b][u][s][size=3][color=#FF0000]a<b>&[/color] [color=#00807F]" + tealShown +
           "[/color][/size][/s][/u][/b]"},
      {"ansi_lined", FormatOf(Format::Ansi), kLined,
       "\x1B[1m\x1B[4m\x1B[9m\x1B[38;2;255;0;0ma<b>& \x1B[38;2;0;128;127m" + tealAnsi + "\x1B[0m"},
      {"minimessage_lined", FormatOf(Format::MiniMessage), kLined,
       "<b><u><st><#FF0000>a\\<b>& "
       "<#00807F>{x}\\\\\\<\u241B[2J\u2421\r\t\U0001F44D\U0001F3FD<reset>"},
      {"legacy_lined", FormatOf(Format::Legacy), kLined,
       "&#FF0000&l&n&ma<b>& &#00807F&l&n&m" + tealShown + "&r"},
      {"section_hex_lined", FormatOf(Format::SectionHex), kLined,
       "\u00A7x\u00A7F\u00A7F\u00A70\u00A70\u00A70\u00A70\u00A7l\u00A7n\u00A7ma<b>& "
       "\u00A7x\u00A70\u00A70\u00A78\u00A70\u00A77\u00A7F\u00A7l\u00A7n\u00A7m" +
           tealShown + "\u00A7r"},
      {"tellraw_json_lined", FormatOf(Format::TellrawJson), kLined,
       R"([{"text":"","bold":true,"underlined":true,"strikethrough":true},)"
       R"({"color":"#FF0000","text":"a<b>& "},{"color":"#00807F","text":"{x}\\<)"
       R"(\u001B[2J)"
       "\x7F"
       R"(\r\t)"
       "\U0001F44D\U0001F3FD"
       R"("}])"},
      {"template", pattern, kFull, "{FF0000}:255,0,0:a<b>& |{00807F}:0,128,127:" + teal + "|"},
      {"font_no_size", noSize(Format::Font), kFull,
       "<B><I><font face=\"Tom's \\ & Co\"><font color=FF0000>a<b>&</font> <font color=00807F>" +
           teal + "</font></font></I></B>"},
      {"font_no_size_or_face", noSize(Format::Font), kPlain,
       "<font color=FF0000>a<b>&</font> <font color=00807F>" + teal + "</font>"},
      {"html_no_size", noSize(Format::Html), kFull,
       "<b><i><span style=\"" + htmlFace + "\"><span style=\"color:#FF0000\">" + redHtml +
           "</span> <span style=\"color:#00807F\">" + tealHtmlShown + "</span></span></i></b>"},
      {"html_no_size_or_face", noSize(Format::Html), kPlain,
       "<span style=\"color:#FF0000\">" + redHtml + "</span> <span style=\"color:#00807F\">" +
           tealHtmlShown + "</span>"},
      {"bbcode_no_size", noSize(Format::BbCode), kFull,
       "[b][i][font=Tom's \\ & Co][color=#FF0000]a<b>&[/color] [color=#00807F]" + tealShown +
           "[/color][/font][/i][/b]"},
      {"bbcode_no_size_or_face", noSize(Format::BbCode), kPlain,
       "[color=#FF0000]a<b>&[/color] [color=#00807F]" + tealShown + "[/color]"},
      {"ansi_no_size", noSize(Format::Ansi), kPlain,
       "\x1B[38;2;255;0;0ma<b>& \x1B[38;2;0;128;127m" + tealAnsi + "\x1B[0m"},
      {"template_json", json, kFull,
       R"({"c":"FF0000","t":"a<b>& "},{"c":"00807F","t":"{x}\\<\u001B[2J)"
       "\x7F"
       R"(\r\t)"
       "\U0001F44D\U0001F3FD"
       R"("})"},
      {"template_html", html, kFull,
       "<b title='" + redHtml + " '>" + redHtml + " </b>\t<b title='" + tealHtmlShown + "'>" +
           tealHtmlShown + "</b>"},
  };
}

TEST(WriteMarkupTest, EachFormatOnAwkwardRuns) {
  for (const WriterCase& c : WriterCases()) {
    // Output is compared whole, and a failing row does not stop the later ones.
    EXPECT_EQ(WriteMarkup(kRuns, c.style, c.format), c.expected) << c.name;
  }
}

// Every format but font writes neighbouring runs of one colour as one: no code repeats the one
// before it. Where colours have no end, and in a template, a bare run joins the coloured run
// before it.
TEST(WriteMarkupTest, NeighbouringRunsOfOneColourAreWrittenOnce) {
  const std::vector<ColoredRun> runs = {{"ab", kRed}, {"c", kRed},         {"", kTeal},
                                        {"d", kRed},  {" ", std::nullopt}, {"e", kRed},
                                        {"f", kTeal}, {"g", kTeal}};
  OutputFormat pattern;
  pattern.runTemplate.emplace("{{{hex}}}{text}|");
  const WriterCase cases[] = {
      {"font", FormatOf(Format::Font), kPlain,
       "<font size=3 face=\"\"><font color=FF0000>ab</font><font color=FF0000>c</font>"
       "<font color=FF0000>d</font> <font color=FF0000>e</font><font color=00807F>f</font>"
       "<font color=00807F>g</font></font>"},
      {"font_escaped", EscapedFont(), kPlain,
       "<font size=3 face=\"\"><font color=FF0000>ab</font><font color=FF0000>c</font>"
       "<font color=FF0000>d</font> <font color=FF0000>e</font><font color=00807F>f</font>"
       "<font color=00807F>g</font></font>"},
      {"html", FormatOf(Format::Html), kPlain,
       "<span style=\"font-size:medium\"><span style=\"color:#FF0000\">abcd</span> "
       "<span style=\"color:#FF0000\">e</span><span style=\"color:#00807F\">fg</span></span>"},
      {"bbcode", FormatOf(Format::BbCode), kPlain,
       "[size=3][color=#FF0000]abcd[/color] [color=#FF0000]e[/color][color=#00807F]fg[/color]"
       "[/size]"},
      {"ansi", FormatOf(Format::Ansi), kPlain,
       "\x1B[38;2;255;0;0mabcd e\x1B[38;2;0;128;127mfg\x1B[0m"},
      {"minimessage", FormatOf(Format::MiniMessage), kPlain, "<#FF0000>abcd e<#00807F>fg<reset>"},
      {"legacy", FormatOf(Format::Legacy), kFull, "&#FF0000&l&oabcd e&#00807F&l&ofg&r"},
      {"template", pattern, kPlain, "{FF0000}abcd e|{00807F}fg|"},
  };
  for (const WriterCase& c : cases) {
    EXPECT_EQ(WriteMarkup(runs, c.style, c.format), c.expected) << c.name;
  }
}

// A palette depth writes the entry's number; neighbouring colours that come to one entry are
// written as one run.
TEST(WriteMarkupTest, TerminalPaletteDepths) {
  // Red and its near neighbour FE0100 stay apart in true colour but meet in both palettes. In the
  // 256-colour cube red is 16 + 36 * 5 = 196 and blue is 16 + 5 = 21. Teal's 128 and 127 are
  // nearest to the level 135, step 2, which gives 16 + 6 * 2 + 2 = 30.
  const std::vector<ColoredRun> runs = {
      {"a", Rgb{0xFF, 0, 0}}, {"b", Rgb{0xFE, 0x01, 0}}, {"c", Rgb{0, 0, 0xFF}}, {"d", kTeal}};
  struct Case {
    TerminalColors colors;
    std::string expected;
  };
  const Case cases[] = {
      {TerminalColors::TrueColor,
       "\x1B[38;2;255;0;0ma\x1B[38;2;254;1;0mb\x1B[38;2;0;0;255mc\x1B[38;2;0;128;127md\x1B[0m"},
      {TerminalColors::Palette256, "\x1B[38;5;196mab\x1B[38;5;21mc\x1B[38;5;30md\x1B[0m"},
      {TerminalColors::Palette16, "\x1B[91mab\x1B[34mc\x1B[90md\x1B[0m"},
  };
  for (const Case& c : cases) {
    OutputFormat ansi = FormatOf(Format::Ansi);
    ansi.terminalColors = c.colors;
    EXPECT_EQ(WriteMarkup(runs, kPlain, ansi), c.expected) << static_cast<int>(c.colors);
  }
}

// The terminal format opens its style once at the start and resets it at the end, so both remain
// without runs. Legacy writes the style only after a colour code, so with no colours there is
// nothing to write.
TEST(WriteMarkupTest, NoRunsLeavesOnlyTheStyle) {
  EXPECT_EQ(WriteMarkup({}, kFull, FormatOf(Format::Ansi)), "\x1B[1m\x1B[3m\x1B[0m");
  EXPECT_EQ(WriteMarkup({}, kFull, FormatOf(Format::Legacy)), "");
}

// A component list is valid JSON whatever the runs: a bare run before the first colour is a
// component of its own, components are separated by commas, and no runs is an empty list, or the
// style's element alone.
TEST(WriteMarkupTest, TellrawComponentsAreSeparatedAndBareRunsHaveNoColour) {
  const OutputFormat json = FormatOf(Format::TellrawJson);
  EXPECT_EQ(WriteMarkup({}, kPlain, json), "[]");
  EXPECT_EQ(WriteMarkup({}, kFull, json), R"([{"text":"","bold":true,"italic":true}])");
  const std::vector<ColoredRun> runs = {
      {" \"", std::nullopt}, {"a", kRed}, {" ", std::nullopt}, {"b", kTeal}};
  EXPECT_EQ(WriteMarkup(runs, kPlain, json),
            R"([{"text":" \""},{"color":"#FF0000","text":"a "},{"color":"#00807F","text":"b"}])");
}

TEST(WriteMarkupTest, TerminalControlsBecomeVisible) {
  std::string controls;
  std::string pictures;
  // The picture of control code c is U+2400 + c, in UTF-8 the bytes E2 90 and 0x80 + c: ESC, 0x1B,
  // gives E2 90 9B. Tab is the exception and stays as it is. DEL does not fit the formula, so it
  // is added after the loop.
  for (int code = 0; code < 0x20; ++code) {
    controls += static_cast<char>(code);
    if (code == '\t') {
      pictures += '\t';
    } else {
      pictures += "\xE2\x90";
      pictures += static_cast<char>(0x80 + code);
    }
  }
  controls += '\x7F';
  pictures += "\u2421";
  // The same text goes in once coloured and once bare, since a bare run must have its controls
  // replaced too. The bare one joins the run before it, so no code stands between the two rows of
  // pictures.
  const std::vector<ColoredRun> runs = {{controls, kRed}, {controls, std::nullopt}};
  EXPECT_EQ(WriteMarkup(runs, kPlain, FormatOf(Format::Ansi)),
            "\x1B[38;2;255;0;0m" + pictures + pictures + "\x1B[0m");
  // C1 controls have no pictures; the first character past them is text.
  const std::vector<ColoredRun> c1 = {{"\u0080a\u009B\u00A0\u00C2", kRed}};
  // C1 controls are C2 80 to C2 9F in UTF-8. U+00A0, C2 A0, is just past them, and U+00C2 is C3
  // 82, whose second byte falls in the same range under another lead byte. Both must come through
  // unchanged.
  EXPECT_EQ(WriteMarkup(c1, kPlain, FormatOf(Format::Ansi)),
            "\x1B[38;2;255;0;0m\uFFFDa\uFFFD\u00A0\u00C2\x1B[0m");
  // Nor have the controls that embed, override or isolate a direction, which would reorder what
  // the terminal shows; the marks and other characters near them are text.
  const std::vector<ColoredRun> direction = {
      {"\u202Aa\u202B\u202C\u202D\u202E\u2066\u2067\u2068\u2069"
       "\u2029\u200F\u2065\u206A\u20AC\u2014\xE2",
       kRed}};
  // The refused ranges are U+202A to U+202E and U+2066 to U+2069, and U+2029, U+2065 and U+206A
  // lie right beside them. The euro sign and the dash share the lead byte E2 with the refused
  // characters, so that byte alone decides nothing. The lone E2 at the end has no bytes after it
  // to look at and is passed through.
  EXPECT_EQ(WriteMarkup(direction, kPlain, FormatOf(Format::Ansi)),
            "\x1B[38;2;255;0;0m\uFFFDa\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"
            "\u2029\u200F\u2065\u206A\u20AC\u2014\xE2\x1B[0m");
  // The other formats keep them: right-to-left text needs them in a page.
  EXPECT_NE(WriteMarkup(direction, kPlain, FormatOf(Format::Html)).find("\u202E"),
            std::string::npos);
}

// The writers pass over plain text eight bytes at a time: a character to escape is found at
// every offset of a longer text, alone and beside another.
TEST(WriteMarkupTest, EscapesAreFoundAtEveryOffset) {
  struct Case {
    Format format;
    const char* special;
    const char* written;
  };
  const Case cases[] = {
      {Format::Html, "&", "&amp;"},        {Format::Html, "<", "&lt;"},
      {Format::Html, ">", "&gt;"},         {Format::MiniMessage, "<", "\\<"},
      {Format::MiniMessage, "\\", "\\\\"}, {Format::Ansi, "\x1B", "\u241B"},
      {Format::Ansi, "\x7F", "\u2421"},    {Format::Ansi, "\u0085", "\uFFFD"},
      {Format::Ansi, "\u202E", "\uFFFD"},  {Format::Ansi, "\u2066", "\uFFFD"},
  };
  const std::string plain(40, 'a');
  for (const Case& c : cases) {
    // Offsets 0 to 24 take the first special character through three whole groups of eight and
    // into a fourth. Those of two or three bytes also come to lie across the edge of a group, as
    // U+202E does at offset 6.
    for (std::size_t at = 0; at <= 24; ++at) {
      // With a gap of 1 the second special character often shares a group of eight with the first;
      // with 9 it falls in a later one. This catches a scan that loses its place after the first
      // escape.
      for (const std::size_t gap : {std::size_t{1}, std::size_t{9}}) {
        const std::string text =
            plain.substr(0, at) + c.special + plain.substr(0, gap) + c.special + plain.substr(at);
        const std::string expected =
            plain.substr(0, at) + c.written + plain.substr(0, gap) + c.written + plain.substr(at);
        const std::vector<ColoredRun> runs = {{text, std::nullopt}};
        const std::string markup = WriteMarkup(runs, kPlain, FormatOf(c.format));
        // Searches for the text instead of comparing the whole, because the style's markup round
        // it differs from format to format.
        EXPECT_NE(markup.find(expected), std::string::npos)
            << c.special << " at " << at << " gap " << gap << ": " << markup;
      }
    }
  }
}

TEST(WriteMarkupTest, HtmlSizesFollowTheFontSizes) {
  const char* const names[] = {"x-small", "small",    "medium",   "large",
                               "x-large", "xx-large", "xxx-large"};
  for (int size = 1; size <= 7; ++size) {
    const FontStyle style{size, "Arial", tamrela::testing::ItalicBold(false, false)};
    EXPECT_EQ(WriteMarkup({}, style, FormatOf(Format::Html)),
              std::string("<span style=\"font-size:") + names[size - 1] +
                  ";font-family:'Arial'\"></span>");
  }
}

// JSON's escapes, each found at every offset as the other writers' are.
TEST(RunTemplateTest, JsonEscapesQuotesBackslashesAndControls) {
  OutputFormat json;
  json.runTemplate.emplace("{text}", TextEscape::Json);
  std::string controls;
  for (int code = 0; code < 0x20; ++code) controls += static_cast<char>(code);
  controls += "\"\\'/\x7F\u00E9";
  const std::vector<ColoredRun> runs = {{controls, kRed}};
  EXPECT_EQ(WriteMarkup(runs, kPlain, json),
            R"(\u0000\u0001\u0002\u0003\u0004\u0005\u0006\u0007\b\t\n\u000B\f\r\u000E\u000F)"
            R"(\u0010\u0011\u0012\u0013\u0014\u0015\u0016\u0017\u0018\u0019\u001A\u001B\u001C)"
            R"(\u001D\u001E\u001F\"\\'/)"
            "\x7F\u00E9");
  const std::string plain(30, 'a');
  for (std::size_t at = 0; at <= 16; ++at) {
    // The quote moves through the offsets while the newline stays last, so the scan must go on
    // correctly after an escape and right up to the end of the text.
    const std::string text = plain.substr(0, at) + "\"" + plain.substr(at) + "\n";
    const std::vector<ColoredRun> one = {{text, kRed}};
    EXPECT_EQ(WriteMarkup(one, kPlain, json),
              plain.substr(0, at) + "\\\"" + plain.substr(at) + "\\n")
        << at;
  }
}

TEST(RunTemplateTest, SeparatorGoesBetweenRunsOnly) {
  OutputFormat pattern;
  pattern.runTemplate.emplace("{hex}", TextEscape::None, ", ");
  // Empty runs stand first, between and last. If they were counted, a separator would lead, double
  // or trail; only the two runs with text are written, with one separator between them.
  const std::vector<ColoredRun> runs = {
      {"", kRed}, {"a", kRed}, {"", kTeal}, {"b", kTeal}, {"", kRed}};
  EXPECT_EQ(WriteMarkup(runs, kPlain, pattern), "FF0000, 00807F");
  EXPECT_EQ(WriteMarkup(std::vector<ColoredRun>{{"a", kRed}}, kPlain, pattern), "FF0000");
  EXPECT_EQ(WriteMarkup({}, kPlain, pattern), "");
}

// A template writes every run through its pattern, so that its output is only instances and
// separators: a bare run (a space of the spectrum mode) takes the colour of the run before it,
// or of the first coloured run after it when it comes first.
TEST(RunTemplateTest, BareRunsTakeANeighboursColour) {
  OutputFormat pattern;
  pattern.runTemplate.emplace("{hex}:{text}", TextEscape::None, "|");
  const std::optional<Rgb> bare;
  // In "after an empty run" the empty teal runs lend no colour: the leading space takes red from
  // "a", and the second space joins "a" too, giving "FF0000: a ". With no colour at all the bare
  // runs become a single black instance holding their three spaces.
  const struct {
    const char* name;
    std::vector<ColoredRun> runs;
    std::string expected;
  } cases[] = {
      {"between two colours", {{"a", kRed}, {" ", bare}, {"b", kTeal}}, "FF0000:a |00807F:b"},
      {"between one colour", {{"a", kRed}, {" ", bare}, {"b", kRed}}, "FF0000:a b"},
      {"at the end", {{"a", kRed}, {"  ", bare}}, "FF0000:a  "},
      {"first", {{" ", bare}, {"a", kTeal}, {"b", kRed}}, "00807F: a|FF0000:b"},
      {"after an empty run",
       {{"", kTeal}, {" ", bare}, {"a", kRed}, {"", kTeal}, {" ", bare}, {"b", kTeal}},
       "FF0000: a |00807F:b"},
      {"no colour at all", {{" ", bare}, {"", bare}, {"  ", bare}}, "000000:   "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WriteMarkup(c.runs, kPlain, pattern), c.expected) << c.name;
  }
}

// The separator is written into every line as the pattern is, and is held to the same rules.
TEST(RunTemplateTest, SeparatorIsCheckedAsThePatternIs) {
  using Part = InvalidTemplate::Part;
  // Offsets count bytes: in the second row the comma is byte 0 and the control U+009B, written C2
  // 9B, starts at 1. That literal is split because a \x escape would otherwise swallow the digits
  // "31" after it. A lone 9B byte is refused for a different reason, as invalid UTF-8.
  const struct {
    std::string separator;
    const char* reason;
  } refused[] = {
      {"\x1B[2J", "separator holds a control character at byte offset 0"},
      {",\xC2\x9B"
       "31m",
       "separator holds a control character at byte offset 1"},
      {"\x9B", "separator is not valid UTF-8 at byte offset 0"},
      {"\n", "separator holds a control character at byte offset 0"},
  };
  for (const auto& c : refused) {
    EXPECT_THAT(
        [&] { RunTemplate("{text}", TextEscape::None, c.separator); },
        Throws<InvalidTemplate>(AllOf(Property(&InvalidTemplate::part, Part::Separator),
                                      Property(&std::exception::what, HasSubstr(c.reason)))))
        << c.separator;
  }
  // The same kind of control character in the pattern must be blamed on the pattern, not on the
  // separator, which is valid here.
  EXPECT_THAT([] { RunTemplate("\x1B{text}", TextEscape::None, ","); },
              Throws<InvalidTemplate>(Property(&InvalidTemplate::part, Part::Pattern)));
  // Tab is the control character a separator may hold. U+00B7 is C2 B7, the same lead byte as the
  // C1 controls but outside their range.
  EXPECT_NO_THROW(RunTemplate("{text}", TextEscape::None, "\t, \u00B7 "));
}

TEST(WriteMarkupTest, HtmlRefusesASizeOutsideTheTable) {
  for (const int size : {0, 8, -1}) {
    const FontStyle style{size, "Arial", tamrela::testing::ItalicBold(false, false)};
    EXPECT_THROW(WriteMarkup({}, style, FormatOf(Format::Html)), InvalidSetting) << size;
  }
}

// A format value made by hand that names no row of the table is refused, not read past its end.
TEST(WriteMarkupTest, RefusesAFormatOutsideTheTable) {
  // The row count, cast to a Format, is the first number past the last row's index.
  const auto unknown = static_cast<Format>(kFormats.size());
  EXPECT_THROW(WriteMarkup(std::vector<ColoredRun>{{"a", kRed}}, kPlain, FormatOf(unknown)),
               std::invalid_argument);
}

TEST(RunTemplateTest, RefusesUnknownPlaceholdersAndLoneBraces) {
  const auto refused = [](const char* pattern, const char* reason) {
    EXPECT_THAT([&] { RunTemplate{pattern}; },
                Throws<std::invalid_argument>(Property(&std::exception::what, HasSubstr(reason))))
        << pattern;
  };
  refused("{color}{text}", "unknown placeholder '{color}'");
  refused("{text", "'{' with no '}'");
  refused("{", "'{' with no '}'");
  refused("text}", "'}' with no '{'");
  // Doubled braces are literal, so this pattern holds no placeholder at all and is still accepted:
  // {text} is not required.
  EXPECT_NO_THROW(RunTemplate("{{}}{{text}}"));
}

TEST(CheckFormatStyleTest, BbCodeFaceMayNotCloseItsTag) {
  const FontStyle bracketed{4, "Evil]Face", tamrela::testing::ItalicBold(false, false)};
  EXPECT_THROW(CheckOutputFormat(FormatOf(Format::BbCode), bracketed), InvalidOutput);
  EXPECT_NO_THROW(CheckOutputFormat(FormatOf(Format::Html), bracketed));
}

TEST(FindUnescapableMarkupTest, FindsWhatBbCodeAndColourCodeReadersTakeAsMarkup) {
  struct Case {
    Format format;
    std::string text;
    std::optional<std::size_t> offset;  // where the markup starts, if there is some
    std::string form;
  };
  // Offsets are in bytes: in the row with two-byte letters the first "[" is at 2 and is followed
  // by a letter outside ASCII, so it is not markup, and the match is the "[" at 5. Legacy also
  // takes "&#" as markup but not the section sign before "#". In the SectionHex row that finds
  // something, "&D" and "&#" are passed over and the section sign before a space does not count,
  // which leaves offset 12.
  const std::vector<Case> cases = {
      {Format::BbCode, "[b]bold", 0, "[b"},
      {Format::BbCode, "x [/color]", 2, "[/"},
      {Format::BbCode, "[*] item", 0, "[*"},
      {Format::BbCode, "[url=x", 0, "[u"},  // the markup after it closes the tag
      {Format::BbCode, "a [1] [ b] [] [", {}, ""},
      {Format::BbCode, "\u00D0[\u00D0[Z", 5, "[Z"},
      {Format::Legacy, "&a", 0, "&a"},
      {Format::Legacy, "x&K", 1, "&K"},
      {Format::Legacy, "&r &x &#", 0, "&r"},
      {Format::Legacy, "a&#12", 1, "&#"},
      {Format::Legacy, "\u00A7l", 0, "\u00A7l"},
      {Format::Legacy, "a & b &g &z &- &", {}, ""},
      {Format::Legacy, "\u00A7 \u00A7# \u00C2a\u00A7", {}, ""},
      {Format::AmpersandHex, "x&K \u00A7l", 1, "&K"},
      {Format::AmpersandHex, "a&#12", 1, "&#"},
      {Format::SectionHex, "R&D &#12 \u00A7 \u00A7k", 12, "\u00A7k"},
      {Format::SectionHex, "R&D &a &#12", {}, ""},
      {Format::TellrawJson, "[b]&a\u00A7l", {}, ""},
      {Format::Html, "[b]&a", {}, ""},
      {Format::Font, "[b]&a", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<MarkupInText> found = FindUnescapableMarkup(c.format, c.text);
    // An ASSERT, because the lines below read c.offset: were something found where nothing is
    // expected, they would read an empty optional.
    ASSERT_EQ(found.has_value(), c.offset.has_value());
    if (found) {
      EXPECT_EQ(found->offset, *c.offset);
      EXPECT_EQ(found->form, c.form);
    }
  }
}

// The engine holds an output format to itself, whichever front end asks: none can have a text
// that a format cannot escape written as markup, nor a palette in a format without one.
TEST(CheckOutputFormatTest, RefusesWhatCannotBeWrittenAsAsked) {
  const auto refused = [](const OutputFormat& format, OutputSetting setting) {
    EXPECT_THAT([&] { CheckOutputFormat(format, kPlain); },
                Throws<InvalidOutput>(Property(&InvalidOutput::setting, setting)));
    const std::vector<ColoredRun> runs = {{"Hi", kRed}};
    EXPECT_THROW(WriteMarkup(runs, kPlain, format), InvalidOutput);
  };
  OutputFormat sixteen = FormatOf(Format::Html);
  sixteen.terminalColors = TerminalColors::Palette16;
  refused(sixteen, OutputSetting::Colors);
  OutputFormat escapedTemplate;
  escapedTemplate.runTemplate.emplace("{text}");
  escapedTemplate.escapeText = true;
  refused(escapedTemplate, OutputSetting::Escape);
  OutputFormat unknown;
  unknown.format = Format::Count;
  refused(unknown, OutputSetting::Format);
  OutputFormat ansi = FormatOf(Format::Ansi);
  ansi.terminalColors = TerminalColors::Palette16;
  EXPECT_NO_THROW(CheckOutputFormat(ansi, kPlain));
}

// Asked to escape, a format without an escape refuses a text holding its markup, even where the
// markup stands across runs of different colours; it writes any other text.
TEST(CheckOutputFormatTest, AFormatWithoutAnEscapeRefusesItsMarkupWhenAskedToEscape) {
  for (const Format format : {Format::BbCode, Format::Legacy, Format::SectionHex}) {
    SCOPED_TRACE(InfoOf(format).name);
    OutputFormat escaped = FormatOf(format);
    escaped.escapeText = true;
    const std::string text = format == Format::BbCode   ? "a[b]c"
                             : format == Format::Legacy ? "a&lc"
                                                        : "a\u00A7lc";
    const std::size_t cut = 2;
    const std::vector<ColoredRun> runs = {{std::string_view(text).substr(0, cut), kRed},
                                          {std::string_view(text).substr(cut), kTeal}};
    EXPECT_THAT([&] { WriteMarkup(runs, kPlain, escaped); },
                Throws<UnescapableText>(Property(&UnescapableText::byteOffset, 1)));
    EXPECT_NO_THROW(WriteMarkup(runs, kPlain, FormatOf(format)));
    const std::vector<ColoredRun> plain = {{"plain text", kRed}};
    EXPECT_EQ(WriteMarkup(plain, kPlain, escaped), WriteMarkup(plain, kPlain, FormatOf(format)));
  }
}

}  // namespace
}  // namespace tamrela
