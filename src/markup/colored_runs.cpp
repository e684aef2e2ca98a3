#include "markup/colored_runs.h"

namespace tamrela {

std::vector<ColoredRun> CutIntoRuns(const TextCharacters& characters,
                                    std::span<const ColoredSpan> spans) {
  std::vector<ColoredRun> runs;
  std::vector<std::size_t> positions;
  std::vector<std::size_t> offsets;
  CutIntoRuns(characters, spans, runs, positions, offsets);
  return runs;
}

void CutIntoRuns(const TextCharacters& characters, std::span<const ColoredSpan> spans,
                 std::vector<ColoredRun>& runs, std::vector<std::size_t>& positions,
                 std::vector<std::size_t>& offsets) {
  positions.clear();
  for (const ColoredSpan& span : spans) positions.push_back(span.begin);
  positions.push_back(spans.empty() ? 0 : spans.back().end);
  characters.ByteOffsets(positions, offsets);

  runs.clear();
  for (std::size_t k = 0; k < spans.size(); ++k) {
    if (offsets[k + 1] == offsets[k]) continue;
    runs.push_back(
        {characters.text().substr(offsets[k], offsets[k + 1] - offsets[k]), spans[k].color});
  }
}

}  // namespace tamrela
