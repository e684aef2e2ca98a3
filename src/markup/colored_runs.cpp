#include "markup/colored_runs.h"

namespace tamrela {

void CutIntoRuns(const TextCharacters& characters, std::span<const ColoredSpan> spans,
                 std::vector<ColoredRun>& runs, std::vector<std::size_t>& positions,
                 std::vector<std::size_t>& offsets) {
  positions.clear();
  for (const ColoredSpan& span : spans) positions.push_back(span.begin);
  positions.push_back(spans.empty() ? 0 : spans.back().end);
  characters.ByteOffsets(positions, offsets);

  // Filled in place: a run built aside and copied in stalls on its colour's flag byte.
  runs.resize(spans.size());
  std::size_t count = 0;
  for (std::size_t k = 0; k < spans.size(); ++k) {
    if (offsets[k + 1] == offsets[k]) continue;
    ColoredRun& run = runs[count++];
    run.text = std::string_view(characters.text().data() + offsets[k], offsets[k + 1] - offsets[k]);
    run.color = spans[k].color;
  }
  runs.resize(count);
}

}  // namespace tamrela
