#pragma once

// How a block of lines coloured as one text lays its colours out: along the characters in reading
// order, or over the block as it is seen, column by column or along its diagonals.

#include <cstddef>
#include <string_view>

namespace tamrela {

enum class BlockLayout {
  ReadingOrder,  // every character its place, line after line, as one long text
  Columns,       // every display column one colour, left to right
  Diagonal,      // every diagonal one colour: the column plus the line, top left to bottom right
};

// A block's layout and the places its colours are laid over.
struct BlockShape {
  BlockLayout layout = BlockLayout::ReadingOrder;
  std::size_t places = 0;    // characters, columns or diagonals
  std::size_t firstRow = 0;  // the row of the first line that shows, where the diagonals start
};

// Measures a block, line by line, for its layout. In reading order it counts the characters of
// every line; in the other layouts only lines that show count, a blank line (empty or only white
// space) taking no colour, and a line's width ends at its last character that is not white space,
// so that the first and the last colour land where something shows.
class BlockMeasure {
 public:
  explicit BlockMeasure(BlockLayout layout) { shape_.layout = layout; }
  // The line on row `row` (0 the first of the block; rows only go down). Throws InvalidText.
  void Add(std::string_view line, std::size_t row);
  const BlockShape& shape() const { return shape_; }

 private:
  BlockShape shape_;
  bool seenShown_ = false;
};

// The display width of a line up to the end of its last character that is not white space,
// wide characters counting two columns and tabs moving to the next multiple of 8. Throws
// InvalidText.
std::size_t ShownWidth(std::string_view line);

}  // namespace tamrela
