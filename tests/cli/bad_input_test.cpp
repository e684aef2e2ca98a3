// tamrela-markup under awkward input and failing streams: every line gives markup that holds the
// line whole, or a message naming the line; a stream that fails gives a message and status 1.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "cli/markup_tool.h"
#include "markup/writing/size_budget.h"
#include "run_command.h"
#include "run_program.h"
#include "test_support.h"

namespace tamrela::cli {
namespace {

using namespace std::string_literals;

using tamrela::testing::AddressSpaceInUse;
using tamrela::testing::AddressSpaceLimit;
using tamrela::testing::kAddressSanitizer;
using tamrela::testing::Lines;
using tamrela::testing::LiteralTextOf;
using tamrela::testing::ReadFile;
using tamrela::testing::RunShell;
using tamrela::testing::ShellQuote;
using tamrela::testing::TempDir;
using tamrela::testing::TenMegabyteLine;
using tamrela::testing::TextOf;
using testing::RunCommand;
using testing::RunProgram;
using testing::RunResult;

// "--mode NAME" for every mode.
std::vector<std::vector<std::string>> EveryMode() {
  std::vector<std::vector<std::string>> modes;
  for (const ModeTraits& traits : kModeTable) modes.push_back({"--mode", std::string(traits.name)});
  return modes;
}

const std::vector<std::vector<std::string>> kModes = EveryMode();

// Checks that each line of `input` came out as markup holding that line.
void ExpectLinesKept(const std::string& input, const RunResult& result) {
  const std::vector<std::string> in = Lines(input);
  const std::vector<std::string> out = Lines(result.out);
  ASSERT_EQ(out.size(), in.size());
  for (std::size_t k = 0; k < in.size(); ++k) {
    std::string line = in[k];
    if (line.ends_with('\r')) line.pop_back();  // the CR of a CR LF line end
    EXPECT_TRUE(LiteralTextOf(out[k]) == line) << "line " << k + 1 << " not kept";
  }
}

TEST(MarkupToolBadInputTest, TenMegabyteLineOnStandardInputInEveryMode) {
  const std::string input = TenMegabyteLine() + "\r\nABCDEFGHIJ\n";
  for (const auto& mode : kModes) {
    SCOPED_TRACE(mode[1]);
    const RunResult result = RunCommand(mode, input);
    EXPECT_EQ(result.status, 0) << result.err;
    ExpectLinesKept(input, result);
  }
}

TEST(MarkupToolBadInputTest, AwkwardLinesKeepEveryCharacter) {
  const std::string input =
      "\uFEFFbyte-order mark first\n"
      "NUL\0and\x01\x02 controls\x1B[31m\x07\x08\x0B\x0C\x1A\x7F\n"s
      "C1 controls \u0080\u0085\u009F\n"
      "lone\rCR\rinside\r\n"
      "<script>alert(1)</script><font color=FF0000><B>&lt;&amp;\"'<!--]]>\n"
      "שָׁלוֹם עוֹלָם, مَرْحَبًا بِالعَالَم\n"
      "\u202Eabc\u202C\u200F\u05D0\u200E1\u2067x\u2069\n"
      "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466\U0001F1F7\U0001F1FA"
      "\U0001F44D\U0001F3FD1\uFE0F\u20E3\U0001F3F3\uFE0F\u200D\U0001F308"
      "\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F ok!\n"
      "\uE000\uFFFE\uFFFF\U00010000\U0001D11E\U00020000\U000E0001\U0010FFFF\u0301\u0301 end\n";
  for (const auto& mode : kModes) {
    SCOPED_TRACE(mode[1]);
    const RunResult result = RunCommand(mode, input);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    ExpectLinesKept(input, result);
  }
}

TEST(MarkupToolBadInputTest, FontEndTagInALinePassesThrough) {
  const std::string line = "x</font></B><font color=000000>y";
  const RunResult result = RunCommand({"--mode", "2", "--stops", "12AB9F,12AB9F"}, line + "\n");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "<B><font size=4 face=\"Times New Roman\"><font color=12AB9F>" + line +
                            "</font></font></B>\n");
}

TEST(MarkupToolBadInputTest, MalformedLinesAreNamedInEveryMode) {
  struct Line {
    std::string text;
    std::string end;
    std::optional<std::size_t> badByte;  // where the line is refused, if it is
  };
  const std::string good = "ABCDEFGHIJ";
  const std::string longLine = TenMegabyteLine();
  const std::vector<Line> lines = {
      {good, "\n", {}},
      {"\uFEFFabc\xC0\xAF", "\n", 6},  // an overlong form after a byte-order mark
      {good, "\r\n", {}},
      {"abcdefghij\xE2", "\r\n", 10},            // cut short before CR LF
      {"\xED\xA0\x80"s + "abcdefghi", "\n", 0},  // a surrogate
      {"\xFF", "\n", 0},
      {longLine + "\xF5\x80\x80\x80", "\n", longLine.size()},  // no such lead byte
      {good, "", {}},
  };
  std::string input;
  std::string messages;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    input += lines[k].text + lines[k].end;
    if (lines[k].badByte) {
      messages += "tamrela-markup: line " + std::to_string(k + 1) +
                  ": text is not valid UTF-8 at byte offset " + std::to_string(*lines[k].badByte) +
                  "\n";
    }
  }
  for (const auto& mode : kModes) {
    SCOPED_TRACE(mode[1]);
    const RunResult result = RunCommand(mode, input);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, messages);
    const std::vector<std::string> out = Lines(result.out);
    ASSERT_EQ(out.size(), lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
      // A refused line leaves an empty line; the others are still transformed.
      EXPECT_EQ(out[k].empty() ? "" : TextOf(out[k]), lines[k].badByte ? "" : lines[k].text)
          << "line " << k + 1;
    }
  }
}

TEST(MarkupToolBadInputTest, MalformedTextArgument) {
  const RunResult result = RunCommand({"--mode", "2", "abc\xE2\x82"}, "");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "\n");
  EXPECT_EQ(result.err, "tamrela-markup: text is not valid UTF-8 at byte offset 3\n");
}

// Keeps the first bytes written and counts the lines, so that a long output needs no memory.
class LineCountingOutput : public std::streambuf {
 public:
  std::string start;
  std::size_t lines = 0;

 protected:
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) Take(static_cast<char>(c));
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char_type* bytes, std::streamsize count) override {
    for (std::streamsize k = 0; k < count; ++k) Take(bytes[k]);
    return count;
  }

 private:
  void Take(char c) {
    if (start.size() < 4096) start += c;
    lines += c == '\n' ? 1 : 0;
  }
};

// A line that must be held whole, as --max-bytes holds it to measure its markup, is refused when
// it does not fit in the memory left, and the lines after it are still coloured; the same line
// coloured a window at a time needs no more than a window's memory.
TEST(MarkupToolBadInputTest, LineTooLongForTheMemoryIsRefused) {
  if (kAddressSanitizer) GTEST_SKIP() << "needs a limit on the address space";
  constexpr std::size_t kLong = std::size_t{64} << 20;
  const std::string input = "ABCDEFGHIJ\n" + std::string(kLong, 'x') + "\nABCDEFGHIJ\n";
  {
    std::istringstream in(input);
    std::ostringstream out;
    const AddressSpaceLimit limit(AddressSpaceInUse() + kLong / 2);
    const RunResult result =
        RunCommand({"--mode", "2", "--seed", "1", "--max-bytes", "1000000000"}, in, out);
    limit.Lift();

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "tamrela-markup: line 2: text is too long to hold in the memory left\n");
    const std::vector<std::string> lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(TextOf(lines[0]), "ABCDEFGHIJ");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(TextOf(lines[2]), "ABCDEFGHIJ");
  }
  std::istringstream in(input);
  LineCountingOutput counted;
  std::ostream out(&counted);
  const AddressSpaceLimit limit(AddressSpaceInUse() + kLong / 2);
  const RunResult result = RunCommand({"--mode", "2", "--seed", "1"}, in, out);
  limit.Lift();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(counted.lines, 3u);
  EXPECT_EQ(TextOf(Lines(counted.start).front()), "ABCDEFGHIJ");
}

// Hands out `data`, then fails the way a read error does.
class FailingInput : public std::streambuf {
 public:
  explicit FailingInput(std::string data) : data_(std::move(data)) {
    setg(data_.data(), data_.data(), data_.data() + data_.size());
  }

 protected:
  int_type underflow() override { throw std::runtime_error("read error"); }

 private:
  std::string data_;
};

// Takes nothing, the way a full disk or a closed descriptor does.
class FailingOutput : public std::streambuf {
 protected:
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char_type*, std::streamsize) override { return 0; }
};

TEST(MarkupToolBadInputTest, ReadErrorIsReported) {
  FailingInput buffer("ABCDEFGHIJ\nABCDEFGHIJ\nABC");
  std::istream in(&buffer);
  std::ostringstream out;
  const RunResult result = RunCommand({"--mode", "2"}, in, out);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "tamrela-markup: cannot read standard input\n");
  // The lines read in full before the error are done.
  EXPECT_EQ(Lines(out.str()).size(), 2u);
}

TEST(MarkupToolBadInputTest, WriteErrorIsReported) {
  const std::vector<std::vector<std::string>> cases = {{"--mode", "2"}, {"ABCDEFGHIJ"}};
  for (const auto& args : cases) {
    FailingOutput buffer;
    std::ostream out(&buffer);
    std::istringstream in("ABCDEFGHIJ\n");
    const RunResult result = RunCommand(args, in, out);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "tamrela-markup: cannot write standard output\n");
  }
}

// The real program with its standard streams redirected by the shell.
TEST(MarkupToolBadInputTest, BrokenStandardStreamsOfTheProgram) {
  const TempDir dir("tamrela-markup-streams");
  struct Case {
    const char* name;
    std::string redirections;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"output to a full disk", "<<< ABCDEFGHIJ >/dev/full",
       "cannot write standard output: No space left on device"},
      {"output closed", "<<< ABCDEFGHIJ >&-", "cannot write standard output: Bad file descriptor"},
      {"input is a folder", "</ >/dev/null", "cannot read standard input: Is a directory"},
      {"input closed", "<&- >/dev/null", "cannot read standard input: Bad file descriptor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunShell(ShellQuote(TAMRELA_MARKUP_BINARY) + " " + c.redirections + " 2>" +
                       dir.Quoted("err")),
              1);
    EXPECT_EQ(dir.Read("err"), "tamrela-markup: " + c.message + "\n");
  }
}

// Runs `command` in bash, its standard output on a pipe whose reading end is already closed and
// its standard error in `err`. Returns the exit status, or -1.
int RunIntoClosedPipe(const std::string& command, const std::filesystem::path& err) {
  int ends[2];
  if (::pipe(ends) != 0) return -1;
  ::close(ends[0]);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(ends[1], STDOUT_FILENO);
    ::close(ends[1]);
    const std::string withErr = "exec 2>" + ShellQuote(err.string()) + "; " + command;
    ::execl("/bin/bash", "bash", "-c", withErr.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(ends[1]);
  int raw = 0;
  if (child < 0 || ::waitpid(child, &raw, 0) != child || !WIFEXITED(raw)) return -1;
  return WEXITSTATUS(raw);
}

// The first failed write ends the program: with input that never ends, it still stops, and the
// help and the version report a failed write too. A closed pipe ends it quietly, as it ends cat
// or grep: by SIGPIPE (status 141 from the shell), or, where a script ignores SIGPIPE, with
// status 1 and no message. `timeout` only keeps a program that would read for ever from hanging
// the tests.
TEST(MarkupToolBadInputTest, FailedWriteEndsTheProgram) {
  const TempDir dir("tamrela-markup-write");
  const std::filesystem::path err = dir.path() / "err";
  const std::string tool = "timeout 120 " + ShellQuote(TAMRELA_MARKUP_BINARY);
  struct Case {
    const char* name;
    std::string command;
    bool closedPipe;
    int status;
    std::string message;  // empty: no message at all
  };
  const std::string full = "cannot write standard output: No space left on device";
  const std::vector<Case> cases = {
      {"endless lines to a full disk", "yes ABCDEFGHIJ | " + tool + " >/dev/full", false, 1, full},
      {"an endless line to a full disk",
       "tr -d '\\n' </dev/zero | " + tool + " --max-line-bytes 10 >/dev/full", false, 1,
       "line 1: text is longer than --max-line-bytes 10 bytes\ntamrela-markup: " + full},
      {"endless lines to a closed pipe, SIGPIPE ignored",
       "trap '' PIPE; yes ABCDEFGHIJ 2>/dev/null | " + tool, true, 1, ""},
      {"endless lines to a closed pipe", "yes ABCDEFGHIJ 2>/dev/null | " + tool, true, 141, ""},
      {"a refused line, then a closed pipe, SIGPIPE ignored",
       "trap '' PIPE; { echo ABC; yes ABCDEFGHIJ 2>/dev/null; } | " + tool + " --mode 4", true, 1,
       "line 1: text has 3 characters, mode 4 needs at least 9"},
      {"--help to a full disk", tool + " --help >/dev/full", false, 1, full},
      {"--version to a full disk", tool + " --version >/dev/full", false, 1, full},
      {"--help to a closed descriptor", tool + " --help >&-", false, 1,
       "cannot write standard output: Bad file descriptor"},
      {"--help to a closed pipe, SIGPIPE ignored", "trap '' PIPE; " + tool + " --help", true, 1,
       ""},
      {"--version to a closed pipe, SIGPIPE ignored", "trap '' PIPE; " + tool + " --version", true,
       1, ""},
      {"--help to a closed pipe", tool + " --help", true, 141, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int status = c.closedPipe ? RunIntoClosedPipe(c.command + "; exit $?", err)
                                    : RunShell(c.command + " 2>" + dir.Quoted("err"));
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(ReadFile(err), c.message.empty() ? "" : "tamrela-markup: " + c.message + "\n");
  }
}

// A write cut short by the file size limit: what went out is exactly the start of the markup.
TEST(MarkupToolBadInputTest, WriteCutShortLeavesTheStartOfTheMarkup) {
  const TempDir dir("tamrela-markup-cut");
  {
    std::ofstream input(dir.path() / "in", std::ios::binary);
    for (int k = 0; k < 20'000; ++k) {
      input << "line " << k << ' ' << std::string(static_cast<std::size_t>(k % 300), 'x') << "\n";
    }
  }
  const std::string run =
      ShellQuote(TAMRELA_MARKUP_BINARY) + " --mode 2 --seed 5 <" + dir.Quoted("in");
  ASSERT_EQ(RunShell(run + " >" + dir.Quoted("whole")), 0);
  // ulimit -f counts blocks of 1024 bytes; SIGXFSZ would end the program before it could tell.
  EXPECT_EQ(RunShell("trap '' XFSZ; ulimit -f 300; " + run + " >" + dir.Quoted("cut") + " 2>" +
                     dir.Quoted("err")),
            1);
  EXPECT_EQ(dir.Read("err"), "tamrela-markup: cannot write standard output: File too large\n");
  const std::string whole = dir.Read("whole");
  const std::string cut = dir.Read("cut");
  ASSERT_GT(whole.size(), 300u * 1024);
  EXPECT_EQ(cut.size(), 300u * 1024);
  EXPECT_TRUE(whole.starts_with(cut));
}

// Input without a line end, as from /dev/zero, stays within a small memory limit: the line is
// refused once it passes --max-line-bytes, or once it no longer fits where it must be held whole
// (--max-bytes measures its markup whole), and its rest is skipped unstored; the line after it
// is still coloured.
TEST(MarkupToolBadInputTest, EndlessLineStaysWithinAMemoryLimit) {
  if (kAddressSanitizer) GTEST_SKIP() << "needs a limit on the address space";
  const TempDir dir("tamrela-markup-zero");
  struct Case {
    const char* name;
    std::string options;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"over --max-line-bytes", "--max-line-bytes 1000000",
       "line 1: text is longer than --max-line-bytes 1000000 bytes"},
      {"over the memory, under the default limit", "--max-bytes 4000000000",
       "line 1: text is too long to hold in the memory left"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 256 MiB of address space; the zeros are 768 MiB.
    const std::string command =
        "ulimit -v 262144; { head -c 768M /dev/zero; printf '\\nABCDEFGHIJ\\n'; } | " +
        ShellQuote(TAMRELA_MARKUP_BINARY) + " --mode 2 " + c.options + " >" + dir.Quoted("out") +
        " 2>" + dir.Quoted("err");
    EXPECT_EQ(RunShell(command), 1);
    EXPECT_EQ(dir.Read("err"), "tamrela-markup: " + c.message + "\n");
    const std::vector<std::string> lines = Lines(dir.Read("out"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(TextOf(lines[1]), "ABCDEFGHIJ");
  }
}

// --max-bytes bounds the work: a line whose markup would be huge is refused with the budget's
// message, not with running out of memory, even under an address space of 1 GiB; the lines that
// fit are written whole.
TEST(MarkupToolBadInputTest, BudgetBoundsTheMemoryOfTheProgram) {
  if (kAddressSanitizer) GTEST_SKIP() << "needs a limit on the address space";
  std::string repeated;
  for (int k = 0; k < 21'000; ++k) repeated += "{text}";
  // The html markup of a line of `count` '<' with every limit 1: each one an entity of four
  // bytes, and the tags, the same for every length, of a short line.
  const auto htmlSize = [](std::size_t count) {
    const std::string shortLine(10, '<');
    MarkupRequest request = tamrela::testing::Request(Mode::FourColor, shortLine);
    request.limits = {1, 1, 1};
    request.style = {.face = "", .parts = {}};  // html writes no style unless asked
    OutputFormat html;
    html.format = Format::Html;
    html.writeSize = false;
    SeededRandom random(1);
    const std::size_t tags =
        MakeMarkupWithin(shortLine, CheckSettings(request), html, 1 << 20, random).size() - 40;
    return tags + 4 * count;
  };
  constexpr std::size_t kLong = std::size_t{64} << 20;
  struct Case {
    const char* name;
    std::string input;
    std::vector<std::string> args;
    std::string messages;
    std::vector<std::size_t> sizes;  // each output line's size; 0 for a refused line
  };
  const std::vector<Case> cases = {
      {"a template repeating the text",
       std::string(50'000, 'x') + "\nABCDEFGHIJ\n",
       {"--mode", "2", "--template", repeated, "--max-bytes", "300000"},
       "line 1: markup needs at least 1050000000 bytes, more than --max-bytes 300000\n",
       {0, 210'000}},
      {"a long line in html",
       std::string(kLong, '<') + "\n" + std::string(10, '<') + "\n",
       {"--mode", "4", "--format", "html", "--max-bytes", std::to_string(htmlSize(10))},
       "line 1: markup needs at least " + std::to_string(htmlSize(kLong)) +
           " bytes, more than --max-bytes " + std::to_string(htmlSize(10)) + "\n",
       {0, htmlSize(10)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult result = RunProgram(c.args, c.input, {.first = "ulimit -v 1048576"});
    EXPECT_EQ(result.status, 1);
    std::string messages;
    for (const std::string& line : Lines(c.messages)) messages += "tamrela-markup: " + line + "\n";
    EXPECT_EQ(result.err, messages);
    std::vector<std::size_t> sizes;
    for (const std::string& line : Lines(result.out)) sizes.push_back(line.size());
    EXPECT_EQ(sizes, c.sizes);
  }
}

}  // namespace
}  // namespace tamrela::cli
