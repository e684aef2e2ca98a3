// --from: coloured input read back as its format's markup, then coloured anew, converted
// (--keep-colors), stripped (--strip) or turned into stops (--print-stops), through the real
// program where a case is as a user saw it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "markup/color/oklab.h"
#include "markup/reading/format_reading.h"
#include "markup/text/utf8.h"
#include "markup/writing/formats.h"
#include "run_command.h"
#include "run_program.h"
#include "test_support.h"

namespace tamrela::cli {
namespace {

using tamrela::testing::Lines;
using ::testing::HasSubstr;
using testing::RunCommand;
using testing::RunProgram;
using testing::RunResult;

std::vector<std::optional<Rgb>> ColorsOf(Format format, std::string_view markup) {
  MarkupRead read;
  ReadFormat(format, markup, read);
  return CodePointColors(read);
}

// The colours of the code points of `line`, an ansi markup of it, but of its backslashes.
std::vector<std::optional<Rgb>> ColorsButOfBackslashes(std::string_view markup,
                                                       std::string_view line) {
  return tamrela::testing::ButOfBackslashes(ColorsOf(Format::Ansi, markup), line);
}

// Lines with emoji, Cyrillic, controls and the markup characters of every format.
std::string RandomLines(std::mt19937& random, int count) {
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
                                                   "&lt;",
                                                   "\x1B[31m",
                                                   "e\u0301",
                                                   "\U0001F44D\U0001F3FD",
                                                   "\U0001F1F7\U0001F1FA",
                                                   "\u6F22",
                                                   "</font>",
                                                   "{\"text\":"};
  std::uniform_int_distribution<std::size_t> length(1, 30);
  std::uniform_int_distribution<std::size_t> piece(0, kPieces.size() - 1);
  std::string lines;
  for (int k = 0; k < count; ++k) {
    for (std::size_t n = length(random); n > 0; --n) lines += kPieces[piece(random)];
    lines += '\n';
  }
  return lines;
}

TEST(ReadingTest, AnsiInputIsColouredAnewRatherThanShownAsControlPictures) {
  const RunResult read =
      RunProgram({"--from", "ansi", "--format", "ansi"}, "\x1B[1;34mdir\x1B[0m file\n");
  const RunResult plain = RunProgram({"--format", "ansi", "dir file"});
  EXPECT_EQ(read.status, 0) << read.err;
  EXPECT_EQ(read.err, "");
  EXPECT_EQ(read.out, plain.out);
  EXPECT_THAT(read.out, ::testing::Not(HasSubstr("\u241B")));
}

TEST(ReadingTest, EveryFormatStripsBackToItsTextAndConvertsToTheSameColours) {
  std::mt19937 random(37);
  const std::string input = RandomLines(random, 60);
  const std::vector<std::string> lines = Lines(input);
  const RunResult straight = RunCommand({"--format", "ansi"}, input);
  ASSERT_EQ(straight.status, 0) << straight.err;
  const std::vector<std::string> ansi = Lines(straight.out);
  for (const FormatInfo& info : kFormats) {
    SCOPED_TRACE(info.name);
    const std::string name(info.name);
    // The formats that cannot escape refuse a line holding their markup, with an empty line.
    const RunResult written = RunCommand({"--format", name, "--escape"}, input);
    const std::vector<std::string> markup = Lines(written.out);
    ASSERT_EQ(markup.size(), lines.size());
    const RunResult stripped = RunCommand({"--from", name, "--strip"}, written.out);
    ASSERT_EQ(stripped.status, 0) << stripped.err;
    const std::vector<std::string> text = Lines(stripped.out);
    const RunResult converted =
        RunCommand({"--from", name, "--keep-colors", "--format", "ansi"}, written.out);
    ASSERT_EQ(converted.status, 0) << converted.err;
    const std::vector<std::string> again = Lines(converted.out);
    ASSERT_EQ(text.size(), lines.size());
    ASSERT_EQ(again.size(), lines.size());
    int kept = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      if (markup[k].empty()) continue;
      ++kept;
      EXPECT_EQ(text[k], lines[k]) << "line " << k + 1;
      // A format that spreads colours over its text gives them back within a step, character by
      // character (minimessage_gradient_test), not exactly.
      if (info.format == Format::Terraria) {
        EXPECT_EQ(ColorsButOfBackslashes(again[k], lines[k]),
                  ColorsButOfBackslashes(ansi[k], lines[k]))
            << "line " << k + 1;
      } else if (!info.colorsWithinAStep) {
        EXPECT_EQ(ColorsOf(Format::Ansi, again[k]), ColorsOf(Format::Ansi, ansi[k]))
            << "line " << k + 1;
      }
    }
    EXPECT_GT(kept, 10);
  }
}

TEST(ReadingTest, AutoFindsTheFormatOfEachLine) {
  const std::string text = "Ник \U0001F44D & <friends> [x]";
  std::string input;
  for (const FormatInfo& info : kFormats) {
    input += RunCommand({"--format", std::string(info.name), text}).out;
  }
  const RunResult stripped = RunProgram({"--from", "auto", "--strip"}, input);
  EXPECT_EQ(stripped.status, 0) << stripped.err;
  EXPECT_EQ(stripped.out.size(), (text.size() + 1) * kFormats.size());
  for (const std::string& line : Lines(stripped.out)) EXPECT_EQ(line, text);
  // Converted, each line shows the colours it was written in.
  const RunResult converted =
      RunProgram({"--from", "auto", "--keep-colors", "--format", "ansi"}, input);
  const std::string straight = Lines(RunCommand({"--format", "ansi", text}).out).front();
  const std::vector<std::string> lines = Lines(converted.out);
  ASSERT_EQ(lines.size(), kFormats.size());
  for (std::size_t k = 0; k < lines.size(); ++k) {
    // A format whose colours do not come back exactly is held to them by its own tests.
    if (kFormats[k].colorsWithinAStep) continue;
    EXPECT_EQ(ColorsOf(Format::Ansi, lines[k]), ColorsOf(Format::Ansi, straight))
        << kFormats[k].name;
  }
}

TEST(ReadingTest, BadInputIsRefusedWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--strip", "x"}, "--strip requires --from"},
      {{"--keep-colors", "x"}, "--keep-colors requires --from"},
      {{"--print-stops", "3", "x"}, "--print-stops requires --from"},
      {{"--from", "markdown", "x"},
       "'markdown' is not a format; formats: auto, font, html, bbcode, ansi, minimessage, "
       "minimessage-gradient, legacy, ampersand-hex, section-hex, tellraw-json"},
      {{"--from", "ansi", "--print-stops", "1", "x"}, "--print-stops: 1 is out of range 2..32"},
  };
  for (const Case& c : cases) {
    const RunResult result = RunProgram(c.args);
    EXPECT_EQ(result.status, 2) << c.args.front();
    EXPECT_THAT(result.err, HasSubstr(c.message));
    EXPECT_EQ(result.out, "");
  }
  // A line that is not UTF-8 is told by its line and its own byte offset; the rest are read.
  const RunResult bad =
      RunProgram({"--from", "ansi", "--strip"}, "\x1B[31mok\nab\x1B[31m\xFF\nyes\n");
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err, "tamrela-markup: line 2: text is not valid UTF-8 at byte offset 7\n");
  EXPECT_EQ(bad.out, "ok\n\nyes\n");
}

TEST(ReadingTest, EscapeAppliesToWhatIsWrittenNotToWhatWasRead) {
  // The text read holds BBCode, which the bbcode format cannot escape.
  const RunResult refused = RunProgram({"--from", "html", "--format", "bbcode", "--escape"},
                                       "<span style=\"color:red\">[b]x</span>\n");
  EXPECT_EQ(refused.status, 1);
  EXPECT_THAT(refused.err, HasSubstr("line 1: text holds '[b'"));
  // A MiniMessage escape is read as the character, and written escaped again.
  const RunResult kept =
      RunProgram({"--from", "minimessage", "--format", "minimessage", "--keep-colors", "--escape"},
                 "<red>\\<b> &amp;\n");
  EXPECT_EQ(kept.out, "<#FF5555>\\<b> &amp;<reset>\n");
  const RunResult font = RunProgram({"--from", "minimessage", "--format", "font", "--keep-colors",
                                     "--escape", "--no-bold", "--size", "none", "--face", ""},
                                    "<red>\\<b> &amp;\n");
  EXPECT_EQ(font.out, "<font color=FF5555>&lt;b&gt; &amp;amp;</font>\n");
}

TEST(ReadingTest, AcrossLinesColoursTheTextReadAsOneWhole) {
  const std::string plain = "first line\nsecond, longer line\n\nlast\n";
  const std::string colored =
      "\x1B[31mfirst\x1B[0m line\n\x1B[1msecond\x1B[22m, \x1B[38;5;2mlonger\x1B[m line\n\n"
      "\x1B[38;2;1;2;3mlast\n";
  for (const bool pipe : {false, true}) {
    const RunResult read = RunProgram({"--from", "ansi", "--across-lines", "--format", "ansi"},
                                      colored, {.pipe = pipe});
    const RunResult straight =
        RunProgram({"--across-lines", "--format", "ansi"}, plain, {.pipe = pipe});
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.out, straight.out);
  }
}

TEST(ReadingTest, KeptColoursAreHeldToMaxBytes) {
  const std::string line = "&#FF0000N&#00FF00i&#0000FFck&r\n";
  const RunResult fits = RunProgram(
      {"--from", "legacy", "--keep-colors", "--format", "legacy", "--max-bytes", "30"}, line);
  EXPECT_EQ(fits.status, 0);
  EXPECT_EQ(fits.out, line);
  const RunResult refused = RunProgram(
      {"--from", "legacy", "--keep-colors", "--format", "legacy", "--max-bytes", "20"}, line);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "tamrela-markup: line 1: markup needs at least 30 bytes, more than --max-bytes 20\n");
  EXPECT_EQ(refused.out, "\n");
}

// The OKLab distance between two colours.
double DeltaE(const Rgb& x, const Rgb& y) {
  return std::sqrt(DistanceSquared(ToOkLab(x), ToOkLab(y)));
}

TEST(ReadingTest, PrintedStopsGiveTheColoursBack) {
  const std::string text = "A gradient someone posted, to be reused: Привет \U0001F44D";
  for (const std::string stops : {"red, gold 30%, blue", "#102030, white 80%, black", "red, blue",
                                  "hotpink, teal, orange, navy, lime"}) {
    SCOPED_TRACE(stops);
    const std::string posted = RunCommand({"--format", "legacy", "--stops", stops, text}).out;
    const RunResult printed = RunProgram({"--from", "legacy", "--print-stops", "8"}, posted);
    ASSERT_EQ(printed.status, 0) << printed.err;
    ASSERT_EQ(Lines(printed.out).size(), 1u);
    const std::string found = Lines(printed.out).front();
    const RunResult again = RunCommand({"--format", "legacy", "--stops", found, text});
    ASSERT_EQ(again.status, 0) << again.err << found;
    const auto want = ColorsOf(Format::Legacy, Lines(posted).front());
    const auto got = ColorsOf(Format::Legacy, Lines(again.out).front());
    ASSERT_EQ(want.size(), got.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
      EXPECT_LE(DeltaE(*want[k], *got[k]), 0.02) << k << " of " << found;
    }
  }
  // Two stops make a two-stop gradient, with no positions to write.
  const std::string two = RunCommand({"--format", "ansi", "--stops", "red,blue", text}).out;
  EXPECT_EQ(RunProgram({"--from", "ansi", "--print-stops", "4"}, two).out, "#FF0000,#0000FF\n");
}

// What is read goes where the markup goes: a conversion into Discord's block, plain text escaped
// for a bash prompt, whose expansion would otherwise run `$x`.
TEST(ReadingTest, ReadLinesGoWhereTheDestinationPutsThem) {
  const RunResult kept =
      RunProgram({"--from", "legacy", "--keep-colors", "--for", "discord"}, "&cHi there\n");
  EXPECT_EQ(kept.status, 0) << kept.err;
  EXPECT_EQ(kept.out, "```ansi\n\x1B[31mHi there\x1B[0m\n```\n");
  const RunResult stripped =
      RunProgram({"--from", "legacy", "--strip", "--for", "bash-prompt"}, "&cHi $x\n");
  EXPECT_EQ(stripped.status, 0) << stripped.err;
  EXPECT_EQ(stripped.out, "Hi \\\\$x\n");
}

}  // namespace
}  // namespace tamrela::cli
