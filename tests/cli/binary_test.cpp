// Runs the real tamrela-markup program, for what only a separate process shows: its exit
// status, its standard streams, and a clock seed that differs from run to run.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

using tamrela::testing::ReadFile;
using tamrela::testing::ShellQuote;

struct ProcessResult {
  int status = -1;
  std::string out;
  std::string err;
};

class BinaryTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tamrela-markup-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs the program with `args`, `input` on its standard input.
  ProcessResult RunProgram(const std::vector<std::string>& args, const std::string& input = {}) {
    const auto in = dir_ / "in";
    const auto out = dir_ / "out";
    const auto err = dir_ / "err";
    std::ofstream(in, std::ios::binary) << input;
    std::string command = ShellQuote(TAMRELA_MARKUP_BINARY);
    for (const auto& arg : args) command.append(" ").append(ShellQuote(arg));
    command += " <" + ShellQuote(in.string()) + " >" + ShellQuote(out.string()) + " 2>" +
               ShellQuote(err.string());
    const int raw = std::system(command.c_str());
    ProcessResult result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = ReadFile(out);
    result.err = ReadFile(err);
    return result;
  }

 private:
  std::filesystem::path dir_;
};

const std::string kStyledNine =
    "<B><font size=4 face=\"Times New Roman\"><font color=FF0000>A</font>"
    "<font color=807F00>B</font><font color=01FE00>C</font><font color=00FF00>D</font>"
    "<font color=7FFF00>E</font><font color=FEFF00>F</font><font color=FFFF00>G</font>"
    "<font color=80807F>H</font><font color=0101FE>I</font></font></B>";

TEST_F(BinaryTest, TransformsTheTextArgument) {
  const ProcessResult result = RunProgram({"--mode", "4", "ABCDEFGHI"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kStyledNine + "\n");
  EXPECT_EQ(result.err, "");
}

TEST_F(BinaryTest, TransformsStandardInput) {
  const ProcessResult result = RunProgram({"--mode", "4"}, "ABCDEFGHI\r\n\nABCDEFGHI");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kStyledNine + "\n\n" + kStyledNine + "\n");
  EXPECT_EQ(result.err, "");
}

TEST_F(BinaryTest, ExitStatus) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"bad value", {"--size", "9"}, "", 2, "--size"},
      {"unknown option", {"--frobnicate"}, "", 2, "--frobnicate"},
      {"wrong stop count", {"--mode", "3", "--stops", "FF0000,0000FF"}, "", 2, "--stops"},
      {"short line",
       {"--mode", "4"},
       "ABCDEFGHI\nABC\n",
       1,
       "tamrela-markup: line 2: text has 3 characters, mode 4 needs at least 9\n"},
      {"invalid UTF-8", {"--mode", "2"}, "\xFF\n", 1, "line 1: text is not valid UTF-8"},
      {"help", {"--help"}, "", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProcessResult result = RunProgram(c.args, c.input);
    EXPECT_EQ(result.status, c.status);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
}

TEST_F(BinaryTest, Version) {
  const ProcessResult result = RunProgram({"--version"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "tamrela-markup " TAMRELA_VERSION "\n");
}

TEST_F(BinaryTest, ClockSeededRunsDiffer) {
  // Separate processes started in quick succession must not share a seed.
  std::set<std::string> outputs;
  for (int run = 0; run < 5; ++run) {
    const ProcessResult result =
        RunProgram({"--mode", "spectrum", "--scheme", "0", "ABCDEFGHIJKLMNOPQRS"});
    ASSERT_EQ(result.status, 0) << result.err;
    outputs.insert(result.out);
  }
  EXPECT_EQ(outputs.size(), 5u);
}

TEST_F(BinaryTest, SeedRepeatsAcrossRuns) {
  const std::vector<std::string> args = {"--mode", "spectrum", "--scheme", "0", "--seed", "99"};
  const std::string input = "ABCDEFGHIJKLMNOPQRS\nABCDEFGHIJKLMNOPQRS\n";
  const ProcessResult first = RunProgram(args, input);
  const ProcessResult second = RunProgram(args, input);
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.out, second.out);
}

}  // namespace
