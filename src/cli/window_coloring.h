#pragma once

// A long line's windows, coloured at their characters' places in the line and written as the
// line held whole would be.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "cli/character_windows.h"
#include "cli/gather_writer.h"
#include "cli/line_step.h"
#include "cli/templated_windows.h"
#include "markup/coloring/across_lines.h"
#include "markup/coloring/repeatable_random.h"

namespace tamrela::cli {

// A format that writes a tag for every run must know whether a window's first run goes on from
// the window before's last or is a run of its own in the same colour: the spans of those two
// characters tell where the mode makes a stretch's spans alone; for another, a second layout of
// the line, over a stand-in text of one byte a character, tells by holding both characters.
class WindowColoring {
 public:
  // For a line of `characters` characters, found by its first reading, coloured alone or at its
  // places in the whole text of the step's run source.
  WindowColoring(LineStep& step, std::size_t characters);
  // The same into `out` in `settings` and `format`, which must outlive it, coloured alone or at
  // its places in `whole`. `textLasts`: the windows' texts stay where they are until the line is
  // written (TemplatedWindows).
  WindowColoring(MarkupBuffer& out, const CheckedSettings& settings, const OutputFormat& format,
                 RandomSource& random, std::size_t characters, RunSource::Whole whole = {},
                 bool textLasts = false);

  // The mode's least number of characters, when the line has fewer: then it is written bare.
  std::optional<int> tooShortFor() const { return tooShortFor_; }
  bool AllPlaced() const;

  // Appends the window's markup. Throws InputChangedError when the window is not what the first
  // reading found.
  void Take(const CharacterWindows::Window& window, bool last);
  // Closes what the windows written so far opened, for a line that stops before its last one.
  void Close();

 private:
  bool RunGoesOn();

  RepeatableRandom draws_;
  WindowedMarkup markup_;
  std::optional<TemplatedWindows> templated_;  // instead, for a template
  std::optional<AcrossLinesColorer> own_;      // the line's, when it is coloured alone
  AcrossLinesColorer* colored_ = nullptr;      // its own, or the whole text's
  std::optional<AcrossLinesColorer> layout_;
  const CheckedSettings* settings_ = nullptr;  // when the mode's spans tell instead
  std::size_t characters_ = 0;                 // of the line
  std::size_t places_ = 0;                     // of the text the line is in
  std::size_t start_ = 0;                      // the place of the line's first character
  std::vector<ColoredSpan> pair_;
  std::optional<int> tooShortFor_;
  std::string standIn_;
  std::size_t placed_ = 0;   // characters of the windows written
  std::size_t laidOut_ = 0;  // characters of the stand-in laid out
  bool joins_ = false;
  bool started_ = false;  // a window has been written
  bool closed_ = false;   // the last window has been written, or Close() has
};

}  // namespace tamrela::cli
