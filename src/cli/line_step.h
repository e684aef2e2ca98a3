#pragma once

// The one way a line of input becomes a line of output, for the TEXT argument, each line of
// standard input and --across-lines alike: the checks a line passes, its markup gathered for the
// output, and what went wrong told beside it in the same words whichever way the lines came.

#include <cstddef>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/buffering.h"
#include "cli/frame_styles.h"
#include "cli/gather_writer.h"
#include "cli/line_rules.h"
#include "cli/outcome.h"
#include "markup/coloring/across_lines.h"
#include "markup/markup.h"

namespace tamrela::cli {

// Where the runs of a line's text come from: the line coloured on its own, or its characters'
// places in a text of many lines.
class RunSource {
 public:
  virtual ~RunSource() = default;
  // The coloured runs of `text`, not empty, pointing into it and lasting until the next call.
  // Throws what the engine throws for a text it refuses; InputChangedError when the text is not
  // the one the source laid its colours out for.
  virtual std::span<const ColoredRun> Next(std::string_view text) = 0;
  // `text`, which Next() was last asked for, could not be coloured for want of memory: a source
  // that lays out places for the lines gives it its places still, unless it took them already,
  // so that the lines after it take theirs as they would have.
  virtual void NotColored(std::string_view /*text*/) {}

  // The colorer that lays the lines' characters in reading order at their places in a whole of
  // `places`, which a long line's windows take one after the other; none when each line is
  // coloured alone, or when a line cannot be cut into windows.
  struct Whole {
    AcrossLinesColorer* colorer = nullptr;
    std::size_t places = 0;
  };
  virtual Whole WholeText() { return {}; }

  // How many times each line is written, a frame of a moving gradient each time; frame() tells
  // which of them the next Next() colours.
  virtual std::size_t frames() const { return 1; }
  virtual void ShowFrame(std::size_t /*frame*/) {}
  // The settings Next() colours the shown frame with, which a line fitted to a length is
  // coloured with too; none for a source that places lines in a whole.
  virtual const CheckedSettings* shownSettings() const { return nullptr; }
};

// Each line coloured on its own.
class EachLineRuns final : public RunSource {
 public:
  EachLineRuns(const CheckedSettings& settings, RandomSource& random)
      : settings_(settings), random_(random) {}
  std::span<const ColoredRun> Next(std::string_view text) override {
    return runs_.Make(text, settings_, random_);
  }
  const CheckedSettings* shownSettings() const override { return &settings_; }

 private:
  const CheckedSettings& settings_;
  RandomSource& random_;
  RunMaker runs_;  // keeps its working memory from line to line
};

// Each line coloured on its own as the frames of a gradient moving round a loop: the same
// settings closed into the loop, one for each frame, in the order the frame style shows them.
class FrameRuns final : public RunSource {
 public:
  FrameRuns(const CheckedSettings& settings, std::size_t frames, FrameStyle style,
            RandomSource& random);
  std::span<const ColoredRun> Next(std::string_view text) override {
    return runs_.Make(text, frames_[frame_], random_);
  }
  std::size_t frames() const override { return frames_.size(); }
  void ShowFrame(std::size_t frame) override { frame_ = frame; }
  const CheckedSettings* shownSettings() const override { return &frames_[frame_]; }

 private:
  std::vector<CheckedSettings> frames_;
  std::size_t frame_ = 0;
  RandomSource& random_;
  RunMaker runs_;
};

// Turns lines into lines of markup in `writer`, telling on `err` why a line was refused.
class LineStep {
 public:
  LineStep(const LineRules& rules, RunSource& runs, GatherWriter& writer, std::ostream& err)
      : rules_(rules),
        runs_(runs),
        writer_(writer),
        err_(err),
        markup_(rules.settings.style(), rules.format) {}

  // Appends the markup of `text` and a line end: AllDone. A refused text gets an empty line
  // instead, so that output lines stay beside their input lines, and a message: SomeRefused; a
  // text too short for its mode is written uncoloured, with a message, and counts as refused.
  // InputChanged when the run source found the text is not the one it laid out for.
  PassEnd Color(std::string_view text, std::size_t lineNumber, bool endsWithCr = false);
  // Color() once for each of the run source's frames, ending early when the output fails; where
  // the frames make an animation, its opening first and each frame as a text of it.
  PassEnd ColorFrames(std::string_view text, std::size_t lineNumber, bool endsWithCr = false);
  // A line that could not be read whole: a message, and an empty line for each frame, or an
  // animation of empty texts.
  void Skip(std::size_t lineNumber, std::string_view problem);
  // Ends the value that a destination joining lines into one left open, at the end of input.
  void EndJoinedLines();

  // A line longer than `bytes` that must fit --max-bytes is measured and written a window of
  // about that size at a time, where its mode colours a stretch alone (FitsInWindows()).
  void FitLongLinesInWindowsOf(std::size_t bytes) { fitWindowBytes_ = bytes; }

  // Whether a line must be held whole to be written: once for each frame, or as a text of an
  // animation.
  bool HoldsLinesWhole() const { return runs_.frames() > 1 || rules_.frameWriting != nullptr; }

  GatherWriter& writer() { return writer_; }
  RunSource& runs() { return runs_; }
  const LineRules& rules() const { return rules_; }
  std::ostream& err() { return err_; }
  // "text has 3 characters, mode 4 needs at least 9".
  std::string TooShortProblem(std::size_t characters, int minimum) const;

 private:
  void AppendMarkupOf(std::string_view text);
  void AppendReadLine(std::string_view text);
  void AppendWithin(MarkupBuffer& out, std::string_view text);
  // Whether `lineNumber` goes on the value the line before it began, for a destination that
  // joins lines.
  bool JoinsLineBefore(std::size_t lineNumber) const;
  void AppendUncolored(std::string_view text);
  // Ends the line begun at `start`, as a text of the animation where the frames make one; false
  // when its markup could not be held there, and an empty text stands for it.
  bool EndLine(const GatherWriter::Mark& start, std::size_t lineNumber);
  std::string WhyRefused() const;
  // Tells why a frame of the line was refused, unless the frame before it was for the same.
  void ReportFrame(std::size_t lineNumber, const std::string& problem);

  const LineRules& rules_;
  RunSource& runs_;
  GatherWriter& writer_;
  std::ostream& err_;
  bool joinedLineOpen_ = false;   // a line awaits the next one to join it, or the end of input
  std::string lastFrameProblem_;  // what the line's frame before was refused for, if it was
  MarkupWriter markup_;           // lays out once what every line's markup shares
  std::size_t fitWindowBytes_ = Buffering{}.colorWindowBytes;
};

}  // namespace tamrela::cli
