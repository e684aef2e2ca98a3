#pragma once

// What the streaming tests share: sources that hand out their bytes in pieces, a sink that keeps
// what it is given, the tool run in-process over them with buffer sizes of the test's choosing,
// random lines of every kind, and the engine's own markup of a list of lines to hold the tool to.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/byte_streams.h"
#include "cli/markup_tool.h"
#include "markup/writing/size_budget.h"
#include "run_command.h"

namespace tamrela::cli::testing {

// Hands out its bytes in pieces of 1 to `largest` bytes, of sizes drawn at random.
class ChoppedSource final : public ByteSource {
 public:
  ChoppedSource(std::string bytes, std::size_t largest, std::uint32_t seed)
      : bytes_(std::move(bytes)), largest_(largest), draws_(seed) {}
  std::optional<std::size_t> Read(char* into, std::size_t room) override {
    std::uniform_int_distribution<std::size_t> size(1, std::max<std::size_t>(largest_, 1));
    const std::size_t count = std::min({room, size(draws_), bytes_.size() - at_});
    bytes_.copy(into, count, at_);
    at_ += count;
    return count;
  }
  std::string FailureReason() const override { return {}; }

 private:
  std::string bytes_;
  std::size_t largest_;
  std::mt19937 draws_;
  std::size_t at_ = 0;
};

// Hands out the same line for ever, counting the bytes it handed out.
class EndlessSource final : public ByteSource {
 public:
  explicit EndlessSource(std::string line) : line_(std::move(line)) {}
  std::optional<std::size_t> Read(char* into, std::size_t room) override {
    for (std::size_t k = 0; k < room; ++k) into[k] = line_[(handedOut + k) % line_.size()];
    handedOut += room;
    return room;
  }
  std::string FailureReason() const override { return {}; }
  std::size_t handedOut = 0;

 private:
  std::string line_;
};

// Keeps what is written, up to `room` bytes; a write that does not fit fails after filling it.
class RecordingSink final : public ByteSink {
 public:
  explicit RecordingSink(std::size_t room = std::string::npos) : room_(room) {}
  bool Write(std::span<const iovec> pieces) override {
    if (failed) ++writesAfterFailure;
    ++writes;
    for (const iovec& piece : pieces) {
      const std::size_t fits = std::min(piece.iov_len, room_ - bytes.size());
      bytes.append(static_cast<const char*>(piece.iov_base), fits);
      if (fits < piece.iov_len) failed = true;
    }
    return !failed;
  }
  std::string FailureReason() const override { return "No space left on device"; }

  std::string bytes;
  int writes = 0;
  bool failed = false;
  int writesAfterFailure = 0;

 private:
  std::size_t room_;
};

// Parses `args` and runs the tool from `in` to `out` with the given buffer sizes.
inline int RunParsed(const std::vector<std::string>& args, ByteSource& in, ByteSink& out,
                     std::string& err, const Buffering& buffering = {}) {
  BoundTool tool;
  std::ostringstream parseOut;
  std::ostringstream messages;
  const std::optional<int> stop = tool.Parse(args, parseOut, messages);
  const int status = stop ? *stop : RunTool(tool.options, in, out, messages, buffering);
  err = messages.str();
  return status;
}

// The same from `in` into a sink that keeps all it is given.
inline RunResult RunRecorded(const std::vector<std::string>& args, ByteSource& in,
                             const Buffering& buffering) {
  RecordingSink sink;
  RunResult result;
  result.status = RunParsed(args, in, sink, result.err, buffering);
  result.out = sink.bytes;
  return result;
}

inline RunResult RunChopped(const std::vector<std::string>& args, const std::string& input,
                            const Buffering& buffering, std::size_t largestRead = 1 << 20) {
  ChoppedSource source(input, largestRead, 7);
  return RunRecorded(args, source, buffering);
}

// A temporary file holding `bytes`, open for reading at its start.
class InputFile {
 public:
  explicit InputFile(const std::string& bytes) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tamrela-markup-input-XXXXXX").string();
    descriptor_ = ::mkstemp(pattern.data());
    path_ = pattern;
    for (std::size_t at = 0; at < bytes.size();) {
      const ssize_t written = ::write(descriptor_, bytes.data() + at, bytes.size() - at);
      if (written <= 0) throw std::runtime_error("cannot write " + path_.string());
      at += static_cast<std::size_t>(written);
    }
    ::lseek(descriptor_, 0, SEEK_SET);
  }
  ~InputFile() {
    ::close(descriptor_);
    std::filesystem::remove(path_);
  }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  int descriptor() const { return descriptor_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  int descriptor_ = -1;
  std::filesystem::path path_;
};

// The same with `input` in a file, read from byte `from` on.
inline RunResult RunFromFile(const std::vector<std::string>& args, const std::string& input,
                             const Buffering& buffering, std::size_t from = 0) {
  const InputFile file(input);
  ::lseek(file.descriptor(), static_cast<off_t>(from), SEEK_SET);
  DescriptorSource source(file.descriptor());
  return RunRecorded(args, source, buffering);
}

// Buffer sizes from the real ones down to a byte, so that lines, text stretches and batches
// fall across every kind of boundary.
inline const std::vector<Buffering> kBufferings = {
    {},
    {.blockBytes = 64, .handOnBytes = 8, .flushBytes = 100},
    {.blockBytes = 1, .handOnBytes = 1, .flushBytes = 1},
    {.blockBytes = 4096, .handOnBytes = 300, .flushBytes = 1 << 16},
};

// Random lines: ASCII, Russian, emoji with skin tones, families and flags, combining accents,
// markup and control characters, now and then a byte that is not UTF-8; mostly short, some of
// thousands of characters and a few of hundreds of thousands.
inline std::vector<std::string> RandomLines(std::uint32_t seed, std::size_t count) {
  static const std::vector<std::string> kPieces = {
      "Hello",
      " ",
      "world, ",
      "Съешь ",
      "ещё ",
      "\U0001F44D\U0001F3FD",
      "\U0001F1F7\U0001F1FA",
      "\U0001F468\u200D\U0001F469\u200D\U0001F467",
      "e\u0301",
      "<&>",
      "\\",
      "\t",
      "\x1B[2J",
      "\xC2\x85",
      "{}",
      "\U0001F600",
      "a",
      "\xC3",  // a lead byte with no continuation: the line is refused
  };
  std::mt19937 draws(seed);
  std::uniform_int_distribution<std::size_t> piece(0, kPieces.size() - 1);
  std::uniform_int_distribution<int> kind(0, 99);
  std::vector<std::string> lines;
  for (std::size_t k = 0; k < count; ++k) {
    const int which = kind(draws);
    const std::size_t pieces = which < 85 ? which % 24 : which < 98 ? 500 + which * 10 : 60'000;
    std::string line;
    for (std::size_t p = 0; p < pieces; ++p) {
      std::size_t index = piece(draws);
      if (kPieces[index] == "\xC3" && kind(draws) < 95) index = 0;  // keep most lines valid
      line += kPieces[index];
    }
    lines.push_back(line);
  }
  return lines;
}

// The engine's markup of each line in turn, one generator for all of them, a line too short for
// its mode written uncoloured and a refused line giving an empty line: what the tool must write.
inline std::string EngineOutput(const std::vector<std::string>& args,
                                const std::vector<std::string>& lines, bool fontOnly) {
  BoundTool tool;
  std::ostringstream ignored;
  if (tool.Parse(args, ignored, ignored)) throw std::logic_error("bad options for the engine");
  const ToolOptions& options = tool.options;
  const CheckedSettings settings = CheckOptions(options);
  const OutputFormat format = CheckFormatOptions(options);
  SeededRandom random(*options.seed);
  MarkupRequest request = BuildRequest(options);
  std::string out;
  for (const std::string& line : lines) {
    try {
      if (line.empty()) {
      } else if (options.maxBytes) {
        out += MakeMarkupWithin(line, settings, format, *options.maxBytes, random);
      } else if (fontOnly) {
        request.text = line;
        out += MakeMarkup(request, random);
      } else {
        out += WriteMarkup(MakeColoredRuns(line, settings, random), settings.style(), format);
      }
    } catch (const TextTooShort&) {
      // Written uncoloured in the style, within --max-bytes.
      const ColoredRun bare{.text = line, .color = std::nullopt};
      const std::string markup = WriteMarkup({&bare, 1}, settings.style(), format);
      if (!options.maxBytes || markup.size() <= *options.maxBytes) out += markup;
    } catch (const std::exception&) {
      // InvalidText or MarkupTooLong: the tool writes an empty line.
    }
    out += '\n';
  }
  return out;
}

// Fails the test where `got` first parts from `expected`, showing the bytes around it.
inline void ExpectSameBytes(const std::string& got, const std::string& expected) {
  const auto [differs, wanted] =
      std::mismatch(got.begin(), got.end(), expected.begin(), expected.end());
  if (differs == got.end() && wanted == expected.end()) return;
  const auto at = static_cast<std::size_t>(differs - got.begin());
  const std::size_t from = at < 40 ? 0 : at - 40;
  ADD_FAILURE() << "the output differs from the engine's markup from byte " << at << ": "
                << ::testing::PrintToString(got.substr(from, 80)) << " instead of "
                << ::testing::PrintToString(expected.substr(from, 80));
}

}  // namespace tamrela::cli::testing
