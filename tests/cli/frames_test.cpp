// --frames through the program: each frame read back from its format is the frame before it with
// every colour moved on by the same number of characters, the way its style moves, and the frame
// after the last is the first again.

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "markup/reading/format_reading.h"
#include "markup/reading/markup_read.h"
#include "run_program.h"

namespace tamrela::cli {
namespace {

using testing::RunProgram;
using Colors = std::vector<std::optional<Rgb>>;

std::vector<Colors> FramesOf(const std::string& out, Format format) {
  std::vector<Colors> frames;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    MarkupRead read;
    ReadFormat(format, line, read);
    frames.push_back(CodePointColors(read));
  }
  return frames;
}

// Whether `next` is `frame` with every colour moved on by `step` characters (back for a negative
// step), over the characters both show.
bool MovedOn(const Colors& frame, const Colors& next, long step) {
  const long length = static_cast<long>(frame.size());
  for (long i = 0; i < length; ++i) {
    const long from = i + step;
    if (from < 0 || from >= length) continue;
    if (next[static_cast<std::size_t>(i)] != frame[static_cast<std::size_t>(from)]) return false;
  }
  return true;
}

struct FramesCase {
  std::string style;
  std::string format;
  Format readAs;
  std::string text;
  std::size_t frames;
  std::string stops;
  // The step each frame moves: +1 forward, -1 back; bouncing turns half way.
  int direction;
  bool bounces;
  std::vector<std::string> more{};  // options besides
};

TEST(FramesTest, EachFrameMovesOnByOneStepAndTheLoopCloses) {
  const std::string forty(40, 'x');
  const std::vector<FramesCase> cases = {
      {"normal", "font", Format::Font, forty, 100, "red,blue", 1, false},
      {"normal", "ansi", Format::Ansi, forty, 8, "red,lime,blue", 1, false},
      {"reversed", "minimessage", Format::MiniMessage, forty, 10, "gold,purple", -1, false},
      {"reversed", "html", Format::Html, "abcdefghijkl", 4, "red,blue", -1, false},
      {"bouncing", "font", Format::Font, forty, 8, "red,lime,blue", 1, true},
      {"bouncing", "ansi", Format::Ansi, "abcdefghijkl", 6, "black,white", 1, true},
      // A frame fitted to a length is still its own frame, moved on.
      {"normal",
       "minimessage",
       Format::MiniMessage,
       "abcdefgh",
       4,
       "red,blue",
       1,
       false,
       {"--max-length", "200"}},
      {"reversed",
       "ansi",
       Format::Ansi,
       forty,
       5,
       "red,lime,blue",
       -1,
       false,
       {"--max-length", "2000", "--unit", "utf16"}},
  };
  for (const FramesCase& c : cases) {
    SCOPED_TRACE(c.style + " " + c.format + " " + std::to_string(c.frames));
    std::vector<std::string> args = {"--frames",      std::to_string(c.frames),
                                     "--frame-style", c.style,
                                     "--format",      c.format,
                                     "--stops",       c.stops};
    args.insert(args.end(), c.more.begin(), c.more.end());
    args.push_back(c.text);
    const auto result = RunProgram(args);
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<Colors> frames = FramesOf(result.out, c.readAs);
    ASSERT_EQ(frames.size(), c.frames);
    const std::size_t length = c.text.size();
    const long step = static_cast<long>((length + c.frames - 1) / c.frames);
    for (std::size_t k = 0; k < c.frames; ++k) {
      ASSERT_EQ(frames[k].size(), length) << k;
      // The frame after the last is the first.
      const Colors& next = frames[(k + 1) % c.frames];
      const bool back = c.bounces && 2 * (k + 1) > c.frames;
      const long signedStep = (back ? -1 : 1) * c.direction * step;
      EXPECT_TRUE(MovedOn(frames[k], next, signedStep)) << "frame " << k;
      EXPECT_NE(frames[k], next) << "frame " << k;
    }
  }
}

// A line refused unread, longer than --max-line-bytes, stands for its frames as a line refused
// for what it holds does: an empty line for each frame, or an animation of empty texts, so that
// the lines after it keep their places and their animations the names of their lines.
TEST(FramesTest, ALineTooLongToReadStandsForEachOfItsFrames) {
  const std::string input = "ok\n" + std::string(100, 'x') + "\nab\n";
  const std::vector<std::string> limit = {"--format",         "tmux", "--frames", "2",
                                          "--max-line-bytes", "50"};
  const std::string told =
      "tamrela-markup: line 2: text is longer than --max-line-bytes 50 bytes\n";
  const std::string ok =
      "#[fg=#ff0000]o#[fg=#0000ff]k#[default]\n"
      "#[fg=#0000ff]o#[fg=#ff0000]k#[default]\n";
  const std::string ab =
      "#[fg=#ff0000]a#[fg=#0000ff]b#[default]\n"
      "#[fg=#0000ff]a#[fg=#ff0000]b#[default]\n";
  testing::ExpectRun(RunProgram(limit, input), 1, told, ok + "\n\n" + ab);
  std::vector<std::string> tab = limit;
  tab.insert(tab.end(), {"--frames-as", "tab"});
  const auto quoted = [](const std::string& frames) {
    std::string texts;
    std::istringstream lines(frames);
    for (std::string line; std::getline(lines, line);) texts += "    - \"" + line + "\"\n";
    return texts;
  };
  const std::string opening = "  change-interval: 100\n  texts:\n";
  testing::ExpectRun(RunProgram(tab, input), 1, told,
                     "gradient:\n" + opening + quoted(ok) + "gradient-2:\n" + opening +
                         "    - \"\"\n    - \"\"\n" + "gradient-3:\n" + opening + quoted(ab));
  // The text argument the same.
  tab.push_back(std::string(100, 'x'));
  testing::ExpectRun(RunProgram(tab), 1,
                     "tamrela-markup: text is longer than --max-line-bytes 50 bytes\n",
                     "gradient:\n" + opening + "    - \"\"\n    - \"\"\n");
}

// A line every frame refuses for the same reason is told once, not once a frame; frames fitted to
// a length each need their own, and each is told.
TEST(FramesTest, ALineRefusedAlikeInEveryFrameIsToldOnce) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string err;
  };
  const Case cases[] = {
      {{"--frames", "4"},
       "\xff\nab\n\xfe\n",
       "tamrela-markup: line 1: text is not valid UTF-8 at byte offset 0\n"
       "tamrela-markup: line 3: text is not valid UTF-8 at byte offset 0\n"},
      {{"--frames", "3", "--frames-as", "tab", "--format", "legacy", "--escape"},
       "&c\n&c\n",
       "tamrela-markup: line 1: text holds '&c' at byte offset 0, which legacy reads as markup and "
       "cannot escape (--escape)\n"
       "tamrela-markup: line 2: text holds '&c' at byte offset 0, which legacy reads as markup and "
       "cannot escape (--escape)\n"},
      {{"--frames", "3", "--for", "bash-prompt"},
       "a\nb\n",
       "tamrela-markup: line 2: bash-prompt takes at most 1 line\n"},
      {{"--frames", "3", "--format", "tmux", "--max-bytes", "30"},
       "abc\n",
       "tamrela-markup: line 1: markup needs at least 39 bytes, more than --max-bytes 30\n"
       "tamrela-markup: line 1: markup needs at least 52 bytes, more than --max-bytes 30\n"
       "tamrela-markup: line 1: markup needs at least 39 bytes, more than --max-bytes 30\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const auto result = RunProgram(c.args, c.input);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.err);
  }
}

TEST(FramesTest, BadFramesAreRefused) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--frames", "0", "abc"}, "--frames: 0 is out of range 1..1000"},
      {{"--frames", "1001", "abc"}, "--frames: 1001 is out of range 1..1000"},
      {{"--frames", "99999999999999999999", "abc"}, "--frames"},
      {{"--frames", "2", "--frame-style", "sideways", "abc"},
       "--frame-style: 'sideways' is not a frame style; frame styles: normal, reversed, "
       "bouncing"},
      {{"--frames", "2", "--mode", "4", "abcdefghijkl"},
       "--frames: mode 4 cannot move round a loop; the gradient mode can"},
      {{"--frames", "2", "--across-lines"}, "--frames and --across-lines cannot be given together"},
      {{"--frames", "2", "--for", "minecraft-motd", "abc"},
       "--frames and --for minecraft-motd cannot be given together: it joins lines into one value"},
      {{"--frames-as", "gif", "--frames", "2", "abc"},
       "--frames-as: 'gif' is not a frame output; frame outputs: lines, tab"},
      {{"--frames-as", "tab", "abc"}, "--frames-as tab needs --frames N"},
      {{"--frames", "2", "--frames-as", "tab", "--frame-interval", "0", "abc"},
       "--frame-interval: 0 is out of range 1..3600000 milliseconds"},
      {{"--frames", "2", "--frames-as", "tab", "--frame-interval", "3600001", "abc"},
       "--frame-interval: 3600001 is out of range 1..3600000 milliseconds"},
      {{"--frames", "2", "--frames-as", "tab", "--frame-interval", "99999999999999999999", "abc"},
       "--frame-interval: '99999999999999999999' is not a whole number 1..3600000"},
      {{"--frames", "2", "--frames-as", "tab", "--frame-interval=-50", "abc"},
       "--frame-interval: '-50' is not a whole number 1..3600000"},
      {{"--frames", "2", "--frames-as", "tab", "--animation-name", "", "abc"},
       "--animation-name: the name is empty"},
      {{"--frames", "2", "--frames-as", "tab", "--animation-name", std::string(101, 'a'), "abc"},
       "--animation-name: the name has 101 characters, at most 100"},
      {{"--frames", "2", "--frames-as", "tab", "--animation-name", "bad\xff", "abc"},
       "--animation-name: the name is not valid UTF-8 at byte offset 3"},
      {{"--frames", "2", "--frame-interval", "100", "abc"},
       "--frame-interval times or names an animation, which only --frames-as tab writes"},
      {{"--frames", "2", "--frames-as", "lines", "--animation-name", "x", "abc"},
       "--animation-name times or names an animation, which only --frames-as tab writes"},
  };
  for (const auto& [args, message] : cases) {
    const auto result = RunProgram(args);
    EXPECT_EQ(result.status, 2) << message;
    EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
  }
}

}  // namespace
}  // namespace tamrela::cli
