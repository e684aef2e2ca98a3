#pragma once

// A long line's runs written through a template a window at a time, as the line whole would be.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "markup/colored_runs.h"
#include "markup/writing/markup_buffer.h"
#include "markup/writing/run_template.h"

namespace tamrela::cli {

// The template writes a stretch of one colour as one instance of its pattern, which may write the
// stretch's text more than once: the stretch the windows so far end in is held, its text copied,
// until a run of another colour, or the line's end, shows that it is whole. A run without a
// colour joins the stretch before it, and runs before the first coloured one join that one.
class TemplatedWindows {
 public:
  // `textLasts`: the runs' texts stay where they are until the line is written, as those of a
  // line held whole do, so that a stretch whose texts follow each other there is held as where
  // it lies rather than copied.
  TemplatedWindows(MarkupBuffer& out, const RunTemplate& pattern, bool textLasts = false)
      : out_(out), pattern_(pattern), textLasts_(textLasts) {}
  // Appends what the runs of the next window make whole.
  void Append(std::span<const ColoredRun> runs);
  // Writes the stretch held, at the line's end or where it stops.
  void Finish();

 private:
  void Hold(std::string_view text);

  MarkupBuffer& out_;
  const RunTemplate& pattern_;
  bool textLasts_;
  std::string_view lying_;    // the stretch held, where it lies, while text_ is empty
  std::string text_;          // of the stretch held, copied
  std::optional<Rgb> color_;  // its colour, once a coloured run came
  bool holding_ = false;      // a stretch is held
  bool first_ = true;         // no stretch has been written
};

}  // namespace tamrela::cli
