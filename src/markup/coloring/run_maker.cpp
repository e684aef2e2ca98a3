#include "markup/coloring/run_maker.h"

#include <utility>

#include "markup/coloring/mode_spans.h"
#include "markup/errors.h"
#include "markup/text/display_width.h"

namespace tamrela {

namespace {

// The places of the characters of `characters` that are not white space, into `shown`; `offsets`
// is working memory.
void FindShownCharacters(const TextCharacters& characters, std::vector<std::size_t>& shown,
                         std::vector<std::size_t>& positions, std::vector<std::size_t>& offsets) {
  positions.resize(characters.size() + 1);
  for (std::size_t k = 0; k < positions.size(); ++k) positions[k] = k;
  characters.ByteOffsets(positions, offsets);
  shown.clear();
  for (std::size_t k = 0; k < characters.size(); ++k) {
    const std::string_view character =
        characters.text().substr(offsets[k], offsets[k + 1] - offsets[k]);
    if (!IsBlank(character)) shown.push_back(k);
  }
}

// Spans laid over the shown characters alone, widened to the whole text: each reaches on to the
// next shown character, over the white space before it, and the first starts the text.
void WidenOverSpaces(std::vector<ColoredSpan>& spans, std::span<const std::size_t> shown,
                     std::size_t length) {
  for (ColoredSpan& span : spans) {
    span.begin = span.begin == 0 ? 0 : shown[span.begin];
    span.end = span.end >= shown.size() ? length : shown[span.end];
  }
}

}  // namespace

std::span<const ColoredRun> RunMaker::Make(std::string_view text, const CheckedSettings& settings,
                                           RandomSource& random) {
  characters_.Assign(text);
  std::size_t colored = characters_.size();
  if (settings.skipSpaces()) {
    FindShownCharacters(characters_, shown_, positions_, offsets_);
    if (!shown_.empty()) colored = shown_.size();
  }
  const int minimum = settings.minimumLength();
  if (colored < static_cast<std::size_t>(minimum)) throw TextTooShort(minimum);
  spans_.clear();
  AppendModeSpans(spans_, starts_, colored, settings, random);
  if (colored != characters_.size()) WidenOverSpaces(spans_, shown_, characters_.size());
  CutIntoRuns(characters_, spans_, runs_, positions_, offsets_);
  FinishModeRuns(runs_, settings, finished_);
  return runs_;
}

std::vector<ColoredRun> MakeColoredRuns(std::string_view text, const CheckedSettings& settings,
                                        RandomSource& random) {
  RunMaker maker;
  maker.Make(text, settings, random);
  return std::move(maker.runs_);
}

}  // namespace tamrela
