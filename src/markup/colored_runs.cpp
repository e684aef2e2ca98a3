#include "markup/colored_runs.h"

namespace tamrela {
namespace {

// The runs of the spans' characters, `offsetOf(k)` giving the byte offset of the start of span
// k, and of the end of the last span for k past it: a span ends where the next one begins.
template <typename OffsetOf>
void CutWith(std::string_view text, std::span<const ColoredSpan> spans,
             std::vector<ColoredRun>& runs, OffsetOf offsetOf) {
  // Filled in place: a run built aside and copied in stalls on its colour's flag byte.
  runs.resize(spans.size());
  std::size_t count = 0;
  std::size_t begin = spans.empty() ? 0 : offsetOf(0);
  for (std::size_t k = 0; k < spans.size(); ++k) {
    const std::size_t end = offsetOf(k + 1);
    if (end != begin) {
      ColoredRun& run = runs[count++];
      run.text = std::string_view(text.data() + begin, end - begin);
      run.color = spans[k].color;
    }
    begin = end;
  }
  runs.resize(count);
}

}  // namespace

void CutIntoRuns(const TextCharacters& characters, std::span<const ColoredSpan> spans,
                 std::vector<ColoredRun>& runs, std::vector<std::size_t>& positions,
                 std::vector<std::size_t>& offsets) {
  const std::string_view text = characters.text();
  // Where span k starts, and the last one ends.
  const auto position = [spans](std::size_t k) {
    if (k < spans.size()) return spans[k].begin;
    return spans.empty() ? 0 : spans.back().end;
  };
  // A line of a few words: its offsets are at hand, not gathered and walked to.
  if (characters.OffsetsAtHand()) {
    return CutWith(text, spans, runs,
                   [&](std::size_t k) { return characters.OffsetAtHand(position(k)); });
  }
  positions.clear();
  for (std::size_t k = 0; k <= spans.size(); ++k) positions.push_back(position(k));
  characters.ByteOffsets(positions, offsets);
  CutWith(text, spans, runs, [&](std::size_t k) { return offsets[k]; });
}

void BringToContrast(std::span<ColoredRun> runs, const ContrastFloor& floor) {
  for (ColoredRun& run : runs) {
    if (run.color) run.color = BroughtToContrast(*run.color, floor);
  }
}

}  // namespace tamrela
