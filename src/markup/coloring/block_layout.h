#pragma once

// How a block of lines coloured as one text lays its colours out: along the characters in reading
// order, or over the block as it is seen, column by column or along its diagonals. Every layout
// is a row of kLayoutTable, which holds all that sets it apart.

#include <array>
#include <cstddef>
#include <string_view>

namespace tamrela {

// The layouts, in the order of kLayoutTable's rows. A new layout goes before Count, and the table
// does not build without its row.
enum class BlockLayout {
  ReadingOrder,  // every character its place, line after line, as one long text
  Columns,       // every display column one colour, left to right
  Diagonal,      // every diagonal one colour: the column plus the line, top left to bottom right
  Count          // the number of layouts, not one
};

// How a layout gives the characters their places.
enum class Placing {
  // Each character of each line the next place, as one long text without the lines' ends: the
  // places are the characters.
  InTurn,
  // Where it shows: its display column and its line's row give its place, through the layout's
  // `place`. A blank line (empty or only white space) takes no place and a line's width ends at
  // its last character that is not white space, so that the first and the last colour land where
  // something shows.
  WhereShown,
};

struct LayoutTraits {
  BlockLayout layout;
  std::string_view name;  // as the command line spells it
  std::string_view note;  // what it does, for the help
  // A block's size as a message gives it, on either side of its number of places: "has " 12
  // " characters".
  std::string_view sizeBefore;
  std::string_view sizeAfter;
  Placing placing;
  // For a layout placing where characters show (null for the others): the place of a character
  // whose first display column is `column`, on a line `down` rows below the block's first line
  // that shows.
  std::size_t (*place)(std::size_t column, std::size_t down) = nullptr;
  // And the places a block needs for a line that shows, `width` columns wide and `down` rows
  // below the first; the block needs the most any of its lines does.
  std::size_t (*measure)(std::size_t width, std::size_t down) = nullptr;
};

namespace layout_places {
constexpr std::size_t Column(std::size_t column, std::size_t) {
  return column;
}
constexpr std::size_t Diagonal(std::size_t column, std::size_t down) {
  return column + down;
}
constexpr std::size_t Width(std::size_t width, std::size_t) {
  return width;
}
constexpr std::size_t DiagonalsCrossed(std::size_t width, std::size_t down) {
  return width + down;
}
}  // namespace layout_places

// Every layout, in the order of the enumeration; the help lists them in this order.
inline constexpr std::array<LayoutTraits, static_cast<std::size_t>(BlockLayout::Count)>
    kLayoutTable = {{
        {.layout = BlockLayout::ReadingOrder,
         .name = "reading",
         .note = "the characters in reading order",
         .sizeBefore = "has ",
         .sizeAfter = " characters",
         .placing = Placing::InTurn},
        {.layout = BlockLayout::Columns,
         .name = "columns",
         .note = "each display column one colour",
         .sizeBefore = "is ",
         .sizeAfter = " columns wide",
         .placing = Placing::WhereShown,
         .place = &layout_places::Column,
         .measure = &layout_places::Width},
        {.layout = BlockLayout::Diagonal,
         .name = "diagonal",
         .note = "each diagonal one colour",
         .sizeBefore = "spans ",
         .sizeAfter = " diagonals",
         .placing = Placing::WhereShown,
         .place = &layout_places::Diagonal,
         .measure = &layout_places::DiagonalsCrossed},
    }};

// Each row in its value's place, named and noted, and a layout placing where characters show
// with both of its functions, which put a character at the top left at the first place and give
// it one: a row left out or half filled in fails to build (a null function is no constant to call).
constexpr bool RowsAreWhole() {
  for (std::size_t k = 0; k < kLayoutTable.size(); ++k) {
    const LayoutTraits& row = kLayoutTable[k];
    if (static_cast<std::size_t>(row.layout) != k || row.name.empty() || row.note.empty()) {
      return false;
    }
    if (row.placing == Placing::WhereShown && (row.place(0, 0) != 0 || row.measure(1, 0) < 1)) {
      return false;
    }
  }
  return true;
}
static_assert(RowsAreWhole(), "kLayoutTable needs one whole row for each layout, in order");

// The table's row for `layout`; throws std::invalid_argument for a value outside the enumeration.
const LayoutTraits& LayoutOf(BlockLayout layout);

// A block's layout and the places its colours are laid over.
struct BlockShape {
  BlockLayout layout = BlockLayout::ReadingOrder;
  std::size_t places = 0;    // characters, columns or diagonals
  std::size_t firstRow = 0;  // the row of the first line that shows, where the diagonals start
};

// Measures a block, line by line, for its layout. Placed in turn it counts the characters of
// every line; placed where they show, only lines that show count, by the layout's measure.
class BlockMeasure {
 public:
  explicit BlockMeasure(BlockLayout layout) : traits_(&LayoutOf(layout)) { shape_.layout = layout; }
  // The line on row `row` (0 the first of the block; rows only go down). Throws InvalidText.
  void Add(std::string_view line, std::size_t row);
  const BlockShape& shape() const { return shape_; }

 private:
  const LayoutTraits* traits_;
  BlockShape shape_;
  bool seenShown_ = false;
};

// The display width of a line up to the end of its last character that is not white space,
// wide characters counting two columns and tabs moving to the next multiple of 8. Throws
// InvalidText.
std::size_t ShownWidth(std::string_view line);

}  // namespace tamrela
