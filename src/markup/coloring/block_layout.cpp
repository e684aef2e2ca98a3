#include "markup/coloring/block_layout.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "markup/text/characters.h"
#include "markup/text/display_width.h"

namespace tamrela {

const LayoutTraits& LayoutOf(BlockLayout layout) {
  const auto index = static_cast<std::size_t>(layout);
  if (index >= kLayoutTable.size()) {
    throw std::invalid_argument("no layout " + std::to_string(static_cast<int>(layout)));
  }
  return kLayoutTable[index];
}

std::size_t ShownWidth(std::string_view line) {
  const TextCharacters characters(line);
  std::vector<std::size_t> positions(characters.size() + 1);
  for (std::size_t k = 0; k < positions.size(); ++k) positions[k] = k;
  const std::vector<std::size_t> offsets = characters.ByteOffsets(positions);
  std::size_t column = 0;
  std::size_t shown = 0;
  for (std::size_t k = 0; k < characters.size(); ++k) {
    const std::string_view character = line.substr(offsets[k], offsets[k + 1] - offsets[k]);
    column = NextColumn(column, character);
    if (!IsBlank(character)) shown = column;
  }
  return shown;
}

void BlockMeasure::Add(std::string_view line, std::size_t row) {
  switch (traits_->placing) {
    case Placing::InTurn:
      shape_.places += CountCharacters(line);
      return;
    case Placing::WhereShown:
      break;
  }
  if (IsBlank(line)) {
    CountCharacters(line);  // refused as any line is when it is not UTF-8
    return;
  }
  const std::size_t width = ShownWidth(line);
  if (!seenShown_) shape_.firstRow = row;
  seenShown_ = true;
  const std::size_t down = row > shape_.firstRow ? row - shape_.firstRow : 0;
  shape_.places = std::max(shape_.places, traits_->measure(width, down));
}

}  // namespace tamrela
