#pragma once

// How many columns a character takes on a terminal or in a monospaced block of text.

#include <cstddef>
#include <string_view>

namespace tamrela {

// The columns a character (its UTF-8 bytes, one user-perceived character) takes: 2 for East Asian
// Wide and Fullwidth characters and emoji shown as pictures, 0 for a character that is only
// combining marks, format or control characters, 1 for the rest. A tab is 1 here; the columns it
// really takes depend on where it stands (NextColumn).
int CharacterWidth(std::string_view character);

// The column after a character that starts at `column`: a tab moves on to the next multiple of 8.
std::size_t NextColumn(std::size_t column, std::string_view character);

// Whether a text is empty or only white space.
bool IsBlank(std::string_view text);

}  // namespace tamrela
