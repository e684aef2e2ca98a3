// Input that changes between its two readings, through the program the tests build with two
// knobs (hooked_tool_main.cpp): a long line is one of more than 4096 bytes, and a shell command
// changes the input file at the very moment between the readings, as another program might.
// What is written must be what was checked, and a line that stops is closed where it stops.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "run_command.h"
#include "test_support.h"

namespace tamrela::cli::testing {
namespace {

using tamrela::testing::RunShell;
using tamrela::testing::ShellQuote;
using tamrela::testing::TempDir;

constexpr const char* kWindow = "TAMRELA_TEST_WINDOW_BYTES=4096";

// Runs the tests' build of the program on the file `in` in `dir`, with `between` run in `dir`
// between the two readings of a text (none when empty).
RunResult RunHooked(const TempDir& dir, const std::vector<std::string>& args,
                    const std::string& between, const std::string& window = kWindow) {
  std::string command = "cd " + dir.Quoted("") + " && env -u COLUMNS " + window;
  if (!between.empty()) command += " TAMRELA_TEST_BETWEEN_READINGS=" + ShellQuote(between);
  command += " " + ShellQuote(TAMRELA_MARKUP_HOOKED_BINARY);
  command += " --seed 1";
  for (const std::string& arg : args) command += " " + ShellQuote(arg);
  command += " <in >out 2>err";
  RunResult result;
  result.status = RunShell(command);
  result.out = dir.Read("out");
  result.err = dir.Read("err");
  return result;
}

// Writes `bytes` at `offset` of the file in, its time of change put back after, so that only
// its content tells.
std::string OverwriteQuietly(std::size_t offset, const std::string& bytes) {
  return "t=$(stat -c %y in); printf %s " + ShellQuote(bytes) +
         " | dd of=in bs=1 seek=" + std::to_string(offset) +
         " conv=notrunc status=none; touch -d \"$t\" in";
}

// Put before a change, so that the file's time of change, which the kernel keeps in ticks of a
// few milliseconds, is surely later than when the file was written.
const std::string kClockMoves = "sleep 0.02; ";

// What closes a line of z's, a letter no markup holds, in the markup of `clean`, the output of a
// run that went as it should.
std::string ClosingOf(const std::string& clean) {
  return clean.substr(clean.find_last_of('z') + 1);
}

void WriteIn(const TempDir& dir, const std::string& bytes) {
  std::ofstream(dir.path() / "in", std::ios::binary) << bytes;
}

constexpr const char* kChanged =
    "tamrela-markup: line 1: standard input changed between the two readings of the line: ";

// A long line whose second reading finds what the first did not ends the run with a message;
// what is written of it is what a clean run writes up to some window, then what closes the line:
// nothing refused, and no tag left open.
TEST(TwoReadingsTest, LongLineChangedBeforeItsSecondReadingIsClosedAndNothingRefusedGoesOut) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string between;
    std::string refused;  // must not be written
    std::string message;
    bool cleanBefore = false;  // the file is the same up to where it stops
  };
  const std::string escaped =
      "text holds '[b' at byte offset 40000, which bbcode reads as "
      "markup and cannot escape (--escape)";
  const std::vector<Case> cases = {
      {"bbcode markup written in, its time put back",
       {"--format", "bbcode", "--escape", "--mode", "2"},
       OverwriteQuietly(40000, "[b]"),
       "[b]",
       escaped},
      {"bbcode markup written in the first window",
       {"--format", "bbcode", "--escape", "--mode", "2"},
       OverwriteQuietly(100, "[b]"),
       "[b]",
       "text holds '[b' at byte offset 100, which bbcode reads as markup and cannot escape "
       "(--escape)"},
      {"bbcode markup written in, its time left changed",
       {"--format", "bbcode", "--escape", "--mode", "2"},
       "printf '[b]' | dd of=in bs=1 seek=40000 conv=notrunc status=none",
       "[b]",
       escaped},
      {"legacy colour code written across a window's seam",
       {"--format", "legacy", "--escape", "--mode", "2"},
       OverwriteQuietly(4094, "&#12ab34"),
       "&#12ab34",
       "text holds '&#' at byte offset 4094, which legacy reads as markup and cannot "
       "escape (--escape)"},
      {"cut short, font",
       {"--bold", "--size", "3"},
       "truncate -s 30000 in",
       "",
       "it holds fewer characters than at first",
       true},
      {"cut short, bbcode",
       {"--format", "bbcode"},
       "truncate -s 30000 in",
       "",
       "it holds fewer characters than at first",
       true},
      {"cut short, html",
       {"--format", "html", "--italic"},
       "truncate -s 30000 in",
       "",
       "it holds fewer characters than at first",
       true},
      {"cut short, ansi",
       {"--format", "ansi", "--underline"},
       "truncate -s 30000 in",
       "",
       "it holds fewer characters than at first",
       true},
      {"cut short, minimessage",
       {"--format", "minimessage", "--bold"},
       "truncate -s 30000 in",
       "",
       "it holds fewer characters than at first",
       true},
      {"cut short, spectrum",
       {"--mode", "spectrum", "--bold"},
       "truncate -s 30000 in",
       "",
       "it holds fewer characters than at first",
       true},
      {"grown",
       {"--format", "bbcode"},
       "printf 'more' >>in",
       "",
       "it grew after it was first read"},
      {"a letter written in, its time of modification put back",
       {"--format", "bbcode"},
       kClockMoves + OverwriteQuietly(40000, "y"),
       "",
       "it was written to while it was read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir("tamrela-two-readings");
    WriteIn(dir, std::string(65536, 'z') + "\nnext\n");
    const RunResult clean = RunHooked(dir, c.args, "");
    EXPECT_EQ(clean.status, 0) << clean.err;
    const std::string cleanLine = clean.out.substr(0, clean.out.find('\n'));
    const std::string closing = ClosingOf(cleanLine);

    const RunResult changed = RunHooked(dir, c.args, c.between);
    EXPECT_EQ(changed.status, 1);
    EXPECT_EQ(changed.err, kChanged + c.message + "\n");
    if (!c.refused.empty()) {
      EXPECT_EQ(changed.out.find(c.refused), std::string::npos);
    }
    // One line, closed; before its closing, what the clean run wrote.
    if (changed.out.empty() || changed.out.back() != '\n') {
      ADD_FAILURE() << "no line end";
      continue;
    }
    const std::string written = changed.out.substr(0, changed.out.size() - 1);
    if (written.empty()) continue;  // refused before anything of it went out
    if (!written.ends_with(closing)) {
      ADD_FAILURE() << "left open: "
                    << written.substr(written.size() - std::min<std::size_t>(80, written.size()));
      continue;
    }
    const std::string before = written.substr(0, written.size() - closing.size());
    if (c.cleanBefore) {
      EXPECT_TRUE(cleanLine.starts_with(before));
    }
  }
}

// --across-lines reads a regular file twice; input changed in between ends the run with a message
// that says how, and nothing refused is written: input appended is told as grown, and a long line
// of the file, coloured a window at a time, is checked again as it is read.
TEST(TwoReadingsTest, AcrossLinesToldHowItsInputChanged) {
  const std::string across =
      "tamrela-markup: standard input changed between the two readings of "
      "--across-lines: ";
  struct Case {
    const char* name;
    std::string input;
    std::vector<std::string> args;
    std::string between;
    std::string err;
  };
  const std::string longLine = "first\n" + std::string(65536, 'z') + "\nlast\n";
  const std::vector<Case> cases = {
      {"a line appended",
       "first line\nsecond line\n",
       {},
       "printf 'third line\\n' >>in",
       across + "it grew after it was first read; the output stops before line 3\n"},
      {"an empty line appended",
       "first line\nsecond line\n",
       {},
       "printf '\\n' >>in",
       across + "it grew after it was first read\n"},
      {"a long line cut short",
       longLine,
       {"--format", "bbcode"},
       "truncate -s 30000 in",
       "tamrela-markup: line 2: standard input changed between the two readings of the line: it "
       "was written to while it was read\n"},
      {"markup written into a long line, its time put back",
       longLine,
       {"--format", "bbcode", "--escape"},
       OverwriteQuietly(40000, "[b]"),
       "tamrela-markup: line 2: text holds '[b' at byte offset 39994, which bbcode reads as markup "
       "and cannot escape (--escape)\n" +
           across + "it holds fewer characters or lines than at first\n"},
      {"a letter written in, its time of modification put back",
       "first line\nsecond line\n",
       {},
       kClockMoves + OverwriteQuietly(0, "F"),
       across + "it was written to while it was read\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir("tamrela-two-readings");
    WriteIn(dir, c.input);
    std::vector<std::string> args = c.args;
    args.push_back("--across-lines");
    const RunResult result = RunHooked(dir, args, c.between);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out.find("[b]"), std::string::npos);
    // Every line written is closed.
    for (const std::string& line : tamrela::testing::Lines(result.out)) {
      EXPECT_TRUE(line.empty() || line.ends_with("[/color]") || line.ends_with("</font></B>"))
          << line.substr(line.size() - std::min<std::size_t>(40, line.size()));
    }
  }
}

// In a 256 MiB address space, --across-lines colours an 8 MB line of a regular file a window at a
// time, as a long line alone is coloured. Held whole from a pipe, the line's runs and markup would
// take about 400 MB: it is refused with that message alone, and keeps its places, so the line
// after it comes out in the colours at its own places, the last stop's at the end of the
// gradient, and nothing says the input changed.
TEST(TwoReadingsTest, LongLineAcrossLinesWithinAMemoryLimit) {
  if (tamrela::testing::kAddressSanitizer) GTEST_SKIP() << "needs a limit on the address space";
  const TempDir dir("tamrela-two-readings");
  WriteIn(dir, std::string(8'000'000, 'a') + "\nshort line here\n");
  struct Case {
    const char* name;
    std::string input;
    int status;
    std::string err;
  };
  const std::vector<Case> cases = {
      {"from a regular file", "<" + dir.Quoted("in"), 0, ""},
      {"from a pipe", "cat " + dir.Quoted("in") + " |", 1,
       "tamrela-markup: line 1: text is too long to colour in the memory left\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool pipe = c.input.starts_with("cat");
    const std::string program = ShellQuote(TAMRELA_MARKUP_BINARY) + " --across-lines";
    const std::string command = "ulimit -v 262144; " +
                                (pipe ? c.input + " " + program : program + " " + c.input) + " >" +
                                dir.Quoted("out") + " 2>" + dir.Quoted("err");
    EXPECT_EQ(RunShell(command), c.status);
    EXPECT_EQ(dir.Read("err"), c.err);
    const std::vector<std::string> lines = tamrela::testing::Lines(dir.Read("out"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].empty(), pipe);
    EXPECT_EQ(tamrela::testing::TextOf(lines[1]), "short line here");
    std::size_t colors = 0;
    for (std::size_t at = lines[1].find("color="); at != std::string::npos;
         at = lines[1].find("color=", at + 1)) {
      EXPECT_EQ(lines[1].substr(at, 12), "color=0000FF");
      ++colors;
    }
    EXPECT_EQ(colors, 15u);
  }
}

// A long line of --across-lines read twice from a regular file, a window at a time, is written
// byte for byte as the same input held whole from a pipe, in every format and at every seam.
TEST(TwoReadingsTest, AcrossLinesWindowsWriteWhatTheLineHeldWholeWrites) {
  const TempDir dir("tamrela-two-readings");
  std::string mixed;
  const std::vector<std::string> pieces = {"ab", " ",       "é",  "日本", "👍🏽",
                                           "🇫🇷", "e\u0301", "  ", "x"};
  for (std::size_t k = 0; mixed.size() < 30000; ++k)
    mixed += pieces[(k * 7 + k / 3) % pieces.size()];
  // Long lines refused for what they hold, one with CR LF.
  const std::string refused = std::string(6000, 'r') + "[b]" + std::string(100, 'r') + "\r\n" +
                              std::string(5000, 'u') + "\xff" + "\n" + std::string(70000, 'l');
  WriteIn(dir, "first line\n" + mixed + "\r\n\nlast " + mixed.substr(0, mixed.find(" ", 9000)) +
                   "\n" + refused + "\n" + mixed + "\n");
  const std::vector<std::vector<std::string>> options = {
      {},
      {"--bold", "--size", "3"},
      {"--format", "bbcode"},
      {"--format", "html", "--italic"},
      {"--format", "ansi", "--colors", "256"},
      {"--format", "minimessage"},
      {"--format", "tellraw-json"},
      {"--stops", "red,gold,blue,white", "--blend", "oklch"},
      {"--format", "bbcode", "--escape"},
      {"--format", "legacy", "--escape"},
  };
  for (const std::vector<std::string>& args : options) {
    std::string shown;
    for (const std::string& arg : args) shown += arg + " ";
    SCOPED_TRACE(shown);
    std::vector<std::string> across = args;
    across.push_back("--across-lines");
    const RunResult fromFile = RunHooked(dir, across, "");
    std::string command = std::string("cd ") + dir.Quoted("") + " && cat in | env " + kWindow +
                          " " + ShellQuote(TAMRELA_MARKUP_HOOKED_BINARY) + " --seed 1";
    for (const std::string& arg : across) command += " " + ShellQuote(arg);
    EXPECT_EQ(fromFile.status, RunShell(command + " >held 2>held-err"));
    EXPECT_EQ(fromFile.err, dir.Read("held-err"));
    EXPECT_TRUE(fromFile.out == dir.Read("held")) << "the outputs differ";
  }
}

// A long line written through a template a window at a time is written byte for byte as the
// line held whole: a stretch of one colour that a seam cuts is one instance of the pattern.
TEST(TwoReadingsTest, TemplateWindowsWriteWhatTheLineHeldWholeWrites) {
  const TempDir dir("tamrela-two-readings");
  std::string words;
  for (std::size_t k = 0; words.size() < 40000; ++k) words += k % 5 == 0 ? "  日本 " : "red ";
  WriteIn(dir, words + "\n" + std::string(30000, 'x') + "\n\nshort\n");
  const std::vector<std::vector<std::string>> options = {
      {"--template", "{hex}{text}"},
      {"--template", "<{r},{g},{b}>{text}|{text}", "--separator", ","},
      {"--template", "{{\"t\":\"{text}\",\"c\":\"{hex}\"}}", "--template-escape", "json"},
      {"--template", "{hex}{text}", "--stops", "red,red"},
      {"--template", "{hex}{text}", "--stops", "red,gold,blue", "--blend", "oklch"},
      {"--template", "{hex}{text}", "--across-lines"},
  };
  for (const std::vector<std::string>& args : options) {
    SCOPED_TRACE(args[1]);
    const RunResult windowed = RunHooked(dir, args, "");
    const RunResult whole = RunHooked(dir, args, "", "TAMRELA_TEST_WINDOW_BYTES=1000000");
    EXPECT_EQ(windowed.status, 0);
    EXPECT_EQ(windowed.err, whole.err);
    EXPECT_TRUE(windowed.out == whole.out) << "the outputs differ";
  }
}

}  // namespace
}  // namespace tamrela::cli::testing
