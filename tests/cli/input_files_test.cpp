// --input through the real program: each file's lines are read as the same bytes on standard
// input are, files in turn; one that cannot be read is named and the others still coloured; a
// line's message names its file; --across-lines lays one block over all the files.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "run_command.h"
#include "test_support.h"

namespace tamrela::cli::testing {
namespace {

using tamrela::testing::RunShell;
using tamrela::testing::ShellQuote;
using tamrela::testing::TempDir;

// The files the cases read, in the folder the program runs in.
constexpr const char* kHello = "Hello\nWorld\n";
constexpr const char* kCrLf = "one\r\ntwo";  // CR LF, and no line end after its last line
constexpr const char* kInvalid = "ok\n\xff\xfe\n";

void Write(const TempDir& dir, const std::string& name, const std::string& bytes) {
  std::ofstream(dir.path() / name, std::ios::binary) << bytes;
}

// How a run is started: the program (the tests' build for the knobs it reads from `environment`),
// standard input from the file in, or through a pipe, and shell commands run before it.
struct Start {
  std::string environment{};
  bool pipe = false;
  std::string first{};
  bool hooked = false;
};

// Runs the program in `dir` with `args`, standard input holding `input`.
RunResult RunIn(const TempDir& dir, const std::vector<std::string>& args, const std::string& input,
                const Start& start = {}) {
  Write(dir, "in", input);
  std::string command = "cd " + dir.Quoted("") + " && ";
  if (!start.first.empty()) command += start.first + "; ";
  if (start.pipe) command += "cat in | ";
  command += "env -u COLUMNS " + start.environment + " " +
             ShellQuote(start.hooked ? TAMRELA_MARKUP_HOOKED_BINARY : TAMRELA_MARKUP_BINARY);
  for (const std::string& arg : args) command += " " + ShellQuote(arg);
  command += (start.pipe ? "" : " <in") + std::string(" >out 2>err");
  RunResult result;
  result.status = RunShell(command);
  result.out = dir.Read("out");
  result.err = dir.Read("err");
  return result;
}

// The fixtures: two files of lines, an empty one, one that is not UTF-8, a folder and a FIFO.
void WriteFixtures(const TempDir& dir) {
  Write(dir, "hello.txt", kHello);
  Write(dir, "crlf.txt", kCrLf);
  Write(dir, "empty.txt", "");
  Write(dir, "invalid.txt", kInvalid);
  std::filesystem::create_directory(dir.path() / "folder");
  ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
}

struct Case {
  const char* name;
  std::vector<std::string> args;  // the options of the run besides the format
  std::string input;              // on standard input
  Start start;
  int status;
  std::string err;
  // What the output must be: that of the same options without --input, these bytes on
  // standard input; none: nothing.
  std::optional<std::string> sameAsInput;
};

// The case's options with every --input and its file left out.
std::vector<std::string> WithoutInputs(const std::vector<std::string>& args) {
  std::vector<std::string> kept;
  for (std::size_t k = 0; k < args.size(); ++k) {
    if (args[k] == "-i" || args[k] == "--input") {
      ++k;
    } else {
      kept.push_back(args[k]);
    }
  }
  return kept;
}

void Check(const TempDir& dir, const Case& c) {
  SCOPED_TRACE(c.name);
  std::vector<std::string> args = {"--format", "minimessage"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const RunResult result = RunIn(dir, args, c.input, c.start);
  EXPECT_EQ(result.status, c.status);
  EXPECT_EQ(result.err, c.err);
  if (!c.sameAsInput) {
    EXPECT_EQ(result.out, "");
    return;
  }
  std::vector<std::string> sameArgs = {"--format", "minimessage"};
  const std::vector<std::string> rest = WithoutInputs(c.args);
  sameArgs.insert(sameArgs.end(), rest.begin(), rest.end());
  Start plain = c.start;
  plain.first.clear();
  const RunResult same = RunIn(dir, sameArgs, *c.sameAsInput, plain);
  EXPECT_EQ(same.status, c.status == 2 ? 0 : same.status);
  EXPECT_TRUE(result.out == same.out) << "output:\n" << result.out << "\nexpected:\n" << same.out;
}

const std::string kHelloAndCrLf = std::string(kHello) + kCrLf;

TEST(InputFilesTest, EachFileIsReadAsStandardInputIs) {
  const TempDir dir("tamrela-input-files");
  WriteFixtures(dir);
  const std::string notThere =
      "tamrela-markup: cannot read missing.txt: No such file or directory\n";
  const Case cases[] = {
      {"one file", {"--input", "hello.txt"}, "", {}, 0, "", kHello},
      {"the short form", {"-i", "hello.txt"}, "", {}, 0, "", kHello},
      {"two files in turn", {"-i", "hello.txt", "-i", "crlf.txt"}, "", {}, 0, "", kHelloAndCrLf},
      // A file's last line ends with the file, line end or not: it does not run into the next.
      {"a last line without its line end",
       {"-i", "crlf.txt", "-i", "hello.txt"},
       "",
       {},
       0,
       "",
       std::string(kCrLf) + "\n" + kHello},
      {"a missing file between two",
       {"-i", "hello.txt", "-i", "missing.txt", "-i", "crlf.txt"},
       "",
       {},
       1,
       notThere,
       kHelloAndCrLf},
      {"a folder",
       {"-i", "folder", "-i", "hello.txt"},
       "",
       {},
       1,
       "tamrela-markup: cannot read folder: it is a folder\n",
       kHello},
      {"an empty file", {"-i", "empty.txt"}, "", {}, 0, "", ""},
      {"a line that is not UTF-8, named by its file and line",
       {"-i", "hello.txt", "-i", "invalid.txt"},
       "",
       {},
       1,
       "tamrela-markup: invalid.txt:2: text is not valid UTF-8 at byte offset 0\n",
       std::string(kHello) + kInvalid},
      {"- is standard input",
       {"-i", "hello.txt", "-i", "-"},
       "typed\n",
       {},
       0,
       "",
       std::string(kHello) + "typed\n"},
      {"standard input's line named so",
       {"-i", "-"},
       kInvalid,
       {},
       1,
       "tamrela-markup: standard input:2: text is not valid UTF-8 at byte offset 0\n",
       kInvalid},
      // Standard input has ended after the first -; from a file or a pipe alike.
      {"- twice", {"-i", "-", "-i", "-"}, "typed\n", {}, 0, "", "typed\n"},
      {"- twice, piped", {"-i", "-", "-i", "-"}, "typed\n", {.pipe = true}, 0, "", "typed\n"},
      {"the same file twice",
       {"-i", "hello.txt", "-i", "hello.txt"},
       "",
       {},
       0,
       "",
       std::string(kHello) + kHello},
      {"/dev/stdin", {"-i", "/dev/stdin"}, "typed\n", {}, 0, "", "typed\n"},
      {"/dev/stdin, piped", {"-i", "/dev/stdin"}, "typed\n", {.pipe = true}, 0, "", "typed\n"},
      {"a FIFO",
       {"-i", "fifo", "-i", "hello.txt"},
       "",
       {.first = "(printf 'piped\\n' >fifo &)"},
       0,
       "",
       std::string("piped\n") + kHello},
      {"with a TEXT",
       {"-i", "hello.txt", "Hi"},
       "",
       {},
       2,
       "tamrela-markup: TEXT and --input cannot be given together\n"
       "Try 'tamrela-markup --help'.\n",
       std::nullopt},
      {"without its file",
       {"-i"},
       "",
       {},
       2,
       "tamrela-markup: --input needs a value\nTry 'tamrela-markup --help'.\n",
       std::nullopt},
  };
  for (const Case& c : cases) Check(dir, c);
}

// A destination that takes a few lines into one value takes them from each file, whose lines
// are counted from its first.
TEST(InputFilesTest, EachFileGivesADestinationItsOwnLines) {
  const TempDir dir("tamrela-input-files");
  WriteFixtures(dir);
  Write(dir, "motd.txt", "first\nsecond\nthird\n");
  const std::vector<std::string> motd = {"--for", "minecraft-motd"};
  const RunResult result =
      RunIn(dir, {"--for", "minecraft-motd", "-i", "motd.txt", "-i", "hello.txt"}, "");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "tamrela-markup: motd.txt:3: minecraft-motd takes at most 2 lines\n");
  EXPECT_EQ(result.out,
            RunIn(dir, motd, "first\nsecond\nthird\n").out + RunIn(dir, motd, kHello).out);
}

// A file that opens and then fails to read, as the kernel's /proc/self/mem fails at its start:
// named with the reason, and the others still read, line by line and as one block alike.
TEST(InputFilesTest, FileWhoseReadingFailsIsNamedAndTheOthersRead) {
  const TempDir dir("tamrela-input-files");
  WriteFixtures(dir);
  if (RunShell("! head -c 1 /proc/self/mem >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "/proc/self/mem reads here";
  }
  const std::string told = "tamrela-markup: cannot read /proc/self/mem: Input/output error\n";
  for (const bool across : {false, true}) {
    std::vector<std::string> args = {"-i", "hello.txt", "-i", "/proc/self/mem", "-i", "crlf.txt"};
    if (across) args.insert(args.begin(), "--across-lines");
    Check(dir, {across ? "as one block" : "line by line", args, "", {}, 1, told, kHelloAndCrLf});
  }
}

TEST(InputFilesTest, UnreadableFileIsNamedAndTheOthersRead) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads a file of mode 000";
  const TempDir dir("tamrela-input-files");
  WriteFixtures(dir);
  Write(dir, "locked.txt", kHello);
  ASSERT_EQ(::chmod((dir.path() / "locked.txt").c_str(), 0), 0);
  Check(dir, {"a file of mode 000",
              {"-i", "locked.txt", "-i", "crlf.txt"},
              "",
              {},
              1,
              "tamrela-markup: cannot read locked.txt: Permission denied\n",
              kCrLf});
}

// --across-lines over several files colours them as one block, as it colours the same bytes on
// standard input, whether each is read twice from its file or copied from a pipe.
TEST(InputFilesTest, AcrossLinesLaysOneBlockOverTheFiles) {
  const TempDir dir("tamrela-input-files");
  WriteFixtures(dir);
  Write(dir, "short.txt", "ab\n");
  const Case cases[] = {
      {"two files, CR LF kept",
       {"--across-lines", "-i", "hello.txt", "-i", "crlf.txt"},
       "",
       {},
       0,
       "",
       kHelloAndCrLf},
      {"a last line without its line end",
       {"--across-lines", "-i", "crlf.txt", "-i", "hello.txt"},
       "",
       {},
       0,
       "",
       std::string(kCrLf) + "\n" + kHello},
      {"by columns",
       {"--across-lines", "--layout", "columns", "-i", "crlf.txt", "-i", "hello.txt"},
       "",
       {},
       0,
       "",
       std::string(kCrLf) + "\n" + kHello},
      {"a missing file left out of the block",
       {"--across-lines", "-i", "hello.txt", "-i", "missing.txt", "-i", "crlf.txt"},
       "",
       {},
       1,
       "tamrela-markup: cannot read missing.txt: No such file or directory\n",
       kHelloAndCrLf},
      {"a file and piped standard input",
       {"--across-lines", "-i", "hello.txt", "-i", "-", "-i", "hello.txt"},
       "typed\n",
       {.pipe = true},
       0,
       "",
       std::string(kHello) + "typed\n" + kHello},
      {"a FIFO",
       {"--across-lines", "-i", "hello.txt", "-i", "fifo"},
       "",
       {.first = "(printf 'piped\\n' >fifo &)"},
       0,
       "",
       std::string(kHello) + "piped\n"},
      {"a line that is not UTF-8",
       {"--across-lines", "-i", "invalid.txt", "-i", "hello.txt"},
       "",
       {},
       1,
       "tamrela-markup: invalid.txt:2: text is not valid UTF-8 at byte offset 0\n",
       std::string(kInvalid) + kHello},
      {"too short as a whole",
       {"--across-lines", "--mode", "4", "-i", "short.txt", "-i", "empty.txt"},
       "",
       {},
       1,
       "tamrela-markup: the input has 2 characters, mode 4 needs at least 9\n",
       "ab\n"},
  };
  for (const Case& c : cases) Check(dir, c);
}

// Lines longer than the window (4096 bytes in the tests' build) are read twice from each file;
// a file that grows between the readings is named, and the files before it are written whole.
TEST(InputFilesTest, LongLinesAreReadTwiceFromEachFile) {
  const TempDir dir("tamrela-input-files");
  WriteFixtures(dir);
  const std::string longLines = std::string(20000, 'z') + "\nshort\n" + std::string(9000, 'y');
  Write(dir, "long.txt", longLines);
  const std::string window = "TAMRELA_TEST_WINDOW_BYTES=4096";
  Check(dir, {"long lines in two files",
              {"-i", "long.txt", "-i", "hello.txt", "-i", "long.txt"},
              "",
              {.environment = window, .hooked = true},
              0,
              "",
              longLines + "\n" + kHello + longLines});
  const std::string grows = "TAMRELA_TEST_BETWEEN_READINGS='printf more >>long.txt'";
  const RunResult changed = RunIn(dir, {"-i", "hello.txt", "-i", "long.txt"}, "",
                                  {.environment = window + " " + grows, .hooked = true});
  EXPECT_EQ(changed.status, 1);
  EXPECT_EQ(changed.err,
            "tamrela-markup: long.txt:1: the file changed between the two readings of the "
            "line: it grew after it was first read\n");
  EXPECT_TRUE(changed.out.starts_with(RunIn(dir, {}, kHello).out));

  Write(dir, "long.txt", longLines);
  const RunResult across = RunIn(
      dir, {"--across-lines", "-i", "long.txt", "-i", "hello.txt"}, "",
      {.environment = "TAMRELA_TEST_BETWEEN_READINGS='printf more >>hello.txt'", .hooked = true});
  EXPECT_EQ(across.status, 1);
  EXPECT_EQ(across.err,
            "tamrela-markup: hello.txt: the file changed between the two readings of "
            "--across-lines: it grew after it was first read; the output stops before line 3\n");
}

// A TEXT that is also the name of a file here stays the text it is, which scripts rely on; a
// person at a terminal is told once that --input reads the file.
TEST(InputFilesTest, TextNamingAFileIsColouredWithANoteOnATerminal) {
  const TempDir dir("tamrela-input-files");
  WriteFixtures(dir);
  const RunResult asText = RunIn(dir, {"hello.txt"}, "");
  EXPECT_EQ(asText.status, 0);
  EXPECT_EQ(asText.err, "");
  EXPECT_NE(asText.out.find(">t<"), std::string::npos) << asText.out;
  for (const char* folder : {"folder", "fifo", "missing.txt"}) {
    EXPECT_EQ(RunIn(dir, {folder}, "").err, "");
  }
  if (RunShell("command -v script >/dev/null") != 0) GTEST_SKIP() << "no script(1) for a terminal";
  const std::string onTerminal =
      "cd " + dir.Quoted("") + " && script -qec " +
      ShellQuote(ShellQuote(TAMRELA_MARKUP_BINARY) + " --format bbcode hello.txt; " +
                 ShellQuote(TAMRELA_MARKUP_BINARY) + " --format bbcode folder") +
      " /dev/null >out 2>&1";
  ASSERT_EQ(RunShell(onTerminal), 0);
  const std::string shown = dir.Read("out");
  const std::string note =
      "tamrela-markup: note: 'hello.txt' was coloured as text; to colour the lines of the file, "
      "use --input 'hello.txt'";
  EXPECT_NE(shown.find(note), std::string::npos) << shown;
  EXPECT_EQ(shown.find("note:", shown.find(note) + note.size()), std::string::npos) << shown;
}

}  // namespace
}  // namespace tamrela::cli::testing
