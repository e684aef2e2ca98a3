// The line pipeline at the edges of its buffers, through the real program on a file and a pipe
// and in-process on reads of every size: each output byte for byte the engine's markup of the
// same text, line by line and across lines; the checks every line passes whichever way it came;
// input that changes between --across-lines' two readings; what a pipe held for --across-lines
// costs in memory.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/byte_streams.h"
#include "cli/gather_writer.h"
#include "cli/markup_tool.h"
#include "markup/across_lines.h"
#include "run_command.h"
#include "run_program.h"
#include "stream_support.h"
#include "test_support.h"

namespace tamrela::cli {
namespace {

using testing::BoundTool;
using testing::EngineOutput;
using testing::InputFile;
using testing::kBufferings;
using testing::RecordingSink;
using testing::RunChopped;
using testing::RunParsed;
using testing::RunProgram;
using testing::RunResult;

// The lines of `input` as the tool reads them: split at LF, the CR of a CR LF left out (and
// noted), a last line without a line end kept.
struct InputLines {
  std::vector<std::string> texts;
  std::vector<bool> crlf;
};

InputLines SplitLines(const std::string& input) {
  InputLines lines;
  std::size_t at = 0;
  while (at < input.size()) {
    std::size_t end = input.find('\n', at);
    const bool ended = end != std::string::npos;
    if (!ended) end = input.size();
    std::string text = input.substr(at, end - at);
    const bool crlf = ended && !text.empty() && text.back() == '\r';
    if (crlf) text.pop_back();
    lines.texts.push_back(std::move(text));
    lines.crlf.push_back(crlf);
    at = end + 1;
  }
  return lines;
}

// The engine's markup of all the lines as one text, as --across-lines must write it: the
// characters of the lines it can colour laid out at once, each line taking its own.
std::string AcrossLinesEngineOutput(const std::vector<std::string>& args, const InputLines& lines) {
  BoundTool tool;
  std::ostringstream ignored;
  if (tool.Parse(args, ignored, ignored)) throw std::logic_error("bad options for the engine");
  const CheckedSettings settings = CheckOptions(tool.options);
  const OutputFormat format = CheckFormatOptions(tool.options);
  SeededRandom random(*tool.options.seed);
  std::size_t characters = 0;
  for (const std::string& text : lines.texts) characters += CountCharacters(text);
  AcrossLinesColorer colorer(characters, settings, random);
  std::string out;
  for (std::size_t k = 0; k < lines.texts.size(); ++k) {
    if (!lines.texts[k].empty()) {
      out += WriteMarkup(colorer.Next(lines.texts[k]), settings.style(), format);
    }
    out += lines.crlf[k] ? "\r\n" : "\n";
  }
  return out;
}

std::string ExpectedOutput(const std::vector<std::string>& args, const std::string& input,
                           bool acrossLines) {
  const InputLines lines = SplitLines(input);
  return acrossLines ? AcrossLinesEngineOutput(args, lines)
                     : EngineOutput(args, lines.texts, false);
}

// `size` bytes of text that formats escape in places and no format refuses: stretches of plain
// words longer than the writer copies, between markup characters.
std::string LongText(std::size_t size) {
  static const std::string kWords = "Gradient text abcdefghijklmnop ";
  std::string text;
  text.reserve(size);
  while (text.size() < size) {
    for (int k = 0; k < 200; ++k) text += kWords;
    text += "<&> \"quoted\" 'it' ";
  }
  text.resize(size);
  return text;
}

// How a long line sits in the input.
struct Shape {
  const char* name;
  std::string before;
  std::string after;
};

const std::vector<Shape> kShapes = {
    {"ended by LF", "Hi there\n", "\n"},        {"unended", "Hi there\n", ""},
    {"ended by CR LF", "Hi there\r\n", "\r\n"}, {"ending in a lone CR", "Hi\rthere\n", "\r"},
    {"between empty lines", "\n\n", "\n\n"},
};

// Long lines at and around each edge: a text stretch of 4096 bytes (the line's 20 runs of about
// 4 KiB), the 256 KiB batch, the 1 MiB read block, and past two blocks.
const std::vector<std::size_t> kSizes = {4095,          4097,           81'900,
                                         81'940,        256 * 1024 - 1, 256 * 1024 + 1,
                                         (1 << 20) - 1, (1 << 20) + 1,  (2 << 20) + 7};

void ExpectSameOutput(const RunResult& result, const std::string& expected) {
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  testing::ExpectSameBytes(result.out, expected);
}

// The real program, on a file and on a pipe, line by line and across lines.
TEST(CliPipelineEdgesTest, ProgramWritesTheEnginesMarkupAtEveryBufferEdge) {
  for (const Shape& shape : kShapes) {
    for (const std::size_t size : kSizes) {
      const std::string input = shape.before + LongText(size) + shape.after;
      for (const bool across : {false, true}) {
        std::vector<std::string> args = {"--mode", "2", "--seed", "5", "--format", "html"};
        if (across) args.push_back("--across-lines");
        const std::string expected = ExpectedOutput(args, input, across);
        for (const bool pipe : {false, true}) {
          SCOPED_TRACE(std::string(shape.name) + ", " + std::to_string(size) + " bytes" +
                       (across ? ", across lines" : "") + (pipe ? ", a pipe" : ", a file"));
          ExpectSameOutput(RunProgram(args, input, {.pipe = pipe}), expected);
        }
      }
    }
  }
}

// Every format, on lines that hand long stretches on, and for some past the read block.
TEST(CliPipelineEdgesTest, EveryFormatWritesTheEnginesMarkupOfLongLines) {
  const std::vector<std::vector<std::string>> formats = {
      {},
      {"--format", "html"},
      {"--format", "bbcode"},
      {"--format", "ansi"},
      {"--format", "minimessage"},
      {"--format", "legacy"},
      {"--escape", "--format", "font"},
      {"--template", "{{\"c\":\"#{hex}\",\"t\":\"{text}\"}}", "--template-escape", "json"},
      {"--mode", "2", "--limits", "1"},
  };
  for (const auto& format : formats) {
    for (const std::string ending : {"", "\n"}) {
      // Past the read block only for two formats: the table above takes html past every edge.
      const bool pastTheBlock = format.empty() || format.back() == "ansi";
      for (const std::size_t size : {std::size_t{81'940}, std::size_t{(1 << 20) + 1}}) {
        if (size > (1 << 20) && !pastTheBlock) continue;
        const std::string input = "Hi\n" + LongText(size) + ending;
        for (const bool across : {false, true}) {
          std::vector<std::string> args = {"--seed", "9"};
          args.insert(args.end(), format.begin(), format.end());
          if (across) args.push_back("--across-lines");
          const std::string expected = ExpectedOutput(args, input, across);
          for (const bool pipe : {false, true}) {
            SCOPED_TRACE(::testing::PrintToString(args) + ", " + std::to_string(size) + " bytes" +
                         (ending[0] == '\0' ? ", unended" : "") + (pipe ? ", a pipe" : ""));
            ExpectSameOutput(RunProgram(args, input, {.pipe = pipe}), expected);
          }
        }
      }
    }
  }
}

// In-process, every buffering down to a byte and reads of every size, across lines.
TEST(CliPipelineEdgesTest, AcrossLinesWritesTheEnginesMarkupInEveryBuffering) {
  for (const Shape& shape : kShapes) {
    const std::string input = shape.before + LongText(9'000) + shape.after + "tail <&>";
    const std::vector<std::string> args = {"--mode",         "3",        "--seed", "2",
                                           "--across-lines", "--format", "html"};
    const std::string expected = ExpectedOutput(args, input, true);
    for (const Buffering& buffering : kBufferings) {
      for (const std::size_t largestRead : {1, 7, 5000, 1 << 20}) {
        SCOPED_TRACE(std::string(shape.name) + ", block " + std::to_string(buffering.blockBytes) +
                     ", reads of at most " + std::to_string(largestRead));
        ExpectSameOutput(RunChopped(args, input, buffering, largestRead), expected);
      }
    }
  }
}

// Around --max-line-bytes: the line at the limit is coloured, one byte over it is refused, in a
// file and a pipe, its CR LF not counted.
TEST(CliPipelineEdgesTest, LinesAroundTheLineLimitThroughTheProgram) {
  constexpr std::size_t kLimit = 81'920;
  const std::string limit = std::to_string(kLimit);
  const std::string tooLong =
      "tamrela-markup: line 2: text is longer than --max-line-bytes " + limit + " bytes\n";
  for (const std::string ending : {"", "\n", "\r\n"}) {
    for (const std::size_t size : {kLimit - 1, kLimit, kLimit + 1}) {
      const std::string input = "Hi\n" + LongText(size) + ending;
      const std::vector<std::string> args = {"--seed", "4", "--max-line-bytes", limit};
      const std::vector<std::string> lines = {"Hi", size > kLimit ? "" : LongText(size)};
      const std::string expected = EngineOutput(args, lines, false);
      for (const bool pipe : {false, true}) {
        SCOPED_TRACE(std::to_string(size) + " bytes" + (pipe ? ", a pipe" : "") + ", ending " +
                     ::testing::PrintToString(ending));
        const RunResult result = RunProgram(args, input, {.pipe = pipe});
        EXPECT_EQ(result.status, size > kLimit ? 1 : 0);
        EXPECT_EQ(result.err, size > kLimit ? tooLong : "");
        EXPECT_TRUE(result.out == expected);
      }
    }
  }
}

// Faults as they were met, each through the real program with its status and whole message.
TEST(CliPipelineEdgesTest, FaultsAsTheyWereMet) {
  std::string base64;  // a long unended line, as `head -c 60000 /dev/urandom | base64 -w0` gives
  std::mt19937 draws(17);
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (int k = 0; k < 80'000; ++k) base64 += kDigits[draws() % 64];
  const std::string bbcode = "hello [b]bold[/b] [url=http://evil]x[/url]\n";
  const std::string bbcodeRefused =
      "tamrela-markup: line 1: text holds '[b' at byte offset 6, which bbcode reads as markup "
      "and cannot escape (--escape)\n";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string err;  // the whole message; the output is the engine's when the status is 0
  };
  const std::vector<Case> cases = {
      {"an unended line past a 4096-byte run", {"--format", "html"}, base64, 0, ""},
      {"the same with one colour a transition",
       {"--format", "html", "--limits", "1"},
       base64.substr(0, 8'200),
       0,
       ""},
      {"the same across lines in ansi", {"--format", "ansi", "--across-lines"}, base64, 0, ""},
      {"bbcode tags under --escape across lines",
       {"--format", "bbcode", "--escape", "--across-lines"},
       bbcode,
       1,
       bbcodeRefused},
      {"legacy codes under --escape across lines",
       {"--format", "legacy", "--escape", "--across-lines"},
       "gold &6 here\nred &#FF0000 there\nplain\n",
       1,
       "tamrela-markup: line 1: text holds '&6' at byte offset 5, which legacy reads as markup "
       "and cannot escape (--escape)\n"
       "tamrela-markup: line 2: text holds '&#' at byte offset 4, which legacy reads as markup "
       "and cannot escape (--escape)\n"},
  };
  for (const Case& c : cases) {
    for (const bool pipe : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (pipe ? ", a pipe" : ", a file"));
      std::vector<std::string> args = {"--seed", "3"};
      args.insert(args.end(), c.args.begin(), c.args.end());
      const RunResult result = RunProgram(args, c.input, {.pipe = pipe});
      EXPECT_EQ(result.status, c.status);
      EXPECT_EQ(result.err, c.err);
      const bool across = std::find(args.begin(), args.end(), "--across-lines") != args.end();
      if (c.status == 0) {
        EXPECT_TRUE(result.out == ExpectedOutput(args, c.input, across));
      }
      EXPECT_EQ(result.out.find('\0'), std::string::npos);
    }
  }
}

// A refused line takes no place across lines: the lines that are coloured still reach the
// gradient's end.
TEST(CliPipelineEdgesTest, LineRefusedAcrossLinesTakesNoPlace) {
  const std::string input = "abcdef\n[b]x\nghijkl\n";
  const std::vector<std::string> args = {"--format", "bbcode", "--escape", "--across-lines",
                                         "--mode",   "2",      "--seed",   "1"};
  const RunResult result = RunProgram(args, input);
  const std::string expected = ExpectedOutput(args, "abcdef\n\nghijkl\n", true);
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(result.out == expected) << result.out;
}

// A regular file that changes between its two readings: reading again from the start turns it
// into what `change` makes of it.
class ChangingFile final : public ByteSource {
 public:
  ChangingFile(const InputFile& file, std::function<void(int)> change)
      : file_(file), source_(file.descriptor()), change_(std::move(change)) {}
  std::optional<std::size_t> Read(char* into, std::size_t room) override {
    return source_.Read(into, room);
  }
  std::string FailureReason() const override { return source_.FailureReason(); }
  bool MarkStart() override { return source_.MarkStart(); }
  bool ReadAgain() override {
    change_(file_.descriptor());
    return source_.ReadAgain();
  }
  bool SameAsMarked() const override { return source_.SameAsMarked(); }

 private:
  const InputFile& file_;
  DescriptorSource source_;
  std::function<void(int)> change_;
};

void Append(int descriptor, const std::string& bytes) {
  const off_t at = ::lseek(descriptor, 0, SEEK_CUR);
  ASSERT_EQ(::pwrite(descriptor, bytes.data(), bytes.size(), ::lseek(descriptor, 0, SEEK_END)),
            static_cast<ssize_t>(bytes.size()));
  ::lseek(descriptor, at, SEEK_SET);
}

// Waits until the file's time of change can differ from the one noted, then writes `bytes`
// over its start.
void Overwrite(int descriptor, const std::string& bytes) {
  struct stat before {};
  ::fstat(descriptor, &before);
  struct stat now {};
  do {
    ASSERT_EQ(::pwrite(descriptor, bytes.data(), bytes.size(), 0),
              static_cast<ssize_t>(bytes.size()));
    ::fstat(descriptor, &now);
  } while (now.st_mtim.tv_sec == before.st_mtim.tv_sec &&
           now.st_mtim.tv_nsec == before.st_mtim.tv_nsec);
}

TEST(CliPipelineEdgesTest, InputChangedBetweenTheTwoReadingsIsToldOnce) {
  std::string input;
  for (int k = 0; k < 40; ++k) input += "line number " + std::to_string(k) + " <&>\n";
  std::string added;
  for (int k = 0; k < 1000; ++k) added += "added\n";
  const std::string changed =
      "tamrela-markup: standard input changed between the two readings of --across-lines: ";
  struct Case {
    const char* name;
    std::function<void(int)> change;
    std::string message;
    std::size_t linesOut;  // the complete lines written before the change was seen
  };
  const std::vector<Case> cases = {
      {"truncated half way", [&](int fd) { ASSERT_EQ(::ftruncate(fd, 300), 0); },
       "it holds fewer characters or lines than at first", 17},
      {"emptied", [](int fd) { ASSERT_EQ(::ftruncate(fd, 0), 0); },
       "it holds fewer characters or lines than at first", 0},
      {"grown by a thousand lines", [&](int fd) { Append(fd, added); },
       "it holds more characters than at first; the output stops before line 41", 40},
      {"rewritten in place", [&](int fd) { Overwrite(fd, "LINE"); },
       "it was written to while it was read", 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const InputFile file(input);
    ChangingFile source(file, c.change);
    RecordingSink sink;
    std::string err;
    EXPECT_EQ(RunParsed({"--across-lines", "--format", "html", "--seed", "1"}, source, sink, err),
              1);
    EXPECT_EQ(err, changed + c.message + "\n");
    // Every line written is whole and escaped: a line end closes it, no markup character of the
    // text stands raw.
    EXPECT_TRUE(sink.bytes.empty() || sink.bytes.back() == '\n');
    EXPECT_EQ(tamrela::testing::Lines(sink.bytes).size(), c.linesOut);
    EXPECT_EQ(sink.bytes.find("<&>"), std::string::npos);
  }
}

// The peak memory of the program run on `input` through a pipe, in KiB.
long PeakKibibytesOnAPipe(const std::vector<std::string>& args, const std::string& input) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(fds[0], 0);
    ::close(fds[0]);
    ::close(fds[1]);
    const int out = ::open("/dev/null", O_WRONLY);
    ::dup2(out, 1);
    ::dup2(out, 2);
    testing::ExecProgram(args);
  }
  ::close(fds[0]);
  for (std::size_t at = 0; at < input.size();) {
    const ssize_t written = ::write(fds[1], input.data() + at, input.size() - at);
    if (written <= 0) break;
    at += static_cast<std::size_t>(written);
  }
  ::close(fds[1]);
  int status = 0;
  struct rusage usage {};
  ::wait4(child, &status, 0, &usage);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss : -1;
}

// A pipe is held whole for --across-lines, never copied while it grows: the peak stays near the
// input's size, where a buffer that doubles by copying takes twice as much.
TEST(CliPipelineEdgesTest, PipeHeldAcrossLinesTakesItsSizeOnce) {
  if (tamrela::testing::kAddressSanitizer) GTEST_SKIP() << "the sanitizer's own memory hides it";
  // Just past 64 MiB, where a buffer that doubles is copied from 64 MiB into 128.
  std::string input;
  input.reserve(66 << 20);
  while (input.size() < (65 << 20)) input += LongText(63) + "\n";
  const long peak =
      PeakKibibytesOnAPipe({"--across-lines", "--mode", "2", "--format", "ansi"}, input);
  ASSERT_GT(peak, 0) << "the program failed";
  const long inputKib = static_cast<long>(input.size() / 1024);
  EXPECT_LT(peak, inputKib + 16 * 1024) << "peak " << peak << " KiB for " << inputKib << " KiB";
}

// A stretch the writer hands on is written from the lent bytes while the loan lasts, and from a
// copy of its own once the loan has ended and the bytes are gone.
TEST(CliGatherWriterTest, StretchOutlivesItsLoanAsACopy) {
  RecordingSink sink;
  GatherWriter writer(sink, true, {.handOnBytes = 4, .flushBytes = 1 << 20});
  auto bytes = std::make_unique<std::string>("lent text, long enough");
  const std::string unlent = "other text, long enough";
  {
    const GatherWriter::Loan loan(writer, *bytes);
    writer.markup() += "<a>";
    writer.markup().AppendText(*bytes);
    writer.markup().AppendText(unlent);
    writer.EndLine();
  }
  bytes.reset();  // freed: the writer must not read it any more
  EXPECT_TRUE(writer.Flush());
  EXPECT_EQ(sink.bytes, "<a>lent text, long enoughother text, long enough\n");
}

}  // namespace
}  // namespace tamrela::cli
