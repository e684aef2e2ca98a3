#pragma once

// How many rows of a terminal a text written to it takes, its long lines wrapped at the right
// margin as a terminal wraps them: what --animate moves the cursor back up over to redraw it.

#include <cstddef>
#include <string_view>

namespace tamrela::cli {

// The rows that `shown` takes on a terminal `columns` wide (1 or more), from the start of a row:
// its lines end at LF (a CR before it aside), a character two columns wide that does not fit at
// the end of a row goes to the next one, a tab moves to the next multiple of 8 but never past
// the last column, and the terminal's own sequences (ESC [ ... as the ansi format writes its
// colours) take no column. A text that ends with LF leaves the cursor on the row after its last,
// which is not counted. Text that is not UTF-8 counts a column a byte.
std::size_t RowsTaken(std::string_view shown, std::size_t columns);

}  // namespace tamrela::cli
