#include "cli/templated_windows.h"

namespace tamrela::cli {

void TemplatedWindows::Append(std::span<const ColoredRun> runs) {
  for (const ColoredRun& run : runs) {
    if (run.text.empty()) continue;
    if (holding_ && (!run.color || !color_ || *run.color == *color_)) {
      if (!color_) color_ = run.color;
      Hold(run.text);
      continue;
    }
    Finish();
    holding_ = true;
    color_ = run.color;
    Hold(run.text);
  }
}

// Adds `text` to the stretch held: as where it lies while the stretch's texts follow each other
// in bytes that last, copied otherwise.
void TemplatedWindows::Hold(std::string_view text) {
  if (textLasts_ && text_.empty() &&
      (lying_.empty() || lying_.data() + lying_.size() == text.data())) {
    lying_ = lying_.empty() ? text : std::string_view(lying_.data(), lying_.size() + text.size());
    return;
  }
  if (!lying_.empty()) text_.assign(lying_);
  lying_ = {};
  text_.append(text);
}

void TemplatedWindows::Finish() {
  if (!holding_) return;
  if (!first_) out_ += pattern_.separator();
  first_ = false;
  // A line with no coloured run at all is written in black, which shows nothing anyway.
  const ColoredRun run{.text = text_.empty() ? lying_ : std::string_view(text_), .color = color_};
  pattern_.Append(out_, color_.value_or(Rgb{}), std::span<const ColoredRun>(&run, 1));
  text_.clear();
  lying_ = {};
  holding_ = false;
}

}  // namespace tamrela::cli
