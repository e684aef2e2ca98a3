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
#include "run_command.h"
#include "test_support.h"

namespace tamrela::cli {
namespace {

using namespace std::string_literals;

using tamrela::testing::AddressSpaceInUse;
using tamrela::testing::AddressSpaceLimit;
using tamrela::testing::kAddressSanitizer;
using tamrela::testing::Lines;
using tamrela::testing::ReadFile;
using tamrela::testing::ShellQuote;
using tamrela::testing::TenMegabyteLine;
using tamrela::testing::TextOf;
using testing::RunCommand;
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
    EXPECT_TRUE(TextOf(out[k]) == line) << "line " << k + 1 << " not kept";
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

TEST(MarkupToolBadInputTest, LineTooLongForTheMemoryIsRefused) {
  if (kAddressSanitizer) GTEST_SKIP() << "needs a limit on the address space";
  constexpr std::size_t kLong = std::size_t{64} << 20;
  std::istringstream in("ABCDEFGHIJ\n" + std::string(kLong, 'x') + "\nABCDEFGHIJ\n");
  std::ostringstream out;
  // No room to hold the long line whole, which its markup needs.
  const AddressSpaceLimit limit(AddressSpaceInUse() + kLong / 2);
  const RunResult result = RunCommand({"--mode", "2", "--seed", "1"}, in, out);
  limit.Lift();

  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "tamrela-markup: line 2: text is too long to hold in the memory left\n");
  const std::vector<std::string> lines = Lines(out.str());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(TextOf(lines[0]), "ABCDEFGHIJ");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(TextOf(lines[2]), "ABCDEFGHIJ");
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
  const std::filesystem::path err = std::filesystem::temp_directory_path() /
                                    ("tamrela-markup-streams-" + std::to_string(::getpid()));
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
    const std::string command =
        "bash -c " + ShellQuote(ShellQuote(TAMRELA_MARKUP_BINARY) + " " + c.redirections + " 2>" +
                                ShellQuote(err.string()));
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    EXPECT_EQ(ReadFile(err), "tamrela-markup: " + c.message + "\n");
  }
  std::filesystem::remove(err);
}

}  // namespace
}  // namespace tamrela::cli
