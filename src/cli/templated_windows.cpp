#include "cli/templated_windows.h"

namespace tamrela::cli {

void TemplatedWindows::Append(std::span<const ColoredRun> runs) {
  for (const ColoredRun& run : runs) {
    if (run.text.empty()) continue;
    if (holding_ && (!run.color || !color_ || *run.color == *color_)) {
      if (!color_) color_ = run.color;
      text_.append(run.text);
      continue;
    }
    Finish();
    holding_ = true;
    color_ = run.color;
    text_.assign(run.text);
  }
}

void TemplatedWindows::Finish() {
  if (!holding_) return;
  if (!first_) out_ += pattern_.separator();
  first_ = false;
  // A line with no coloured run at all is written in black, which shows nothing anyway.
  const ColoredRun run{.text = text_, .color = color_};
  pattern_.Append(out_, color_.value_or(Rgb{}), std::span<const ColoredRun>(&run, 1));
  text_.clear();
  holding_ = false;
}

}  // namespace tamrela::cli
