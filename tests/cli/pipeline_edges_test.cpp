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
#include "markup/coloring/across_lines.h"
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
using testing::RunFromFile;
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
      {"--format", "irc"},
      {"--format", "latex", "--bold"},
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

// The peak memory of the program run through a pipe on the input that `chunks` writes, a chunk
// at a time, in KiB. The child's peak counts what it shared with this process before it became
// the program: input made as it is written keeps that small.
long PeakKibibytesOnAPipe(const std::vector<std::string>& args,
                          const std::function<void(int)>& chunks) {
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
  chunks(fds[1]);
  ::close(fds[1]);
  int status = 0;
  struct rusage usage {};
  ::wait4(child, &status, 0, &usage);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss : -1;
}

void WriteAll(int descriptor, const std::string& bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const ssize_t written = ::write(descriptor, bytes.data() + at, bytes.size() - at);
    if (written <= 0) return;
    at += static_cast<std::size_t>(written);
  }
}

long PeakKibibytesOnAPipe(const std::vector<std::string>& args, const std::string& input) {
  return PeakKibibytesOnAPipe(args, [&](int descriptor) { WriteAll(descriptor, input); });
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

// Text of every kind of character: ASCII, Cyrillic, emoji with a skin tone, a family joined by
// ZWJ, flags, stacked accents, lone and double spaces, markup and control characters.
std::string MixedText(std::uint32_t seed, std::size_t size) {
  static const std::vector<std::string> kPieces = {"Gradient",
                                                   " ",
                                                   "  ",
                                                   "Съешь ещё ",
                                                   "\U0001F44D\U0001F3FD",
                                                   "\U0001F468\u200D\U0001F469\u200D\U0001F467",
                                                   "\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA",
                                                   "e\u0301\u0302",
                                                   "<&>",
                                                   "\t",
                                                   "\x1B[2J",
                                                   "\xC2\x85",
                                                   "abcdefghijklmnopqrstuvwxyz0123456789"};
  std::mt19937 draws(seed);
  std::string text;
  while (text.size() < size) text += kPieces[draws() % kPieces.size()];
  return text;
}

// The run with lines longer than the window coloured a window at a time, held to the same run
// with every line held whole: the same output, messages and status, from a file and from reads
// of a few bytes that cannot be read again.
void ExpectSameAsHeldWhole(const std::vector<std::string>& args, const std::string& input,
                           std::size_t windowBytes, std::size_t blockBytes = 1 << 20) {
  const Buffering whole = {.blockBytes = blockBytes, .windowBytes = 0};
  const Buffering windowed = {.blockBytes = blockBytes, .windowBytes = windowBytes};
  const RunResult expected = RunFromFile(args, input, whole);
  for (const std::size_t largestRead : {std::size_t{0}, std::size_t{7}, std::size_t{5000}}) {
    SCOPED_TRACE("window " + std::to_string(windowBytes) +
                 (largestRead == 0 ? ", a file" : ", reads of " + std::to_string(largestRead)));
    const RunResult got = largestRead == 0 ? RunFromFile(args, input, windowed)
                                           : RunChopped(args, input, windowed, largestRead);
    EXPECT_EQ(got.status, expected.status);
    EXPECT_EQ(got.err, expected.err);
    testing::ExpectSameBytes(got.out, expected.out);
  }
}

// Every mode and format, styles that wrap the line and follow each colour, palettes that merge
// colours and equal colours side by side, over lines far longer than small windows.
TEST(CliLongLineTest, WindowsWriteWhatTheLineHeldWholeWrites) {
  const std::vector<std::vector<std::string>> settings = {
      {"--mode", "2", "--format", "html"},
      {"--mode", "spectrum"},
      {"--mode", "spectrum", "--scheme", "0", "--format", "ansi", "--colors", "16"},
      {"--mode", "3", "--stops", "red,red,red"},
      {"--mode", "3", "--stops", "red,red,red", "--format", "bbcode"},
      {"--mode", "4", "--limits", "1,2,1", "--format", "bbcode", "--italic"},
      {"--format", "legacy", "--italic", "--bold", "--limits", "3"},
      {"--format", "minimessage", "--limits", "2"},
      {"--escape", "--mode", "spectrum", "--scheme", "1"},
      {"--format", "ansi", "--colors", "256", "--bold"},
      {"--stops", "red,gold 30%,blue", "--blend", "oklab", "--format", "html", "--face", "A&B"},
      {},
      {"--stops", "red,red,blue", "--limits", "7,1000", "--blend", "oklch", "--hue", "longer"},
  };
  const std::string input =
      "Hi\n" + MixedText(1, 20'000) + "\r\n" + MixedText(2, 9'000) + "\n\n" + MixedText(3, 5'000);
  for (const auto& each : settings) {
    std::vector<std::string> args = {"--seed", "3"};
    args.insert(args.end(), each.begin(), each.end());
    SCOPED_TRACE(::testing::PrintToString(args));
    for (const std::size_t window : {16, 61, 4096}) ExpectSameAsHeldWhole(args, input, window);
  }
}

// A character straddling the window's edge at every byte of it, and lines of the window's size
// and about it, in reads as large as the window.
TEST(CliLongLineTest, CharactersAtTheWindowsEdge) {
  constexpr std::size_t kWindow = 64;
  for (const std::string cluster : {"e\u0301\u0302", "\U0001F468\u200D\U0001F469\u200D\U0001F467",
                                    "\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA", " ", "\r"}) {
    for (std::size_t before = kWindow - 20; before <= kWindow + 2; ++before) {
      const std::string line = std::string(before, 'a') + cluster + std::string(150, 'b');
      SCOPED_TRACE(::testing::PrintToString(cluster) + " after " + std::to_string(before));
      ExpectSameAsHeldWhole({"--seed", "1", "--mode", "spectrum", "--limits", "1"}, line + "\n",
                            kWindow, kWindow);
      ExpectSameAsHeldWhole({"--seed", "1", "--format", "bbcode"}, line, kWindow, kWindow);
    }
  }
  for (const std::size_t size : {kWindow - 1, kWindow, kWindow + 1, kWindow + 2, 2 * kWindow}) {
    for (const std::string ending : {"", "\n", "\r\n"}) {
      SCOPED_TRACE(std::to_string(size) + " bytes, ending " + ::testing::PrintToString(ending));
      ExpectSameAsHeldWhole({"--seed", "2", "--limits", "1"}, std::string(size, 'z') + ending,
                            kWindow, kWindow);
    }
  }
}

// What a line is checked for before any of its markup is written holds for a line coloured a
// window at a time: the same messages, at the same offsets in the line.
TEST(CliLongLineTest, LongLinesAreCheckedWhole) {
  std::string invalid = MixedText(4, 6'000);
  invalid.insert(5'000, "\xE2\x82");  // a character cut short
  const std::string spaces = "a" + std::string(60, ' ');
  std::string accents;  // three characters of hundreds of bytes each
  for (int k = 0; k < 3; ++k) {
    accents += "e";
    for (int a = 0; a < 200; ++a) accents += "\u0301";
  }
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
  };
  const std::vector<Case> cases = {
      {"not UTF-8 past the first windows", {}, invalid + "\nok\n"},
      {"not UTF-8 at its very end", {}, std::string(500, 'x') + "\xF0\x9F\x91"},
      {"a BBCode tag across a seam",
       {"--escape", "--format", "bbcode"},
       std::string(61, 'x') + "[b]" + std::string(300, 'y') + "\n"},
      {"a colour code across a seam",
       {"--escape", "--format", "legacy"},
       std::string(62, 'x') + "\u00A7a" + std::string(300, 'y') + "\nok"},
      {"markup and a bad byte: the markup is told",
       {"--escape", "--format", "bbcode"},
       std::string(100, 'x') + "\xFF" + std::string(300, 'y') + "[i]z\n"},
      {"too long, and at the limit with CR LF",
       {"--max-line-bytes", "3000"},
       std::string(5'000, 'x') + "\n" + std::string(3'000, 'y') + "\r\n" + std::string(3'001, 'z') +
           "\r\nok\n"},
      {"too short for its mode", {"--mode", "4"}, accents + "\n" + accents},
      {"spaces that fill window after window", {"--mode", "spectrum"}, spaces + spaces},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"--seed", "5"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ExpectSameAsHeldWhole(args, c.input, 64, 64);
  }
}

// A regular file whose bytes from offset 10 become `change` once it has been read to its end,
// at a time of change the file system tells apart from the one before.
class ChangedOnceRead final : public ByteSource {
 public:
  ChangedOnceRead(const InputFile& file, std::string change)
      : file_(file), source_(file.descriptor()), change_(std::move(change)) {}
  std::optional<std::size_t> Read(char* into, std::size_t room) override {
    const std::optional<std::size_t> count = source_.Read(into, room);
    if (count && *count == 0 && !changed_) Change();
    return count;
  }
  std::string FailureReason() const override { return source_.FailureReason(); }
  bool MarkStart() override { return source_.MarkStart(); }
  bool SameAsMarked() const override { return source_.SameAsMarked(); }
  std::optional<FilePlace> NextPlace() const override { return source_.NextPlace(); }

 private:
  void Change() {
    changed_ = true;
    struct stat before {};
    ::fstat(file_.descriptor(), &before);
    struct stat now {};
    do {
      if (::pwrite(file_.descriptor(), change_.data(), change_.size(), 10) < 0) return;
      ::fstat(file_.descriptor(), &now);
    } while (now.st_mtim.tv_sec == before.st_mtim.tv_sec &&
             now.st_mtim.tv_nsec == before.st_mtim.tv_nsec);
  }

  const InputFile& file_;
  DescriptorSource source_;
  std::string change_;
  bool changed_ = false;
};

// A long line is read twice: a file that changes in between ends the run with one message.
TEST(CliLongLineTest, FileChangedBetweenTheReadingsEndsTheRun) {
  const std::string told =
      "tamrela-markup: line 2: standard input changed between the two readings of the line: ";
  const std::vector<std::pair<std::string, std::string>> changes = {
      {"yy", "it was written to while it was read"},
      {"\u00E9", "it holds fewer characters than at first"},
  };
  for (const auto& [change, why] : changes) {
    SCOPED_TRACE(why);
    const InputFile file("Hi\n" + std::string(500, 'x'));
    ::lseek(file.descriptor(), 0, SEEK_SET);
    ChangedOnceRead in(file, change);
    const RunResult result =
        testing::RunRecorded({"--seed", "1"}, in, {.blockBytes = 64, .windowBytes = 64});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, told + why + "\n");
  }
}

// Through the program: lines past the real window from a file and a pipe, the engine's markup of
// each; a pipe's long line with no room for its temporary file is refused and told.
TEST(CliLongLineTest, ProgramColoursLinesPastTheWindow) {
  const std::vector<std::string> lines = {MixedText(7, (3 << 20) + 5), "short",
                                          MixedText(8, (1 << 20) + 1)};
  const std::string input = lines[0] + "\n" + lines[1] + "\r\n" + lines[2];
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--seed", "6", "--mode", "spectrum"}, {"--seed", "6", "--format", "ansi"}}) {
    const std::string expected = EngineOutput(args, lines, false);
    for (const bool pipe : {false, true}) {
      SCOPED_TRACE(::testing::PrintToString(args) + (pipe ? ", a pipe" : ", a file"));
      ExpectSameOutput(RunProgram(args, input, {.pipe = pipe}), expected);
    }
  }
  const RunResult result = RunProgram({"--seed", "1"}, "ok\n" + std::string(3 << 20, 'x'),
                                      {.environment = "TMPDIR=/nonexistent", .pipe = true});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "tamrela-markup: line 2: text is too long to hold in memory, and a temporary file for "
            "it failed: No such file or directory\n");
  EXPECT_EQ(tamrela::testing::Lines(result.out).size(), 2u);
}

// A line far longer than the window takes a window's worth of memory, not its own size, through
// a pipe too.
TEST(CliLongLineTest, LongLineTakesAWindowsMemory) {
  if (tamrela::testing::kAddressSanitizer) GTEST_SKIP() << "the sanitizer's own memory hides it";
  constexpr int kMebibytes = 96;
  const long peak = PeakKibibytesOnAPipe({"--mode", "2", "--format", "html"}, [](int pipe) {
    const std::string chunk = MixedText(9, 1 << 20);
    for (int k = 0; k < kMebibytes; ++k) WriteAll(pipe, chunk);
    WriteAll(pipe, "\nok\n");
  });
  ASSERT_GT(peak, 0) << "the program failed";
  EXPECT_LT(peak, 32 * 1024) << "peak " << peak << " KiB for a line of " << kMebibytes << " MiB";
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
