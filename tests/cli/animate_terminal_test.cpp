// --animate on a real terminal: the program runs on a pseudo-terminal, and what it writes there
// is shown on a terminal emulator library. Nothing here waits on a clock: a run is read to its
// end, and a signal is sent only once the first frames were seen.

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "run_program.h"
#include "test_support.h"

namespace tamrela::cli {
namespace {

constexpr int kRows = 24;
constexpr int kColumns = 80;
constexpr std::string_view kHideCursor = "\x1B[?25l";
constexpr std::string_view kShowCursor = "\x1B[?25h";
constexpr std::string_view kResetColors = "\x1B[0m";

struct TerminalRun {
  std::string out;     // all the program wrote to the terminal
  int waitStatus = 0;  // as waitpid tells it
};

// Runs the program on a terminal of kRows by kColumns, its standard input `input` (a file) or,
// with none, the terminal. With `signal`, the signal is sent once `framesBeforeSignal` frames
// were drawn (counted by their colour resets); `hangUp` closes the terminal then instead, and
// `resizeTo` makes it that many columns wide then, the signal following a frame drawn after.
TerminalRun RunOnTerminal(const std::vector<std::string>& args,
                          const std::optional<std::string>& input = std::nullopt, int signal = 0,
                          int framesBeforeSignal = 3, bool hangUp = false, int resizeTo = 0) {
  const tamrela::testing::TempDir dir("tamrela-animate");
  const std::string inPath = (dir.path() / "in").string();
  if (input) std::ofstream(inPath, std::ios::binary) << *input;
  winsize size{};
  size.ws_row = kRows;
  size.ws_col = kColumns;
  int terminal = -1;
  const pid_t child = ::forkpty(&terminal, nullptr, nullptr, &size);
  if (child == 0) {
    if (input) {
      const int file = ::open(inPath.c_str(), O_RDONLY);
      ::dup2(file, STDIN_FILENO);
    }
    ::unsetenv("COLORTERM");
    testing::ExecProgram(args);
  }
  TerminalRun run;
  bool sent = false;
  bool resized = false;  // then `signal` goes once a frame was drawn at the new size
  char block[4096];
  for (;;) {
    const ssize_t got = ::read(terminal, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // EIO once the program and the terminal's other end are gone
    run.out.append(block, static_cast<std::size_t>(got));
    std::size_t resets = 0;
    for (std::size_t at = run.out.find(kResetColors); at != std::string::npos;
         at = run.out.find(kResetColors, at + 1)) {
      ++resets;
    }
    if (resized && signal != 0) {
      const std::size_t cleared = run.out.find("\x1B[J");
      if (cleared != std::string::npos &&
          run.out.find(kResetColors, cleared) != std::string::npos) {
        ::kill(child, signal);
        resized = false;
      }
    }
    if (!sent && (signal != 0 || hangUp || resizeTo != 0) &&
        resets >= static_cast<std::size_t>(framesBeforeSignal)) {
      sent = true;
      if (resizeTo != 0) {
        // The terminal's new width; the kernel tells the program with SIGWINCH.
        size.ws_col = static_cast<unsigned short>(resizeTo);
        ::ioctl(terminal, TIOCSWINSZ, &size);
        resized = true;
        continue;
      }
      if (hangUp) {
        ::close(terminal);
        terminal = -1;
        break;
      }
      ::kill(child, signal);
    }
  }
  if (terminal >= 0) ::close(terminal);
  ::waitpid(child, &run.waitStatus, 0);
  return run;
}

struct Cell {
  char32_t character = 0;
  int color = -1;  // the palette index or packed RGB; -1 the default
};

// The screen after `bytes`, as the terminal shows them.
// With `narrower`, the terminal is made that many columns wide (keeping what it shows, as a
// terminal that does not reflow its lines does) once `resizedAt` bytes were shown.
std::vector<std::vector<Cell>> Screen(std::string_view bytes, std::size_t resizedAt = 0,
                                      int narrower = 0) {
  std::unique_ptr<VTerm, void (*)(VTerm*)> vt(vterm_new(kRows, kColumns), vterm_free);
  vterm_set_utf8(vt.get(), 1);
  VTermScreen* screen = vterm_obtain_screen(vt.get());
  vterm_screen_reset(screen, 1);
  if (narrower != 0) {
    vterm_input_write(vt.get(), bytes.data(), resizedAt);
    vterm_set_size(vt.get(), kRows, narrower);
    bytes.remove_prefix(resizedAt);
  }
  vterm_input_write(vt.get(), bytes.data(), bytes.size());
  std::vector<std::vector<Cell>> rows(kRows, std::vector<Cell>(kColumns));
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen, {row, column}, &cell);
      Cell& seen = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
      seen.character = cell.chars[0];
      if (VTERM_COLOR_IS_RGB(&cell.fg)) {
        seen.color = cell.fg.rgb.red << 16 | cell.fg.rgb.green << 8 | cell.fg.rgb.blue;
      } else if (VTERM_COLOR_IS_INDEXED(&cell.fg) && !VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)) {
        seen.color = cell.fg.indexed.idx;
      }
    }
  }
  return rows;
}

// The colours of a row's first `length` characters.
std::vector<int> ColorsOf(const std::vector<Cell>& row, std::size_t length) {
  std::vector<int> colors;
  for (std::size_t k = 0; k < length; ++k) colors.push_back(row[k].color);
  return colors;
}

std::u32string TextOf(const std::vector<Cell>& row) {
  std::u32string text;
  for (const Cell& cell : row) text += cell.character == 0 ? U' ' : cell.character;
  while (!text.empty() && text.back() == U' ') text.pop_back();
  return text;
}

// The screen seen after each frame: the output cut where each redraw goes back up.
std::vector<std::vector<std::vector<Cell>>> ScreensBetweenFrames(const std::string& out) {
  std::vector<std::vector<std::vector<Cell>>> screens;
  for (std::size_t at = out.find("\r\x1B["); at != std::string::npos;
       at = out.find("\r\x1B[", at + 1)) {
    screens.push_back(Screen(std::string_view(out).substr(0, at)));
  }
  return screens;
}

// Everything the terminal needs put back comes after the last frame, and the text is left once.
void ExpectTerminalPutBack(const TerminalRun& run, std::u32string_view text) {
  const std::size_t hidden = run.out.rfind(kHideCursor);
  const std::size_t shown = run.out.rfind(kShowCursor);
  ASSERT_NE(hidden, std::string::npos);
  ASSERT_NE(shown, std::string::npos);
  EXPECT_GT(shown, hidden);
  EXPECT_NE(run.out.find(std::string(kResetColors) + std::string(kShowCursor)), std::string::npos);
  // Nothing is written after the cursor is shown again.
  EXPECT_EQ(shown + kShowCursor.size(), run.out.size());
  const std::vector<std::vector<Cell>> screen = Screen(run.out);
  EXPECT_EQ(TextOf(screen[0]), text);
  for (std::size_t row = 1; row < screen.size(); ++row) EXPECT_EQ(TextOf(screen[row]), U"");
}

// The colours of the text as the program writes it with `args` into a file, without --animate,
// shown on the same terminal.
std::vector<int> StillColors(std::vector<std::string> args, std::size_t length) {
  args.insert(args.begin(), {"--format", "ansi"});
  const testing::RunResult run = testing::RunProgram(args);
  return ColorsOf(Screen(run.out)[0], length);
}

const std::vector<std::string> kHello = {"--colors", "256", "--stops", "red,gold,blue",
                                         "Hello, terminal"};

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.begin(), more.begin(), more.end());
  return args;
}

TEST(AnimateTerminalTest, ColoursMoveWhileItPlaysAndItEndsByItselfWithTheTextLeftOnce) {
  const std::vector<std::string> args = With(kHello, {"--animate", "0.5", "--speed", "40"});
  const TerminalRun run = RunOnTerminal(args);
  ASSERT_TRUE(WIFEXITED(run.waitStatus)) << run.out;
  EXPECT_EQ(WEXITSTATUS(run.waitStatus), kExitSuccess);
  // 0.5 seconds at 40 characters a second: twenty steps after the first frame, however slowly
  // they were drawn, and the text written once more at the end.
  const auto screens = ScreensBetweenFrames(run.out);
  ASSERT_EQ(screens.size(), 21u);
  std::set<std::vector<int>> seen;
  for (const auto& screen : screens) {
    EXPECT_EQ(TextOf(screen[0]), U"Hello, terminal");
    EXPECT_EQ(TextOf(screen[1]), U"");
    seen.insert(ColorsOf(screen[0], 15));
  }
  EXPECT_GE(seen.size(), 10u);
  ExpectTerminalPutBack(run, U"Hello, terminal");
  // The text left is the one written without --animate.
  EXPECT_EQ(ColorsOf(Screen(run.out)[0], 15), StillColors(kHello, 15));
}

TEST(AnimateTerminalTest, ASignalPutsTheTerminalBackAndEndsTheProgramByItself) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(signal);
    const TerminalRun run = RunOnTerminal(With(kHello, {"--animate", "600"}), std::nullopt, signal);
    ASSERT_TRUE(WIFSIGNALED(run.waitStatus)) << run.out;
    EXPECT_EQ(WTERMSIG(run.waitStatus), signal);
    ExpectTerminalPutBack(run, U"Hello, terminal");
  }
}

TEST(AnimateTerminalTest, ATerminalThatClosesEndsIt) {
  const TerminalRun run = RunOnTerminal(With(kHello, {"--animate", "600"}), std::nullopt, 0, 3,
                                        /*hangUp=*/true);
  // Ended by the hangup, not left running on a terminal that is gone.
  ASSERT_TRUE(WIFSIGNALED(run.waitStatus));
  EXPECT_EQ(WTERMSIG(run.waitStatus), SIGHUP);
}

TEST(AnimateTerminalTest, LinesOfInputMoveAsABlockRedrawnOverTheRowsTheyTake) {
  // A line longer than the terminal is wide takes two rows, a wide character one column from
  // the end of the row takes the next; all of it is redrawn in place.
  const std::string wide = std::string(79, 'x') + "\u4E16\u754C";
  const std::string input = "first line\n" + std::string(100, 'y') + "\n" + wide + "\n";
  for (const std::vector<std::string>& extra :
       {std::vector<std::string>{}, std::vector<std::string>{"--across-lines"}}) {
    std::vector<std::string> args = {"--colors", "256", "--animate", "0.2", "--speed", "20"};
    args.insert(args.end(), extra.begin(), extra.end());
    const TerminalRun run = RunOnTerminal(args, input);
    ASSERT_TRUE(WIFEXITED(run.waitStatus));
    EXPECT_EQ(WEXITSTATUS(run.waitStatus), kExitSuccess);
    EXPECT_NE(run.out.find("\r\x1B[5A"), std::string::npos) << "five rows climbed";
    const auto screens = ScreensBetweenFrames(run.out);
    ASSERT_EQ(screens.size(), 5u);
    std::set<std::vector<int>> seen;
    for (const auto& screen : screens) {
      EXPECT_EQ(TextOf(screen[0]), U"first line");
      EXPECT_EQ(TextOf(screen[1]), std::u32string(80, U'y'));
      EXPECT_EQ(TextOf(screen[2]), std::u32string(20, U'y'));
      EXPECT_EQ(TextOf(screen[3]), std::u32string(79, U'x'));
      EXPECT_EQ(screen[4][0].character, U'\u4E16');
      EXPECT_EQ(TextOf(screen[5]), U"");
      seen.insert(ColorsOf(screen[1], 80));
    }
    EXPECT_GE(seen.size(), 3u);
  }
}

TEST(AnimateTerminalTest, ATerminalMadeNarrowerHasTheTextDrawnAgainAtItsNewWidth) {
  const std::string line = std::string(30, 'a') + std::string(30, 'b');
  const TerminalRun run =
      RunOnTerminal({"--colors", "256", "--animate", "600", line}, std::nullopt, SIGTERM, 3, false,
                    /*resizeTo=*/40);
  ASSERT_TRUE(WIFSIGNALED(run.waitStatus));
  EXPECT_EQ(WTERMSIG(run.waitStatus), SIGTERM);
  // The block is cleared from its first row once the size changed, and redrawn over two rows.
  const std::size_t cleared = run.out.find("\x1B[J");
  ASSERT_NE(cleared, std::string::npos);
  EXPECT_NE(run.out.find("\r\x1B[2A", cleared), std::string::npos);
  const std::vector<std::vector<Cell>> screen = Screen(run.out, cleared, 40);
  EXPECT_EQ(TextOf(screen[0]), std::u32string(30, U'a') + std::u32string(10, U'b'));
  EXPECT_EQ(TextOf(screen[1]), std::u32string(20, U'b'));
  for (std::size_t row = 2; row < screen.size(); ++row) EXPECT_EQ(TextOf(screen[row]), U"");
}

TEST(AnimateTerminalTest, ATextTallerThanTheTerminalIsWrittenOnceWithAMessage) {
  std::string input;
  for (int k = 0; k < kRows; ++k) input += "line " + std::to_string(k) + "\n";
  const TerminalRun run = RunOnTerminal({"--animate", "60"}, input);
  ASSERT_TRUE(WIFEXITED(run.waitStatus));
  EXPECT_EQ(WEXITSTATUS(run.waitStatus), kExitLineFailed);
  EXPECT_EQ(run.out.find(kHideCursor), std::string::npos);
  EXPECT_NE(run.out.find("the text takes 24 rows of the terminal's 24"), std::string::npos);
  // Every line is written, the last on the row above the message.
  const std::vector<std::vector<Cell>> screen = Screen(run.out);
  EXPECT_EQ(TextOf(screen[kRows - 4]), U"line 23");
}

TEST(AnimateTerminalTest, InputPastTheLimitIsRefusedWithAMessage) {
  const TerminalRun run = RunOnTerminal({"--animate", "60"}, std::string(300 << 10, 'a'));
  ASSERT_TRUE(WIFEXITED(run.waitStatus));
  EXPECT_EQ(WEXITSTATUS(run.waitStatus), kExitLineFailed);
  EXPECT_NE(run.out.find("longer than 262144 bytes"), std::string::npos);
  EXPECT_EQ(run.out.find(kHideCursor), std::string::npos);
}

TEST(AnimateTerminalTest, IntoAFileTheTextIsWrittenOnceAsWithoutIt) {
  const std::vector<std::string> still = {"--format", "ansi", "--stops", "red,blue"};
  const testing::RunResult once = testing::RunProgram(still, "two\nlines\n");
  for (const std::string time : {"--animate", "--animate=3"}) {
    std::vector<std::string> animated = still;
    animated.push_back(time);
    testing::ExpectRun(testing::RunProgram(animated, "two\nlines\n"), kExitSuccess, "", once.out);
    testing::ExpectRun(testing::RunProgram(animated, "two\nlines\n", {.pipe = true}), kExitSuccess,
                       "", once.out);
  }
}

TEST(AnimateTerminalTest, InputFilesPlayAsTheSameLinesOnStandardInputDo) {
  // The files' lines, the second file's without a line end, move round their loop frame by frame
  // as the same lines read from standard input do; the terminal's own input is not read.
  const tamrela::testing::TempDir dir("tamrela-animate-input");
  const std::string first = (dir.path() / "first.txt").string();
  const std::string second = (dir.path() / "second.txt").string();
  std::ofstream(first, std::ios::binary) << "first file\nline two\n";
  std::ofstream(second, std::ios::binary) << "the second file";
  const std::string joined = "first file\nline two\nthe second file\n";
  for (const std::vector<std::string>& extra :
       {std::vector<std::string>{}, std::vector<std::string>{"--across-lines"}}) {
    SCOPED_TRACE(extra.empty() ? "line by line" : "across lines");
    std::vector<std::string> args = {"--colors", "256", "--animate", "0.2", "--speed", "20"};
    args.insert(args.end(), extra.begin(), extra.end());
    const TerminalRun piped = RunOnTerminal(args, joined);
    const TerminalRun named = RunOnTerminal(With(args, {"--input", first, "--input", second}), "");
    ASSERT_TRUE(WIFEXITED(named.waitStatus)) << named.out;
    EXPECT_EQ(WEXITSTATUS(named.waitStatus), kExitSuccess) << named.out;
    EXPECT_EQ(named.out, piped.out);
    std::set<std::vector<int>> seen;
    for (const auto& screen : ScreensBetweenFrames(named.out)) seen.insert(ColorsOf(screen[2], 15));
    EXPECT_GE(seen.size(), 3u);
  }
  // A file that cannot be read is told, the others written once as without --animate, and the
  // run fails; nothing is played.
  const std::string missing = (dir.path() / "missing.txt").string();
  const TerminalRun run =
      RunOnTerminal({"--colors", "256", "--animate", "60", "--input", missing, "--input", first});
  ASSERT_TRUE(WIFEXITED(run.waitStatus)) << run.out;
  EXPECT_EQ(WEXITSTATUS(run.waitStatus), kExitLineFailed);
  EXPECT_NE(run.out.find("cannot read " + missing + ": No such file or directory"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find(kHideCursor), std::string::npos);
  // Below the message, which takes as many rows as the folder's name makes it.
  const std::vector<std::vector<Cell>> screen = Screen(run.out);
  std::size_t row = 0;
  while (row + 2 < screen.size() && TextOf(screen[row]) != U"first file") ++row;
  EXPECT_EQ(TextOf(screen[row]), U"first file");
  EXPECT_EQ(TextOf(screen[row + 1]), U"line two");
  EXPECT_EQ(TextOf(screen[row + 2]), U"");
}

TEST(AnimateTerminalTest, BadValuesAndFormatsAreRefusedBeforeAnythingIsDrawn) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--animate", "-1", "Hi"}, "--animate: the time must be more than 0 seconds, not -1"},
      {{"--animate", "0", "Hi"}, "--animate: the time must be more than 0 seconds, not 0"},
      {{"--animate=x", "Hi"}, "--animate: 'x' is not a number of seconds"},
      {{"--animate", "100000", "Hi"}, "--animate: 100000 seconds is more than the most, 86400"},
      {{"--animate", "--speed", "fast", "Hi"}, "--speed: 'fast' is not a number 0.5..60"},
      {{"--animate", "--speed", "0", "Hi"}, "--speed: '0' is not a number 0.5..60"},
      {{"--speed", "5", "Hi"}, "--speed requires --animate"},
      {{"--animate", "--format", "html", "Hi"},
       "--animate: a terminal draws its own colours, not the html format's; give --format ansi"},
      {{"--animate", "--mode", "3", "Hi"},
       "--animate: mode 3 cannot move round a loop; the gradient mode can"},
      {{"--animate", "--frames", "4", "Hi"},
       "--animate: --frames writes the frames as lines; give one or the other"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    // On a terminal, with nothing drawn and the terminal's own input never waited for.
    const TerminalRun run = RunOnTerminal(c.args);
    ASSERT_TRUE(WIFEXITED(run.waitStatus));
    EXPECT_EQ(WEXITSTATUS(run.waitStatus), kExitBadUsage);
    EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(kHideCursor), std::string::npos);
    // And into a file, the same.
    const testing::RunResult file = testing::RunProgram(c.args);
    EXPECT_EQ(file.status, kExitBadUsage);
    EXPECT_NE(file.err.find(c.message), std::string::npos) << file.err;
    EXPECT_EQ(file.out, "");
  }
}

}  // namespace
}  // namespace tamrela::cli
