// --max-bytes on long lines, through the real program: a line is counted and written a window at
// a time, so that fitting it holds the line and little more, and what is written is byte for byte
// what fitting the line held whole writes.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "run_program.h"
#include "test_support.h"

namespace tamrela::cli::testing {
namespace {

using tamrela::testing::RunShell;
using tamrela::testing::ShellQuote;
using tamrela::testing::TempDir;

// Runs the tests' build of the program (hooked_tool_main.cpp) with lines longer than `window`
// bytes taken as long ones.
RunResult RunWindowed(const std::vector<std::string>& args, const std::string& input,
                      std::size_t window) {
  const TempDir dir("tamrela-fitted");
  std::ofstream(dir.path() / "in", std::ios::binary) << input;
  std::string command = "env -u COLUMNS TAMRELA_TEST_WINDOW_BYTES=" + std::to_string(window) + " " +
                        ShellQuote(TAMRELA_MARKUP_HOOKED_BINARY);
  for (const std::string& arg : args) command += " " + ShellQuote(arg);
  RunResult result;
  result.status = RunShell(command + " <" + dir.Quoted("in") + " >" + dir.Quoted("out") + " 2>" +
                           dir.Quoted("err"));
  result.out = dir.Read("out");
  result.err = dir.Read("err");
  return result;
}

// A six-stop preset in a forum's 255 bytes: one cap for all transitions gave six solid blocks in
// 163 bytes, as cap 2 did not fit; the transitions now take what the budget holds between, and
// every stop is still there.
TEST(FittedMarkupTest, ASignatureUsesTheBudgetBetweenTwoCaps) {
  const RunResult result = RunProgram({"--format", "bbcode", "--preset", "rainbow", "--max-bytes",
                                       "255", "Forum signature by Vasya"});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string line = result.out.substr(0, result.out.find('\n'));
  EXPECT_LE(line.size(), 255u);
  EXPECT_GT(line.size(), 230u) << line;
  for (const char* stop : {"FF4040", "FF9A1F", "FFE03D", "3DDC5A", "4D9BFF", "B77CFF"}) {
    EXPECT_NE(line.find(stop), std::string::npos) << stop << " in " << line;
  }
}

// An 8 MB line fits its budget in an address space that holds the line about twice. Measured
// whole, the default gradient's runs and their markup took about 75 bytes a character, 600 MB; and
// the markup that fit was held whole before it was written, a template writing the text four
// times 32 MB more than the line, grown by doubling: each line was refused as "too long to colour
// in the memory left". The output is the one the same run writes with no limit.
TEST(FittedMarkupTest, LongLineFitsWithinAMemoryLimit) {
  if (tamrela::testing::kAddressSanitizer) GTEST_SKIP() << "needs a limit on the address space";
  const std::string input = std::string(8'000'000, 'a') + "\nshort line here\n";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* limit;  // KiB of address space
  };
  const std::vector<Case> cases = {
      {"every limit lowered to fit", {"--max-bytes", "20000000"}, "262144"},
      {"a template, every character its own colour",
       {"--template", "{text}", "--max-bytes", "100000000"},
       "262144"},
      {"a template, lowered to fit",
       {"--template", "[{hex}]{text}", "--max-bytes", "9000000"},
       "262144"},
      {"mode 2, a template writing the text four times",
       {"--mode", "2", "--template", "{text}{text}{text}{text}", "--max-bytes", "100000000"},
       "102400"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult unlimited = RunProgram(c.args, input);
    ASSERT_EQ(unlimited.status, 0);
    ASSERT_EQ(unlimited.err, "");
    const RunResult limited =
        RunProgram(c.args, input, {.first = std::string("ulimit -v ") + c.limit});
    EXPECT_EQ(limited.status, 0);
    EXPECT_EQ(limited.err, "");
    EXPECT_TRUE(limited.out == unlimited.out) << limited.out.size() << " bytes written";
  }
}

// Lines counted and written in windows of a few hundred bytes write what the same lines fitted
// whole write, at every seam, in every format and style, refused lines and their messages
// included.
TEST(FittedMarkupTest, WindowsWriteWhatTheLineHeldWholeWrites) {
  std::string mixed;
  const std::vector<std::string> pieces = {"ab", " ",       "é",  "日本", "👍🏽", "<&>",
                                           "🇫🇷", "e\u0301", "  ", "x",    "[b]"};
  for (std::size_t k = 0; mixed.size() < 12000; ++k)
    mixed += pieces[(k * 7 + k / 3) % pieces.size()];
  // One character of 6,000 bytes, too short for the gradient; a line that is not UTF-8 past a
  // window; a line of one colour.
  const std::string oneCharacter = "e" + [] {
    std::string marks;
    for (int k = 0; k < 3000; ++k) marks += "\u0301";
    return marks;
  }();
  const std::string input = mixed + "\n" + std::string(9000, 'a') + "\n" + oneCharacter + "\n" +
                            std::string(7000, 'u') + "\xff" + "\nshort\n" + mixed + "\r\n";
  const std::vector<std::vector<std::string>> options = {
      {},
      {"--bold", "--italic", "--size", "3"},
      {"--format", "bbcode", "--underline"},
      {"--format", "bbcode", "--escape"},
      {"--format", "html", "--strikethrough"},
      {"--format", "ansi", "--colors", "256"},
      {"--format", "minimessage", "--bold"},
      {"--format", "legacy"},
      {"--format", "tellraw-json"},
      {"--stops", "red,gold 30%,blue,white", "--blend", "oklch", "--limits", "7"},
      {"--stops", "red,red"},
      {"--template", "[{hex}]{text}", "--separator", ","},
      {"--template", "{text}{r}", "--template-escape", "json"},
      {"--format", "minimessage-gradient"},
      {"--format", "terraria"},
      {"--format", "irc", "--bold"},
      {"--format", "latex", "--italic"},
      {"--format", "tmux", "--underline"},
      {"--format", "pango"},
      {"--format", "legacy", "--colors", "16"},
      {"--format", "section-hex", "--colors", "16", "--bold"},
      {"--stops", "red 0% 50%, gold, blue 70% 100%"},
      {"--preset", "pride", "--format", "unity"},
  };
  for (const std::vector<std::string>& each : options) {
    for (const char* budget : {"1", "5000", "40000", "100000", "1000000"}) {
      std::vector<std::string> args = each;
      args.insert(args.end(), {"--max-bytes", budget});
      SCOPED_TRACE(::testing::PrintToString(args));
      const RunResult whole = RunProgram(args, input);
      for (const std::size_t window : {64, 1000}) {
        SCOPED_TRACE(window);
        const RunResult windowed = RunWindowed(args, input, window);
        EXPECT_EQ(windowed.status, whole.status);
        EXPECT_EQ(windowed.err, whole.err);
        EXPECT_TRUE(windowed.out == whole.out);
      }
    }
  }
}

}  // namespace
}  // namespace tamrela::cli::testing
