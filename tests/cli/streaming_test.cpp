// The tool's reading and writing: lines split at every block boundary, long text written from
// the input's buffer, markup byte for byte the engine's, a failed write ending the run at once,
// and lines longer than the limit skipped without being stored.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/byte_streams.h"
#include "cli/line_reader.h"
#include "cli/markup_tool.h"
#include "markup/writing/size_budget.h"
#include "run_command.h"
#include "run_program.h"
#include "stream_support.h"
#include "test_support.h"

namespace tamrela::cli {
namespace {

using tamrela::testing::Lines;
using tamrela::testing::TextOf;
using testing::BoundTool;
using testing::ChoppedSource;
using testing::EndlessSource;
using testing::EngineOutput;
using testing::ExecProgram;
using testing::InputFile;
using testing::kBufferings;
using testing::RandomLines;
using testing::RecordingSink;
using testing::RunChopped;
using testing::RunFromFile;
using testing::RunParsed;
using testing::RunProgram;
using testing::RunRecorded;
using testing::RunResult;

TEST(CliStreamingTest, OutputIsTheEnginesMarkupByteForByte) {
  const std::vector<std::vector<std::string>> formats = {
      {},
      {"--format", "html"},
      {"--format", "bbcode"},
      {"--format", "ansi"},
      {"--format", "minimessage"},
      {"--format", "legacy"},
      {"--escape", "--italic", "--no-bold", "--size", "7", "--face", "Noto Sans"},
      {"--template", "{{{hex}|{r},{g},{b}}}{text}"},
      {"--format", "bbcode", "--max-bytes", "2000"},
  };
  const std::vector<std::vector<std::string>> modes = {
      {"--mode", "spectrum"}, {"--mode", "spectrum", "--scheme", "0"},
      {"--mode", "2"},        {"--mode", "3"},
      {"--mode", "4"},
  };
  std::uint32_t seed = 1;
  for (const auto& format : formats) {
    for (const auto& mode : modes) {
      ++seed;
      std::vector<std::string> args = mode;
      args.insert(args.end(), {"--seed", std::to_string(seed)});
      args.insert(args.end(), format.begin(), format.end());
      const std::vector<std::string> lines = RandomLines(seed, 40);
      // CR LF line ends on some runs; a last line without a line end on others.
      const std::string end = seed % 3 == 0 ? "\r\n" : "\n";
      std::string input;
      for (const std::string& line : lines) input += line + end;
      if (seed % 2 == 0 && !lines.back().empty()) input.resize(input.size() - end.size());
      const Buffering& buffering = kBufferings[seed % kBufferings.size()];
      SCOPED_TRACE(::testing::PrintToString(args) + " block " +
                   std::to_string(buffering.blockBytes));

      // Without format options, the markup is the engine's whole font markup.
      const std::string expected = EngineOutput(args, lines, format.empty());
      for (const bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "a file" : "reads");
        const RunResult outcome = fromFile
                                      ? RunFromFile(args, input, buffering)
                                      : RunChopped(args, input, buffering, 1 + seed * 997 % 70'000);
        testing::ExpectSameBytes(outcome.out, expected);
      }
    }
  }
}

TEST(CliStreamingTest, LinesAroundTheLimitInEveryBuffering) {
  const std::string ten = "abcdefghij";
  struct Case {
    const char* name;
    std::string input;
    std::vector<std::string> texts;  // each output line's text; "" for a refused line
    std::vector<int> refused;        // the numbers of the lines refused
  };
  const std::string tooLong = "line 1: text is longer than --max-line-bytes 10 bytes\n";
  const std::vector<Case> cases = {
      {"at the limit", ten + "\n", {ten}, {}},
      {"one byte over", ten + "k\n", {""}, {1}},
      {"at the limit with CR LF", ten + "\r\n", {ten}, {}},
      {"one byte over with CR LF", ten + "k\r\n", {""}, {1}},
      {"last line at the limit", ten, {ten}, {}},
      {"last line one byte over", ten + "k", {""}, {1}},
      {"a CR ending the input counts", ten + "\r", {""}, {1}},
      {"a long line among short ones",
       "ABCDEFGH\n" + std::string(100'000, 'x') + "\nIJKLMNOP\n",
       {"ABCDEFGH", "", "IJKLMNOP"},
       {2}},
      {"long lines in a row, the last one unended",
       std::string(5'000, 'y') + "\n" + std::string(30, 'z') + "\nQRSTUVWX\n" +
           std::string(70'000, 'w'),
       {"", "", "QRSTUVWX", ""},
       {1, 2, 4}},
  };
  for (const Buffering& buffering : kBufferings) {
    // Reads of at most 1, 3 or 1 MiB bytes, or 0: the input in a file.
    for (const std::size_t largestRead : {1, 3, 1 << 20, 0}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", block " + std::to_string(buffering.blockBytes) +
                     ", reads of at most " + std::to_string(largestRead));
        const std::vector<std::string> args = {"--mode", "2", "--max-line-bytes", "10"};
        const RunResult outcome = largestRead == 0
                                      ? RunFromFile(args, c.input, buffering)
                                      : RunChopped(args, c.input, buffering, largestRead);
        EXPECT_EQ(outcome.status, c.refused.empty() ? 0 : 1);
        std::string messages;
        for (const int line : c.refused) {
          messages += "tamrela-markup: line " + std::to_string(line) +
                      ": text is longer than --max-line-bytes 10 bytes\n";
        }
        EXPECT_EQ(outcome.err, messages);
        const std::vector<std::string> lines = Lines(outcome.out);
        ASSERT_EQ(lines.size(), c.texts.size());
        for (std::size_t k = 0; k < lines.size(); ++k) {
          EXPECT_EQ(lines[k].empty() ? "" : TextOf(lines[k]), c.texts[k]) << "line " << k + 1;
        }
      }
    }
  }
}

// The program itself, its input a file and a pipe.
TEST(CliStreamingTest, ProgramWritesTheEnginesMarkupFromAFileAndAPipe) {
  std::vector<std::string> lines;
  std::string input;
  for (std::uint32_t seed = 300; input.size() < (3 << 20); ++seed) {
    for (std::string& line : RandomLines(seed, 100)) {
      input += line + "\n";
      lines.push_back(std::move(line));
    }
  }
  const std::vector<std::string> args = {"--mode", "3", "--seed", "11"};
  const std::string expected = EngineOutput(args, lines, true);
  for (const bool pipe : {false, true}) {
    SCOPED_TRACE(pipe ? "a pipe" : "a file");
    const RunResult result = RunProgram(args, input, {.pipe = pipe});
    EXPECT_NE(result.status, -1) << "the program did not exit";
    EXPECT_TRUE(result.out == expected);
  }
}

// More pieces than one writev takes, some of them empty, arrive whole and in order.
TEST(CliStreamingTest, DescriptorSinkWritesEveryPieceInOrder) {
  std::vector<std::string> texts;
  std::mt19937 draws(17);
  for (int k = 0; k < 3000; ++k) {
    texts.push_back(
        std::string(draws() % 5 == 0 ? 0 : draws() % 3000, static_cast<char>('a' + k % 26)));
  }
  std::vector<iovec> pieces;
  std::string expected;
  for (std::string& text : texts) {
    pieces.push_back({text.data(), text.size()});
    expected += text;
  }
  const InputFile file("");
  DescriptorSink sink(file.descriptor());
  ASSERT_TRUE(sink.Write(pieces));
  EXPECT_TRUE(tamrela::testing::ReadFile(file.path()) == expected);
}

// A file is read from where its descriptor stands, as after a shell's `read` took the first line.
TEST(CliStreamingTest, InputFileIsReadFromItsOffset) {
  const std::vector<std::string> lines = RandomLines(99, 300);
  std::string input;
  for (const std::string& line : lines) input += line + "\n";
  const std::vector<std::string> rest(lines.begin() + 1, lines.end());
  const std::vector<std::string> args = {"--mode", "4", "--seed", "8"};
  const RunResult outcome = RunFromFile(args, input, {}, lines[0].size() + 1);
  EXPECT_TRUE(outcome.out == EngineOutput(args, rest, true));
}

// Runs the program on `file` with its output on a pipe that holds one page, and as soon as the
// first bytes come out writes `payload` over every line of the file, keeping its size and line
// ends, as another process writing to the file while the tool runs would. Returns the exit
// status and the output.
std::pair<int, std::string> RunWhileTheInputChanges(const std::vector<std::string>& args,
                                                    const InputFile& file,
                                                    const std::string& payload) {
  int ends[2];
  if (::pipe(ends) != 0) throw std::runtime_error("no pipe");
  // The program then waits in its first write until the test reads on, with text it checked
  // still to be written.
  ::fcntl(ends[0], F_SETPIPE_SZ, 4096);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(file.descriptor(), STDIN_FILENO);
    ::dup2(ends[1], STDOUT_FILENO);
    ::close(ends[0]);
    ::close(ends[1]);
    ExecProgram(args);
  }
  ::close(ends[1]);
  std::string out(1, '\0');
  if (::read(ends[0], out.data(), 1) != 1) out.clear();
  std::string changed = tamrela::testing::ReadFile(file.path());
  for (std::size_t at = 0; at < changed.size(); ++at) {
    if (changed[at] != '\n') changed[at] = payload[at % payload.size()];
  }
  const int writer = ::open(file.path().c_str(), O_WRONLY);
  const bool rewritten =
      ::pwrite(writer, changed.data(), changed.size(), 0) == static_cast<ssize_t>(changed.size());
  ::close(writer);
  char block[65536];
  for (ssize_t count; (count = ::read(ends[0], block, sizeof block)) > 0;) {
    out.append(block, static_cast<std::size_t>(count));
  }
  ::close(ends[0]);
  int raw = 0;
  ::waitpid(child, &raw, 0);
  if (!rewritten) throw std::runtime_error("cannot write over " + file.path().string());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, out};
}

// The bytes written are those the tool checked: text that another process writes into the input
// file while the tool runs is either read and escaped, or not read at all, never written raw.
TEST(CliStreamingTest, ProgramWritesWhatItCheckedWhileItsInputFileChanges) {
  std::string input;
  for (int k = 0; k < 12; ++k) input += std::string(200'000, 'a') + "\n";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string payload;
    std::string raw;  // what the output must never hold
  };
  const std::vector<Case> cases = {
      {"html", {"--format", "html"}, "<script>alert(1)</script>", "<script>"},
      {"font, escaped", {"--escape"}, "<script>alert(1)</script>", "<script>"},
      {"minimessage", {"--format", "minimessage"}, "<click:run_command:/op me>x", "x<click"},
      {"ansi", {"--format", "ansi"}, "\x1B]0;PWNED\x07", "\x1B]0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const InputFile file(input);
    std::vector<std::string> args = {"--mode", "2", "--seed", "3"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto [status, out] = RunWhileTheInputChanges(args, file, c.payload);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Lines(out).size(), 12u);
    EXPECT_EQ(out.find(c.raw), std::string::npos);
  }
}

TEST(CliStreamingTest, TextArgumentOverTheLimitIsRefused) {
  EndlessSource unused("never read\n");
  for (const auto& [text, status] :
       std::vector<std::pair<std::string, int>>{{"abcdefghij", 0}, {"abcdefghijk", 1}}) {
    RecordingSink sink;
    std::string err;
    EXPECT_EQ(RunParsed({"--max-line-bytes", "10", "--mode", "2", text}, unused, sink, err),
              status);
    EXPECT_EQ(err,
              status == 0 ? "" : "tamrela-markup: text is longer than --max-line-bytes 10 bytes\n");
    const std::string line = Lines(sink.bytes).at(0);
    EXPECT_EQ(line.empty() ? "" : TextOf(line), status == 0 ? text : "");
    EXPECT_EQ(unused.handedOut, 0u);
  }
}

// However much input is still to come, the run stops at the first failed write: it reads at
// most about a block beyond what it had written and writes nothing more.
TEST(CliStreamingTest, FailedWriteEndsTheRunAtOnce) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::size_t room;  // bytes the output takes before it fails
    std::string line = "ABCDEFGHIJ\n";
  };
  const std::vector<Case> cases = {
      {"nothing fits", {"--mode", "2"}, 0},
      {"a few lines fit", {"--mode", "2"}, 1000},
      {"megabytes fit", {"--mode", "4"}, 5 << 20},
      {"lines measured for --max-bytes", {"--mode", "3", "--max-bytes", "500"}, 100'000},
      {"long lines written from the input",
       {"--mode", "2"},
       1 << 20,
       std::string(20'000, 'L') + "\n"},
  };
  for (const Case& c : cases) {
    for (const Buffering& buffering : kBufferings) {
      SCOPED_TRACE(std::string(c.name) + ", block " + std::to_string(buffering.blockBytes));
      if (buffering.blockBytes == 1 && c.room > 1000) continue;  // a byte at a time is slow
      EndlessSource source(c.line);
      RecordingSink sink(c.room);
      std::string err;
      EXPECT_EQ(RunParsed(c.args, source, sink, err, buffering), 1);
      EXPECT_EQ(err, "tamrela-markup: cannot write standard output: No space left on device\n");
      EXPECT_EQ(sink.writesAfterFailure, 0);
      EXPECT_EQ(sink.bytes.size(), c.room);
      // Markup is longer than its text, so the text written is less than `room`.
      EXPECT_LE(source.handedOut,
                c.room + 2 * (buffering.blockBytes + buffering.flushBytes) + 2 * c.line.size());
    }
  }
}

// An input stream that never ends, and an output stream that takes nothing.
class EndlessInput final : public std::streambuf {
 protected:
  int_type underflow() override {
    setg(line_, line_, line_ + sizeof line_ - 1);
    return traits_type::to_int_type(line_[0]);
  }

 private:
  char line_[12] = "ABCDEFGHIJ\n";
};

class FullOutput final : public std::streambuf {
 protected:
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char_type*, std::streamsize) override { return 0; }
};

TEST(CliStreamingTest, FailedStreamWriteEndsTheRunAtOnce) {
  EndlessInput endless;
  std::istream in(&endless);
  FullOutput full;
  std::ostream out(&full);
  std::ostringstream err;
  const BoundTool tool;
  EXPECT_EQ(RunTool(tool.options, in, out, err), 1);
  EXPECT_EQ(err.str(), "tamrela-markup: cannot write standard output\n");
}

TEST(CliStreamingTest, HelpAndVersionToAFullOutputFail) {
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    FullOutput full;
    std::ostream out(&full);
    std::ostringstream err;
    BoundTool tool;
    EXPECT_EQ(tool.Parse({option}, out, err), std::optional<int>(1));
    EXPECT_EQ(err.str(), "tamrela-markup: cannot write standard output\n");
  }
}

// Reads every line of `input` with `reader`, returning the largest capacity it had.
std::size_t ReadAll(LineReader& reader, std::size_t* lines = nullptr) {
  std::size_t largest = reader.capacity();
  for (;;) {
    const LineReader::Event event = reader.Next();
    largest = std::max(largest, reader.capacity());
    if (event == LineReader::Event::End) return largest;
    if (event == LineReader::Event::NeedInput) {
      EXPECT_TRUE(reader.Fill());
    } else if (lines != nullptr) {
      ++*lines;
    }
  }
}

TEST(CliLineReaderTest, ManyShortLinesNeverGrowTheBuffer) {
  std::string input;
  for (int k = 0; k < 200'000; ++k) input += "line number " + std::to_string(k) + "\n";
  ChoppedSource source(input, 100'000, 3);
  LineReader reader(source, kDefaultMaxLineBytes, 64 * 1024);
  std::size_t lines = 0;
  EXPECT_EQ(ReadAll(reader, &lines), 64u * 1024);
  EXPECT_EQ(lines, 200'000u);
}

TEST(CliLineReaderTest, LongLineGrowsTheBufferWhichShrinksAfterIt) {
  constexpr std::size_t kBlock = 64 * 1024;
  constexpr std::size_t kLong = 3 << 20;
  std::string input = std::string(kLong, 'x') + "\n";
  for (int k = 0; k < 50'000; ++k) input += "short\n";
  ChoppedSource source(input, 1 << 20, 5);
  LineReader reader(source, kDefaultMaxLineBytes, kBlock);
  const std::size_t largest = ReadAll(reader);
  EXPECT_GE(largest, kLong + 1);
  EXPECT_LE(largest, 2 * kLong + kBlock);  // doubled at most once beyond the line
  EXPECT_LE(reader.capacity(), 2 * kBlock);
}

// A line longer than the window goes piece by piece even when one read brought it in whole, so
// that what it costs to colour does not hang on the size of a read; the lines after it and a
// last line without a line end come whole as before.
TEST(CliLineReaderTest, ALineLongerThanTheWindowGoesInPiecesHoweverItWasRead) {
  constexpr std::size_t kWindow = 100;
  for (const std::size_t size : {kWindow - 1, kWindow, kWindow + 1, 5 * kWindow}) {
    for (const std::string end : {"\n", "\r\n", ""}) {
      const std::string line(size, 'q');
      const std::string input = "a\n" + line + end + (end.empty() ? "" : "b\n" + line);
      SCOPED_TRACE(std::to_string(size) + " bytes, end " + ::testing::PrintToString(end));
      ChoppedSource source(input, 1 << 20, 4);  // each read takes the whole input
      LineReader reader(source, kDefaultMaxLineBytes, 1 << 20);
      reader.HandOnLinesLongerThan(kWindow);
      std::vector<std::string> got;
      for (LineReader::Event event = reader.Next(); event != LineReader::Event::End;
           event = reader.Next()) {
        if (event == LineReader::Event::Line) {
          got.emplace_back(reader.line());
        } else if (event == LineReader::Event::NeedInput && reader.longLine()) {
          reader.TakeLongLine();
          std::string pieces = "pieces:";
          std::string_view piece;
          LineReader::PieceEnd ended;
          do {
            ended = reader.NextPiece(piece);
            pieces += piece;
          } while (ended == LineReader::PieceEnd::More);
          got.push_back(pieces);
        } else {
          ASSERT_EQ(event, LineReader::Event::NeedInput);
          ASSERT_TRUE(reader.Fill());
        }
      }
      // A piece keeps a CR before the line end, which counts towards the window; the whole line
      // leaves it out.
      const std::size_t crs = end == "\r\n" ? 1 : 0;
      const std::string inPieces = "pieces:" + line + std::string(crs, '\r');
      const std::string expectedLine = size + crs > kWindow ? inPieces : line;
      std::vector<std::string> expected = {"a", expectedLine};
      if (!end.empty()) {
        expected.emplace_back("b");
        expected.push_back(size > kWindow ? "pieces:" + line : line);
      }
      EXPECT_EQ(got, expected);
    }
  }
}

TEST(CliLineReaderTest, LineOverTheLimitIsNeverHeld) {
  constexpr std::size_t kBlock = 64 * 1024;
  const std::string input = std::string(40 << 20, 'z') + "\nend\n";
  const InputFile file(input);
  for (const bool fromFile : {false, true}) {
    for (const std::size_t limit : {std::size_t{0}, std::size_t{1000}, 4 * kBlock}) {
      SCOPED_TRACE(std::to_string(limit) + (fromFile ? ", a file" : ", chopped reads"));
      ChoppedSource chopped(input, 1 << 20, 9);
      ::lseek(file.descriptor(), 0, SEEK_SET);
      DescriptorSource descriptor(file.descriptor());
      LineReader reader(fromFile ? static_cast<ByteSource&>(descriptor) : chopped, limit, kBlock);
      std::vector<LineReader::Event> events;
      std::size_t largest = reader.capacity();
      for (LineReader::Event event = reader.Next(); event != LineReader::Event::End;
           event = reader.Next()) {
        if (event == LineReader::Event::NeedInput) {
          ASSERT_TRUE(reader.Fill());
        } else {
          events.push_back(event);
        }
        largest = std::max(largest, reader.capacity());
      }
      const std::vector<LineReader::Event> expected = {
          LineReader::Event::TooLong,
          limit >= 3 ? LineReader::Event::Line : LineReader::Event::TooLong};
      EXPECT_EQ(events, expected);
      EXPECT_LE(largest, std::max(limit + 2 + kBlock, 2 * kBlock) * 2);
    }
  }
}

}  // namespace
}  // namespace tamrela::cli
