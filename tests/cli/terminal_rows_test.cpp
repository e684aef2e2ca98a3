// The rows a text takes on a terminal, which --animate climbs back over to redraw it: a row too
// many or too few leaves a copy of the text above it or draws over what was there before.

#include "cli/terminal_rows.h"

#include <gtest/gtest.h>

#include <string>

namespace tamrela::cli {
namespace {

TEST(TerminalRowsTest, CountsTheRowsATerminalWrapsATextInto) {
  struct Case {
    std::string text;
    std::size_t columns;
    std::size_t rows;
  };
  const std::string wide = "\u4E16";  // two columns
  const Case cases[] = {
      {"", 10, 0},
      {"\n", 10, 1},
      {"abc", 10, 1},
      {"abc\n", 10, 1},
      {"abc\r\n\r\n", 10, 2},
      {std::string(10, 'a') + "\n", 10, 1},  // a full row: the line end takes no row of its own
      {std::string(11, 'a') + "\n", 10, 2},
      {std::string(30, 'a') + "\nb\n", 10, 4},
      // A wide character that does not fit in the last column goes to the next row.
      {std::string(9, 'a') + wide + "\n", 10, 2},
      {std::string(8, 'a') + wide + "\n", 10, 1},
      // The colours take no column.
      {"\x1B[38;2;255;0;0ma\x1B[38;5;21mb\x1B[0m\n", 2, 1},
      // A combining mark takes no column; a tab stops at the last column.
      {"e\u0301e\u0301\n", 2, 1},
      {"abcdefg\tx\n", 8, 1},
      {"a\t\t\t\n", 8, 1},
      {"abcdefgh\tx\n", 8, 2},
      // A byte that is not UTF-8 takes a column.
      {"ab\xFF\n", 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RowsTaken(c.text, c.columns), c.rows);
  }
}

}  // namespace
}  // namespace tamrela::cli
