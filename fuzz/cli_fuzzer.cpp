// Feeds tamrela-markup's option parsing and its reading of standard input, in-process, the way
// main() runs them: an argument list and a standard input made from the fuzz input.
//
// The input's last bytes choose up to eight arguments, each a known option or value or a few
// raw bytes from the front, and the points at which standard input and standard output fail;
// the rest of the input is standard input.
//
// Each input runs twice: on streams that never fail, then on streams that fail at the chosen
// bytes, as a device that cannot be read or a full disk would. A run that met a failure must end
// with status 1 and a message, its output a prefix of the first run's; a run that met none must
// give the first run's output, messages and status.

#include <fuzzer/FuzzedDataProvider.h>

#include <CLI/CLI.hpp>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ios>
#include <limits>
#include <set>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "cli/markup_tool.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "cli_fuzzer: %s\n", what.c_str());
  std::abort();
}

void Expect(bool holds, const std::string& what) {
  if (!holds) Fail(what);
}

constexpr std::array<std::string_view, 44> kWords = {"--mode",
                                                     "spectrum",
                                                     "SPECTRUM",
                                                     "2",
                                                     "3",
                                                     "4",
                                                     "--scheme",
                                                     "0",
                                                     "1",
                                                     "5",
                                                     "-1",
                                                     "--stops",
                                                     "FF0000,0000FF",
                                                     "#12ab9f,00FF00,0000FF",
                                                     "FF0000,00FF00,FFFF00,0000FF",
                                                     "--stops=FF0000,0000FF",
                                                     "--limits",
                                                     "1",
                                                     "20",
                                                     "6,6,6",
                                                     "10,1",
                                                     "21",
                                                     "--size",
                                                     "7",
                                                     "8",
                                                     "--face",
                                                     "Arial",
                                                     "",
                                                     "--italic",
                                                     "--no-italic",
                                                     "--bold",
                                                     "--no-bold",
                                                     "--seed",
                                                     "12345",
                                                     "18446744073709551616",
                                                     "--help",
                                                     "--version",
                                                     "-h",
                                                     "--",
                                                     "ABCDEFGHI",
                                                     "--mode=2",
                                                     "--face=a\"b",
                                                     "-",
                                                     "--limits=6,7"};

// The lines getline reads from `input`: a last line without a line end counts, an empty tail not.
std::size_t LineCount(std::string_view input) {
  std::size_t lines = 0;
  for (const char c : input) lines += c == '\n';
  if (!input.empty() && input.back() != '\n') ++lines;
  return lines;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();

// Hands out its bytes a few at a time, and fails a read that reaches byte `failAt` by throwing,
// as the standard library's file buffer does when the device reports an error.
class FailingInput final : public std::streambuf {
 public:
  FailingInput(std::string_view bytes, std::size_t failAt, std::size_t chunk)
      : bytes_(bytes), failAt_(failAt), chunk_(std::max<std::size_t>(1, chunk)) {}

  bool failed() const { return failed_; }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (handedOut_ == bytes_.size()) return traits_type::eof();
    if (handedOut_ >= failAt_) {
      failed_ = true;
      throw std::ios_base::failure("read error");
    }
    const std::size_t end = std::min({bytes_.size(), failAt_, handedOut_ + chunk_});
    char* begin = const_cast<char*>(bytes_.data()) + handedOut_;
    setg(begin, begin, begin + (end - handedOut_));
    handedOut_ = end;
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::string_view bytes_;
  std::size_t failAt_;
  std::size_t chunk_;
  std::size_t handedOut_ = 0;
  bool failed_ = false;
};

// Takes `room` bytes, then refuses every write, as a full disk does.
class FailingOutput final : public std::streambuf {
 public:
  explicit FailingOutput(std::size_t room) : room_(room) {}

  const std::string& written() const { return written_; }
  bool failed() const { return failed_; }

 protected:
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    const std::size_t taken = std::min(static_cast<std::size_t>(count), room_ - written_.size());
    written_.append(bytes, taken);
    if (taken < static_cast<std::size_t>(count)) failed_ = true;
    return static_cast<std::streamsize>(taken);
  }
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
  }

 private:
  std::size_t room_;
  std::string written_;
  bool failed_ = false;
};

// Runs the tool again on failing streams and compares with the run on sound ones.
void CheckFailingStreams(const tamrela::cli::ToolOptions& options, const std::string& input,
                         std::size_t failInputAt, std::size_t chunk, std::size_t failOutputAt,
                         const std::string& output, const std::string& messages, int status) {
  FailingInput inputBuffer(input, failInputAt, chunk);
  FailingOutput outputBuffer(failOutputAt);
  std::istream in(&inputBuffer);
  std::ostream out(&outputBuffer);
  std::ostringstream err;
  const int failedStatus = tamrela::cli::RunTool(options, in, out, err);
  const std::string& written = outputBuffer.written();
  if (!inputBuffer.failed() && !outputBuffer.failed()) {
    Expect(failedStatus == status && written == output && err.str() == messages,
           "a run that met no failure differs from the first run");
    return;
  }
  Expect(failedStatus == 1,
         "a run with a failed stream ended with status " + std::to_string(failedStatus));
  Expect(err.str().size() > messages.size() || err.str() != messages,
         "a failed stream without a message of its own");
  Expect(output.starts_with(written), "output before a failed stream is not the first run's");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  std::vector<std::string> args;
  const int argCount = data.ConsumeIntegralInRange(0, 8);
  for (int k = 0; k < argCount; ++k) {
    if (data.ConsumeIntegralInRange(0, 3) == 0) {
      args.push_back(data.ConsumeRandomLengthString(32));
    } else {
      args.emplace_back(kWords[data.ConsumeIntegralInRange<std::size_t>(0, kWords.size() - 1)]);
    }
  }
  // Streams fail in about one input of two: at a byte of the input or of the output, chosen as a
  // fraction of its size so that the tool always gets there.
  const int failures = data.ConsumeIntegralInRange(0, 3);
  const auto inputFraction = data.ConsumeIntegral<std::uint16_t>();
  const auto outputFraction = data.ConsumeIntegral<std::uint16_t>();
  const std::size_t chunk = data.ConsumeIntegralInRange<std::size_t>(1, 64);
  const std::string input = data.ConsumeRemainingBytesAsString();

  CLI::App app;
  tamrela::cli::ToolOptions options;
  tamrela::cli::SetupOptions(app, options);
  std::vector<const char*> argv{"tamrela-markup"};
  for (const auto& arg : args) argv.push_back(arg.c_str());
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;

  if (const auto status =
          tamrela::cli::ParseArguments(app, static_cast<int>(argv.size()), argv.data(), out, err)) {
    Expect(*status == 0 || *status == 2, "parsing ended with status " + std::to_string(*status));
    if (*status == 2) Expect(!err.str().empty(), "bad usage without a message");
    return 0;
  }
  // A fixed seed when none is given, so that a run repeats.
  if (!options.seed) options.seed = 1;
  const int status = tamrela::cli::RunTool(options, in, out, err);
  Expect(status >= 0 && status <= 2, "exit status " + std::to_string(status));
  if (status == 2) {
    Expect(out.str().empty(), "output written before a bad setting was found");
    Expect(!err.str().empty(), "bad usage without a message");
    return 0;
  }
  Expect((status == 1) == !err.str().empty(), "status and messages disagree");

  const std::string output = out.str();
  if (failures != 0) {
    const auto at = [](std::size_t size, std::uint16_t fraction) {
      return size * fraction / 65536;
    };
    CheckFailingStreams(options, input,
                        (failures & 1) != 0 ? at(input.size(), inputFraction) : kNever, chunk,
                        (failures & 2) != 0 ? at(output.size(), outputFraction) : kNever, output,
                        err.str(), status);
  }
  Expect(output.empty() || output.back() == '\n', "last output line unfinished");
  const std::vector<std::string> outLines = Lines(output);
  if (options.text) {
    // The text may itself hold line ends, which the markup keeps.
    const bool oneLine = options.text->find('\n') == std::string::npos;
    Expect(!oneLine || outLines.size() == 1, "a TEXT argument gives one line");
    return 0;
  }
  Expect(outLines.size() == LineCount(input), "output and input line counts differ");

  // Each refused line is named on standard error and leaves an empty line; every other
  // non-empty line gives markup.
  std::set<std::size_t> refused;
  for (const std::string& message : Lines(err.str())) {
    constexpr std::string_view kPrefix = "tamrela-markup: line ";
    Expect(message.starts_with(kPrefix), "message names no line: " + message);
    refused.insert(std::stoul(message.substr(kPrefix.size())));
  }
  const std::vector<std::string> inLines = Lines(input);
  for (std::size_t k = 0; k < outLines.size(); ++k) {
    std::string line = inLines[k];
    if (!line.empty() && line.back() == '\r' && (k + 1 < inLines.size() || input.back() == '\n')) {
      line.pop_back();
    }
    const bool wasRefused = refused.contains(k + 1);
    Expect(outLines[k].empty() == (line.empty() || wasRefused),
           "line " + std::to_string(k + 1) + " lost or refused without a message");
    Expect(!(line.empty() && wasRefused), "empty line refused");
  }
  return 0;
}
