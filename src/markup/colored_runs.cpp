#include "markup/colored_runs.h"

namespace tamrela {

std::vector<ColoredRun> CutIntoRuns(const TextCharacters& characters,
                                    std::span<const ColoredSpan> spans) {
  std::vector<std::size_t> positions;
  positions.reserve(spans.size() + 1);
  for (const ColoredSpan& span : spans) positions.push_back(span.begin);
  positions.push_back(spans.empty() ? 0 : spans.back().end);
  const std::vector<std::size_t> offsets = characters.ByteOffsets(positions);

  std::vector<ColoredRun> runs;
  runs.reserve(spans.size());
  for (std::size_t k = 0; k < spans.size(); ++k) {
    if (offsets[k + 1] == offsets[k]) continue;
    runs.push_back(
        {characters.text().substr(offsets[k], offsets[k + 1] - offsets[k]), spans[k].color});
  }
  return runs;
}

}  // namespace tamrela
