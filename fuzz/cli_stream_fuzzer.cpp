// Runs tamrela-markup on descriptors, as main() runs it, with standard input a real pipe that a
// writer thread fills in chunks of sizes the input chooses, and standard output a pipe that a
// reader thread drains or a temporary file. What it writes, its messages and its exit status must
// be those of the in-process run of the same text and options on C++ streams, byte for byte.
//
// The input's first bytes describe the text: up to 16 lines, each a short pattern repeated to a
// length, so that lines up to 1 MiB (past the 4 KiB stretches written from the input's buffer,
// the 256 KiB batches of output and the 1 MiB read block) cost a few bytes; each ends in LF,
// CR LF, CR alone, CR CR LF or nothing, and may come several times. Its last bytes choose the
// options (the mode, stops, limits and blend, each format or a template, --escape, --colors,
// --size none, --max-bytes, --max-line-bytes, often near a line's length, --across-lines, now
// and then a TEXT argument in place of standard input) and the plumbing: the writes' sizes,
// whether each write waits until the pipe is empty, the pipes' sizes, and now and then a
// regular file for standard input, which --across-lines reads twice instead of holding it.

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "cli/markup_tool.h"
#include "markup/coloring/modes.h"
#include "markup/coloring/palette_slots.h"
#include "markup/writing/formats.h"

namespace {

using tamrela::Mode;
using tamrela::cli::ToolOptions;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "cli_stream_fuzzer: %s\n", what.c_str());
  std::abort();
}

void Expect(bool holds, const std::string& what) {
  if (!holds) Fail(what);
}

constexpr std::size_t kMiB = std::size_t{1} << 20;
// The most input one run takes, so that a run stays well under a second.
constexpr std::size_t kMostInput = 3 * kMiB;

// An open descriptor, closed when it goes.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  Descriptor(Descriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    Close();
    descriptor_ = std::exchange(other.descriptor_, -1);
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Close(); }

  int get() const { return descriptor_; }
  void Close() {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
  }

 private:
  int descriptor_ = -1;
};

struct Pipe {
  Descriptor read;
  Descriptor write;
};

// A pipe holding `bytes` before a writer waits, or the system's default for 0 (or for a size it
// does not grant).
Pipe MakePipe(int bytes) {
  int ends[2] = {-1, -1};
  Expect(::pipe2(ends, O_CLOEXEC) == 0, "cannot make a pipe");
  if (bytes > 0) ::fcntl(ends[1], F_SETPIPE_SZ, bytes);
  return {Descriptor(ends[0]), Descriptor(ends[1])};
}

// A file of its own in the temporary folder, already unlinked.
Descriptor TemporaryFile() {
  std::string path = (std::filesystem::temp_directory_path() / "tamrela-stream-XXXXXX").string();
  Descriptor file(::mkstemp(path.data()));
  Expect(file.get() >= 0, "cannot make a temporary file");
  ::unlink(path.c_str());
  return file;
}

// Writes all of `bytes`; false when the descriptor refuses them, as a pipe nobody reads does.
bool WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// How the run's input and output are connected.
struct Plumbing {
  bool inputFile = false;           // a regular file instead of a pipe
  std::size_t filePrefix = 0;       // bytes of the file before where standard input starts
  bool paced = false;               // each write waits until the reader has emptied the pipe
  int inputPipeBytes = 0;           // 0: the system's default
  bool outputFile = false;          // a temporary file instead of a pipe
  int outputPipeBytes = 0;          // 0: the system's default
  std::vector<std::size_t> chunks;  // the sizes of the writes, taken in turn
};

// Standard input for the run: a pipe that a writer thread fills in chunks, or a regular file.
class Input {
 public:
  Input(const std::string& bytes, const Plumbing& plumbing) {
    if (plumbing.inputFile) {
      read_ = TemporaryFile();
      Expect(WriteAll(read_.get(), std::string(plumbing.filePrefix, 'x') + bytes) &&
                 ::lseek(read_.get(), static_cast<off_t>(plumbing.filePrefix), SEEK_SET) >= 0,
             "cannot fill the input file");
      return;
    }
    Pipe pipe = MakePipe(plumbing.inputPipeBytes);
    read_ = std::move(pipe.read);
    writer_ = std::thread(&Input::Feed, this, std::move(pipe.write), std::string_view(bytes),
                          plumbing.chunks, plumbing.paced);
  }
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;
  // Closes the reading end, so that a writer left with bytes nobody will read stops, and waits
  // for the writer.
  ~Input() {
    stop_ = true;
    read_.Close();
    if (writer_.joinable()) writer_.join();
  }

  int descriptor() const { return read_.get(); }

 private:
  void Feed(Descriptor pipe, std::string_view bytes, std::vector<std::size_t> chunks, bool paced) {
    for (std::size_t at = 0, k = 0; at < bytes.size(); k = (k + 1) % chunks.size()) {
      if (paced) WaitUntilEmpty(pipe.get());
      const std::size_t chunk = std::min(chunks[k], bytes.size() - at);
      if (!WriteAll(pipe.get(), bytes.substr(at, chunk))) return;
      at += chunk;
    }
  }

  // Waits until the reader has taken all that is in the pipe, so that a read ends where a write
  // ended, or until the run is over.
  void WaitUntilEmpty(int pipe) const {
    int pending = 0;
    while (!stop_ && ::ioctl(pipe, FIONREAD, &pending) == 0 && pending > 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
  }

  Descriptor read_;
  std::atomic<bool> stop_{false};
  std::thread writer_;
};

// Standard output for the run: a pipe that a reader thread drains, or a temporary file.
class Output {
 public:
  explicit Output(const Plumbing& plumbing) {
    if (plumbing.outputFile) {
      write_ = TemporaryFile();
      return;
    }
    Pipe pipe = MakePipe(plumbing.outputPipeBytes);
    write_ = std::move(pipe.write);
    reader_ = std::thread(&Output::Drain, this, std::move(pipe.read));
  }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  ~Output() { Finish(); }

  int descriptor() const { return write_.get(); }

  // Everything written to the output, which is closed.
  std::string Take() {
    Finish();
    return std::move(bytes_);
  }

 private:
  void Finish() {
    if (reader_.joinable()) {
      write_.Close();
      reader_.join();
    } else if (write_.get() >= 0) {
      Drain(std::move(write_));
    }
  }

  void Drain(Descriptor from) {
    ::lseek(from.get(), 0, SEEK_SET);  // a pipe cannot seek, and need not
    std::array<char, 65536> buffer{};
    for (;;) {
      const ssize_t count = ::read(from.get(), buffer.data(), buffer.size());
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) return;
      bytes_.append(buffer.data(), static_cast<std::size_t>(count));
    }
  }

  Descriptor write_;
  std::string bytes_;
  std::thread reader_;
};

struct RunResult {
  int status = 0;
  std::string out;
  std::string err;
};

RunResult RunOnStreams(const ToolOptions& options, const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  const int status = tamrela::cli::RunTool(options, in, out, err);
  return {status, out.str(), err.str()};
}

RunResult RunOnDescriptors(const ToolOptions& options, const std::string& input,
                           const Plumbing& plumbing) {
  Output output(plumbing);
  std::ostringstream err;
  int status = 0;
  {
    const Input in(input, plumbing);
    status = tamrela::cli::RunToolOnDescriptors(options, in.descriptor(), output.descriptor(), err);
  }
  return {status, output.Take(), err.str()};
}

void ColorsFrom(FuzzedDataProvider& data, ToolOptions& options) {
  const Mode mode = options.mode;
  if (mode == Mode::Spectrum) {
    if (data.ConsumeBool())
      options.scheme = data.ConsumeIntegralInRange(0, tamrela::kSpectrumSchemes);
    return;
  }
  constexpr tamrela::Blend kBlends[] = {tamrela::Blend::Rgb, tamrela::Blend::OkLab,
                                        tamrela::Blend::Oklch, tamrela::Blend::Hsl};
  options.blend = data.PickValueInArray(kBlends);
  if (options.blend == tamrela::Blend::Oklch || options.blend == tamrela::Blend::Hsl) {
    if (data.ConsumeBool()) options.hue = tamrela::HueInterpolation::Longer;
  }
  if (data.ConsumeBool()) {
    const int count =
        mode == Mode::Gradient ? data.ConsumeIntegralInRange(2, 32) : tamrela::StopCount(mode);
    for (int k = 0; k < count; ++k) {
      // Three bytes of one draw, so that an input saved by an earlier build draws the same colours.
      const auto bits = data.ConsumeIntegral<std::uint32_t>();
      options.stops.push_back({static_cast<std::uint8_t>(bits),
                               static_cast<std::uint8_t>(bits >> 8),
                               static_cast<std::uint8_t>(bits >> 16)});
    }
  }
  if (data.ConsumeBool()) {
    const std::size_t stops =
        options.stops.empty() ? tamrela::DefaultStops(mode).size() : options.stops.size();
    std::size_t count = static_cast<std::size_t>(tamrela::LimitCount(mode));
    if (mode == Mode::Gradient) count = data.ConsumeBool() ? 1 : stops - 1;
    for (std::size_t k = 0; k < count; ++k) {
      options.limits.push_back(data.ConsumeIntegralInRange(1, tamrela::MaxLimit(mode)));
    }
  }
}

void FormatFrom(FuzzedDataProvider& data, ToolOptions& options) {
  static constexpr std::array<std::string_view, 4> kTemplates = {
      "{text}", "<c:#{hex}>{text}", "[{r},{g},{b}]{text}{{}}", "{hex}"};
  const auto pick = data.ConsumeIntegralInRange<std::size_t>(0, tamrela::kFormats.size());
  if (pick == tamrela::kFormats.size()) {
    options.runTemplate = kTemplates[data.ConsumeIntegralInRange<std::size_t>(0, 3)];
    if (data.ConsumeBool()) {
      options.templateEscape = static_cast<tamrela::TextEscape>(data.ConsumeIntegralInRange(0, 2));
    }
    if (data.ConsumeBool()) options.separator = "|";
  } else {
    options.format = tamrela::kFormats[pick].format;
    options.escape = data.ConsumeBool();
    // A depth the format's row takes: every one in ansi, truecolor and 16 in the game's codes.
    const tamrela::FormatInfo& info = tamrela::kFormats[pick];
    if (info.terminalColors || info.sixteenColors != nullptr) {
      const auto depth = static_cast<tamrela::cli::ColorDepth>(data.ConsumeIntegralInRange(0, 3));
      if (depth == tamrela::cli::ColorDepth::Auto ||
          tamrela::TakesColors(info, tamrela::cli::TerminalColorsOf(depth))) {
        options.colors = depth;
      }
    }
  }
  options.writeSize = data.ConsumeBool();
  options.style[tamrela::StylePart::Italic] = data.ConsumeBool();
  options.style[tamrela::StylePart::Bold] = data.ConsumeBool();
}

// Options the tool takes; --max-line-bytes and the text argument are chosen once the text is.
ToolOptions OptionsFrom(FuzzedDataProvider& data) {
  ToolOptions options;
  options.mode = tamrela::kModeTable[data.ConsumeIntegralInRange<std::size_t>(
                                         0, tamrela::kModeTable.size() - 1)]
                     .mode;
  ColorsFrom(data, options);
  FormatFrom(data, options);
  options.acrossLines = data.ConsumeBool();
  if (!options.acrossLines && data.ConsumeIntegralInRange(0, 3) == 0) {
    options.maxBytes = data.ConsumeIntegralInRange<std::size_t>(0, 65536);
  }
  options.seed = data.ConsumeIntegral<std::uint64_t>();
  return options;
}

Plumbing PlumbingFrom(FuzzedDataProvider& data) {
  static constexpr std::array<int, 4> kPipeBytes = {0, 4096, 65536, 1 << 20};
  Plumbing plumbing;
  plumbing.inputFile = data.ConsumeIntegralInRange(0, 7) == 0;
  plumbing.filePrefix = data.ConsumeIntegralInRange<std::size_t>(0, 16);
  plumbing.paced = data.ConsumeBool();
  plumbing.inputPipeBytes = kPipeBytes[data.ConsumeIntegralInRange<std::size_t>(0, 3)];
  plumbing.outputFile = data.ConsumeBool();
  plumbing.outputPipeBytes = kPipeBytes[data.ConsumeIntegralInRange<std::size_t>(0, 3)];
  return plumbing;
}

// The sizes of the writes, from one byte to 1 MiB, though never so small that the input takes
// more than about 2048 of them.
std::vector<std::size_t> ChunksFrom(FuzzedDataProvider& data, std::size_t inputBytes) {
  const std::size_t smallest = std::max<std::size_t>(1, inputBytes / 2048);
  std::vector<std::size_t> chunks(data.ConsumeIntegralInRange<std::size_t>(1, 8));
  for (std::size_t& chunk : chunks) {
    const std::size_t most = std::size_t{1} << data.ConsumeIntegralInRange(0, 20);
    chunk = std::max(smallest, data.ConsumeIntegralInRange<std::size_t>(1, most));
  }
  return chunks;
}

// The length of a line: mostly short, else near the sizes the tool reads, gathers and writes in,
// or anything up to 1 MiB.
std::size_t LengthFrom(FuzzedDataProvider& data, std::size_t patternBytes) {
  static constexpr std::array<std::size_t, 4> kEdges = {4096, 65536, 256 * 1024, kMiB};
  switch (data.ConsumeIntegralInRange(0, 7)) {
    case 4: {
      const std::size_t edge = kEdges[data.ConsumeIntegralInRange<std::size_t>(0, 3)];
      return std::min(kMiB, edge - 16 + data.ConsumeIntegralInRange<std::size_t>(0, 32));
    }
    case 5:
      return data.ConsumeIntegralInRange<std::size_t>(1, 65536);
    case 6:
      return data.ConsumeIntegralInRange<std::size_t>(1, kMiB);
    case 7:
      return 0;
    default:
      return patternBytes * data.ConsumeIntegralInRange<std::size_t>(1, 64);
  }
}

struct Text {
  std::string input;
  std::string firstLine;             // without its line end
  std::vector<std::size_t> lengths;  // of each kind of line, without its line end
};

// Lines made of patterns repeated to a length, with their line ends, up to kMostInput in all.
Text TextFrom(FuzzedDataProvider& data) {
  static constexpr std::array<std::string_view, 5> kLineEnds = {"\n", "\r\n", "\r", "", "\r\r\n"};
  Text text;
  const int kinds = data.ConsumeIntegralInRange(1, 16);
  for (int k = 0; k < kinds; ++k) {
    std::string pattern = data.ConsumeRandomLengthString(16);
    std::erase(pattern, '\n');
    if (pattern.empty()) pattern = "a";
    std::string line(LengthFrom(data, pattern.size()), '\0');
    for (std::size_t at = 0; at < line.size(); ++at) line[at] = pattern[at % pattern.size()];
    const std::string_view end = kLineEnds[data.ConsumeIntegralInRange<std::size_t>(0, 4)];
    const int copies =
        data.ConsumeIntegralInRange(0, 3) == 0 ? data.ConsumeIntegralInRange(2, 64) : 1;
    if (k == 0) text.firstLine = line;
    text.lengths.push_back(line.size());
    for (int c = 0; c < copies && text.input.size() + line.size() + end.size() <= kMostInput; ++c) {
      text.input.append(line).append(end);
    }
  }
  return text;
}

// Mostly no limit; else a small one, or one within two bytes of a line's length, where the tool
// must tell a CR that is part of the line end from one that is part of the line.
std::size_t MaxLineBytesFrom(FuzzedDataProvider& data, const std::vector<std::size_t>& lengths) {
  switch (data.ConsumeIntegralInRange(0, 3)) {
    case 0: {
      const std::size_t length =
          lengths[data.ConsumeIntegralInRange<std::size_t>(0, lengths.size() - 1)];
      return std::max<std::size_t>(2, length) - 2 + data.ConsumeIntegralInRange<std::size_t>(0, 4);
    }
    case 1:
      return data.ConsumeIntegralInRange<std::size_t>(0, 64);
    default:
      return tamrela::cli::kDefaultMaxLineBytes;
  }
}

// Where two outputs part: "at byte B of B1 and B2".
std::string WhereTheyDiffer(std::string_view got, std::string_view expected) {
  const auto at = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end()).first;
  return "at byte " + std::to_string(at - got.begin()) + " of " + std::to_string(got.size()) +
         " and " + std::to_string(expected.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A writer whose reader has gone gets EPIPE instead of being killed.
  std::signal(SIGPIPE, SIG_IGN);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  ToolOptions options = OptionsFrom(data);
  Plumbing plumbing = PlumbingFrom(data);
  const Text text = TextFrom(data);
  options.maxLineBytes = MaxLineBytesFrom(data, text.lengths);
  if (!options.acrossLines && data.ConsumeIntegralInRange(0, 7) == 0) options.text = text.firstLine;
  plumbing.chunks = ChunksFrom(data, text.input.size());
  // A file is read twice across lines, a pipe held whole: they differ only on input longer than
  // the limit of what is held.
  if (options.acrossLines && text.input.size() > options.maxLineBytes) plumbing.inputFile = false;

  // The descriptors first, so that a fault both paths share is reported on the path under test.
  const RunResult got = RunOnDescriptors(options, text.input, plumbing);
  const RunResult expected = RunOnStreams(options, text.input);
  Expect(got.status == expected.status, "exit status " + std::to_string(got.status) +
                                            " on descriptors, " + std::to_string(expected.status) +
                                            " on streams");
  Expect(got.out == expected.out, "output on descriptors differs from the output on streams " +
                                      WhereTheyDiffer(got.out, expected.out));
  Expect(got.err == expected.err, "messages on descriptors differ from those on streams:\n" +
                                      got.err + "against\n" + expected.err);
  return 0;
}
