#pragma once

// A long line's runs written through a template a window at a time, as the line whole would be.

#include <optional>
#include <span>
#include <string>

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
  TemplatedWindows(MarkupBuffer& out, const RunTemplate& pattern) : out_(out), pattern_(pattern) {}
  // Appends what the runs of the next window make whole.
  void Append(std::span<const ColoredRun> runs);
  // Writes the stretch held, at the line's end or where it stops.
  void Finish();

 private:
  MarkupBuffer& out_;
  const RunTemplate& pattern_;
  std::string text_;          // of the stretch held
  std::optional<Rgb> color_;  // its colour, once a coloured run came
  bool holding_ = false;      // a stretch is held
  bool first_ = true;         // no stretch has been written
};

}  // namespace tamrela::cli
