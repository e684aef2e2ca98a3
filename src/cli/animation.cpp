#include "cli/animation.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/byte_streams.h"
#include "cli/exit_status.h"
#include "cli/input_files.h"
#include "cli/line_rules.h"
#include "cli/markup_tool.h"
#include "cli/message_text.h"
#include "cli/terminal_rows.h"
#include "cli/terminal_signals.h"
#include "cli/usage.h"
#include "markup/coloring/block_layout.h"
#include "markup/errors.h"
#include "markup/text/characters.h"

namespace tamrela::cli {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kHideCursor = "\x1B[?25l";
constexpr std::string_view kShowCursor = "\x1B[?25h";
constexpr std::string_view kResetColors = "\x1B[0m";
constexpr std::string_view kEraseBelow = "\x1B[J";

// Reads `source`, called `name`, whole onto `text`, `held` counting the bytes held of all the
// input (`all`); false after a message when it cannot be read or is more than can be held.
bool ReadWhole(ByteSource& source, const std::string& name, std::string_view all, std::string& text,
               std::size_t& held, std::ostream& err) {
  char block[1 << 14];
  for (;;) {
    const std::optional<std::size_t> got = source.Read(block, sizeof block);
    if (!got) {
      const std::string why = source.FailureReason();
      Report(err, 0, "cannot read " + name + (why.empty() ? "" : ": " + why));
      return false;
    }
    if (*got == 0) return true;
    text.append(block, *got);
    held += *got;
    if (held > kMostAnimatedBytes) {
      Report(err, 0,
             "--animate: " + std::string(all) + " is longer than " +
                 std::to_string(kMostAnimatedBytes) + " bytes, the most it holds to redraw");
      return false;
    }
  }
}

// The tool's output for `input`, as a run without --animate writes it.
struct Drawn {
  int status = kExitSuccess;
  std::string bytes;
};

Drawn Draw(const ToolOptions& options, const std::string& input, std::ostream& err) {
  std::istringstream in(input);
  std::ostringstream out;
  Drawn drawn;
  drawn.status = RunTool(options, in, out, err);
  drawn.bytes = std::move(out).str();
  return drawn;
}

// The lines of the text, each without its line end, numbered on from `row`: the row after them.
template <typename EachLine>
std::size_t ForEachLine(std::string_view text, EachLine each, std::size_t row = 0) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    each(line, row++);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return row;
}

// What the frames are drawn from: the --input files' bytes in turn, each file's lines starting
// a line, or else standard input's.
std::vector<std::string_view> TextsOf(const ToolOptions& options, const std::string& input) {
  std::vector<std::string_view> texts;
  if (options.heldInputs == nullptr) return {input};
  for (const HeldInput& held : *options.heldInputs) texts.push_back(held.bytes);
  return texts;
}

// How many frames the loop goes round in, a character a frame: the places of the block with
// --across-lines, else the longest line's characters, each shorter line a stretch of the same
// loop, so that every line moves at the same speed.
std::size_t LoopFrames(const ToolOptions& options, const std::string& input) {
  std::size_t frames = 1;
  try {
    if (options.text) return std::max<std::size_t>(CountCharacters(*options.text), 1);
    const std::vector<std::string_view> texts = TextsOf(options, input);
    if (options.acrossLines) {
      BlockMeasure measure(options.layout);
      std::size_t rows = 0;
      for (const std::string_view text : texts) {
        rows = ForEachLine(
            text, [&](std::string_view line, std::size_t row) { measure.Add(line, row); }, rows);
      }
      return std::max<std::size_t>(measure.shape().places, 1);
    }
    for (const std::string_view text : texts) {
      ForEachLine(text, [&](std::string_view line, std::size_t) {
        frames = std::max(frames, CountCharacters(line));
      });
    }
  } catch (const InvalidText&) {
    // A line that is not UTF-8 is refused by each frame as it is by the run without --animate.
  }
  return frames;
}

// The terminal's columns and rows; 80 by 24 when it does not tell.
struct TerminalSize {
  std::size_t columns = 80;
  std::size_t rows = 24;
};

TerminalSize SizeOf(int terminal) {
  winsize size{};
  TerminalSize seen;
  if (::ioctl(terminal, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    seen.columns = size.ws_col;
    seen.rows = size.ws_row;
  }
  return seen;
}

// Writes to the terminal whole, a write at a time; false once a write failed, as a terminal
// that closed fails (EIO), and nothing more is written.
class Terminal {
 public:
  explicit Terminal(int descriptor) : descriptor_(descriptor) {}

  bool Write(std::string_view bytes) {
    while (!bytes.empty() && failure_ == 0) {
      const ssize_t wrote = ::write(descriptor_, bytes.data(), bytes.size());
      if (wrote > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
      } else if (wrote < 0 && errno == EAGAIN) {
        pollfd writable{descriptor_, POLLOUT, 0};
        ::poll(&writable, 1, -1);
      } else if (wrote < 0 && errno != EINTR) {
        failure_ = errno;
      }
    }
    return failure_ == 0;
  }
  int failure() const { return failure_; }

 private:
  int descriptor_;
  int failure_ = 0;
};

// From the row after the block back to its first row: `up` rows, the cursor at their start.
std::string BackUp(std::size_t up) {
  return "\r" + (up == 0 ? std::string() : "\x1B[" + std::to_string(up) + "A");
}

// The rows the cursor climbs from where the text leaves it to the text's first row.
std::size_t RowsUp(const std::string& shown, std::size_t columns) {
  const std::size_t rows = RowsTaken(shown, columns);
  return !shown.empty() && shown.back() == '\n' ? rows : rows - std::min<std::size_t>(rows, 1);
}

class Player {
 public:
  Player(const ToolOptions& options, const std::string& input, std::string last, int out,
         std::ostream& err)
      : options_(options),
        input_(input),
        last_(std::move(last)),
        frames_(LoopFrames(options, input)),
        out_(out),
        terminal_(out),
        err_(err) {}

  int Play() {
    TerminalSignals signals;
    size_ = SizeOf(out_);
    up_ = RowsUp(last_, size_.columns);
    if (!Fits()) return Unfit(false);
    if (!terminal_.Write(kHideCursor)) return Failed();
    const double speed = options_.animateSpeed;
    const auto step =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / speed));
    // The steps are counted, not timed: a slow terminal plays them all, a little late.
    const auto steps =
        static_cast<std::size_t>(std::max(1.0, std::floor(*options_.animateSeconds * speed)));
    Clock::time_point due = Clock::now();
    for (std::size_t k = 0; k <= steps; ++k) {
      current_ = Frame(k);
      if (!DrawOver(current_)) return Failed();
      due += step;
      // Behind by more than a step, the steps go on from now rather than all at once.
      if (Clock::now() > due + step) due = Clock::now();
      for (Clock::time_point now = Clock::now(); now < due; now = Clock::now()) {
        const std::optional<int> signal = signals.Wait(due - now);
        if (!signal) continue;
        if (const std::optional<int> status = Take(*signal, signals)) return *status;
      }
    }
    return End() ? kExitSuccess : Failed();
  }

 private:
  // The frame shown at step `k`: every line moved on by k characters round its loop.
  std::string Frame(std::size_t k) const {
    ToolOptions framed = options_;
    framed.loopFrame = GradientLoop{frames_, k % frames_};
    std::ostringstream quiet;  // the messages of a line were told with the last frame
    return Draw(framed, input_, quiet).bytes;
  }

  // The block must leave a row for the cursor below it, or the terminal scrolls it.
  bool Fits() const { return up_ < size_.rows; }

  // Draws `bytes` over the block drawn before it, if any.
  bool DrawOver(std::string_view bytes) {
    std::string all = drawn_ ? BackUp(up_) : std::string();
    all += bytes;
    drawn_ = true;
    return terminal_.Write(all);
  }

  // Leaves the terminal as it was, the text written once in place: the end of every way out.
  bool End() {
    std::string all = drawn_ ? BackUp(up_) : std::string();
    all += last_;
    all += kResetColors;
    all += kShowCursor;
    drawn_ = false;
    return terminal_.Write(all);
  }

  // What a signal asks for: a status to end with, or nothing to go on.
  std::optional<int> Take(int signal, TerminalSignals& signals) {
    if (signal == SIGWINCH) return Resized();
    if (signal == SIGTSTP) {
      End();
      signals.StopAsAsked();
      // Going on, the shell has written below the text: the block starts again there.
      if (!terminal_.Write(kHideCursor) || !DrawOver(current_)) return Failed();
      return std::nullopt;
    }
    End();
    TerminalSignals::EndBy(signal);
  }

  // The terminal took a new size: the block is drawn again from its first row, which is as far
  // up as it took rows before and now, whichever is fewer, and what was below it is cleared.
  std::optional<int> Resized() {
    const TerminalSize size = SizeOf(out_);
    const std::size_t up = RowsUp(last_, size.columns);
    std::string clear = BackUp(std::min(up, up_));
    clear += kEraseBelow;
    size_ = size;
    up_ = up;
    if (!terminal_.Write(clear)) return Failed();
    drawn_ = false;
    if (!Fits()) return Unfit(true);
    if (!DrawOver(current_)) return Failed();
    return std::nullopt;
  }

  // A text taller than the terminal is written once, as it is without --animate.
  int Unfit(bool playing) {
    if (!End()) return Failed();
    Report(err_, 0,
           "--animate: the text takes " + std::to_string(RowsTaken(last_, size_.columns)) +
               " rows of the terminal's " + std::to_string(size_.rows) +
               ", which leaves none to redraw it in place; it is " +
               (playing ? "left" : "written") + " once");
    return kExitLineFailed;
  }

  int Failed() {
    Report(err_, 0,
           std::string("cannot write standard output: ") + std::strerror(terminal_.failure()));
    return kExitLineFailed;
  }

  const ToolOptions& options_;
  const std::string& input_;
  const std::string last_;
  const std::size_t frames_;
  int out_;
  Terminal terminal_;
  std::ostream& err_;
  TerminalSize size_;
  std::size_t up_ = 0;
  bool drawn_ = false;
  std::string current_;
};

}  // namespace

int PlayAnimation(const ToolOptions& options, int in, int out, std::ostream& err) {
  // Told at once, before any input is waited for.
  try {
    CheckOptions(options);
    CheckFormatOptions(options);
    LengthBudgetOf(options);
  } catch (const std::invalid_argument& e) {
    ReportUsageError(err, e.what());
    return kExitBadUsage;
  }
  // The input is read once, whole: standard input, or each --input file in turn (standard input
  // only where - names it), every frame drawn from the same bytes.
  std::string input;
  std::vector<HeldInput> held;
  ToolOptions played = options;
  bool someUnread = false;
  if (!options.text) {
    DescriptorSource standardInput(in);
    std::size_t heldBytes = 0;
    if (options.inputs.empty()) {
      if (!ReadWhole(standardInput, "standard input", "standard input", input, heldBytes, err)) {
        return kExitLineFailed;
      }
    } else {
      // A file that cannot be opened is told as it is without --animate, and left out.
      InputFiles files(options.inputs, standardInput, err);
      while (std::optional<InputFile> file = files.Next()) {
        HeldInput& one = held.emplace_back(HeldInput{.name = file->name()});
        if (!ReadWhole(file->source(), one.name.shown, "the input", one.bytes, heldBytes, err)) {
          return kExitLineFailed;
        }
      }
      someUnread = files.failed();
      played.heldInputs = &held;
    }
  }
  // The text as it is without --animate: its messages told once, and what is left at the end.
  Drawn last = Draw(played, input, err);
  if (last.status != kExitSuccess || someUnread) {
    Terminal(out).Write(last.bytes);
    return last.status != kExitSuccess ? last.status : kExitLineFailed;
  }
  return Player(played, input, std::move(last.bytes), out, err).Play();
}

}  // namespace tamrela::cli
